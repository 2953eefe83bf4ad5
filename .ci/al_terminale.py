#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Esegue un comando con un pseudo-terminale come standard input, output ed
error, come lo batte una persona, senza mai rispondere.

Uso: al_terminale.py SILENZIO COMANDO [ARGOMENTO…]

Se il comando non scrive nulla per SILENZIO secondi, aspetta una risposta
(una domanda di apt-get o di debconf): lo si termina, si mostra ciò che ha
scritto per ultimo ed esce con 1. Altrimenti esce con lo stato del comando.
Ciò che il comando scrive va nello standard output di chi lo esegue."""

import os
import pty
import select
import signal
import sys
import time


def discendenti(radice):
    """radice e i processi che ne discendono, da /proc."""
    genitori = {}
    for voce in os.listdir("/proc"):
        if voce.isdigit():
            try:
                with open(f"/proc/{voce}/stat") as stat:
                    # Il nome può contenere spazi e parentesi: i campi dopo l'ultima.
                    genitori[int(voce)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    trovati = [radice]
    for processo in trovati:
        trovati += [figlio for figlio, genitore in genitori.items() if genitore == processo]
    return trovati


def main():
    silenzio = float(sys.argv[1])
    comando = sys.argv[2:]
    pid, padrone = pty.fork()
    if pid == 0:
        try:
            os.execvp(comando[0], comando)
        finally:
            os._exit(127)
    scritto = bytearray()
    ultimo = time.monotonic()
    while True:
        pronti, _, _ = select.select([padrone], [], [], 1.0)
        if pronti:
            try:
                pezzo = os.read(padrone, 65536)
            except OSError:  # EIO: il comando e i suoi figli hanno chiuso il terminale
                pezzo = b""
            if not pezzo:
                break
            sys.stdout.buffer.write(pezzo)
            sys.stdout.buffer.flush()
            scritto += pezzo
            del scritto[:-2000]
            ultimo = time.monotonic()
        elif time.monotonic() - ultimo > silenzio:
            # Il comando e ogni suo discendente: apt-get dà a dpkg un
            # terminale suo, in un'altra sessione.
            for discendente in discendenti(pid):
                try:
                    os.kill(discendente, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            os.waitpid(pid, 0)
            coda = scritto.decode("utf-8", "replace").splitlines()[-5:]
            print(f"\nal_terminale: «{' '.join(comando)}» non scrive nulla da {silenzio:.0f} secondi e aspetta "
                  "una risposta; le sue ultime righe:", file=sys.stderr)
            for riga in coda:
                print(f"  {riga}", file=sys.stderr)
            return 1
    _, stato = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(stato) if os.WIFEXITED(stato) else 128 + os.WTERMSIG(stato)


if __name__ == "__main__":
    sys.exit(main())
