#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Ctrl-Z e fg in una shell vera, con il controllo dei processi: bash, dash
e zsh interattive dentro tmux, come le usa una persona; anche un avvio sullo
sfondo (giorni &), poi fg. Dopo fg la shell ripete
il comando su una riga sua, e il programma mostra di nuovo la domanda che
attende, sola, al margine e senza una riga vuota prima, con le voci di
quella data già lette, come le mostra una riga d'errore; poi il dialogo va
avanti come sempre. Con bg il
programma non scrive nulla dallo sfondo; se durante lo stop i modi del
terminale cambiano, dopo fg li segue. Ogni caso ha un server tmux proprio, su un socket in una
cartella temporanea e senza la configurazione dell'utente; ogni attesa ha
un limite.

Uso: ripresa.py GIORNI
Senza tmux o bash, o senza pseudo-terminali, la prova risulta saltata (stato
77) e dice perché; una shell che manca, tra dash e zsh, si salta e si nomina.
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
from schermo_tmux import tmux

PRIMA = "Prima data (gg mm aaaa):"
SECONDA = "Seconda data (gg mm aaaa):"
ATTESA = 20  # secondi per ogni testo atteso
PROMPT = "$"



class RigaDi:
    """La riga d'errore che il programma scrive per `ingresso` da una pipe:
    qui si prova dove compare, non con quali parole."""

    def __init__(self, ingresso):
        self.ingresso = ingresso

    def riga(self, giorni):
        fatto = subprocess.run([giorni], input=self.ingresso.encode(), capture_output=True, timeout=ATTESA,
                               env=dict(os.environ, LC_ALL="C.UTF-8"), check=False)
        riga = fatto.stderr.decode().rstrip("\n")
        if fatto.returncode != 1 or "\n" in riga or not riga.startswith("giorni: "):
            raise RuntimeError(f"con {self.ingresso!r} nessuna riga d'errore: {fatto.stderr!r}")
        return riga


ERRORE_X = RigaDi("x")
FINE = ["Giorni di differenza = 366", PROMPT]

class Attesa:
    """Tra i tasti: attende che l'ultima riga sia `riga`."""

    def __init__(self, riga):
        self.riga = riga


