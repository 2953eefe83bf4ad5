#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Legge il file copyright di un .deb come lo legge un lettore del formato
DEP-5 (python3-debian) e controlla che dica che cosa contiene il programma:
il paragrafo Files che vale per usr/bin/giorni nomina LICENZE (le
espressioni separate da « and »), ognuna ha il suo paragrafo License, e
ogni paragrafo License è nominato da un paragrafo Files.
Uso: /usr/bin/python3 .ci/dep5.py COPYRIGHT LICENZE"""
import sys

from debian.copyright import Copyright, LicenseParagraph


def main(percorso, attese):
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
    proprie = [p.license.synopsis for p in copyright.all_paragraphs() if isinstance(p, LicenseParagraph)]
    for nome in attese.split(" and "):
        if nome not in proprie:
            guasti.append(f"la licenza «{nome}» non ha un paragrafo License")
    for nome in proprie:
        if nome not in nominate:
            guasti.append(f"il paragrafo License «{nome}» non è nominato da alcun paragrafo Files")
    for guasto in guasti:
        print(f"{percorso}: {guasto}")
    return 1 if guasti else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.rsplit("\n", 1)[-1])
    sys.exit(main(sys.argv[1], sys.argv[2]))
