#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Ctrl-Z e fg in una shell vera, con il controllo dei processi: bash
interattiva dentro tmux, come la usa una persona. Dopo fg la shell ripete
il comando su una riga sua, e il programma mostra di nuovo la domanda che
attende, al margine e senza una riga vuota prima; poi il dialogo va avanti
come sempre. Ogni caso ha un server tmux proprio, su un socket in una
cartella temporanea e senza la configurazione dell'utente; ogni attesa ha
un limite.

Uso: ripresa.py GIORNI
Senza tmux o bash la prova risulta saltata (stato 77) e dice perché.
"""
import os
import shlex
import shutil
import sys
import tempfile

# Nessun __pycache__ accanto ai sorgenti: le prove non scrivono nel loro albero.
sys.dont_write_bytecode = True
import schermo_tmux  # noqa: E402
from schermo_tmux import tmux

PRIMA = "Prima data (gg mm aaaa):"
SECONDA = "Seconda data (gg mm aaaa):"
ATTESA = 20  # secondi per ogni testo atteso
PROMPT = "$"

# (tasti dopo la domanda mostrata di nuovo, righe attese da lì in poi)
CASI = [
    (["1 1 2016", "Enter", "1 1 2017", "Enter"],
     [PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", "Giorni di differenza = 366", PROMPT]),
    (["C-d"], [PRIMA, "giorni: prima data: l'ingresso è finito prima del giorno", PROMPT]),
]


def attendi(socket, condizione, descrizione):
    return schermo_tmux.attendi(socket, condizione, descrizione, ATTESA)


def tasti(socket, *sequenza):
    for t in sequenza:
        # Le parole che tmux conosce (Enter, C-z) sono tasti; il resto è testo.
        speciale = t in ("Enter", "C-z", "C-d")
        tmux(socket, "send-keys", "-t", "prova", *([] if speciale else ["-l"]), t)


def prova(giorni, dopo, attese):
    with tempfile.TemporaryDirectory(prefix="giorni-ripresa-") as cartella:
        socket = os.path.join(cartella, "tmux")
        shell = (f"env -i HOME={shlex.quote(cartella)} PATH=/usr/bin:/bin TERM=screen LC_ALL=C.UTF-8 "
                 f"PS1='{PROMPT} ' bash --norc --noprofile -i")
        tmux(socket, "-u", "new-session", "-d", "-s", "prova", "-x", "200", "-y", "30", shell)
        try:
            attendi(socket, lambda r: r[-1:] == [PROMPT], "il prompt della shell")
            tasti(socket, giorni, "Enter")
            attendi(socket, lambda r: r[-1:] == [PRIMA], "la prima domanda")
            tasti(socket, "C-z")
            attendi(socket, lambda r: r[-1:] == [PROMPT] and any("Stopped" in x for x in r), "lo stop")
            tasti(socket, "fg", "Enter")
            # Dopo «fg» la shell ripete il comando; sulla riga seguente, la domanda.
            righe = attendi(socket, lambda r: r[-2:] == [giorni, PRIMA], "la domanda dopo fg")
            inizio = len(righe) - 1
            tasti(socket, *dopo)
            righe = attendi(socket, lambda r: r[-1:] == [PROMPT] and len(r) > inizio + 1, "la fine del dialogo")
            if righe[inizio:] != attese:
                raise AssertionError("schermo diverso dall'atteso:\n" + "\n".join(righe) + "\natteso dopo fg:\n" +
                                     "\n".join(attese))
        finally:
            tmux(socket, "kill-server")


def main():
    giorni = os.path.abspath(sys.argv[1])
    for manca in ("tmux", "bash"):
        if shutil.which(manca) is None:
            print(f"{manca} non c'è: Ctrl-Z e fg non si provano")
            sys.exit(77)
    for dopo, attese in CASI:
        prova(giorni, dopo, attese)
        print("Ctrl-Z, fg, poi " + " ".join(dopo) + " -> " + attese[-2])
    print(f"{len(CASI)} passed, 0 failed")


if __name__ == "__main__":
    main()
