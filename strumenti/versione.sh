#!/bin/bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Scrive la versione dei file di un rilascio fatto dal commit HEAD di
# questo clone. VERSIONE è quella di CMakeLists.txt, e vVERSIONE la sua
# etichetta, annotata o semplice (git tag -s, -a o senza opzioni):
# - VERSIONE, se HEAD porta l'etichetta;
# - VERSIONE+gitN.COMMIT dopo l'etichetta (HEAD ne discende), con N i
#   commit dall'etichetta;
# - VERSIONE~gitN.COMMIT prima (l'etichetta non c'è, o non è tra gli
#   antenati di HEAD), con N i commit dalla radice.
# dpkg e rpm ordinano «~» prima di tutto, anche della fine: un commit prima
# dell'etichetta viene prima di VERSIONE, uno dopo viene dopo, e tra due
# commit decide N, non il nome del commit. Un'etichetta di versione su HEAD
# che non è vVERSIONE (v1.0.1, 1.0.0) si rifiuta: HEAD non è la versione
# che l'etichetta dice, né una prima di lei. Si rifiutano anche un
# clone superficiale (git clone --depth), che senza la storia non conta i
# commit, e un'etichetta annotata che dice un altro nome (git tag prova
# messa in refs/tags/vVERSIONE).
# Uso: strumenti/versione.sh
set -euo pipefail
cd "$(dirname "$0")/.."
progetto=$(sed -n 's/^project(giorni VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
if [[ -z $progetto ]]; then
  echo "versione.sh: versione non trovata in CMakeLists.txt (project(giorni VERSION X.Y.Z …))" >&2
  exit 1
fi
altre=$(git tag --points-at HEAD | grep -E '^v?[0-9]' | grep -vxF "v$progetto" | paste -sd ' ' || true)
if [[ -n $altre ]]; then
  echo "versione.sh: HEAD porta l'etichetta $altre, ma CMakeLists.txt dice $progetto: l'etichetta di questa versione è v$progetto" >&2
  exit 1
fi
if [[ $(git rev-parse --is-shallow-repository) == true ]]; then
  echo "versione.sh: il clone è superficiale (git clone --depth), e senza la storia la versione non conta i commit dall'etichetta: prenderla con git fetch --unshallow --tags" >&2
  exit 1
fi
etichetta=refs/tags/v$progetto
if [[ $(git cat-file -t "$etichetta" 2>/dev/null) == tag ]]; then
  nome=$(git cat-file tag "$etichetta" | sed -n '/^$/q; s/^tag //p')
  if [[ $nome != "v$progetto" ]]; then
    echo "versione.sh: $etichetta è un'etichetta di nome «$nome», non v$progetto: l'etichetta di questa versione la fa git tag v$progetto" >&2
    exit 1
  fi
fi
commit=$(git rev-parse --short=7 HEAD)
if git rev-parse --quiet --verify "$etichetta^{commit}" >/dev/null && git merge-base --is-ancestor "$etichetta^{commit}" HEAD; then
  dopo=$(git rev-list --count "$etichetta..HEAD")
  if ((dopo == 0)); then
    echo "$progetto"
  else
    echo "$progetto+git$dopo.$commit"
  fi
else
  echo "$progetto~git$(git rev-list --count HEAD).$commit"
fi
