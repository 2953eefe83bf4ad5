#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Il README e la pagina di manuale tenuti al programma vero: ogni riga
della tabella degli errori del README, ogni esempio della pagina di manuale
e il dialogo del README, eseguiti, devono dare gli stessi byte; i comandi
di apt-get del README cominciano con apt-get update, hanno -y e non
lasciano domande ai pacchetti, dicono come si usa sudo, e la guida per chi
sviluppa è nominata. Un dialogo
da un terminale si esegue su uno pseudo-terminale, battendo le voci dopo
ciascuna domanda e Invio (\\r); un comando con una pipe, con sh.

Uso: documenti.py readme|manuale GIORNI SORGENTI
     documenti.py colonne SORGENTI
readme e manuale provano i loro documenti; colonne, che la pagina di
manuale a 80 colonne non vada a capo dopo un trattino, che spezzerebbe un
nome di tasto (Ctrl-C). Senza man, colonne risulta saltata (stato 77).
"""
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

ATTESA = 20  # secondi per ogni risposta del programma

# Come si ottiene ogni riga della tabella degli errori del README, per il
# suo caso: lo standard input (testo, o "cartella" per una lettura che non
# riesce) e, se serve, lo standard output.
CASI_DEL_README = {
    "l'ingresso finisce prima": dict(ingresso="1"),
    "una voce che non è un numero": dict(ingresso="1 1 2016 1 1 2O17"),
    "una data in un'altra forma": dict(ingresso="2016-01-01"),
    "con il mese prima del giorno": dict(ingresso="12/25/2016"),
    "con l'anno di due cifre": dict(ingresso="25.12.16"),
    "un numero troppo grande (di molti zeri iniziali si dice quanti sono)":
        dict(ingresso="1 1 2016 " + "0" * 40 + "9" * 11),
    "un mese fuori da 1–12 (`13 13 2016`)": dict(ingresso="13 13 2016"),
    "un mese oltre 12 dopo un giorno da 1 a 12 (`12 25 2016`)": dict(ingresso="12 25 2016"),
    "un anno troppo lontano": dict(ingresso="1 1 -3000000000"),
    "una data fuori dall'intervallo": dict(ingresso="1 1 5881390"),
    "la stessa in un'altra forma": dict(ingresso="1/1/5881390"),
    "un file in UTF-16": dict(ingresso="\ufeff1 1 2016 1 1 2017\r\n", codifica="utf-16-le"),
    "lo standard input non si legge": dict(ingresso="cartella"),
    "lo standard output non si scrive (un disco pieno)": dict(ingresso="1 1 2016 1 1 2017", uscita="/dev/full"),
}

# Gli ingressi degli esempi d'errore della pagina di manuale, nel loro ordine.
ERRORI_DEL_MANUALE = [
    dict(ingresso="13 13 2016"),
    dict(ingresso="12 25 2016"),
    dict(ingresso="1 1 2016 1 1 2O17"),
    dict(ingresso="01/01/2016"),
    dict(ingresso="25.12.16"),
    dict(ingresso="1 1 5881390"),
    dict(ingresso="1/1/5881390"),
    dict(ingresso="\ufeff1 1 2016 1 1 2017"),
    dict(ingresso="1 1 2016 1 1"),
    dict(ingresso="cartella"),
]

guasti = []
senza_terminale = []  # perché un dialogo al terminale non si è provato


def guasto(testo):
    guasti.append(testo)
    print("GUASTO:", testo)


def ambiente():
    return dict(os.environ, LC_ALL="C.UTF-8")


def riga_d_errore(giorni, caso):
    """La riga d'errore del programma e il suo stato, per un caso."""
    with tempfile.TemporaryDirectory() as cartella:
        if caso["ingresso"] == "cartella":
            ingresso = os.open(cartella, os.O_RDONLY)
        else:
            percorso = os.path.join(cartella, "ingresso")
            # Con "utf-16-le" il BOM è quello dell'ingresso, come lo scrive Windows PowerShell 5.1.
            with open(percorso, "w", encoding=caso.get("codifica", "utf-8"), newline="") as f:
                f.write(caso["ingresso"])
            ingresso = os.open(percorso, os.O_RDONLY)
        uscita = open(caso.get("uscita", os.devnull), "wb")
        try:
            fatto = subprocess.run([giorni], stdin=ingresso, stdout=uscita, stderr=subprocess.PIPE,
                                   env=ambiente(), timeout=ATTESA, check=False)
        finally:
            os.close(ingresso)
            uscita.close()
    return fatto.stderr, fatto.returncode


