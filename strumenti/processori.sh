# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Letto con source da strumenti/rilascio.sh e da .ci/run: la tabella dei
# processori, pacchetto/processori, per gli script. La legge
# cmake/processori.cmake, lo stesso lettore dei file di CMake: le colonne
# per nome, le righe vuote e i commenti come li vede CMake.

giorni_radice_processori=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)

# processori COLONNA…: quelle colonne (per nome) di ogni processore, una
# riga ciascuno, separate da uno spazio. Esce con 1 se una colonna non c'è.
processori() {
  local IFS=';'
  cmake -DGIORNI_COLONNE="$*" -P "$giorni_radice_processori/cmake/processori.cmake"
}
