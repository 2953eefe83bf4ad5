#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""giorni.exe in una console vera di wine, dentro tmux, come la usa una
persona: si attende ogni domanda sullo schermo, si scrive la data con
send-keys e si legge lo schermo con capture-pane. Ogni attesa ha un limite.
wine dà a giorni.exe una console sua, come un doppio clic in Esplora
risorse: dopo la risposta o l'errore il programma chiede un Invio prima di
uscire, e la prova lo dà. Al prompt dei comandi di wine la prova vede che
nulla della riga battuta per il programma vi arriva. Ogni caso ha un server
tmux proprio, su un socket in una cartella temporanea e senza la
configurazione dell'utente, così due prove insieme non si disturbano.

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

COLONNE = 150
LUNGA = "x" * 1030 + " & echo AVANZO"  # oltre i 1024 caratteri che il programma legge alla volta
# STATUS_CONTROL_C_EXIT (0xC000013A): a chi lo avvia da Linux wine ne dà il
# byte basso.
CTRL_C = "stato 58"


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


class Incolla:
    """Un testo incollato tutto insieme (paste-buffer di tmux, che manda
    ogni a capo come \r): tanto lungo che arriva alla console a pezzi."""

    def __init__(self, testo):
        self.testo = testo


class caso:
    """Ciò che si batte a ogni domanda (Invio è \r, come lo manda la
    tastiera; Ctrl-Z \x1a, Ctrl-C \x03) o si incolla, le righe attese sullo
    schermo, dove gira il programma, che cosa si batte quando chiede l'Invio
    e che cosa si batte subito dopo l'ultima voce, senza attendere lo
    schermo (`poi`: millisecondi di attesa e tasti).
    - propria: una console sua, come con un doppio clic;
    - cmd /c: avviato dal prompt dei comandi, che esce con lui;
    - cmd: battuto al prompt dei comandi (`>`), che poi riceve `exit`;
    - pipe: lo standard input è una pipe che non dà nulla;
    - pipe con le date: lo standard input è una pipe che dà due date."""

    def __init__(self, scritte, attese, modo="propria", all_invio="\r", poi=()):
        self.scritte, self.attese, self.modo, self.all_invio, self.poi = scritte, attese, modo, all_invio, poi


