#!/usr/bin/env bash
# Prepara in DIR i file di una versione, tutti da un clone senza modifiche:
# - giorni-VERSIONE.tar.gz, i sorgenti (git archive, con la cartella
#   giorni-VERSIONE/ in cima e senza .git);
# - i pacchetti .deb e .rpm per x86_64, s390x, i686 e arm64;
# - giorni-VERSIONE-windows-x86_64.zip;
# - SHA256SUMS, nel formato di sha256sum, con i soli nomi dei file:
#   cd DIR && sha256sum -c SHA256SUMS.
# Ogni pacchetto si compila dai sorgenti dell'archivio, non dal clone. Due
# esecuzioni sullo stesso commit danno gli stessi file, byte per byte.
# Richiede i compilatori incrociati di Debian (g++-s390x-linux-gnu,
# g++-i686-linux-gnu, g++-aarch64-linux-gnu, g++-mingw-w64-x86-64-posix),
# dpkg-deb e rpmbuild (pacchetto rpm).
# Uso: strumenti/rilascio.sh DIR
set -euo pipefail

if (($# != 1)); then
  echo "uso: strumenti/rilascio.sh DIR" >&2
  exit 2
fi
mkdir -p "$1"
destinazione=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

if [[ -n $(git status --porcelain) ]]; then
  echo "rilascio.sh: il clone ha modifiche non registrate: un rilascio viene solo da un commit" >&2
  exit 1
fi
if [[ -n $(ls -A "$destinazione") ]]; then
  echo "rilascio.sh: $destinazione non è vuota" >&2
  exit 1
fi
versione=$(sed -n 's/^project(giorni VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
test -n "$versione" || { echo "rilascio.sh: versione non trovata in CMakeLists.txt" >&2; exit 1; }

# Lo stesso fuso per tutti: le date di uno ZIP sono nell'ora locale.
export TZ=UTC LC_ALL=C
lavoro=$(mktemp -d)
trap 'rm -rf --one-file-system "$lavoro"' EXIT

sorgenti=giorni-$versione.tar.gz
git archive --format=tar --prefix="giorni-$versione/" HEAD | gzip -9 -n >"$destinazione/$sorgenti"
tar -xzf "$destinazione/$sorgenti" -C "$lavoro"
albero=$lavoro/giorni-$versione

# compila NOME [FILE_DI_TOOLCHAIN]: il programma, senza test, in una cartella propria.
compila() {
  local cartella=$lavoro/$1
  local opzioni=(-S "$albero" -B "$cartella" -DGIORNI_TEST=OFF)
  if (($# > 1)); then
    opzioni+=(-DCMAKE_TOOLCHAIN_FILE="$albero/cmake/$2")
  fi
  cmake "${opzioni[@]}" >"$lavoro/$1.log"
  cmake --build "$cartella" --parallel >>"$lavoro/$1.log"
}

while read -r nome toolchain; do
  echo "rilascio.sh: $nome"
  compila "$nome" $toolchain
  (cd "$lavoro/$nome" && cpack -G DEB >>"../$nome.log" && cpack -G RPM >>"../$nome.log")
  cp "$lavoro/$nome"/*.deb "$lavoro/$nome"/*.rpm "$destinazione/"
done <<'ELENCO'
x86_64
s390x s390x-linux-gnu.cmake
i686 i686-linux-gnu.cmake
arm64 aarch64-linux-gnu.cmake
ELENCO

echo "rilascio.sh: windows"
compila windows mingw-w64-x86_64.cmake
(cd "$lavoro/windows" && cpack -G ZIP >>../windows.log)
cp "$lavoro/windows/giorni-$versione-windows-x86_64.zip" "$destinazione/"

(cd "$destinazione" && sha256sum -- *) >"$lavoro/SHA256SUMS"
mv "$lavoro/SHA256SUMS" "$destinazione/SHA256SUMS"
echo "rilascio.sh: in $destinazione"
(cd "$destinazione" && cat SHA256SUMS)