# Ogni caso: i tasti battuti prima di Ctrl-Z e l'ultima riga che attende lo
# stop; i comandi della shell prima di fg; la riga che fg mostra, cioè la
# domanda che il programma attende con le voci già lette; i tasti battuti
# dopo, e le righe attese dalla domanda in poi.
CASI = [
    dict(nome="alla prima domanda", prima=[], attesa=PRIMA, shell=[], dopo_fg=PRIMA,
         tasti=["1 1 2016", "Enter", SECONDA, "1 1 2017", "Enter"],
         attese=[PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", *FINE]),
    dict(nome="Ctrl-D dopo la ripresa", prima=[], attesa=PRIMA, shell=[], dopo_fg=PRIMA, tasti=["C-d"],
         attese=[PRIMA, RigaDi(""), PROMPT]),
    # La domanda che attende, da sola: non la riga con la prima e l'eco del suo Invio.
    dict(nome="alla seconda domanda", prima=["1 1 2016", "Enter"], attesa=SECONDA, shell=[], dopo_fg=SECONDA,
         tasti=["1 1 2017", "Enter"], attese=[SECONDA + " 1 1 2017", *FINE]),
    # Le voci già lette si rivedono, e l'anno battuto dopo completa la stessa data.
    dict(nome="dopo giorno e mese", prima=["1 1", "Enter"], attesa=PRIMA + " 1 1", shell=[],
         dopo_fg=PRIMA + " 1 1", tasti=["2016", "Enter", SECONDA, "1 1 2017", "Enter"],
         attese=[PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", *FINE]),
    # Sullo sfondo il programma non scrive nulla: la domanda torna solo con fg.
    dict(nome="bg, poi fg", prima=[], attesa=PRIMA, shell=["bg"], dopo_fg=PRIMA,
         tasti=["1 1 2016", "Enter", SECONDA, "1 1 2017", "Enter"],
         attese=[PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", *FINE]),
    # Durante lo stop l'eco si spegne: dopo fg il programma lo sa, e la riga
    # d'errore va a capo da sé dopo l'Invio che non si vede. zsh ridà al
    # processo ripreso i modi che aveva: lì l'eco resta.
    dict(nome="stty -echo durante lo stop", prima=[], attesa=PRIMA, shell=["stty -echo"], dopo_fg=PRIMA,
         tasti=["x", "Enter"], attese=[PRIMA, ERRORE_X, PROMPT], attese_zsh=[PRIMA + " x", ERRORE_X, PROMPT]),
    # Un controllo battuto (Ctrl-V Esc) torna come lo mostra la riga d'errore, non come comando.
    dict(nome="un controllo a metà voce", prima=["1 1 ", "C-v", "Escape", "[2J", "C-d"],
         attesa=PRIMA + " 1 1 ^[[2J", shell=[], dopo_fg=PRIMA + " 1 1 \\x1b[2J", tasti=["Enter"],
         attese=[PRIMA + " 1 1 \\x1b[2J",
                 RigaDi("1 1 \x1b[2J"), PROMPT]),
    # Molti spazi prima delle voci: tornano le voci lette, non i byte battuti.
    # Testo consegnato da Ctrl-D: dopo il ridisegno il cursore segue le voci,
    # e la seconda domanda va a capo come senza lo stop; il Ctrl-D che
    # finisce l'anno è anche la fine dell'ingresso.
    dict(nome="testo consegnato da Ctrl-D", prima=["1 1 20", "C-d"], attesa=PRIMA + " 1 1 20", shell=[],
         dopo_fg=PRIMA + " 1 1 20", tasti=["C-d"],
         attese=[PRIMA + " 1 1 20", SECONDA, RigaDi("1 1 2016"), PROMPT]),
    # Battuto senza eco: il ridisegno non lo mostra, e la seconda domanda
    # segue la prima come quando nulla si vede.
    dict(nome="battuto senza eco", avvio="stty -echo; {giorni}; stty echo", prima=["1 1 20", "C-d"], attesa=PRIMA,
         shell=[], dopo_fg=PRIMA, tasti=["C-d"],
         attese=[PRIMA + " " + SECONDA, RigaDi("1 1 2016"), PROMPT]),
    # Senza modo canonico e con stty min 5 poll(2) attende 5 byte: non si
    # attende ciò che è già arrivato. dash legge i suoi comandi in quel modo,
    # e «fg» con il suo Invio non gli basta.
    dict(nome="stty -icanon min 5 durante lo stop", shell_escluse=["dash"], prima=[], attesa=PRIMA,
         shell=["stty -icanon min 5"], dopo_fg=PRIMA, tasti=["1 1 2016", "Enter", SECONDA, "1 1 2017", "Enter"],
         attese=[PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", *FINE]),
    # Fuori dal modo canonico dopo lo stop: la riga della sesta voce è del
    # programma fino al suo Invio, anche battuta dopo il risultato. zsh ridà
    # al processo ripreso i modi che aveva.
    dict(nome="stty -icanon durante lo stop", shell_escluse=["zsh"], prima=[], attesa=PRIMA,
         shell=["stty -icanon"], dopo_fg=PRIMA,
         tasti=["1 1 2016 ", SECONDA, "1 1 2017 ", Attesa(FINE[0]), "echo OGGI", "Enter"],
         attese=[PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", FINE[0], "echo OGGI", PROMPT]),
    # Uno stop dopo il risultato, sulla riga della sesta voce: dopo fg il
    # programma ne legge il resto fino all'Invio, e nulla si ridisegna.
    dict(nome="stop sulla riga della sesta voce", avvio="stty -icanon; {giorni}", shell_escluse=["dash"],
         domanda=False, prima=[Attesa(PRIMA), "1 1 2016 ", SECONDA, "1 1 2017 ", Attesa(FINE[0]), "echo OG"],
         attesa="echo OG", shell=[], dopo_fg="giorni", tasti=["GI", "Enter"], attese=[None, "GI", PROMPT]),
    # Senza elaborazione dell'uscita dopo lo stop l'Invio scende senza
    # tornare alla prima colonna: la riga d'errore comincia lo stesso al
    # margine.
    dict(nome="stty -opost durante lo stop", prima=[], attesa=PRIMA, shell=["stty -opost"], dopo_fg=PRIMA,
         tasti=["x", "Enter"], attese=[PRIMA + " x", ERRORE_X, PROMPT]),
    # Con la risposta altrove nulla si ridisegna, ma dopo fg la shell ha
    # lasciato il cursore al margine: la riga d'errore non va prima a capo.
    # (Dopo fg l'ultima riga è quella della shell, con il comando.)
    dict(nome="la risposta altrove", avvio="{giorni} >/dev/null", domanda=False, prima=["1 1", "C-d"], attesa="1 1",
         shell=[], dopo_fg="/dev/null", tasti=["C-d"],
         attese=[None, RigaDi("1 1"), PROMPT]),
    # Avviato sullo sfondo non scrive nulla: la domanda compare una volta
    # sola, dopo fg, anche nelle shell che non mandano SIGCONT a un processo
    # che non è fermo.
    dict(nome="avviato sullo sfondo", avvio="{giorni} & sleep 1; fg", sfondo=True, dopo_fg=PRIMA,
         tasti=["1 1 2016", "Enter", SECONDA, "1 1 2017", "Enter"],
         attese=[PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", *FINE]),
    # Senza eco per la prima data, con l'eco per la seconda: il secondo
    # ridisegno mostra le voci della seconda data, che lo schermo ha
    # mostrato. zsh ridà al processo ripreso i modi che aveva.
    dict(nome="l'eco di nuovo per la seconda data", avvio="stty -echo; {giorni}; stty echo", shell_escluse=["zsh"],
         prima=["1 1 2016", "Enter"], attesa=PRIMA + " " + SECONDA, shell=["stty echo"], dopo_fg=SECONDA,
         poi=[dict(prima=["1 1", "Enter"], attesa=SECONDA + " 1 1", shell=[], dopo_fg=SECONDA + " 1 1")],
         tasti=["2017", "Enter"], attese=[SECONDA + " 1 1 2017", *FINE]),
    # Una voce accettata torna come la mostra una riga d'errore: al più 32
    # caratteri, non tutti gli zeri battuti.
    dict(nome="molti zeri prima del giorno", prima=["0" * 40 + "1 1", "Enter"], attesa=PRIMA + " " + "0" * 40 + "1 1",
         shell=[], dopo_fg=PRIMA + " " + "0" * 32 + "… 1",
         tasti=["2016", "Enter", SECONDA, "1 1 2017", "Enter"],
         attese=[PRIMA + " " + "0" * 32 + "… 1 2016", SECONDA + " 1 1 2017", *FINE]),
    dict(nome="spazi incollati", prima=[" " * 300 + "1 1", "Enter"], attesa=" " * 125 + "1 1", shell=[],
         dopo_fg=PRIMA + " 1 1", tasti=["2016", "Enter", SECONDA, "1 1 2017", "Enter"],
         attese=[PRIMA + " 1 1 2016", SECONDA + " 1 1 2017", *FINE]),
]

# Le shell, e come partono interattive senza configurazione dell'utente.
SHELL = {
    "bash": "bash --norc --noprofile -i",
    "dash": "dash -i",
    "zsh": "zsh -f -i",
}


def attendi(socket, condizione, descrizione):
    return schermo_tmux.attendi(socket, condizione, descrizione, ATTESA)


def tasti(socket, *sequenza):
    for t in sequenza:
        # La seconda domanda, sola sull'ultima riga: la seconda data si batte
        # dopo di lei, come la batte chi la legge.
        if t == SECONDA:
            attendi(socket, lambda r: r[-1:] == [SECONDA], "la seconda domanda")
            continue
        # Un testo atteso sull'ultima riga prima dei tasti seguenti.
        if isinstance(t, Attesa):
            attendi(socket, lambda r, riga=t.riga: r[-1:] == [riga], f"«{t.riga}»")
            continue
        # Le parole che tmux conosce (Enter, C-z) sono tasti; il resto è testo.
        speciale = t in ("Enter", "Escape", "C-z", "C-d", "C-v")
        tmux(socket, "send-keys", "-t", "prova", *([] if speciale else ["-l"]), t)


def avvia_la_shell(cartella, nome_shell):
    """Un server tmux proprio, sul socket che restituisce, in `cartella`:
    la sessione «prova» con la shell interattiva `nome_shell`, in un
    ambiente vuoto e con il prompt PROMPT."""
    socket = os.path.join(cartella, "tmux")
    # Senza HISTFILE la shell non salva la cronologia quando il server si chiude.
    shell = (f"env -i HOME={shlex.quote(cartella)} HISTFILE= PATH=/usr/bin:/bin TERM=screen LC_ALL=C.UTF-8 "
             f"PS1='{PROMPT} ' PROMPT='{PROMPT} ' {SHELL[nome_shell]}")
    tmux(socket, "-u", "new-session", "-d", "-s", "prova", "-x", "200", "-y", "30", shell)
    return socket


def prova(giorni, caso, nome_shell):
    with tempfile.TemporaryDirectory(prefix="giorni-ripresa-") as cartella:
        socket = avvia_la_shell(cartella, nome_shell)
        try:
            attendi(socket, lambda r: r[-1:] == [PROMPT], "il prompt della shell")
            # Un percorso breve: zsh dopo fg mostra del comando solo i primi
            # caratteri, e «la risposta altrove» ne cerca la fine.
            breve = os.path.join(cartella, "giorni")
            os.symlink(os.path.abspath(giorni), breve)
            tasti(socket, caso.get("avvio", "{giorni}").format(giorni=shlex.quote(breve)), "Enter")
            # Uno stop, o più (`poi`): ciascuno dopo i suoi tasti.
            for numero, stop in enumerate([caso, *caso.get("poi", [])]):
                if numero > 0 or not caso.get("sfondo"):
                    prima_di_fg(socket, stop, numero == 0 and caso.get("domanda", True))
                    tasti(socket, "fg", "Enter")
                # Dopo «fg» la shell ripete il comando; sulla riga seguente, la domanda.
                # (Senza eco dash non mostra «fg», e il comando segue il prompt;
                # zsh di un percorso lungo non mostra il comando.) Prima della
                # domanda c'è la riga della shell, non una vuota né una domanda.
                def dopo_fg(r, stop=stop):
                    if not caso.get("domanda", True):
                        return len(r) > 1 and r[-1].endswith(stop["dopo_fg"])
                    return (len(r) > 1 and r[-1] == stop["dopo_fg"] and r[-2] != "" and
                            not r[-2].startswith((PRIMA, SECONDA)))
                righe = attendi(socket, dopo_fg, "la domanda dopo fg")
                if caso.get("sfondo") and sum(r.startswith(PRIMA) for r in righe) != 1:
                    raise AssertionError(f"{nome_shell}, {caso['nome']}: la domanda non compare una volta sola:\n" +
                                         "\n".join(righe))
            inizio = len(righe) - 1
            tasti(socket, *caso["tasti"])
            righe = attendi(socket, lambda r: r[-1:] == [PROMPT] and len(r) > inizio + 1, "la fine del dialogo")
            # None: la riga della shell, com'è.
            attese = [righe[inizio] if a is None else a for a in caso.get(f"attese_{nome_shell}", caso["attese"])]
            if righe[inizio:] != attese:
                raise AssertionError(f"{nome_shell}, {caso['nome']}: schermo diverso dall'atteso:\n" +
                                     "\n".join(righe) +
                                     "\natteso dopo fg:\n" + "\n".join(attese))
        finally:
            schermo_tmux.chiudi(socket)


def su_un_altro_terminale(giorni, nome_shell):
    """Dalla shell, con i tre flussi su un altro terminale, che non è quello
    di controllo: lì primo piano e sfondo non ci sono, e il programma non si
    ferma. Sull'altro terminale (una seconda finestra di tmux, tenuta da
    sleep) si battono le date e si legge la risposta."""
    with tempfile.TemporaryDirectory(prefix="giorni-ripresa-") as cartella:
        socket = avvia_la_shell(cartella, nome_shell)
        try:
            tmux(socket, "new-window", "-d", "-t", "prova:1", "sleep 600")
            altro = tmux(socket, "display-message", "-p", "-t", "prova:1", "#{pane_tty}").strip()
            attendi(socket, lambda r: r[-1:] == [PROMPT], "il prompt della shell")
            tasti(socket, f"{shlex.quote(giorni)} <{altro} >{altro} 2>&1; echo FINE $?", "Enter")
            schermo_tmux.attendi(socket, lambda r: r[-1:] == [PRIMA], "la domanda sull'altro terminale", ATTESA,
                                 "prova:1")
            tmux(socket, "send-keys", "-t", "prova:1", "-l", "1 1 2016 1 1 2017")
            tmux(socket, "send-keys", "-t", "prova:1", "Enter")
            righe = attendi(socket, lambda r: r[-2:] == ["FINE 0", PROMPT] or any("Stopped" in x or "suspended" in x
                                                                               for x in r), "la fine")
            if righe[-2:] != ["FINE 0", PROMPT]:
                raise AssertionError(f"{nome_shell}, su un altro terminale:\n" + "\n".join(righe))
        finally:
            schermo_tmux.chiudi(socket)


def discendenti(pid):
    """I processi discendenti di `pid`, a ogni profondità."""
    processi, visti = [str(pid)], []
    while processi:
        p = processi.pop()
        visti.append(p)
        try:
            for compito in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{compito}/children") as figli:
                    processi.extend(figli.read().split())
        except OSError:
            pass
    return visti[1:]


def attendi_che_legga(socket, giorni):
    """Attende che il programma abbia letto ciò che è già arrivato: che
    attenda in poll (ppoll), o in una lettura, dopo l'eco dei tasti. Ctrl-Z
    svuota la coda: un tasto battuto prima e non ancora letto si perderebbe.
    Senza /proc non si sa, e si attende un poco."""
    shell = int(tmux(socket, "display-message", "-p", "-t", "prova", "#{pane_pid}").strip())
    vero = os.path.realpath(giorni)
    fine = time.monotonic() + ATTESA
    while time.monotonic() < fine:
        for p in discendenti(shell):
            try:
                if os.path.realpath(f"/proc/{p}/exe") != vero:
                    continue
                with open(f"/proc/{p}/wchan") as attesa:
                    dove = attesa.read()
            except OSError:
                continue
            if "poll" in dove or "n_tty_read" in dove or "wait_woken" in dove:
                return
        time.sleep(0.01)
    if not os.path.isdir("/proc/self/task"):
        time.sleep(1)
        return
    raise AssertionError("il programma non attende ciò che si batte:\n" + "\n".join(schermo_tmux.schermo(socket)))


def prima_di_fg(socket, caso, alla_domanda=True):
    """Dalla prima domanda a Ctrl-Z, e i comandi della shell durante lo stop."""
    if alla_domanda:
        attendi(socket, lambda r: r[-1:] == [PRIMA], "la prima domanda")
    tasti(socket, *caso["prima"])
    attendi(socket, lambda r: r[-1:] == [caso["attesa"]], f"«{caso['attesa']}» prima dello stop")
    attendi_che_legga(socket, GIORNI)
    tasti(socket, "C-z")
    righe = attendi(socket, lambda r: r[-1:] == [PROMPT] and any("Stopped" in x or "suspended" in x for x in r),
                    "lo stop")
    for comando in caso["shell"]:
        tasti(socket, comando, "Enter")
        righe = attendi(socket, lambda r, n=len(righe): len(r) > n and r[-1:] == [PROMPT], f"«{comando}»")
    # Sullo sfondo nulla si aggiunge allo schermo.
    if "bg" in caso["shell"]:
        time.sleep(1)
        if schermo_tmux.schermo(socket) != righe:
            raise AssertionError("dallo sfondo il programma ha scritto:\n" +
                                 "\n".join(schermo_tmux.schermo(socket)))
    return righe


GIORNI = None


def main():
    global GIORNI
    giorni = os.path.abspath(sys.argv[1])
    GIORNI = giorni
    for caso in CASI:
        for chiave in ("attese", "attese_zsh"):
            if chiave in caso:
                caso[chiave] = [r.riga(giorni) if isinstance(r, RigaDi) else r for r in caso[chiave]]
    for manca in ("tmux", "bash"):
        if shutil.which(manca) is None:
            print(f"{manca} non c'è: Ctrl-Z e fg non si provano")
            sys.exit(77)
    perche = schermo_tmux.senza_terminale()
    if perche:
        print(f"{perche}: Ctrl-Z e fg non si provano")
        sys.exit(77)
    provate = 0
    for nome_shell in SHELL:
        if shutil.which(nome_shell) is None:
            print(f"{nome_shell} non c'è: saltata")
            continue
        for caso in CASI:
            if nome_shell in caso.get("shell_escluse", []):
                continue
            prova(giorni, caso, nome_shell)
            provate += 1
            battuti = " ".join(t for t in caso["tasti"] if isinstance(t, str) and t != SECONDA)
            come = "sullo sfondo, fg" if caso.get("sfondo") else "Ctrl-Z, fg"
            print(f"{nome_shell}, {caso['nome']}: {come}, poi {battuti} -> {caso['attese'][-2]}")
        su_un_altro_terminale(giorni, nome_shell)
        provate += 1
        print(f"{nome_shell}, su un altro terminale: 1 1 2016 1 1 2017 -> FINE 0")
    print(f"{provate} passed, 0 failed")


if __name__ == "__main__":
    main()
