#!/usr/bin/env python3
"""Scrive src/invisibili.inc: gli intervalli di punti di codice che un
messaggio mostra come \\uXXXX perché sul terminale non si vedono o ne
imitano altri: le categorie Cf (formato), Zl, Zp, Zs (spazi, salvo U+0020)
e Co (uso privato), come le tratta repr() di Python.

Uso: python3 strumenti/invisibili.py            riscrive il file
     python3 strumenti/invisibili.py --controlla  esce con 1 se il file non
                                                  è quello che scriverebbe
"""
import pathlib
import sys
import unicodedata

CATEGORIE = {"Cf", "Zl", "Zp", "Zs", "Co"}
FILE = pathlib.Path(__file__).resolve().parent.parent / "src" / "invisibili.inc"


def intervalli():
    primo = None
    for punto in range(0x110001):
        dentro = (punto <= 0x10FFFF and punto != 0x20
                  and unicodedata.category(chr(punto)) in CATEGORIE)
        if dentro and primo is None:
            primo = punto
        elif not dentro and primo is not None:
            yield primo, punto - 1
            primo = None


def testo():
    righe = list(intervalli())
    quanti = sum(u - p + 1 for p, u in righe)
    corpo = "".join(f"    {{0x{p:04X}, 0x{u:04X}}},\n" for p, u in righe)
    return (f"// Scritto da strumenti/invisibili.py con Unicode {unicodedata.unidata_version}: "
            f"{len(righe)} intervalli, {quanti} punti di codice.\n"
            "// Non modificare a mano.\n" + corpo)


def main():
    atteso = testo()
    if sys.argv[1:] == ["--controlla"]:
        attuale = FILE.read_text(encoding="utf-8") if FILE.exists() else ""
        if attuale != atteso:
            print(f"{FILE} non corrisponde a Unicode {unicodedata.unidata_version}: "
                  "rigenerarlo con python3 strumenti/invisibili.py")
            return 1
        return 0
    FILE.write_text(atteso, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
