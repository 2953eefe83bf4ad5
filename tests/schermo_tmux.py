# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Uno schermo dentro tmux, come lo guarda una persona: i comandi di tmux
su un socket proprio e senza la configurazione dell'utente, le righe dello
schermo, e un'attesa con un limite. Lo usano le prove che si svolgono in
tmux (console_windows.py, ripresa.py)."""
import subprocess
import time


def tmux(socket, *argomenti, attesa=30):
    return subprocess.run(["tmux", "-S", socket, "-f", "/dev/null", *argomenti], check=True,
                          capture_output=True, text=True, timeout=attesa).stdout


def schermo(socket):
    """Le righe dello schermo, senza gli spazi in fondo a ciascuna e senza le
    righe vuote in fondo allo schermo."""
    righe = [r.rstrip() for r in tmux(socket, "capture-pane", "-p", "-t", "prova").splitlines()]
    while righe and not righe[-1]:
        righe.pop()
    return righe


def attendi(socket, condizione, descrizione, attesa):
    """Attende al più `attesa` secondi che le righe dello schermo rispettino
    `condizione`, e le restituisce; se no, dice che cosa mancava."""
    fine = time.monotonic() + attesa
    while time.monotonic() < fine:
        righe = schermo(socket)
        if condizione(righe):
            return righe
        time.sleep(0.1)
    raise AssertionError(f"entro {attesa} s non compare {descrizione}; schermo:\n" + "\n".join(schermo(socket)))