CASI = [
    caso(["1 1 2016\r", "1 1 2017\r"],
         [PRIMA + "1 1 2016", SECONDA + "1 1 2017", "Giorni di differenza = 366", INVIO, "stato 0"]),
    caso(["1 1 2016\r", "1 1 perché\r"],
         [PRIMA + "1 1 2016", SECONDA + "1 1 perché",
          RigaDi("1 1 2016 1 1 perché"), INVIO, "stato 1"]),
    caso(["٣ 1 2016\r"],
         [PRIMA + "٣ 1 2016", RigaDi("٣ 1 2016"), INVIO,
          "stato 1"]),
    caso(["1 1 5881390\r"],
         [PRIMA + "1 1 5881390", RigaDi("1 1 5881390"),
          INVIO, "stato 1"]),
    # Dopo la fine dell'ingresso la finestra attende ancora l'Invio.
    caso(["\x1a\r"], [PRIMA + "^Z", RigaDi(""), INVIO, "stato 1"]),
    caso(["1 1 2016\r", "\x1a\r"],
         [PRIMA + "1 1 2016", SECONDA + "^Z", RigaDi("1 1 2016"), INVIO,
          "stato 1"]),
    # Ciò che si è battuto in anticipo non prende il posto dell'Invio.
    caso(["1 1 2016 1 1 2017\rfoo\r"],
         [PRIMA + "1 1 2016 1 1 2017", SECONDA + "Giorni di differenza = 366", INVIO, "stato 0"]),
    # Nemmeno un Invio battuto subito dopo una data sbagliata.
    caso(["1 13 2016\r"], [PRIMA + "1 13 2016", RigaDi("1 13 2016"), INVIO, "stato 1"], poi=[(20, "\r")]),
    # Una riga più lunga di ciò che il programma legge alla volta: la seconda
    # domanda viene dopo di lei, e la riga d'errore al margine.
    caso(["1 1 2016" + " " * 1100 + "1 1 perché\r"],
         [PRIMA + "1 1 2016" + " " * 1100 + "1 1 perché", SECONDA,
          RigaDi("1 1 2016 1 1 perché"), INVIO, "stato 1"]),
    # Con il prompt dei comandi sulla stessa console il programma esce subito.
    caso(["1 1 2016\r", "1 1 2017\r"],
         [PRIMA + "1 1 2016", SECONDA + "1 1 2017", "Giorni di differenza = 366", "stato 0"], "cmd /c"),
    # Il resto della riga dell'errore o della sesta voce, per quanto lunga,
    # non va al prompt dei comandi, che scrive una riga vuota prima di sé.
    caso([LUNGA + "\r"],
         [PRIMA + LUNGA, RigaDi(LUNGA),
          "", ">exit", "stato 0"], "cmd"),
    caso(["1 1 2016 1 1 2017 " + LUNGA + "\r"],
         [PRIMA + "1 1 2016 1 1 2017 " + LUNGA, SECONDA + "Giorni di differenza = 366", "", ">exit", "stato 0"],
         "cmd"),
    # Le righe battute dopo quella dell'errore si scartano; dopo quella
    # della sesta voce restano al prompt dei comandi.
    caso(["x\recho AVANZO\r"],
         [PRIMA + "x", RigaDi("x"), "", ">exit", "stato 0"],
         "cmd"),
    caso(["1 1 2016 1 1 2017\recho AVANZO\r"],
         [PRIMA + "1 1 2016 1 1 2017", SECONDA + "Giorni di differenza = 366", "", ">echo AVANZO", "AVANZO", "",
          ">exit", "stato 0"], "cmd"),
    # Come su un terminale, dopo un errore si scarta anche ciò che arriva
    # ancora prima di una pausa: la riga battuta subito dopo, un testo
    # incollato che arriva a pezzi. Dopo una risposta giusta la riga battuta
    # subito resta al prompt dei comandi.
    *(caso(["1 13 2016\r"], [PRIMA + "1 13 2016", RigaDi("1 13 2016"), "", ">exit", "stato 0"], "cmd",
           poi=[(ms, "echo PEZZO_1\r")]) for ms in (20, 100)),
    caso([Incolla("1 13 2016\n" + "".join(f"echo PEZZO_{i}\n" for i in range(2500)))],
         [PRIMA + "1 13 2016", RigaDi("1 13 2016"), "", ">exit", "stato 0"], "cmd"),
    caso(["1 1 2016 1 1 2017\r"],
         [PRIMA + "1 1 2016 1 1 2017", SECONDA + "Giorni di differenza = 366", "", ">echo PEZZO_1", "PEZZO_1", "",
          ">exit", "stato 0"], "cmd", poi=[(20, "echo PEZZO_1\r")]),
    # Ctrl-C, ovunque giri il programma.
    caso(["\x03"], [PRIMA + CTRL_C]),
    caso(["x\r"], [PRIMA + "x", RigaDi("x"),
                    INVIO + CTRL_C], all_invio="\x03"),
    caso(["\x03"], [PRIMA + "^C" + CTRL_C], "pipe"),
    # Con l'ingresso da una pipe non c'è Invio da attendere, nemmeno in una console sua.
    caso([], [PRIMA + SECONDA + "Giorni di differenza = 366", "stato 0"], "pipe con le date"),
]


def attendi(socket, condizione, descrizione):
    return schermo_tmux.attendi(socket, condizione, descrizione, ATTESA)


def batti(socket, tasti):
    if isinstance(tasti, Incolla):
        testo = os.path.join(os.path.dirname(socket), "incollato")
        with open(testo, "w", encoding="utf-8") as f:
            f.write(tasti.testo)
        tmux(socket, "load-buffer", "-b", "incollato", testo)
        tmux(socket, "paste-buffer", "-b", "incollato", "-t", "prova")
    else:
        tmux(socket, "send-keys", "-t", "prova", "-l", tasti)


