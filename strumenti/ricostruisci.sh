#!/bin/bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Rifà il rilascio in RILASCIO dalla sua registrazione
# (giorni-V-compilazione.txt) e lo confronta, file per file: da un clone al
# commit che la registrazione nomina, con i pacchetti Debian che elenca.
# Con la chiave pubblica del rilascio (giorni-chiave.asc) verifica prima le
# firme e l'etichetta con la chiave che la registrazione nomina; rifà poi
# ogni file, le firme a parte, con le impostazioni della registrazione e la
# sola impronta della chiave (GIORNI_IMPRONTA), senza la sua parte segreta.
# Dice per ogni file «uguale» o «diverso» e, di un file diverso, che cosa
# differisce: di un archivio (.tar.gz, .deb, .rpm, .zip) quali voci, o
# le loro date, i permessi e i proprietari; di un testo le righe. Se c'è
# diffoscope, ne aggiunge il rapporto. Esce con 0 se ogni file è uguale,
# con 1 altrimenti.
# Con RIFATTO, un rilascio già rifatto altrove (per esempio in una radice
# Debian pulita), non rifà nulla: confronta RILASCIO con RIFATTO.
# Uso: strumenti/ricostruisci.sh RILASCIO [RIFATTO]
set -euo pipefail

if (($# != 1 && $# != 2)); then
  echo "uso: strumenti/ricostruisci.sh RILASCIO [RIFATTO]" >&2
  exit 2
fi
errore() {
  echo "ricostruisci.sh: $*" >&2
  exit 1
}
[[ -d $1 ]] || errore "$1 non è una cartella: RILASCIO è la cartella dei file del rilascio"
rilascio=$(realpath -- "$1")
rifatto=
if (($# == 2)); then
  [[ -d $2 ]] || errore "$2 non è una cartella: RIFATTO è la cartella di un rilascio già rifatto"
  rifatto=$(realpath -- "$2")
fi
cd "$(dirname "$0")/.."
export LC_ALL=C TZ=UTC

registri=("$rilascio"/giorni-*-compilazione.txt)
[[ ${#registri[@]} == 1 && -f ${registri[0]} ]] ||
  errore "$rilascio non ha una e una sola registrazione giorni-V-compilazione.txt"
registro=${registri[0]}
# campo NOME: il resto della riga di testa della registrazione che comincia con NOME.
campo() {
  sed -n "1,/^\$/s/^$1 //p" "$registro"
}
versione=$(campo giorni)
commit=$(campo commit)
etichetta=$(campo etichetta)
chiave=$(campo chiave)
[[ -n $versione && -n $commit && -n $chiave ]] ||
  errore "$registro non dice la versione, il commit e la chiave: non è la registrazione di un rilascio che si rifà"
# Le opzioni del comando registrato, tra il nome dello script e DIR.
opzione=()
read -ra parole <<<"$(campo comando | sed 's/.* strumenti\/rilascio\.sh //')"
for parola in "${parole[@]}"; do
  case $parola in
    --sorgenti | --prova) opzione+=("$parola") ;;
  esac
done

[[ -n $rifatto || $(git rev-parse HEAD 2>/dev/null) == "$commit" ]] ||
  errore "questo clone non è al commit del rilascio, $commit: git checkout $commit, in un clone che ha l'etichetta${etichetta:+ (${etichetta%% *})}"

lavoro=$(mktemp -d)
trap 'rm -rf --one-file-system "$lavoro"' EXIT
diversi=0

# Le firme: con la sola chiave pubblica del rilascio, in una cartella di
# GnuPG propria; valgono se le fa la chiave che la registrazione nomina.
if [[ $chiave != nessuna ]]; then
  [[ -f $rilascio/giorni-chiave.asc ]] || errore "la registrazione nomina la chiave $chiave, e $rilascio non ha giorni-chiave.asc"
  export GNUPGHOME=$lavoro/gnupg
  mkdir -m 700 "$GNUPGHOME"
  impronte=$(gpg --batch --with-colons --show-keys "$rilascio/giorni-chiave.asc" 2>/dev/null | awk -F: '$1 == "pub" { p = 1 } $1 == "fpr" && p { print $10; p = 0 }')
  [[ $impronte == "$chiave" ]] ||
    errore "giorni-chiave.asc ha le chiavi «${impronte//$'\n'/ }», la registrazione nomina $chiave"
  gpg --batch --quiet --import "$rilascio/giorni-chiave.asc" 2>/dev/null
  # firmataria [COMANDO…]: la chiave principale di una firma valida, dalle righe di stato.
  firmataria() {
    "$@" 2>&1 | sed -n 's/^\[GNUPG:\] VALIDSIG .* \([0-9A-F]*\)$/\1/p'
  }
  for firmato in SHA256SUMS "giorni-$versione.tar.gz"; do
    if [[ $(firmataria gpg --batch --status-fd 1 --verify "$rilascio/$firmato.asc" "$rilascio/$firmato") == "$chiave" ]]; then
      echo "firma di $firmato: valida, della chiave $chiave"
    else
      echo "firma di $firmato: manca o non è della chiave $chiave"
      diversi=$((diversi + 1))
    fi
  done
  if [[ $etichetta != nessuna ]]; then
    if [[ $(firmataria git -c gpg.program=gpg verify-tag --raw "${etichetta%% *}") == "$chiave" ]]; then
      echo "etichetta ${etichetta%% *}: firmata dalla chiave $chiave"
    else
      echo "etichetta ${etichetta%% *}: non è firmata dalla chiave $chiave"
      diversi=$((diversi + 1))
    fi
  fi
fi

if [[ -z $rifatto ]]; then
  echo "ricostruisci.sh: rifaccio il rilascio di $commit"
  impostazioni=(GIORNI_MANUTENTORE="$(campo GIORNI_MANUTENTORE)" GIORNI_SITO="$(campo GIORNI_SITO)"
    SOURCE_DATE_EPOCH="$(campo SOURCE_DATE_EPOCH)")
  [[ $chiave == nessuna ]] || impostazioni+=(GIORNI_IMPRONTA="$chiave")
  if ! env -u GIORNI_CHIAVE -u GIORNI_IMPRONTA "${impostazioni[@]}" /bin/bash strumenti/rilascio.sh "${opzione[@]}" "$lavoro/rifatto" \
    >"$lavoro/rilascio.log" 2>&1; then
    tail -n 20 "$lavoro/rilascio.log"
    errore "il rilascio non si rifà: sopra la fine del suo registro"
  fi
  rifatto=$lavoro/rifatto
fi

# elenco FILE: le voci di un archivio, una per riga, con il tipo, i
# permessi, il proprietario, la dimensione e la data.
elenco() {
  case $1 in
    *.deb) dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time ;;
    *.rpm) rpm -qp --dump "$1" 2>/dev/null ;;
    *) cmake -E tar tvf "$1" ;;
  esac
}

# estrai FILE CARTELLA: il contenuto di un archivio (di un .deb anche il
# controllo, in DEBIAN/; di un .rpm anche l'intestazione, in .intestazione).
estrai() {
  mkdir -p "$2"
  case $1 in
    *.deb) dpkg-deb -R "$1" "$2" ;;
    *.rpm)
      (cd "$2" && cmake -E tar xf "$1")
      rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{ARCH} %{LICENSE} %{URL} %{PACKAGER} %{BUILDTIME} %{BUILDHOST}\n' \
        --requires --provides --scripts --changelog "$1" >"$2/.intestazione" 2>/dev/null
      ;;
    *) (cd "$2" && cmake -E tar xf "$1") ;;
  esac
}