def confronta_errore(giorni, caso, riga, dove):
    errori, stato = riga_d_errore(giorni, caso)
    attesi = (riga + "\n").encode()
    if errori != attesi or stato != 1:
        guasto(f"{dove}: con {caso['ingresso']!r} il programma scrive {errori!r} (stato {stato}),"
               f" il documento {attesi!r}")


def leggi_fino(padrone, visto, atteso):
    """Legge dal terminale finché `visto` finisce con `atteso` (o, con None, fino alla fine)."""
    limite = time.monotonic() + ATTESA
    while atteso is None or not visto.endswith(atteso):
        resto = limite - time.monotonic()
        if resto <= 0:
            raise TimeoutError(f"attendevo {atteso!r}, visto {bytes(visto)!r}")
        pronti, _, _ = select.select([padrone], [], [], resto)
        if not pronti:
            continue
        try:
            dati = os.read(padrone, 4096)
        except OSError:  # EIO: il programma è finito e il terminale è chiuso
            dati = b""
        if not dati:
            if atteso is None:
                return
            raise TimeoutError(f"fine prima di {atteso!r}, visto {bytes(visto)!r}")
        visto += dati


def avvia_al_terminale(giorni):
    """Il programma su uno pseudo-terminale nuovo: il pid e il lato del padrone."""
    pid, padrone = pty.fork()
    if pid == 0:
        try:
            os.execve(giorni, [giorni], ambiente())
        finally:
            os._exit(127)
    return pid, padrone


def dialogo_al_terminale(giorni, passi):
    """Lo schermo di un dialogo su uno pseudo-terminale: per ogni passo,
    attende il testo del programma, poi batte la voce e Invio."""
    pid, padrone = avvia_al_terminale(giorni)
    visto = bytearray()
    try:
        for domanda, voce in passi:
            leggi_fino(padrone, visto, domanda.encode())
            for tasto in voce + "\r":  # un tasto alla volta, come da una tastiera
                os.write(padrone, tasto.encode())
        leggi_fino(padrone, visto, None)
    finally:
        os.close(padrone)
        _, stato = os.waitpid(pid, 0)
    return bytes(visto).replace(b"\r\n", b"\n").decode(), os.waitstatus_to_exitcode(stato)


def confronta_dialogo(giorni, righe, dove):
    """Un dialogo dopo «$ giorni»: ogni riga è una domanda seguita dalla
    voce battuta, o una riga del programma."""
    passi = []
    for riga in righe:
        domanda = re.match(r"(.*\(gg mm aaaa\): )(.*)$", riga)
        if domanda:
            passi.append((domanda.group(1), domanda.group(2)))
    atteso = "".join(r + "\n" for r in righe)
    try:
        schermo, stato = dialogo_al_terminale(giorni, passi)
    except TimeoutError as e:
        guasto(f"{dove}: {e}")
        return
    except OSError as e:  # una radice di compilazione senza /dev/pts
        senza_terminale.append(f"nessun pseudo-terminale ({e.strerror or e}): i dialoghi al terminale non sono provati")
        return
    if schermo != atteso or stato != 0:
        guasto(f"{dove}: sul terminale {schermo!r} (stato {stato}), il documento {atteso!r}")


def schermo_di_una_riga(giorni, riga):
    """Lo schermo, da dopo la prima domanda alla fine, di `riga` battuta con Invio."""
    pid, padrone = avvia_al_terminale(giorni)
    visto = bytearray()
    try:
        leggi_fino(padrone, visto, b"Prima data (gg mm aaaa): ")
        os.write(padrone, (riga + "\r").encode())
        leggi_fino(padrone, visto, None)
    finally:
        os.close(padrone)
        os.waitpid(pid, 0)
    return bytes(visto).replace(b"\r\n", b"\n").decode()


def prova_al_terminale(dove, prova):
    """Esegue `prova`, che usa uno pseudo-terminale; un guasto se attende troppo."""
    try:
        prova()
    except TimeoutError as e:
        guasto(f"{dove}: {e}")
    except OSError as e:  # una radice di compilazione senza /dev/pts
        senza_terminale.append(f"nessun pseudo-terminale ({e.strerror or e}): i dialoghi al terminale non sono provati")


def righe_del_readme(sorgenti):
    with open(os.path.join(sorgenti, "README.md"), encoding="utf-8") as f:
        return f.read().splitlines()


