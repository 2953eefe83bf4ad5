# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Uno schermo dentro tmux, come lo guarda una persona: i comandi di tmux
su un socket proprio e senza la configurazione dell'utente, le righe dello
schermo, e un'attesa con un limite. Lo usano le prove che si svolgono in
tmux (console_windows.py, ripresa.py)."""
import os
import subprocess
import time


def ambiente():
    """L'ambiente di tmux e di ciò che vi si avvia, fatto a ogni comando:
    quello della prova com'è adesso (non com'era quando il modulo è stato
    importato), con la lingua della prova, non di chi la esegue: sotto
    LC_ALL=C tmux scriverebbe «perché» come «perchC)». tmux avvia i comandi
    con la shell di SHELL o, se manca, con quella di passwd: per un utente
    di sistema è /usr/sbin/nologin, che rifiuta il comando e chiude subito il
    server. La shell delle prove è sempre /bin/sh."""
    return {**os.environ, "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8", "SHELL": "/bin/sh"}


def senza_terminale():
    """Perché tmux non può partire se il sistema non apre un pseudo-terminale
    (una radice di compilazione senza /dev/pts), o None se lo apre."""
    try:
        padrone, suo = os.openpty()
    except OSError as guasto:
        return f"nessun pseudo-terminale ({guasto.strerror}): tmux non può partire"
    os.close(padrone)
    os.close(suo)
    return None


def tmux(socket, *argomenti, attesa=30):
    return subprocess.run(["tmux", "-S", socket, "-f", "/dev/null", *argomenti], check=True, env=ambiente(),
                          capture_output=True, text=True, timeout=attesa).stdout


def finito(pid):
    """Il processo `pid` non c'è più, o è uno zombi che nessuno scrive più."""
    try:
        with open(f"/proc/{pid}/stat") as stato:
            return stato.read().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return True


def chiudi(socket, attesa=5):
    """Chiude il server, se c'è ancora, e attende al più `attesa` secondi
    che i processi dei suoi riquadri finiscano: una shell che riceve SIGHUP
    può ancora scrivere nella cartella della prova mentre la si toglie. Un
    server già finito non copre l'errore che l'ha fatto finire."""
    riquadri = subprocess.run(["tmux", "-S", socket, "-f", "/dev/null", "list-panes", "-a", "-F", "#{pane_pid}"],
                              env=ambiente(), capture_output=True, text=True, timeout=30).stdout.split()
    subprocess.run(["tmux", "-S", socket, "-f", "/dev/null", "kill-server"], env=ambiente(),
                   capture_output=True, timeout=30)
    fine = time.monotonic() + attesa
    while time.monotonic() < fine and not all(finito(pid) for pid in riquadri):
        time.sleep(0.05)


def schermo(socket, riquadro="prova"):
    """Le righe dello schermo, senza gli spazi in fondo a ciascuna e senza le
    righe vuote in fondo allo schermo."""
    righe = [r.rstrip() for r in tmux(socket, "capture-pane", "-p", "-t", riquadro).splitlines()]
    while righe and not righe[-1]:
        righe.pop()
    return righe


def attendi(socket, condizione, descrizione, attesa, riquadro="prova"):
    """Attende al più `attesa` secondi che le righe dello schermo (del
    `riquadro`) rispettino `condizione`, e le restituisce; se no, dice che
    cosa mancava."""
    fine = time.monotonic() + attesa
    while time.monotonic() < fine:
        righe = schermo(socket, riquadro)
        if condizione(righe):
            return righe
        time.sleep(0.1)
    raise AssertionError(f"entro {attesa} s non compare {descrizione}; schermo:\n" +
                         "\n".join(schermo(socket, riquadro)))
