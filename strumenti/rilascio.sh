#!/bin/bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Prepara in DIR i file di una versione, tutti da un clone senza modifiche.
# La versione è quella di CMakeLists.txt se HEAD porta l'etichetta
# vVERSIONE, annotata o semplice; da un altro commit VERSIONE~gitN.COMMIT
# prima dell'etichetta e VERSIONE+gitN.COMMIT dopo (strumenti/versione.sh),
# che dpkg e rpm ordinano come i commit. In DIR:
# - giorni-V.tar.gz, i sorgenti (git archive, con la cartella giorni-V/ in
#   cima e senza .git), con le ricette che portano GIORNI_MANUTENTORE e
#   GIORNI_SITO;
# - per ogni processore di pacchetto/processori i pacchetti .deb e .rpm, o
#   per Windows lo ZIP giorni-V-NOME-RPM.zip;
# - PKGBUILD, la ricetta di makepkg per quei sorgenti (la ricetta RPM è
#   dentro, in cima: rpmbuild -ta giorni-V.tar.gz);
# - giorni-V-compilazione.txt, il commit, l'etichetta, la data, le
#   impostazioni, il comando e ogni pacchetto Debian (con la versione) che
#   ha fatto i file, con tutto ciò da cui dipendono, come un .buildinfo:
#   chi rifà il rilascio sa che cosa installare e che cosa eseguire per
#   avere gli stessi byte;
# - SHA256SUMS, nel formato di sha256sum, con i soli nomi dei file:
#   cd DIR && sha256sum -c SHA256SUMS;
# - con GIORNI_CHIAVE (una chiave di GnuPG): SHA256SUMS.asc e
#   giorni-V.tar.gz.asc, le firme staccate, e giorni-chiave.asc, la chiave
#   pubblica; il PKGBUILD verifica la firma dei sorgenti con quella chiave.
#   I pacchetti non si firmano dentro: la firma di un .rpm porta la sua
#   ora. SHA256SUMS non elenca le firme né la chiave.
# Con --sorgenti solo i sorgenti, il PKGBUILD, la registrazione, SHA256SUMS
# e le firme, con i soli strumenti che compilano il programma (e git): gli
# stessi byte dei sorgenti del rilascio intero.
# Ogni pacchetto porta gli avvisi di ciò che vi è collegato staticamente,
# con i testi interi delle licenze e l'offerta scritta dei sorgenti da
# parte di GIORNI_MANUTENTORE: se per un compilatore un avviso non si trova
# (cmake/avvisi.cmake), non si fa nulla.
# Decidono solo il commit, la chiave, GIORNI_MANUTENTORE, GIORNI_SITO e
# SOURCE_DATE_EPOCH: l'ambiente di chi lo prepara si toglie (CC, CXX,
# CFLAGS, CXXFLAGS, CPPFLAGS e LDFLAGS si ignorano, e lo si dice), PATH è
# quello del sistema, i compilatori sono quelli di pacchetto/processori,
# git non legge la configurazione di chi lo prepara né quella del clone, e
# ogni comando e ogni libreria che fa i file viene da un pacchetto Debian,
# o il rilascio non si fa. Ogni data è quella del commit, o
# SOURCE_DATE_EPOCH se è impostata. Due esecuzioni sullo stesso commit
# danno gli stessi file, byte per byte, qualunque siano l'utente, la umask,
# il fuso, la lingua, la cartella e l'ambiente; le firme a parte.
# Prima di cominciare controlla che ci sia tutto ciò che serve; compila in
# una cartella di lavoro e sposta i file in DIR solo quando ci sono tutti:
# DIR non esiste o è vuota, e resta com'era se qualcosa manca o non riesce.
# GIORNI_MANUTENTORE («Nome <indirizzo>», un indirizzo che riceve posta) e
# GIORNI_SITO (che finisce con /) sono obbligatorie.
# Gli strumenti che il rilascio esegue (strumenti/, cmake/, pacchetto/)
# vengono da una copia del commit (git archive), non dai file del clone:
# un file che git non guarda più (update-index --skip-worktree o
# --assume-unchanged) non cambia nulla, e rilascio.sh stesso deve essere
# quello del commit. Ogni comando e libreria che esegue è quello del suo
# pacchetto Debian, come lo dicono le impronte del pacchetto (dpkg
# --verify). Un clone superficiale (git clone --depth) non conta la
# versione, e si rifiuta.
# Un indirizzo o un sito riservati (example.org, .test, .invalid,
# .localhost: RFC 2606 e 6761) non ricevono posta né pagine: solo un
# rilascio di prova, chiesto con --prova, li accetta, e la registrazione e
# l'offerta scritta dei pacchetti lo dicono.
# Con GIORNI_CHIAVE la chiave è una sola, e la sua impronta è tra quelle
# di pacchetto/chiavi, le chiavi che possono firmare un rilascio.
# Uso: strumenti/rilascio.sh [--sorgenti] [--prova] DIR
# BASH_ENV, SHELLOPTS e BASHOPTS dell'ambiente bash li legge prima della
# prima riga: un file eseguito, una trap, delle opzioni (noglob) che
# cambierebbero il rilascio. Lo script si riesegue senza.
if [[ -n ${BASH_ENV+x} || ${SHELLOPTS@a}${BASHOPTS@a} == *x* ]]; then
  exec /usr/bin/env -u BASH_ENV -u SHELLOPTS -u BASHOPTS /bin/bash -- "$0" "$@"
