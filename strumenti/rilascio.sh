#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Prepara in DIR i file di una versione, tutti da un clone senza modifiche:
# - giorni-VERSIONE.tar.gz, i sorgenti (git archive, con la cartella
#   giorni-VERSIONE/ in cima e senza .git);
# - i pacchetti .deb e .rpm per x86_64, s390x, i686 e arm64;
# - giorni-VERSIONE-windows-x86_64.zip;
# - SHA256SUMS, nel formato di sha256sum, con i soli nomi dei file:
#   cd DIR && sha256sum -c SHA256SUMS;
# - SHA256SUMS.asc, la sua firma staccata, se GIORNI_CHIAVE nomina una
#   chiave di GnuPG.
# Ogni pacchetto porta gli avvisi di ciò che vi è collegato staticamente,
# con i testi interi delle licenze: se per un compilatore un avviso non si
# trova (cmake/avvisi.cmake), non si fa nulla.
# Ogni pacchetto si compila dai sorgenti dell'archivio, non dal clone. Due
# esecuzioni sullo stesso commit danno gli stessi file, byte per byte,
# qualunque siano la umask, il fuso, la lingua e la cartella.
# Prima di cominciare controlla che ci sia tutto ciò che serve; compila in
# una cartella di lavoro e sposta i file in DIR solo quando ci sono tutti:
# DIR non esiste o è vuota, e resta com'era se qualcosa manca o non riesce.
# GIORNI_MANUTENTORE («Nome <indirizzo>») e GIORNI_SITO vanno nei pacchetti
# al posto degli indirizzi segnaposto.
# Uso: strumenti/rilascio.sh DIR
set -euo pipefail
# I permessi dei file nei pacchetti non dipendono da chi li prepara.
umask 022

uso="uso: strumenti/rilascio.sh DIR"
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
sorgente=$PWD

# I comandi che servono e i pacchetti Debian che li danno.
while read -r comando pacchetto; do
  command -v "$comando" >/dev/null || errore "manca $comando (pacchetto Debian $pacchetto)"
done <<'ELENCO'
git git
cmake cmake
cpack cmake
make make
g++ g++
s390x-linux-gnu-g++ g++-s390x-linux-gnu
i686-linux-gnu-g++ g++-i686-linux-gnu
aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
dpkg-deb dpkg
dpkg-query dpkg
rpmbuild rpm
gzip gzip
tar tar
sha256sum coreutils
ELENCO
if [[ -n ${GIORNI_CHIAVE:-} ]]; then
  command -v gpg >/dev/null || errore "manca gpg (pacchetto Debian gnupg), che firma SHA256SUMS con GIORNI_CHIAVE"
  gpg --batch --list-secret-keys -- "$GIORNI_CHIAVE" >/dev/null 2>&1 ||
    errore "GnuPG non ha la chiave segreta «$GIORNI_CHIAVE» (GIORNI_CHIAVE)"
fi

if [[ $(git rev-parse --show-toplevel 2>/dev/null) != "$sorgente" ]]; then
  errore "$sorgente non è un clone di git: un rilascio si prepara da un clone (git clone), non dai sorgenti di un archivio"
fi
if [[ -n $(git status --porcelain) ]]; then
  errore "il clone ha modifiche non registrate: un rilascio viene solo da un commit"
fi
if [[ -e $destinazione && -n $(ls -A -- "$destinazione") ]]; then
  errore "$destinazione non è vuota"
