#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Scrive src/invisibili.inc: gli intervalli di punti di codice che un
messaggio mostra come \\uXXXX perché sul terminale non si vedono, ne
imitano altri o non hanno ancora un significato. Sono quelli che repr() di
Python non stampa (categorie Cf, Co, Cn, Zl, Zp e Zs salvo U+0020) più i
Default_Ignorable_Code_Point di Unicode; Cc e Cs restano fuori, perché il
messaggio mostra i controlli come \\xHH e un surrogato non è UTF-8 valido.

I dati vengono dai file di Unicode stesso, UnicodeData.txt e
DerivedCoreProperties.txt, dove li mette il pacchetto Debian unicode-data;
il file scritto porta anche la loro licenza e il loro copyright: fino a
Unicode 15.0 l'accordo per i file di dati (Unicode-DFS-2016), da 15.1 la
licenza Unicode v3 (Unicode-3.0), il cui testo va allora in LICENSES/.

Uso: python3 strumenti/invisibili.py [--dati CARTELLA]
         riscrive il file
     python3 strumenti/invisibili.py --controlla [--dati CARTELLA]
         esce con 1 se il file non è quello che scriverebbe con gli stessi
         dati, con 77 (prova saltata) se i dati mancano o sono di un'altra
         versione di Unicode
"""
import argparse
import pathlib
import re
import sys

FILE = pathlib.Path(__file__).resolve().parent.parent / "src" / "invisibili.inc"
DATI = pathlib.Path("/usr/share/unicode")
CATEGORIE = {"Cf", "Co", "Cn", "Zl", "Zp", "Zs"}
SALTATA = 77


def versione(dati):
    """La versione di Unicode dei file, dalla prima riga di DerivedCoreProperties.txt."""
    with open(dati / "DerivedCoreProperties.txt", encoding="utf-8") as f:
        trovata = re.match(r"# DerivedCoreProperties-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not trovata:
        raise ValueError(f"{dati / 'DerivedCoreProperties.txt'}: versione di Unicode non trovata")
    return trovata.group(1)


def anno(dati):
    """L'anno del copyright di Unicode sui file, dalla riga «# © ANNO Unicode®, Inc.»."""
    with open(dati / "DerivedCoreProperties.txt", encoding="utf-8") as f:
        trovato = re.search(r"^# © (\d{4}) Unicode", f.read(1000), re.M)
    if not trovato:
        raise ValueError(f"{dati / 'DerivedCoreProperties.txt'}: copyright di Unicode non trovato")
    return trovato.group(1)


def licenza(unicode):
    """L'identificatore SPDX della licenza dei dati di quella versione di Unicode."""
    return "Unicode-3.0" if tuple(int(n) for n in unicode.split(".")[:2]) >= (15, 1) else "Unicode-DFS-2016"


def categorie(dati):
    """La categoria generale di ogni punto di codice; Cn dove UnicodeData.txt tace."""
    tutte = ["Cn"] * 0x110000
    primo = None
    with open(dati / "UnicodeData.txt", encoding="utf-8") as f:
        for riga in f:
            campi = riga.split(";")
            punto, nome, categoria = int(campi[0], 16), campi[1], campi[2]
            # Un intervallo è scritto come due righe, <..., First> e <..., Last>.
            if nome.endswith(", First>"):
                primo = punto
                continue
            inizio = primo if nome.endswith(", Last>") else punto
            primo = None
            tutte[inizio:punto + 1] = [categoria] * (punto + 1 - inizio)
    return tutte


def ignorabili(dati):
    """I punti di codice con la proprietà Default_Ignorable_Code_Point."""
    punti = set()
    with open(dati / "DerivedCoreProperties.txt", encoding="utf-8") as f:
        for riga in f:
            campi = [c.strip() for c in riga.split("#")[0].split(";")]
            if len(campi) == 2 and campi[1] == "Default_Ignorable_Code_Point":
                primo, _, ultimo = campi[0].partition("..")
                punti.update(range(int(primo, 16), int(ultimo or primo, 16) + 1))
    return punti


def intervalli(dati):
    tutte, extra = categorie(dati), ignorabili(dati)
    primo = None
    for punto in range(0x110001):
        dentro = (punto <= 0x10FFFF and punto != 0x20 and tutte[punto] not in ("Cc", "Cs")
                  and (tutte[punto] in CATEGORIE or punto in extra))
        if dentro and primo is None:
            primo = punto
        elif not dentro and primo is not None:
            yield primo, punto - 1
            primo = None


def testo(dati, unicode):
    righe = list(intervalli(dati))
    quanti = sum(u - p + 1 for p, u in righe)
    corpo = "".join(f"    {{0x{p:04X}, 0x{u:04X}}},\n" for p, u in righe)
    # L'intestazione del file scritto non è quella di questo script: reuse non la legge.
    # REUSE-IgnoreStart
    return (f"// Scritto da strumenti/invisibili.py con Unicode {unicode}: "
            f"{len(righe)} intervalli, {quanti} punti di codice.\n"
            "// Non modificare a mano.\n"
            f"// SPDX-License-Identifier: MIT AND {licenza(unicode)}\n"
            "// SPDX-FileCopyrightText: 2026 gli autori di giorni\n"
            f"// SPDX-FileCopyrightText: {anno(dati)} Unicode, Inc.\n" + corpo)
    # REUSE-IgnoreEnd


def main():
    parametri = argparse.ArgumentParser(description="Scrive o controlla src/invisibili.inc.")
    parametri.add_argument("--controlla", action="store_true")
    parametri.add_argument("--dati", type=pathlib.Path, default=DATI)
    argomenti = parametri.parse_args()
    dati = argomenti.dati
    mancanti = [n for n in ("UnicodeData.txt", "DerivedCoreProperties.txt") if not (dati / n).is_file()]
    if mancanti:
        print(f"{dati}: mancano {', '.join(mancanti)} (pacchetto unicode-data)")
        return SALTATA if argomenti.controlla else 1
    unicode = versione(dati)
    if not argomenti.controlla:
        FILE.write_text(testo(dati, unicode), encoding="utf-8")
        return 0
    attuale = FILE.read_text(encoding="utf-8") if FILE.exists() else ""
    scritta = re.match(r"// Scritto da strumenti/invisibili\.py con Unicode (\S+):", attuale)
    scritta = scritta.group(1) if scritta else "sconosciuta"
    if scritta != unicode:
        print(f"{FILE} è scritto con Unicode {scritta}, i dati di {dati} sono di Unicode {unicode}: "
              "confronto saltato")
        return SALTATA
    if attuale != testo(dati, unicode):
        print(f"{FILE} non corrisponde ai dati di Unicode {unicode} in {dati}: "
              "rigenerarlo con python3 strumenti/invisibili.py")
        return 1
    print(f"{FILE} corrisponde ai dati di Unicode {unicode} in {dati}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
