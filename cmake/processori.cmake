# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# La tabella dei processori del rilascio, pacchetto/processori, per CMake.

# giorni_processore(COLONNA VALORE RISULTATO): in RISULTATO le colonne (una
# lista, contate da 0) della prima riga la cui colonna COLONNA è VALORE;
# vuoto se non ce n'è. Si legge come UTF-8: altrimenti file(STRINGS)
# spezzerebbe le righe a ogni byte non ASCII dei commenti.
function(giorni_processore colonna valore risultato)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../pacchetto/processori righe ENCODING UTF-8 REGEX "^[^#]")
  foreach(riga IN LISTS righe)
    string(REGEX MATCHALL "[^ ]+" colonne "${riga}")
    list(GET colonne ${colonna} questa)
    if(questa STREQUAL valore)
      set(${risultato} "${colonne}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${risultato} "" PARENT_SCOPE)
endfunction()
