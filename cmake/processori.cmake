# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# La tabella dei processori del rilascio, pacchetto/processori: l'unico
# lettore, per CMake e per gli script (strumenti/processori.sh lo esegue
# da solo). Le colonne si chiamano con i nomi della riga d'intestazione, la
# prima che non è un commento; le righe vuote o di soli spazi e i commenti
# (#, anche dopo degli spazi) non contano.
#
# Eseguito da solo scrive, per ogni processore, le colonne chieste
# separate da uno spazio, una riga per processore:
#   cmake -DGIORNI_COLONNE="nome;deb" [-DGIORNI_TABELLA=FILE] -P cmake/processori.cmake
cmake_policy(VERSION 3.25)

set(GIORNI_TABELLA_PROCESSORI ${CMAKE_CURRENT_LIST_DIR}/../pacchetto/processori)

# giorni_leggi_processori(TABELLA COLONNE RIGHE): in COLONNE i nomi
# dell'intestazione, in RIGHE le righe dei processori, ciascuna con le
# celle separate da un solo spazio (nessuna cella ha spazi o «;»). Una riga
# con più o meno celle dell'intestazione ferma tutto. Si legge come UTF-8: altrimenti file(STRINGS)
# spezzerebbe le righe a ogni byte non ASCII dei commenti.
function(giorni_leggi_processori tabella colonne righe)
  file(STRINGS ${tabella} lette ENCODING UTF-8)
  set(intestazione "")
  set(trovate "")
  foreach(riga IN LISTS lette)
    if(riga MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    string(REGEX MATCHALL "[^ \t]+" celle "${riga}")
    if(NOT intestazione)
      set(intestazione "${celle}")
      list(LENGTH intestazione quante)
      continue()
    endif()
    list(LENGTH celle queste)
    if(NOT queste EQUAL quante)
      message(FATAL_ERROR "${tabella}: «${riga}» ha ${queste} celle, l'intestazione ${quante}")
    endif()
    list(JOIN celle " " unita)
    list(APPEND trovate "${unita}")
  endforeach()
  set(${colonne} "${intestazione}" PARENT_SCOPE)
  set(${righe} "${trovate}" PARENT_SCOPE)
endfunction()

# giorni_colonna(COLONNE NOME INDICE): in INDICE la posizione della colonna
# NOME; un nome che l'intestazione non ha ferma tutto.
function(giorni_colonna colonne nome indice)
  list(FIND colonne "${nome}" trovato)
  if(trovato EQUAL -1)
    message(FATAL_ERROR "pacchetto/processori non ha la colonna «${nome}» (ha: ${colonne})")
  endif()
  set(${indice} ${trovato} PARENT_SCOPE)
endfunction()

# giorni_processore(COLONNA VALORE PREFISSO): della prima riga la cui
# colonna COLONNA è VALORE, ogni cella in PREFISSO_NOME (PREFISSO_rpm,
# PREFISSO_emulatore…), e PREFISSO vero; PREFISSO falso se non ce n'è.
function(giorni_processore colonna valore prefisso)
  giorni_leggi_processori(${GIORNI_TABELLA_PROCESSORI} colonne righe)
  giorni_colonna("${colonne}" "${colonna}" indice)
  set(${prefisso} FALSE PARENT_SCOPE)
  foreach(riga IN LISTS righe)
    string(REPLACE " " ";" celle "${riga}")
    list(GET celle ${indice} questa)
    if(questa STREQUAL valore)
      foreach(nome cella IN ZIP_LISTS colonne celle)
        set(${prefisso}_${nome} "${cella}" PARENT_SCOPE)
      endforeach()
      set(${prefisso} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT GIORNI_COLONNE)
    message(FATAL_ERROR "uso: cmake -DGIORNI_COLONNE=\"NOME;…\" [-DGIORNI_TABELLA=FILE] -P processori.cmake")
  endif()
  if(NOT GIORNI_TABELLA)
    set(GIORNI_TABELLA ${GIORNI_TABELLA_PROCESSORI})
  endif()
  giorni_leggi_processori(${GIORNI_TABELLA} colonne righe)
  set(indici "")
  foreach(nome IN LISTS GIORNI_COLONNE)
    giorni_colonna("${colonne}" "${nome}" indice)
    list(APPEND indici ${indice})
  endforeach()
  set(uscita "")
  foreach(riga IN LISTS righe)
    string(REPLACE " " ";" celle "${riga}")
    set(scelte "")
    foreach(indice IN LISTS indici)
      list(GET celle ${indice} cella)
      list(APPEND scelte "${cella}")
    endforeach()
    list(JOIN scelte " " scelte)
    string(APPEND uscita "${scelte}\n")
  endforeach()
  # Sullo standard output: message() scriverebbe sullo standard error.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${uscita}")
endif()
