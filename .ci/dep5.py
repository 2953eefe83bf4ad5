#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Legge il file copyright di un .deb come lo legge un lettore del formato
DEP-5 (python3-debian) e controlla che dica che cosa contiene il programma:
il paragrafo Files che vale per usr/bin/giorni nomina LICENZE (le
espressioni separate da « and ») e ogni TITOLARE nel suo Copyright, ogni
licenza ha il suo paragrafo License, quello di NOME ha per testo il file
TESTO, e ogni paragrafo License è nominato da un paragrafo Files.
Uso: /usr/bin/python3 .ci/dep5.py COPYRIGHT LICENZE [--titolare TITOLARE]… [--testo NOME=TESTO]…"""
import argparse

from debian.copyright import Copyright, LicenseParagraph


def main(percorso, attese, titolari, testi):
    with open(percorso, encoding="utf-8") as testo:
        copyright = Copyright(testo, strict=True)
    guasti = []
    paragrafo = copyright.find_files_paragraph("usr/bin/giorni")
    nominate = set()
    for files in copyright.all_files_paragraphs():
        nominate.update(files.license.synopsis.split(" and "))
    trovate = paragrafo.license.synopsis if paragrafo else None
    if trovate != attese:
        guasti.append(f"per usr/bin/giorni la licenza è «{trovate}», attesa «{attese}»")
    righe = [r.strip() for r in paragrafo.copyright.splitlines()] if paragrafo else []
    for titolare in titolari:
        if titolare not in righe:
            guasti.append(f"il Copyright di usr/bin/giorni non dice «{titolare}»")
    proprie = {p.license.synopsis: p.license.text for p in copyright.all_paragraphs() if isinstance(p, LicenseParagraph)}
    for nome in attese.split(" and "):
        if nome not in proprie:
            guasti.append(f"la licenza «{nome}» non ha un paragrafo License")
    for nome in proprie:
        if nome not in nominate:
            guasti.append(f"il paragrafo License «{nome}» non è nominato da alcun paragrafo Files")
    for nome_testo in testi:
        nome, _, file = nome_testo.partition("=")
        with open(file, encoding="utf-8") as testo:
            atteso = testo.read().strip()
        if proprie.get(nome, "").strip() != atteso:
            guasti.append(f"il paragrafo License «{nome}» non ha per testo {file}")
    for guasto in guasti:
        print(f"{percorso}: {guasto}")
    return 1 if guasti else 0


if __name__ == "__main__":
    lettore = argparse.ArgumentParser(usage=__doc__.rsplit("\n", 1)[-1].removeprefix("Uso: "))
    lettore.add_argument("copyright")
    lettore.add_argument("licenze")
    lettore.add_argument("--titolare", action="append", default=[])
    lettore.add_argument("--testo", action="append", default=[])
    argomenti = lettore.parse_args()
    raise SystemExit(main(argomenti.copyright, argomenti.licenze, argomenti.titolare, argomenti.testo))
