#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""giorni.exe in una console vera di wine, dentro tmux, come la usa una
persona: si attende ogni domanda sullo schermo, si scrive la data con
send-keys e si legge lo schermo con capture-pane. Ogni attesa ha un limite.
wine dà a giorni.exe una console sua, come un doppio clic in Esplora
risorse: dopo la risposta o l'errore il programma chiede un Invio prima di
uscire, e la prova lo dà. Ogni caso ha un server tmux proprio, su un socket in una cartella
temporanea e senza la configurazione dell'utente, così due prove insieme
non si disturbano.

Uso: console_windows.py WINE GIORNI_EXE
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

# Nessun __pycache__ accanto ai sorgenti: le prove non scrivono nel loro albero.
sys.dont_write_bytecode = True
import schermo_tmux  # noqa: E402
from schermo_tmux import schermo, tmux

PRIMA = "Prima data (gg mm aaaa): "
SECONDA = "Seconda data (gg mm aaaa): "
INVIO = "Premere Invio per chiudere."
ATTESA = 30  # secondi per ogni testo atteso; il primo avvio di wine è lento
INIZIO = "--- giorni.exe ---"
# Gli avvisi di wine stesso sulla console (per esempio di wine 10:
# "error: XDG_RUNTIME_DIR is invalid or not set in the environment.").
DI_WINE = ("error: ", "wine: ", "warning: ")



class RigaDi:
    """La riga d'errore che giorni.exe scrive per `ingresso` da una pipe: qui
    si prova come la mostra la console, non con quali parole."""

    def __init__(self, ingresso):
        self.ingresso = ingresso

    def riga(self, wine, exe):
        fatto = subprocess.run([wine, exe], input=self.ingresso.encode(), capture_output=True, timeout=ATTESA,
                               check=False)
        riga = fatto.stderr.decode().rstrip("\r\n")
        if fatto.returncode != 1 or "\n" in riga or not riga.startswith("giorni: "):
            raise RuntimeError(f"con {self.ingresso!r} nessuna riga d'errore: {fatto.stderr!r}")
        return riga


# (righe scritte alla prima e alla seconda domanda, righe attese sullo
# schermo, avviato dal prompt dei comandi)
CASI = [
    (["1 1 2016", "1 1 2017"],
     [PRIMA + "1 1 2016", SECONDA + "1 1 2017", "Giorni di differenza = 366", INVIO, "stato 0"], False),
    (["1 1 2016", "1 1 perché"],
     [PRIMA + "1 1 2016", SECONDA + "1 1 perché",
      RigaDi("1 1 2016 1 1 perché"), INVIO, "stato 1"], False),
    (["٣ 1 2016"],
     [PRIMA + "٣ 1 2016", RigaDi("٣ 1 2016"), INVIO, "stato 1"], False),
    (["1 1 5881390"],
     [PRIMA + "1 1 5881390", RigaDi("1 1 5881390"), INVIO, "stato 1"], False),
    # Con il prompt dei comandi sulla stessa console il programma esce subito.
    (["1 1 2016", "1 1 2017"],
     [PRIMA + "1 1 2016", SECONDA + "1 1 2017", "Giorni di differenza = 366", "stato 0"], True),
]


def attendi(socket, condizione, descrizione):
    return schermo_tmux.attendi(socket, condizione, descrizione, ATTESA)


def prova(wine, exe, scritte, attese, con_cmd):
    with tempfile.TemporaryDirectory(prefix="giorni-console-") as cartella:
        socket = os.path.join(cartella, "tmux")
        # Le righe del programma sono fra due marcatori: ciò che wine stesso
        # scrive sulla console, prima o dopo, non entra nel confronto.
        avvio = shlex.quote(exe)
        if con_cmd:
            # Il disco Z: di wine è la radice di Linux.
            avvio = "cmd /c " + shlex.quote("Z:" + os.path.abspath(exe).replace("/", "\\"))
        comando = f"echo {INIZIO}; {shlex.quote(wine)} {avvio}; echo stato $?; sleep 600"
        tmux(socket, "new-session", "-d", "-s", "prova", "-x", "150", "-y", "20", "bash", "-c", comando)
        try:
            for domanda, riga in zip([PRIMA, SECONDA], scritte):
                # La domanda è sull'ultima riga, e il cursore l'attende.
                attendi(socket, lambda r, d=domanda.rstrip(): Visibili(r)[-1:] == [d],
                        f"la domanda «{domanda.strip()}»")
                tmux(socket, "send-keys", "-t", "prova", "-l", riga)
                tmux(socket, "send-keys", "-t", "prova", "Enter")
            if INVIO in attese:
                # Il programma non è uscito: attende l'Invio.
                attendi(socket, lambda r: Visibili(r)[-1:] == [INVIO], f"«{INVIO}»")
                time.sleep(0.5)
                if any(x.startswith("stato ") for x in schermo(socket)):
                    raise AssertionError("il programma è uscito senza attendere l'Invio")
                tmux(socket, "send-keys", "-t", "prova", "Enter")
            righe = attendi(socket, lambda r: any(x.startswith("stato ") for x in r), "lo stato di uscita")
            visibili = Visibili(righe)
            if visibili != attese:
                raise AssertionError("schermo diverso dall'atteso:\n" + "\n".join(visibili) +
                                     "\natteso:\n" + "\n".join(attese))
        finally:
            schermo_tmux.chiudi(socket)


def Visibili(righe):
    """Le righe dopo il marcatore d'inizio, senza quelle di wine e senza le
    vuote in fondo allo schermo: una riga vuota in mezzo resta, e conta."""
    if INIZIO in righe:
        righe = righe[righe.index(INIZIO) + 1:]
    righe = [r for r in righe if not r.startswith(DI_WINE)]
    while righe and not righe[-1]:
        righe.pop()
    return righe


def main():
    wine, exe = sys.argv[1:3]
    perche = "tmux non c'è" if shutil.which("tmux") is None else schermo_tmux.senza_terminale()
    if perche:
        print(f"{perche}: la console di wine non si prova")
        sys.exit(77)
    # La lingua di tmux e di ciò che vi parte la fissa schermo_tmux.
    with tempfile.TemporaryDirectory(prefix="giorni-xdg-") as xdg:
        os.chmod(xdg, 0o700)
        os.environ.update(WINEDEBUG="-all", XDG_RUNTIME_DIR=xdg)
        casi = [(scritte, [r.riga(wine, exe) if isinstance(r, RigaDi) else r for r in attese], con_cmd)
                for scritte, attese, con_cmd in CASI]
        for scritte, attese, con_cmd in casi:
            prova(wine, exe, scritte, attese, con_cmd)
            print("console" + (" del prompt dei comandi" if con_cmd else "") + ": " + " / ".join(scritte) +
                  " -> " + next(r for r in attese if r.startswith(("Giorni", "giorni"))))
    print(f"{len(CASI)} passed, 0 failed")


if __name__ == "__main__":
    main()