fi
set -euo pipefail
# I permessi dei file nei pacchetti non dipendono da chi li prepara.
umask 022
# Le funzioni esportate da chi lo esegue non prendono il posto dei comandi.
while read -r _ _ funzione; do
  unset -f "$funzione"
done < <(declare -F)

uso="uso: strumenti/rilascio.sh [--sorgenti] [--prova] DIR"
solo_sorgenti=no
prova=no
while [[ ${1:-} == --sorgenti || ${1:-} == --prova ]]; do
  case $1 in
    --sorgenti) solo_sorgenti=sì ;;
    --prova) prova=sì ;;
  esac
  shift
done
if (($# != 1)); then
  echo "$uso" >&2
  exit 2
fi
errore() {
  echo "rilascio.sh: $*" >&2
  exit 1
}
destinazione=$(realpath -m -- "$1")
cd "$(dirname "$0")/.."
# Il percorso vero, come lo dà git, anche per un clone raggiunto da un collegamento.
sorgente=$(pwd -P)

# L'ambiente è del rilascio: di quello di chi lo prepara restano solo le
# impostazioni e TMPDIR; HOME e GNUPGHOME servono solo a GnuPG, che ha lì
# la chiave.
casa=${HOME:-}
cartella_gnupg=${GNUPGHOME:-}
percorso_utente=${PATH:-}
for variabile in CFLAGS CXXFLAGS CPPFLAGS LDFLAGS; do
  [[ -z ${!variabile+x} ]] ||
    echo "rilascio.sh: $variabile dell'ambiente ignorata: il rilascio compila con le opzioni del progetto"
done
for variabile in CC CXX; do
  [[ -z ${!variabile+x} ]] ||
    echo "rilascio.sh: $variabile dell'ambiente ignorata: il rilascio compila con i compilatori di pacchetto/processori"
done
while read -r variabile; do
  case $variabile in
    GIORNI_MANUTENTORE | GIORNI_SITO | GIORNI_CHIAVE | GIORNI_IMPRONTA | SOURCE_DATE_EPOCH | TMPDIR) ;;
    # SHELLOPTS e BASHOPTS, se esportate, sono di sola lettura: restano.
    *) unset "$variabile" 2>/dev/null || true ;;
  esac
done < <(compgen -e)
# Lo stesso fuso e la stessa lingua per tutti (le date di uno ZIP sono
# nell'ora locale); git senza la configurazione del sistema, senza
# oggetti sostituiti (git replace) e senza gli innesti di
# .git/info/grafts, che cambierebbero la storia e con essa la versione.
export PATH=/usr/bin:/bin:/usr/sbin:/sbin TZ=UTC LC_ALL=C GIT_CONFIG_NOSYSTEM=1 GIT_NO_REPLACE_OBJECTS=1 \
  GIT_GRAFT_FILE=/dev/null/innesti
# gpg_utente COMANDO…: il comando con la cartella di GnuPG di chi prepara
# il rilascio; git non legge per questo la sua configurazione.
gpg_utente() {
  env HOME="$casa" ${cartella_gnupg:+GNUPGHOME="$cartella_gnupg"} GIT_CONFIG_GLOBAL=/dev/null "$@"
}

# rpmbuild non sa lavorare in una cartella con spazi nel nome.
if [[ ${TMPDIR:-/tmp} =~ [[:space:]] ]]; then
  errore "TMPDIR («$TMPDIR») ha uno spazio, e rpmbuild non vi lavora: sceglierne uno senza"
fi
lavoro=$(mktemp -d)
trap 'rm -rf --one-file-system "$lavoro"' EXIT
# Una casa vuota: né la configurazione di git né le macro di rpm di chi
# prepara il rilascio.
export HOME=$lavoro/casa
mkdir "$HOME"

command -v git >/dev/null || errore "manca git (pacchetto Debian git)"
if [[ $(git rev-parse --show-toplevel 2>/dev/null) != "$sorgente" ]]; then
  errore "$sorgente non è un clone di git: un rilascio si prepara da un clone (git clone), non dai sorgenti di un archivio"
fi
if [[ -n $(git status --porcelain) ]]; then
  errore "il clone ha modifiche non registrate: un rilascio viene solo da un commit"
fi
commit=$(git rev-parse HEAD)
# La copia del commit, da un clone nuovo senza la configurazione, gli
# attributi e le conversioni dei fine riga del clone di chi prepara il
# rilascio: da qui in poi il rilascio legge ed esegue solo i suoi file, e
# chiede a git del clone solo la storia.
git clone --quiet --bare --no-tags "$sorgente" "$lavoro/clone.git"
# esporta DIR: i file del commit in DIR, come li scrive git archive.
esporta() {
  mkdir "$1" &&
    git -C "$lavoro/clone.git" -c core.autocrlf=false -c core.eol=lf -c core.attributesFile=/dev/null -c tar.umask=022 \
      archive --format=tar "$commit" | tar -x -C "$1"
}
copia=$lavoro/copia
esporta "$copia" || errore "la copia del commit $commit non è riuscita (git archive)"
cmp -s -- "$sorgente/strumenti/rilascio.sh" "$copia/strumenti/rilascio.sh" ||
  errore "strumenti/rilascio.sh non è quello del commit $commit: un rilascio si fa con lo script del commit"
cd "$copia"
# git del clone, dalla copia.
git_clone() {
  git -C "$sorgente" "$@"
}