fi
versione=$(sed -n 's/^project(giorni VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
test -n "$versione" || errore "versione non trovata in CMakeLists.txt"

# Lo stesso fuso e la stessa lingua per tutti: le date di uno ZIP sono
# nell'ora locale.
export TZ=UTC LC_ALL=C
lavoro=$(mktemp -d)
trap 'rm -rf --one-file-system "$lavoro"' EXIT

# Gli avvisi di ciò che ogni compilatore collega, prima di compilare.
while read -r compilatore windows; do
  motivo=$(cmake -DGIORNI_COMPILATORE="$compilatore" -DGIORNI_WINDOWS="$windows" \
    -DGIORNI_CARTELLA="$lavoro/avvisi/$compilatore" -P cmake/avvisi.cmake 2>/dev/null) ||
    errore "${motivo:-il controllo degli avvisi di $compilatore non è riuscito}: senza gli avvisi nessun rilascio"
  echo "rilascio.sh: $motivo"
done <<'ELENCO'
g++ OFF
s390x-linux-gnu-g++ OFF
i686-linux-gnu-g++ OFF
aarch64-linux-gnu-g++ OFF
x86_64-w64-mingw32-g++-posix ON
ELENCO

opzioni_comuni=(-DGIORNI_TEST=OFF -DGIORNI_AVVISI_OBBLIGATORI=ON)
segnaposto=()
for variabile in GIORNI_MANUTENTORE GIORNI_SITO; do
  if [[ -n ${!variabile:-} ]]; then
    opzioni_comuni+=("-D$variabile=${!variabile}")
  else
    segnaposto+=("$variabile")
  fi
done
if ((${#segnaposto[@]})); then
  echo "rilascio.sh: ${segnaposto[*]} non impostata: i pacchetti portano indirizzi segnaposto"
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

# compila NOME [FILE_DI_TOOLCHAIN]: il programma, senza test, in una cartella propria.
compila() {
  local opzioni=(-S "$albero" -B "$lavoro/$1" "${opzioni_comuni[@]}")
  if (($# > 1)); then
    opzioni+=(-DCMAKE_TOOLCHAIN_FILE="$albero/cmake/$2")
  fi
  cmake "${opzioni[@]}" && cmake --build "$lavoro/$1" --parallel
}

# pacchetti NOME GENERATORE…: i pacchetti di una compilazione, pronti.
pacchetti() {
  local nome=$1 generatore
  shift
  for generatore; do
    (cd "$lavoro/$nome" && cpack -G "$generatore") || return 1
  done
  find "$lavoro/$nome" -maxdepth 1 \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \) -exec mv -t "$pronti" {} +
}

sorgenti=giorni-$versione.tar.gz
# tar.umask: cartelle e programmi 0755, gli altri file 0644.
passo sorgenti bash -c 'set -o pipefail; git -c tar.umask=022 archive --format=tar --prefix="giorni-$1/" HEAD | gzip -9 -n >"$2"' \
  - "$versione" "$pronti/$sorgenti"
tar -xzf "$pronti/$sorgenti" -C "$lavoro"
albero=$lavoro/giorni-$versione

while read -r nome toolchain; do
  passo "$nome" compila "$nome" $toolchain
  passo "$nome" pacchetti "$nome" DEB RPM
done <<'ELENCO'
x86_64
s390x s390x-linux-gnu.cmake
i686 i686-linux-gnu.cmake
arm64 aarch64-linux-gnu.cmake
ELENCO
passo windows compila windows mingw-w64-x86_64.cmake
passo windows pacchetti windows ZIP

(cd "$pronti" && sha256sum -- *) >"$lavoro/SHA256SUMS"
mv "$lavoro/SHA256SUMS" "$pronti/SHA256SUMS"
if [[ -n ${GIORNI_CHIAVE:-} ]]; then
  passo firma gpg --batch --yes --armor --local-user "$GIORNI_CHIAVE" --detach-sign \
    --output "$pronti/SHA256SUMS.asc" "$pronti/SHA256SUMS"
else
  echo "rilascio.sh: GIORNI_CHIAVE non impostata: SHA256SUMS non è firmato"
fi

mkdir -p -- "$destinazione"
mv -- "$pronti"/* "$destinazione/"
echo "rilascio.sh: in $destinazione"
(cd "$destinazione" && cat SHA256SUMS)
