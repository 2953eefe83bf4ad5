#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""giorni.exe sotto wine e giorni per Linux sugli stessi byte, da una pipe e
da un file: stesso stato di uscita, stesse uscite salvo l'a capo \\r\\n.

Uso: confronta_windows.py GIORNI_LINUX WINE GIORNI_EXE
"""
import os
import subprocess
import sys
import tempfile

INGRESSI = [
    b"1 1 2016 1 1 2017\n",
    b"1 1 2016\r\n1 1 2017\r\n",
    b"\x1a1 1 2016 1 1 2017",           # Ctrl-Z prima delle voci
    b"1 1 2016\x1a 1 1 2017",           # attaccato a una voce
    b"1 1 2016 \x1a 1 1 2017",          # una voce da solo
    b"1 1 2016 1 1 2017 \x1a",          # dopo la sesta voce
    b"1 1 2016 1 1 2017\x1a",
    b"1 1 2016\n\x1a\n1 1 2017\n",      # all'inizio di una riga
    b"1 1 perch\xc3\xa9\r\n",
    b"\xd9\xa3 1 2016",
    b"1 1 2016 1 1 2O17\r\n",
    b"\xef\xbb\xbf1 1 2016 1 1 2017",
    b"1 1 5881390",
    b"",
]


def esegui(comando, ingresso, da_file):
    if da_file:
        with tempfile.TemporaryFile() as file:
            file.write(ingresso)
            file.seek(0)
            fatto = subprocess.run(comando, stdin=file, capture_output=True, timeout=120)
    else:
        fatto = subprocess.run(comando, input=ingresso, capture_output=True, timeout=120)
    return fatto.returncode, fatto.stdout, fatto.stderr


def main():
    linux, wine, exe = sys.argv[1:4]
    os.environ["WINEDEBUG"] = "-all"
    passati = falliti = 0
    for ingresso in INGRESSI:
        for da_file in (False, True):
            atteso = esegui([linux], ingresso, da_file)
            stato, uscita, errori = esegui([wine, exe], ingresso, da_file)
            if b"\n" in uscita.replace(b"\r\n", b"") or b"\n" in errori.replace(b"\r\n", b""):
                trovato = ("a capo senza \\r", stato, uscita, errori)
            else:
                trovato = (stato, uscita.replace(b"\r\n", b"\n"), errori.replace(b"\r\n", b"\n"))
            dove = "file" if da_file else "pipe"
            if trovato == atteso:
                passati += 1
            else:
                falliti += 1
                print(f"diverso da {dove} con {ingresso!r}:\n  Linux   {atteso}\n  Windows {trovato}")
    print(f"{passati} passed, {falliti} failed")
    return 1 if falliti else 0


if __name__ == "__main__":
    sys.exit(main())