def readme(giorni, sorgenti):
    righe = righe_del_readme(sorgenti)
    # La tabella degli errori: le righe dopo la sua intestazione.
    inizio = righe.index("| caso | messaggio |") + 2
    casi = {}
    for riga in righe[inizio:]:
        trovata = re.fullmatch(r"\| (.*) \| `(.*)` \|", riga)
        if not trovata:
            break
        casi[trovata.group(1)] = trovata.group(2)
    if set(casi) != set(CASI_DEL_README):
        guasto(f"README: la tabella ha i casi {sorted(casi)}, la prova {sorted(CASI_DEL_README)}")
    # Un caso che mostra il suo ingresso è provato con quello: il messaggio è
    # ciò che il programma scrive per l'ingresso che il lettore vede.
    for nome, caso in CASI_DEL_README.items():
        mostrato = re.search(r"\(`([^`]*)`\)", nome)
        if mostrato and mostrato.group(1) != caso["ingresso"]:
            guasto(f"README, «{nome}»: la prova esegue {caso['ingresso']!r}")
    for nome, messaggio in casi.items():
        if nome in CASI_DEL_README:
            confronta_errore(giorni, CASI_DEL_README[nome], messaggio, f"README, «{nome}»")
    # Il dialogo in cima: il primo blocco di codice, dopo «$ giorni».
    blocco = righe.index("```") + 1
    fine = righe.index("```", blocco)
    if righe[blocco] != "$ giorni":
        guasto(f"README: il primo blocco non comincia con «$ giorni» ma con {righe[blocco]!r}")
    else:
        confronta_dialogo(giorni, righe[blocco + 1:fine], "README, il dialogo")
    # I separatori che «Come si scrivono le date» nomina oltre allo spazio
    # separano davvero le voci.
    voce = next((r for r in righe if r.startswith("- Giorno, mese e anno")), "")
    voce += " " + righe[righe.index(voce) + 1] if voce else ""
    for separatore in re.findall(r"`(\\[rvf])`", voce):
        byte = {"\\r": "\r", "\\v": "\v", "\\f": "\f"}[separatore]
        fatto = subprocess.run([giorni], input=byte.join("1 1 2016 1 1 2017".split()).encode(), capture_output=True,
                               env=ambiente(), timeout=ATTESA, check=False)
        if fatto.returncode != 0 or not fatto.stdout.endswith(b"= 366\n"):
            guasto(f"README: {separatore} non separa le voci: {fatto.stdout!r} {fatto.stderr!r}")
    if sorted(re.findall(r"`(\\[rvf])`", voce)) != ["\\f", "\\r", "\\v"]:
        guasto("README: «Come si scrivono le date» non nomina i separatori \\r, \\v e \\f")
    # Su un sistema appena installato gli elenchi dei pacchetti mancano:
    # ogni apt-get install viene dopo un apt-get update. Senza -y, dove
    # nessun terminale risponde alla domanda (uno script, un contenitore),
    # apt-get install si annulla; senza DEBIAN_FRONTEND=noninteractive, a un
    # terminale, un pacchetto che chiede (tzdata su Debian 13) si ferma ad
    # aspettare. Con sudo, sudo è davanti a ciascuno dei due comandi.
    atteso = "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y "
    con_sudo = "sudo " + atteso.replace("&& ", "&& sudo ")
    for riga in righe:
        for comando in re.findall(r"`([^`]*apt-get install[^`]*)`", riga):
            if not comando.startswith((atteso, con_sudo)):
                guasto(f"README: {comando!r} non comincia con {atteso!r} né con {con_sudo!r}")
    if not any("`sudo`" in riga for riga in righe) or not any(f"`{con_sudo}" in riga for riga in righe):
        guasto(f"README: non dice come installare i pacchetti con sudo ({con_sudo!r})")
    # La guida per chi sviluppa, nominata com'è nei sorgenti.
    if not any("`SVILUPPO.md` nei sorgenti" in riga for riga in righe):
        guasto("README: non nomina `SVILUPPO.md` nei sorgenti")
    if not os.path.exists(os.path.join(sorgenti, "SVILUPPO.md")):
        guasto("SVILUPPO.md manca dai sorgenti")
    print(f"README: {len(casi)} righe d'errore, il dialogo, i comandi di apt-get e la guida")


def senza_roff(riga):
    """Il testo di una riga della pagina, come lo mostra man."""
    for roff, testo in [(r"\[Fo]", "«"), (r"\[Fc]", "»"), (r"\-", "-"), (r"\e", "\\")]:
        riga = riga.replace(roff, testo)
    return re.sub(r"\\f[BIPR]", "", riga)


def blocchi(pagina, sezione):
    """I blocchi .nf/.fi di una sezione .SH, riga per riga (senza i commenti)."""
    dentro = False
    trovati = []
    blocco = None
    for riga in pagina:
        if riga.startswith(".SH"):
            dentro = riga.split(None, 1)[1].strip('"') == sezione
        elif dentro and riga == ".nf":
            blocco = []
        elif dentro and riga == ".fi" and blocco is not None:
            trovati.append(blocco)
            blocco = None
        elif blocco is not None and not riga.startswith("."):
            blocco.append(riga)
    return trovati