# proprietari FILE: i pacchetti Debian che registrano FILE così com'è
# scritto (o, per i file registrati prima di /usr unita, senza /usr), uno
# per riga; esce con 1 se nessuno lo registra.
proprietari() {
  { dpkg-query -S "$1" 2>/dev/null || dpkg-query -S "${1#/usr}" 2>/dev/null; } | sed 's/:.*//; s/, /\n/g'
}

# pacchetto_di FILE: i pacchetti Debian che danno FILE, uno per riga: quelli
# di ogni collegamento lungo la strada (/usr/bin/g++ è di g++, g++-12 di
# g++-12; /etc/alternatives non è di nessuno) e quello del file vero;
# esce con 1 se nessuno dà il file vero.
pacchetto_di() {
  local anello=$1 prossimo vero
  vero=$(realpath -- "$1") || return 1
  while [[ -L $anello ]]; do
    proprietari "$anello" || true
    prossimo=$(readlink -- "$anello")
    [[ $prossimo == /* ]] || prossimo=$(dirname -- "$anello")/$prossimo
    anello=$(realpath -ms -- "$prossimo")
  done
  proprietari "$vero"
}

# I comandi che servono e i pacchetti Debian che li danno; per il
# rilascio intero anche quelli dei pacchetti e i compilatori della tabella.
necessari="dpkg-query dpkg
git git
cmake cmake
gzip gzip
tar tar
sha256sum coreutils
awk mawk
sed sed"
if [[ $solo_sorgenti == no ]]; then
  necessari+="
cpack cmake
make make
x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
groff groff-base
dpkg-deb dpkg
rpm rpm
rpmbuild rpm
strip-nondeterminism strip-nondeterminism"
fi
# Con una chiave anche gpg, che la registrazione nomina come ogni strumento,
# anche quando si rifà il rilascio con la sola impronta.
if [[ -n ${GIORNI_CHIAVE:-}${GIORNI_IMPRONTA:-} ]]; then
  necessari+="
gpg gpg"
fi
command -v cmake >/dev/null || errore "manca cmake (pacchetto Debian cmake)"
source strumenti/processori.sh
source strumenti/collegati.sh
tabella=$(processori compilatore pacchetto deb nome toolchain)
[[ -n $tabella ]] || errore "pacchetto/processori non elenca alcun processore"
if [[ $solo_sorgenti == no ]]; then
  necessari+=$'\n'$(while read -r compilatore pacchetto _; do echo "$compilatore $pacchetto"; done <<<"$tabella")
fi
# Ogni file che fa il rilascio viene da un pacchetto Debian, o la
# registrazione non lo saprebbe nominare: i comandi e, di ogni
# compilatore, il linker e le librerie che collega.
percorsi=()
while read -r comando pacchetto; do
  percorso=$(command -v "$comando") || errore "manca $comando (pacchetto Debian $pacchetto)"
  pacchetto_di "$percorso" >/dev/null ||
    errore "$comando ($(realpath -- "$percorso")) non viene da un pacchetto Debian, e la registrazione non saprebbe nominarlo: installare il pacchetto $pacchetto"
  altro=$(PATH=$percorso_utente command -v "$comando") || true
  if [[ -n $altro && $(realpath -- "$altro") != "$(realpath -- "$percorso")" ]]; then
    echo "rilascio.sh: $comando di PATH ($altro) ignorato: il rilascio usa $percorso"
  fi
  percorsi+=("$percorso")
done <<<"$necessari"
if [[ $solo_sorgenti == no ]]; then
  while read -r compilatore _; do
    percorsi+=("$(command -v "$("$compilatore" -print-prog-name=ld)")")
    for libreria in libstdc++.a libgcc.a libc.a libmingwex.a; do
      percorso=$("$compilatore" -print-file-name=$libreria)
      # Un nome senza percorso: quel compilatore non ha la libreria.
      [[ $percorso != /* ]] || percorsi+=("$percorso")
    done
  done <<<"$tabella"
fi
usati=$lavoro/usati
for percorso in "${percorsi[@]}"; do
  pacchetto_di "$percorso" ||
    errore "$percorso non viene da un pacchetto Debian, e la registrazione non saprebbe nominarlo"
done | sort -u >"$usati"
# Ciò che ogni compilatore collega, per la registrazione e le distinte; un
# avviso per ciò di cui Debian ha una versione più nuova.
collegate=
if [[ $solo_sorgenti == no ]]; then
  collegate=$(while read -ra riga; do collegati "${riga[3]}" "${riga[0]}" || exit 1; done <<<"$tabella") ||
    errore "non si sa quali pacchetti Debian danno le librerie che i compilatori collegano (dpkg-query)"
  aggiornamenti <<<"$collegate"
fi

# Ogni file eseguito o collegato, e bash che esegue gli script, è quello
# del suo pacchetto: dpkg --verify lo confronta con le impronte che il
# pacchetto ha installato, e uno cambiato (sostituito, o coperto da un
# mount --bind) ferma il rilascio.
percorsi+=(/bin/bash)
verificati=$({ cat "$usati"; pacchetto_di /bin/bash; } | sort -u)
# shellcheck disable=SC2086 # i nomi dei pacchetti, separati
cambiati=$(dpkg --verify $verificati 2>/dev/null | awk '$NF ~ /^\// { print $NF }') || true
for percorso in "${percorsi[@]}"; do
  vero=$(realpath -- "$percorso")
  if grep -qxF -e "$vero" -e "${vero#/usr}" <<<"$cambiati"; then
    pacchetto=$(pacchetto_di "$percorso" | paste -sd ' ')
    errore "$percorso ($vero) non è quello del pacchetto $pacchetto: dpkg --verify $pacchetto lo dice cambiato, e il rilascio non esegue un file che non viene da un pacchetto (apt-get install --reinstall $pacchetto)"
  fi
done

chiave=${GIORNI_CHIAVE:-}
if [[ -n $chiave ]]; then
  command -v gpg >/dev/null || errore "manca gpg (pacchetto Debian gnupg), che firma con GIORNI_CHIAVE"
  gpg_utente gpg --batch --list-secret-keys -- "$chiave" >/dev/null 2>&1 ||
    errore "GnuPG non ha la chiave segreta «$chiave» (GIORNI_CHIAVE)"
  # Firmare non deve chiedere nulla: si prova su un testo prima di compilare.
  echo prova | gpg_utente gpg --batch --pinentry-mode error --local-user "$chiave" --detach-sign >/dev/null 2>&1 ||
    errore "la chiave «$chiave» non firma senza chiedere la passphrase: darla prima a gpg-agent (per esempio firmando un file a mano), o usare una chiave che non la chiede"
  # La chiave è una: un indirizzo che nomina più chiavi segrete
  # pubblicherebbe tutte le chiavi pubbliche.
  segrete=$(gpg_utente gpg --batch --with-colons --list-secret-keys -- "$chiave" |
    awk -F: '$1 == "sec" { primaria = 1 } $1 == "fpr" && primaria { print $10; primaria = 0 }')
  (($(wc -l <<<"$segrete") == 1)) ||
    errore "GIORNI_CHIAVE («$chiave») nomina $(wc -l <<<"$segrete") chiavi segrete ($(paste -sd ' ' <<<"$segrete")): darne l'impronta, la chiave che firma è una"
  impronta=$segrete
fi
# GIORNI_IMPRONTA: la chiave che ha firmato un rilascio, per rifarlo
# (strumenti/ricostruisci.sh) senza la sua parte segreta: il PKGBUILD e la
# registrazione la nominano come se si firmasse, e nulla si firma.
if [[ -n ${GIORNI_IMPRONTA:-} ]]; then
  [[ $GIORNI_IMPRONTA =~ ^([0-9A-F]{40}|[0-9A-F]{64})$ ]] ||
    errore "GIORNI_IMPRONTA («$GIORNI_IMPRONTA») è l'impronta di una chiave, 40 o 64 cifre esadecimali maiuscole, come la dà gpg --with-colons"
  [[ -z $chiave || $GIORNI_IMPRONTA == "$impronta" ]] ||
    errore "GIORNI_IMPRONTA ($GIORNI_IMPRONTA) non è l'impronta della chiave «$chiave» (GIORNI_CHIAVE), $impronta"
  impronta=$GIORNI_IMPRONTA
fi
if [[ -n ${impronta:-} ]]; then
  # Firma, o nomina nel PKGBUILD e nella registrazione (GIORNI_IMPRONTA),
  # solo una chiave che pacchetto/chiavi del commit elenca: un'impronta di
  # 40 cifre esadecimali a riga, i commenti dopo #.
  elencate=$(sed 's/#.*//' pacchetto/chiavi | tr -d ' \t' | grep -v '^$') || true
  if grep -vxE '[0-9A-F]{40}' <<<"$elencate" | grep -q .; then
    errore "pacchetto/chiavi ha una riga che non è un'impronta di 40 cifre esadecimali maiuscole: «$(grep -vxE '[0-9A-F]{40}' <<<"$elencate" | head -n 1)»"
  fi
  grep -qxF -- "$impronta" <<<"$elencate" ||
    errore "la chiave $impronta ($([[ -n $chiave ]] && echo GIORNI_CHIAVE || echo GIORNI_IMPRONTA)) non è tra quelle che possono firmare un rilascio, in pacchetto/chiavi del commit: aggiungerne l'impronta con un commit, prima dell'etichetta"
fi

if [[ -e $destinazione && ! -d $destinazione ]]; then
  errore "$destinazione non è una cartella: DIR è una cartella vuota o che non esiste"
fi
if [[ -e $destinazione && -n $(ls -A -- "$destinazione") ]]; then
  errore "$destinazione non è vuota"
fi
progetto=$(sed -n 's/^project(giorni VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
test -n "$progetto" || errore "versione non trovata in CMakeLists.txt"
versione=$(GIT_DIR=$(git_clone rev-parse --absolute-git-dir) /bin/bash strumenti/versione.sh) || exit 1
etichetta=nessuna
if [[ $versione == "$progetto" ]]; then
  etichetta="v$progetto $(git_clone rev-parse "refs/tags/v$progetto")"
  # L'etichetta di un rilascio firmato è firmata con la stessa chiave.
  if [[ -n $chiave ]]; then
    stato_firma=$(gpg_utente git -C "$sorgente" -c gpg.format=openpgp -c gpg.program=gpg verify-tag --raw "v$progetto" 2>&1) ||
      errore "l'etichetta v$progetto non ha una firma che si verifica (git verify-tag): un rilascio firmato viene da un'etichetta firmata con la sua chiave, git tag -s -u «$chiave» v$progetto"
    firmataria=$(sed -n 's/^\[GNUPG:\] VALIDSIG .* \([0-9A-F]*\)$/\1/p' <<<"$stato_firma")
    [[ $firmataria == "$impronta" ]] ||
      errore "l'etichetta v$progetto è firmata dalla chiave ${firmataria:-?}, non da quella del rilascio, $impronta (GIORNI_CHIAVE)"
  fi
else
  echo "rilascio.sh: HEAD non porta l'etichetta v$progetto: la versione è $versione"
fi
# Le date dei file: quella del commit, se SOURCE_DATE_EPOCH non dice altro.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git_clone log -1 --format=%ct "$commit")}
# Entra così com'è nel comando della registrazione, che chi rifà il
# rilascio esegue: solo cifre.
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
  errore "SOURCE_DATE_EPOCH («$SOURCE_DATE_EPOCH») è una data in secondi dal 1970, solo cifre"

# Chi prepara il rilascio offre per iscritto i sorgenti di ciò che è
# collegato: a un indirizzo che riceve posta, non a uno di questa macchina
# né a un numero IP (127.0.0.1), che non dice di chi è. Il nome e
# l'indirizzo vanno nelle ricette e nei pacchetti così come sono: hanno
# solo caratteri che nessuna ricetta legge come codice.
manutentore=${GIORNI_MANUTENTORE:-}
[[ $manutentore =~ ^([^\<\>]*[^\<\>[:space:]])\ +\<([^\<\>]*)\>$ ]] ||
  errore "GIORNI_MANUTENTORE («$manutentore») è «Nome <indirizzo>»: chi prepara il rilascio, e a quell'indirizzo si chiedono i sorgenti che i pacchetti offrono per iscritto"
nome=${BASH_REMATCH[1]} indirizzo=${BASH_REMATCH[2]}
# Nel nome lettere (anche accentate, in UTF-8: lo dicono le classi di
# C.UTF-8), cifre, spazi e . , ' -; non byte che non sono UTF-8, né i
# caratteri invisibili (U+200B) o che girano il testo (U+202E), che
# mostrerebbero un altro nome.
altri=$(
  LC_ALL=C.UTF-8
  altri=${nome//[[:alpha:][:digit:] .,\'-]/}
  printf '%s' "${altri:0:1}"
)
[[ -z $altri ]] ||
  errore "GIORNI_MANUTENTORE («$manutentore») ha nel nome «$altri» ($(printf '%s' "$altri" | od -An -tx1 | tr -d ' \n')): un nome ha solo lettere, cifre, spazi e . , ' -"
[[ $indirizzo =~ ^[A-Za-z0-9._+-]+@([A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*)$ ]] ||
  errore "GIORNI_MANUTENTORE («$manutentore») ha l'indirizzo «$indirizzo», che non è nome@dominio (lettere, cifre e . _ + - prima di @, un dominio di lettere, cifre, - e .)"
dominio=${BASH_REMATCH[1],,}
# locale DOMINIO: un nome che solo una rete locale risolve (senza punto,
# localhost, .local, .lan…) o un numero IP, che non dice di chi è.
locale() {
  [[ $1 != *.* || $1 =~ (^|\.)(localhost|localdomain|local|internal|lan|home\.arpa)$ || $1 =~ ^[0-9.]+$ ]]
}
if locale "$dominio"; then
  errore "GIORNI_MANUTENTORE («$manutentore») ha un indirizzo segnaposto o di una rete locale (@$dominio): l'offerta scritta dei sorgenti vuole un indirizzo a cui si scrive da fuori"
fi
sito=${GIORNI_SITO:-}
# Le ricette vi aggiungono il nome dei sorgenti: ${url}giorni-V.tar.gz.
altri=${sito//[A-Za-z0-9:\/._~-]/}
[[ -z $altri ]] ||
  errore "GIORNI_SITO («$sito») ha «${altri:0:1}»: l'indirizzo del sito ha solo lettere, cifre e : / . _ ~ -"
[[ $sito =~ ^https?://([A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*)(:[0-9]+)?(/[A-Za-z0-9._~-]+)*/$ ]] ||
  errore "GIORNI_SITO («$sito») è l'indirizzo da cui si scaricano i sorgenti, http:// o https://, e finisce con /: le ricette vi aggiungono giorni-$versione.tar.gz"
host=${BASH_REMATCH[1],,}
if locale "$host"; then
  errore "GIORNI_SITO («$sito») è di una rete locale o un numero IP ($host): le ricette scaricano i sorgenti da lì, e da fuori nessuno lo raggiunge"
fi
# riservato DOMINIO: i nomi che RFC 2606 e RFC 6761 riservano, che non
# sono di nessuno: example, example.com, .net e .org, e i domini di primo
# livello example, test, invalid e localhost.
riservato() {
  [[ $1 =~ (^|\.)(example\.(com|net|org)|example|test|invalid|localhost)$ ]]
}
if [[ $prova == no ]]; then
  ! riservato "$dominio" ||
    errore "GIORNI_MANUTENTORE («$manutentore») ha un dominio riservato (@$dominio, RFC 2606 e 6761), che non riceve posta: l'offerta scritta dei sorgenti vuole un indirizzo vero; un rilascio di prova si chiede con --prova"
  ! riservato "$host" ||
    errore "GIORNI_SITO («$sito») è in un dominio riservato ($host, RFC 2606 e 6761), che nessuno serve: un rilascio vuole il sito vero; un rilascio di prova si chiede con --prova"
else
  echo "rilascio.sh: rilascio di prova (--prova): la registrazione e l'offerta scritta dei pacchetti lo dicono"
fi

opzioni_comuni=(-DGIORNI_TEST=OFF -DGIORNI_STATIC=ON -DGIORNI_AVVISI_OBBLIGATORI=ON -DGIORNI_VERSIONE_PACCHETTO="$versione"
  -DGIORNI_MANUTENTORE="$manutentore" -DGIORNI_SITO="$sito")
[[ $prova == no ]] || opzioni_comuni+=(-DGIORNI_PROVA=ON)

# I processori: per ciascuno il compilatore, ON se è per Windows (senza
# nome Debian), il nome della compilazione e il file di toolchain.
compilatori=$(while read -r compilatore _ deb nome toolchain; do
  echo "$compilatore $([[ $deb == - ]] && echo ON || echo OFF) $nome $toolchain"
done <<<"$tabella")

# Gli avvisi di ciò che ogni compilatore collega, prima di compilare.
if [[ $solo_sorgenti == no ]]; then
  while read -r compilatore windows _; do
    motivo=$(cmake -DGIORNI_COMPILATORE="$compilatore" -DGIORNI_WINDOWS="$windows" \
      -DGIORNI_CARTELLA="$lavoro/avvisi/$compilatore" -P cmake/avvisi.cmake 2>/dev/null) ||
      errore "${motivo:-il controllo degli avvisi di $compilatore non è riuscito}: senza gli avvisi nessun rilascio"
    echo "rilascio.sh: $motivo"
  done <<<"$compilatori"
fi

pronti=$lavoro/pronti
mkdir "$pronti"

# passo NOME COMANDO…: esegue il comando con l'uscita nel registro del
# passo; se non riesce, il registro resta fuori dalla cartella di lavoro.
passo() {
  local nome=$1 registro=$lavoro/$1.log
  shift
  echo "rilascio.sh: $nome"
  if ! "$@" >>"$registro" 2>&1; then
    local tenuto
    tenuto=$(mktemp "${TMPDIR:-/tmp}/giorni-rilascio-$nome.XXXXXX.log")
    cp "$registro" "$tenuto"
    errore "il passo $nome non è riuscito: il registro è in $tenuto"
  fi
}

# compila NOME FILE_DI_TOOLCHAIN|- COMPILATORE: il programma, senza test, in
# una cartella propria; per la macchina con il compilatore della tabella.
compila() {
  local opzioni=(-S "$albero" -B "$lavoro/$1" "${opzioni_comuni[@]}")
  if [[ $2 != - ]]; then
    opzioni+=(-DCMAKE_TOOLCHAIN_FILE="$albero/cmake/$2")
  else
    opzioni+=(-DCMAKE_CXX_COMPILER="$(command -v "$3")")
  fi
  cmake "${opzioni[@]}" && cmake --build "$lavoro/$1" --parallel
}

# pacchetti NOME GENERATORE…: i pacchetti di una compilazione, pronti. Le
# voci di uno ZIP non portano l'utente e il gruppo di chi lo prepara.
pacchetti() {
  local nome=$1 generatore
  shift
  for generatore; do
    (cd "$lavoro/$nome" && cpack -G "$generatore") || return 1
  done
  find "$lavoro/$nome" -maxdepth 1 -name '*.zip' -exec strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" {} + ||
    return 1
  find "$lavoro/$nome" -maxdepth 1 \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \) -exec mv -t "$pronti" {} +
}

# indirizzi_arch: il PKGBUILD dello standard input con la riga
# «# Maintainer:» e url di questo rilascio.
indirizzi_arch() {
  awk -v manutentore="$manutentore" -v sito="$(citato "$sito")" '
    /^# Maintainer: / { $0 = "# Maintainer: " manutentore }
    /^url=/ { $0 = "url=" sito }
    { print }'
}

# sorgenti FILE: l'archivio dei sorgenti, con le date di SOURCE_DATE_EPOCH
# e senza utenti; tar.umask: cartelle e programmi 0755, gli altri file 0644.
# git archive lavora su un clone nuovo, senza la configurazione e gli
# attributi (.git/info/attributes) del clone di chi prepara il rilascio, e
# senza conversioni dei fine riga. In cima va la ricetta RPM,
# pacchetto/ricetta-rpm con la versione, il sito e la cronologia
# (cmake/cronologia.cmake), con il nome che rpmbuild -ta cerca; il
# PKGBUILD dei sorgenti ha chi prepara il rilascio e il sito. Le ricette si
# leggono dai file esportati, non da quelli del clone.
sorgenti() {
  local esportati=$lavoro/esportati cartella=giorni-$versione
  mkdir "$esportati" &&
    esporta "$esportati/$cartella" &&
    cmake -DGIORNI_RICETTA="$esportati/$cartella/pacchetto/ricetta-rpm" -DGIORNI_USCITA="$esportati/$cartella/giorni.spec" \
      -DGIORNI_NOVITA="$esportati/$cartella/NOVITA.md" \
      -DGIORNI_PROGETTO="$progetto" -DGIORNI_VERSIONE="$versione" -DGIORNI_DATA="$SOURCE_DATE_EPOCH" \
      -DGIORNI_MANUTENTORE="$manutentore" -DGIORNI_SITO="$sito" -P "$esportati/$cartella/cmake/cronologia.cmake" &&
    indirizzi_arch <"$esportati/$cartella/pacchetto/PKGBUILD" >"$esportati/$cartella/pacchetto/PKGBUILD.nuovo" &&
    mv "$esportati/$cartella/pacchetto/PKGBUILD.nuovo" "$esportati/$cartella/pacchetto/PKGBUILD" &&
    tar -C "$esportati" --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
      --numeric-owner -c "$cartella" | gzip -9 -n >"$1"
}

# ricetta_arch FILE: il PKGBUILD di makepkg con la versione, l'impronta dei
# sorgenti, GIORNI_MANUTENTORE e GIORNI_SITO; con GIORNI_CHIAVE anche la
# firma dei sorgenti, che makepkg verifica con la chiave di validpgpkeys.
# pacman non dà a «~» il senso che gli danno dpkg e rpm, e mette
# 1.0.0~git… dopo 1.0.0: pkgver è la versione senza «~» (1.0.0git…, che
# pacman mette prima), e dove la ricetta dice $pkgver, cioè i nomi dei
# sorgenti e la versione dei file, dice $_versione, la versione dei file.
ricetta_arch() {
  local impronta_sorgenti somme firma=()
  impronta_sorgenti=$(sha256sum <"$pronti/giorni-$versione.tar.gz") || return 1
  somme="'${impronta_sorgenti%% *}'"
  if [[ -n ${impronta:-} ]]; then
    somme+=" 'SKIP'"
    # shellcheck disable=SC2016 # $pkgname, $pkgver e ${url} sono della ricetta
    firma=(-e 's/^source=("\(\$pkgname-\$pkgver\.tar\.gz\)::\([^" ]*\)"/&\n        "\1.asc::\2.asc"/'
      -e "s/^sha256sums=.*/&\nvalidpgpkeys=('$impronta')/")
  fi
  # shellcheck disable=SC2016 # $pkgver e $_versione sono della ricetta
  sed -e "s/^sha256sums=.*/sha256sums=($somme)/" "${firma[@]}" \
    -e 's/\$pkgver\b/$_versione/g; s/\${pkgver}/${_versione}/g' \
    -e "s/^pkgver=.*/pkgver=${versione//\~/}\n_versione=$versione/" \
    -e "s/qui l'impronta non c'è ancora (SKIP)/questa è quella di giorni-$versione.tar.gz/" "$albero/pacchetto/PKGBUILD" |
    indirizzi_arch >"$1"
}

# chiusura: dai nomi dei pacchetti sullo standard input, ciascuno con ciò
# da cui dipende, di pacchetto in pacchetto (Depends e Pre-Depends, anche
# attraverso i pacchetti virtuali che un installato fornisce), e i
# pacchetti essenziali, che nessuno nomina: come i pacchetti di un
# .buildinfo, risolti su ciò che è installato. Di un gruppo di alternative
# vale la prima che c'è; di un nome con più architetture installate,
# quella di chi lo chiede (o «all»; per chi è «all», quella della
# macchina). Una riga «pacchetto versione architettura» ciascuno, in ordine.
chiusura() {
  local nativa
  nativa=$(dpkg --print-architecture) || return 1
  # shellcheck disable=SC2016 # il formato è di dpkg-query
  awk -F '\t' -v nativa="$nativa" '
    function aggiungi(chiave) {
      if (!(chiave in scelti)) { scelti[chiave] = 1; coda[fine++] = chiave }
    }
    # risolvi(ATOMO, ARCHITETTURA): aggiunge i pacchetti che danno ATOMO a
    # chi ha ARCHITETTURA; 0 se nessuno lo dà.
    function risolvi(atomo, da,    n, i, k, trovati, preferiti, due_punti) {
      sub(/\(.*/, "", atomo)
      gsub(/[ \t]/, "", atomo)
      due_punti = index(atomo, ":")
      if (due_punti) {
        da = substr(atomo, due_punti + 1)
        atomo = substr(atomo, 1, due_punti - 1)
      }
      if (da == "all" || da == "native") da = nativa
      n = split(per_nome[atomo], trovati, " ")
      k = 0
      for (i = 1; i <= n; i++)
        if (da == "any" || architettura[trovati[i]] == "all" || architettura[trovati[i]] == da) preferiti[++k] = trovati[i]
      if (k == 0)
        for (i = 1; i <= n; i++) preferiti[++k] = trovati[i]
      for (i = 1; i <= k; i++) aggiungi(preferiti[i])
      return k
    }
    NR == FNR {
      if (substr($1, 2, 1) != "i") next
      chiave = $2 ":" $3
      versione[chiave] = $4
      architettura[chiave] = $3
      dipende[chiave] = $7
      per_nome[$2] = per_nome[$2] " " chiave
      reale[$2] = reale[$2] " " chiave
      n = split($6, forniti, ",")
      for (i = 1; i <= n; i++) {
        nome = forniti[i]
        sub(/\(.*/, "", nome)
        gsub(/[ \t]/, "", nome)
        if (nome != "") per_nome[nome] = per_nome[nome] " " chiave
      }
      if ($5 == "yes") aggiungi(chiave)
      next
    }
    {
      n = split(reale[$0], trovati, " ")
      for (i = 1; i <= n; i++) aggiungi(trovati[i])
    }
    END {
      for (inizio = 0; inizio < fine; inizio++) {
        chiave = coda[inizio]
        gruppi = split(dipende[chiave], gruppo, ",")
        for (g = 1; g <= gruppi; g++) {
          if (gruppo[g] ~ /^[ \t]*$/) continue
          alternative = split(gruppo[g], alternativa, "|")
          for (a = 1; a <= alternative; a++)
            if (risolvi(alternativa[a], architettura[chiave])) break
        }
      }
      for (chiave in scelti) print substr(chiave, 1, index(chiave, ":") - 1), versione[chiave], architettura[chiave]
    }' <(dpkg-query -W -f '${db:Status-Abbrev}\t${Package}\t${Architecture}\t${Version}\t${Essential}\t${Provides}\t${Depends}, ${Pre-Depends}\n') - |
    sort
}

# citato TESTO: TESTO fra apici, come lo legge la shell.
citato() {
  printf "'%s'" "${1//\'/\'\\\'\'}"
}

# compilazione FILE: ciò che ha fatto i file. In testa la versione, il
# commit, l'etichetta (con l'oggetto che git le dà: per una annotata il
# suo, firma compresa), SOURCE_DATE_EPOCH, le impostazioni e il comando
# che rifà il rilascio da un clone di quel commit; dopo una riga vuota un
# pacchetto Debian per riga con la versione: i compilatori, le loro
# librerie e i loro linker, gli strumenti, e tutto ciò da cui dipendono
# (chiusura).
compilazione() {
  local opzione=
  [[ $solo_sorgenti == no ]] || opzione="--sorgenti "
  [[ $prova == no ]] || opzione+="--prova "
  {
    echo "giorni $versione"
    echo "commit $commit"
    echo "etichetta $etichetta"
    echo "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
    echo "GIORNI_MANUTENTORE $manutentore"
    echo "GIORNI_SITO $sito"
    [[ $prova == no ]] || echo "rilascio di prova (--prova): non per distribuirlo, l'offerta scritta dei sorgenti non vale"
    echo "comando GIORNI_MANUTENTORE=$(citato "$manutentore") GIORNI_SITO=$(citato "$sito")" \
      "${impronta:+GIORNI_IMPRONTA=$impronta }SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH strumenti/rilascio.sh ${opzione}DIR"
    echo "chiave ${impronta:-nessuna}"
    echo "ricostruzione strumenti/ricostruisci.sh RILASCIO"
    [[ -z $collegate ]] || echo "$collegate"
    echo
    chiusura <"$usati"
  } >"$1"
}

# distinte: accanto a ogni pacchetto binario la sua distinta SPDX,
# PACCHETTO.spdx, dalla registrazione; la licenza di giorni è quella delle
# righe SPDX della tabella di Unicode, che il programma contiene.
distinte() {
  local licenza nome deb rpm artefatto artefatti
  # REUSE-IgnoreStart
  licenza=$(sed -n 's|^// SPDX-License-Identifier: ||p' "$albero/src/invisibili.inc")
  # REUSE-IgnoreEnd
  [[ -n $licenza ]] || return 1
  while read -r nome deb rpm; do
    artefatti=("giorni_${versione}_$deb.deb" "giorni-$versione-1.$rpm.rpm")
    # Senza nome Debian, per Windows, lo ZIP.
    [[ $deb != - ]] || artefatti=("giorni-$versione-$nome-$rpm.zip")
    for artefatto in "${artefatti[@]}"; do
      distinta "$pronti/giorni-$versione-compilazione.txt" "$pronti/$artefatto" "$nome" "$licenza" >"$pronti/$artefatto.spdx" ||
        return 1
    done
  done < <(processori nome deb rpm)
}

passo sorgenti sorgenti "$pronti/giorni-$versione.tar.gz"
tar -xzf "$pronti/giorni-$versione.tar.gz" -C "$lavoro"
albero=$lavoro/giorni-$versione

if [[ $solo_sorgenti == no ]]; then
  while read -r compilatore windows nome toolchain; do
    passo "$nome" compila "$nome" "$toolchain" "$compilatore"
    if [[ $windows == ON ]]; then
      passo "$nome" pacchetti "$nome" ZIP
    else
      passo "$nome" pacchetti "$nome" DEB RPM
    fi
  done <<<"$compilatori"
fi
passo compilazione compilazione "$pronti/giorni-$versione-compilazione.txt"
passo PKGBUILD ricetta_arch "$pronti/PKGBUILD"
if [[ $solo_sorgenti == no ]]; then
  passo distinte distinte
fi

(cd "$pronti" && sha256sum -- *) >"$lavoro/SHA256SUMS"
mv "$lavoro/SHA256SUMS" "$pronti/SHA256SUMS"
if [[ -n $chiave ]]; then
  for firmato in SHA256SUMS "giorni-$versione.tar.gz"; do
    passo firma gpg_utente gpg --batch --pinentry-mode error --yes --armor --local-user "$impronta" --detach-sign \
      --output "$pronti/$firmato.asc" "$pronti/$firmato"
  done
  passo chiave gpg_utente gpg --batch --armor --output "$pronti/giorni-chiave.asc" --export -- "$impronta"
else
  echo "rilascio.sh: GIORNI_CHIAVE non impostata: nulla è firmato, l'etichetta non si verifica e il PKGBUILD non verifica i sorgenti"
fi

mkdir -p -- "$destinazione"
mv -- "$pronti"/* "$destinazione/"
echo "rilascio.sh: in $destinazione"
(cd "$destinazione" && cat SHA256SUMS)