def prova(wine, exe, c):
    with tempfile.TemporaryDirectory(prefix="giorni-console-") as cartella:
        socket = os.path.join(cartella, "tmux")
        # Il disco Z: di wine è la radice di Linux.
        percorso = "Z:" + os.path.abspath(exe).replace("/", "\\")
        wine, exe = shlex.quote(wine), shlex.quote(exe)
        avvio = {
            "propria": f"{wine} {exe}",
            "cmd /c": f"{wine} cmd /c " + shlex.quote(percorso),
            # Il prompt dei comandi mostra solo `>`, qualunque sia la cartella.
            "cmd": f"{wine} cmd /k " + shlex.quote("prompt $G"),
            # Chi scrive sulla pipe ignora Ctrl-C, e non la chiude.
            "pipe": f"{wine} {exe} < <(trap '' INT; exec sleep 600)",
            "pipe con le date": f"printf '1 1 2016 1 1 2017' | {wine} {exe}",
        }[c.modo]
        attese = [riga for a in (["", ">" + percorso] if c.modo == "cmd" else []) + c.attese for riga in Righe(a)]
        # Le righe del programma sono fra due marcatori: ciò che wine stesso
        # scrive sulla console, prima o dopo, non entra nel confronto. Ctrl-Z
        # di una tastiera di Windows è un tasto per la console: nel terminale
        # di tmux fermerebbe wine.
        comando = f"stty susp undef; echo {INIZIO}; {avvio}; echo stato $?; sleep 600"
        tmux(socket, "new-session", "-d", "-s", "prova", "-x", str(COLONNE), "-y", "40", "bash", "-c", comando)
        try:
            if c.modo == "cmd":
                attendi(socket, lambda r: Visibili(r)[-1:] == [">"], "il prompt dei comandi")
                batti(socket, percorso + "\r")
            for domanda, tasti in zip([PRIMA, SECONDA], c.scritte):
                # La domanda è sull'ultima riga, e il cursore l'attende.
                attendi(socket, lambda r, d=domanda.rstrip(): Visibili(r)[-1:] == [d],
                        f"la domanda «{domanda.strip()}»")
                batti(socket, tasti)
            for ms, tasti in c.poi:
                time.sleep(ms / 1000)
                batti(socket, tasti)
            if INVIO in "".join(c.attese):
                # Il programma non è uscito: attende l'Invio.
                attendi(socket, lambda r: any(x.startswith(INVIO) for x in r), f"«{INVIO}»")
                time.sleep(0.5)
                if any("stato " in x for x in schermo(socket)):
                    raise AssertionError("il programma è uscito senza attendere l'Invio:\n" +
                                         "\n".join(schermo(socket)))
                batti(socket, c.all_invio)
            if c.modo == "cmd":
                # Il programma è uscito, e il prompt dei comandi, che non ha
                # eseguito nulla, attende di nuovo.
                attendi(socket, lambda r: len(Visibili(r)) > 1 and Visibili(r)[-1] == ">", "il prompt dei comandi")
                batti(socket, "exit\r")
            righe = attendi(socket, lambda r: any("stato " in x for x in r), "lo stato di uscita")
            visibili = Visibili(righe)
            if visibili != attese:
                raise AssertionError("schermo diverso dall'atteso:\n" + "\n".join(visibili) +
                                     "\natteso:\n" + "\n".join(attese))
        finally:
            schermo_tmux.chiudi(socket)


def Righe(testo):
    """Le righe dello schermo di `testo`, che va a capo ogni COLONNE
    caratteri, senza gli spazi in fondo, come le dà schermo()."""
    return [testo[i:i + COLONNE].rstrip() for i in range(0, max(len(testo), 1), COLONNE)]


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
        for c in CASI:
            c.attese = [r.riga(wine, exe) if isinstance(r, RigaDi) else r for r in c.attese]
            prova(wine, exe, c)
            battuto = " / ".join(repr(t if len(t) < 40 else t[:20] + "…" + t[-20:])
                                 for t in (x.testo if isinstance(x, Incolla) else x for x in c.scritte))
            battuto += "".join(f" / dopo {ms} ms {t!r}" for ms, t in c.poi)
            print(f"console ({c.modo}): {battuto} -> {c.attese[-1]}")
    print(f"{len(CASI)} passed, 0 failed")


if __name__ == "__main__":
    main()