def manuale(giorni, sorgenti):
    with open(os.path.join(sorgenti, "man", "giorni.1"), encoding="utf-8") as f:
        pagina = f.read().splitlines()
    esempi = blocchi(pagina, "ESEMPI")
    for blocco in esempi:
        comando = re.fullmatch(r"\$ \\fB(.*)\\fP", blocco[0])
        if not comando:
            guasto(f"manuale, ESEMPI: un esempio che non comincia con un comando: {blocco[0]!r}")
            continue
        righe = [senza_roff(r) for r in blocco[1:]]
        if comando.group(1) == "giorni":
            confronta_dialogo(giorni, righe, "manuale, ESEMPI")
            continue
        # Un comando con una pipe: il programma si trova nel PATH.
        percorso = os.path.dirname(os.path.abspath(giorni)) + os.pathsep + os.environ.get("PATH", "")
        fatto = subprocess.run(["sh", "-c", senza_roff(comando.group(1))], capture_output=True,
                               env=dict(ambiente(), PATH=percorso), timeout=ATTESA, check=False)
        atteso = "".join(r + "\n" for r in righe).encode()
        if fatto.stdout != atteso or fatto.stderr or fatto.returncode != 0:
            guasto(f"manuale, ESEMPI: {comando.group(1)!r} scrive {fatto.stdout!r} e {fatto.stderr!r}"
                   f" (stato {fatto.returncode}), la pagina {atteso!r}")
    # Gli esempi d'errore, il primo blocco: una riga rientrata continua la precedente.
    errori = []
    for riga in blocchi(pagina, "DIAGNOSTICA")[0]:
        if riga.startswith(" ") and errori:
            errori[-1] += " " + riga.strip()
        else:
            errori.append(riga)
    if len(errori) != len(ERRORI_DEL_MANUALE):
        guasto(f"manuale, DIAGNOSTICA: {len(errori)} esempi d'errore, la prova ne esegue {len(ERRORI_DEL_MANUALE)}")
    for caso, riga in zip(ERRORI_DEL_MANUALE, errori):
        confronta_errore(giorni, caso, senza_roff(riga), "manuale, DIAGNOSTICA")
    # Le due date su una riga: la riga che la pagina mostra è sullo schermo;
    # una seconda data sbagliata dà la riga d'errore su una riga sua.
    testo = "\n".join(pagina)
    risposta = "Seconda data (gg mm aaaa): Giorni di differenza = 366"
    if f'.BR "{risposta}" ;' not in testo:
        guasto(f"manuale: non mostra la riga {risposta!r} delle due date su una riga")

    def una_riga():
        schermo = schermo_di_una_riga(giorni, "1 1 2016 1 1 2017")
        if risposta + "\n" not in schermo.split("1 1 2016 1 1 2017\n", 1)[-1]:
            guasto(f"manuale: con le due date su una riga lo schermo è {schermo!r}")
        schermo = schermo_di_una_riga(giorni, "1 1 2016 1 1 2O17")
        if "\nSeconda data (gg mm aaaa): \ngiorni: seconda data: " not in schermo:
            guasto(f"manuale: con la seconda data sbagliata su una riga lo schermo è {schermo!r}")
    prova_al_terminale("manuale, le due date su una riga", una_riga)
    print(f"manuale: {len(esempi)} esempi e {len(errori)} righe d'errore")


def colonne(sorgenti):
    if shutil.which("man") is None:
        print("man assente: la pagina a 80 colonne non è provata")
        return 77
    fatto = subprocess.run(["man", "-l", os.path.join(sorgenti, "man", "giorni.1")], capture_output=True, text=True,
                           env=dict(ambiente(), MANWIDTH="80", MAN_KEEP_FORMATTING="", PAGER="cat"),
                           timeout=ATTESA, check=False)
    if fatto.returncode != 0:
        guasto(f"man non riesce: {fatto.stderr}")
    for riga in fatto.stdout.splitlines():
        if riga.rstrip().endswith(("-", "\u2010")):
            guasto(f"a 80 colonne una riga finisce con un trattino: {riga!r}")
    print(f"man a 80 colonne: {len(fatto.stdout.splitlines())} righe")
    return 0


def principale(argomenti):
    if len(argomenti) == 2 and argomenti[0] == "colonne":
        stato = colonne(argomenti[1])
    elif len(argomenti) == 3 and argomenti[0] in ("readme", "manuale"):
        {"readme": readme, "manuale": manuale}[argomenti[0]](argomenti[1], argomenti[2])
        stato = 0
    else:
        print(__doc__)
        return 2
    if guasti:
        return 1
    if senza_terminale:
        print(senza_terminale[0])
        return 77
    return stato


if __name__ == "__main__":
    sys.exit(principale(sys.argv[1:]))