# differenza NOME: che cosa differisce fra il NOME del rilascio e quello rifatto.
differenza() {
  local nome=$1 a=$rilascio/$1 b=$rifatto/$1
  case $nome in
    *.tar.gz | *.deb | *.rpm | *.zip)
      local voci
      estrai "$a" "$lavoro/a/$nome" >/dev/null 2>&1 || echo "  non si estrae: non è un archivio $nome"
      estrai "$b" "$lavoro/b/$nome" >/dev/null 2>&1
      voci=$(cd "$lavoro" && diff -rq "a/$nome" "b/$nome" 2>&1 | sed "s|a/$nome|rilascio|g; s|b/$nome|rifatto|g") || true
      if [[ -n $voci ]]; then
        echo "  voci diverse:"
        printf '%s\n' "$voci" | sed 's/^/    /'
        # Di ogni voce di testo diversa, le righe.
        local voce
        while read -r voce; do
          if [[ -f $lavoro/a/$nome/$voce && -f $lavoro/b/$nome/$voce ]] && grep -qI . "$lavoro/a/$nome/$voce"; then
            diff -u --label "rilascio/$voce" --label "rifatto/$voce" "$lavoro/a/$nome/$voce" "$lavoro/b/$nome/$voce" | head -n 40 | sed 's/^/    /' || true
          fi
        done < <(sed -n 's|^Files rilascio/\(.*\) and rifatto/.* differ$|\1|p' <<<"$voci")
      else
        echo "  le stesse voci, con lo stesso contenuto; differiscono l'ordine, i permessi, i proprietari o le date:"
        diff <(elenco "$a" 2>&1) <(elenco "$b" 2>&1) | head -n 40 | sed 's/^/    /' || true
      fi
      ;;
    *) diff -u --label "rilascio/$nome" --label "rifatto/$nome" "$a" "$b" | head -n 60 | sed 's/^/  /' || true ;;
  esac
  if command -v diffoscope >/dev/null; then
    echo "  diffoscope:"
    diffoscope --text - "$a" "$b" 2>&1 | head -n 200 | sed 's/^/    /' || true
  fi
}

uguali=0
while read -r nome; do
  if [[ ! -e $rifatto/$nome ]]; then
    echo "in più: $nome è nel rilascio, e il rilascio rifatto non lo fa"
    diversi=$((diversi + 1))
  elif [[ ! -e $rilascio/$nome ]]; then
    echo "manca: $nome, che il rilascio rifatto fa, non è nel rilascio"
    diversi=$((diversi + 1))
  elif cmp -s "$rilascio/$nome" "$rifatto/$nome"; then
    echo "uguale: $nome"
    uguali=$((uguali + 1))
  else
    echo "diverso: $nome"
    differenza "$nome"
    diversi=$((diversi + 1))
  fi
done < <({ find "$rilascio" "$rifatto" -mindepth 1 -maxdepth 1 -printf '%f\n'; } |
  grep -vxE '.*\.asc' | sort -u)
echo "ricostruisci.sh: $uguali file uguali, $diversi diversi"
((diversi == 0))
