#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Scrive la versione dei file di un rilascio fatto dal commit HEAD di
# questo clone. VERSIONE è quella di CMakeLists.txt, e vVERSIONE la sua
# etichetta annotata:
# - VERSIONE, se HEAD porta l'etichetta;
# - VERSIONE+gitN.COMMIT dopo l'etichetta (HEAD ne discende), con N i
#   commit dall'etichetta;
# - VERSIONE~gitN.COMMIT prima (l'etichetta non c'è, o non è tra gli
#   antenati di HEAD), con N i commit dalla radice.
# dpkg e rpm ordinano «~» prima di tutto, anche della fine: un commit prima
# dell'etichetta viene prima di VERSIONE, uno dopo viene dopo, e tra due
# commit decide N, non il nome del commit.
# Uso: strumenti/versione.sh
set -euo pipefail
cd "$(dirname "$0")/.."
progetto=$(sed -n 's/^project(giorni VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
if [[ -z $progetto ]]; then
  echo "versione.sh: versione non trovata in CMakeLists.txt (project(giorni VERSION X.Y.Z …))" >&2
  exit 1
fi
etichetta=refs/tags/v$progetto
commit=$(git rev-parse --short=7 HEAD)
if [[ $(git cat-file -t "$etichetta" 2>/dev/null) == tag ]] && git merge-base --is-ancestor "$etichetta" HEAD; then
  dopo=$(git rev-list --count "$etichetta..HEAD")
  if ((dopo == 0)); then
    echo "$progetto"
  else
    echo "$progetto+git$dopo.$commit"
  fi
else
  echo "$progetto~git$(git rev-list --count HEAD).$commit"
fi
