# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
#
# Gli avvisi di ciò che il collegamento statico porta nel programma: per
# ogni componente il file copyright del pacchetto Debian che dà la sua
# libreria al compilatore, la versione della sua fonte e i testi interi
# delle licenze a cui l'avviso rimanda (in /usr/share/common-licenses, che
# fuori da Debian non c'è).
#
# Ogni avviso comincia con le fonti esatte, i pacchetti sorgente di Debian
# con la versione: quello della libreria e, se è un altro, quello del
# pacchetto che la dà (cross-toolchain-base, gcc-12-cross, i cui script
# l'hanno compilata); poi l'offerta scritta dei loro sorgenti (per glibc la
# chiede la LGPL 2.1, sezione 6 c; per le altre la si fa lo stesso), valida
# tre anni dall'ultima volta che chi la fa distribuisce il programma:
# parole che non dipendono dalla data della compilazione. Chi la fa e con
# quali sorgenti di giorni vengono da GIORNI_MANUTENTORE e
# GIORNI_VERSIONE_PACCHETTO di chi chiama.
#
# Incluso da pacchetto.cmake, dà la funzione giorni_avvisi. Eseguito da
# solo controlla un compilatore prima di un rilascio, e se un avviso manca
# scrive sullo standard output il perché, in una riga, ed esce con 1:
#   cmake -DGIORNI_COMPILATORE=g++ [-DGIORNI_WINDOWS=ON] -DGIORNI_CARTELLA=DIR -P cmake/avvisi.cmake
cmake_policy(VERSION 3.25)

# Ogni componente: la libreria da cui si riconosce, il nome, l'espressione
# SPDX, la descrizione, il nome della sua fonte (un'espressione regolare,
# cercata anche nel Built-Using dei pacchetti incrociati, che hanno una
# fonte propria), i testi interi che servono, il titolo che nell'avviso
# precede la versione («… version 2.23»), da correggere con quella
# collegata («-» se non ce n'è), e la clausola della licenza che chiede
# l'offerta scritta («-» dove la licenza non la chiede e la si fa lo stesso).
set(GIORNI_COMPONENTI_LINUX
  "libc.a|glibc|LGPL-2.1-or-later|the GNU C Library|glibc|LGPL-2.1|GNU C Library|GNU LGPL 2.1, section 6 c"
  "libstdc++.a|gcc|GPL-3.0-or-later WITH GCC-exception-3.1|the GCC runtime libraries (libstdc++, libgcc)|gcc-[0-9]+|GPL-3|-|-")
set(GIORNI_COMPONENTI_WINDOWS
  "libmingwex.a|mingw-w64|ZPL-2.1|the MinGW-w64 runtime and winpthreads|mingw-w64|LGPL-2.1|-|-"
  "libstdc++.a|gcc|GPL-3.0-or-later WITH GCC-exception-3.1|the GCC runtime libraries (libstdc++, libgcc)|gcc-[0-9]+|GPL-3|-|-")

# giorni_avvisi(COMPILATORE WINDOWS CARTELLA): cerca gli avvisi dei
# componenti e li copia in CARTELLA, con i testi interi. Imposta:
#   GIORNI_AVVISO_MANCANTE  il perché del primo avviso non trovato, o vuoto;
#   GIORNI_AVVISI           i file d'avviso copiati (LICENSE-NOME);
#   GIORNI_TESTI_INTERI     i testi interi copiati (LGPL-2.1, GPL-3);
#   GIORNI_LICENZE_SPDX     le espressioni SPDX, una per componente;
#   GIORNI_COSTRUITO_CON    le fonti con la versione, per Built-Using;
#   GIORNI_PARAGRAFI_AVVISI i paragrafi License del copyright di Debian.
function(giorni_avvisi compilatore windows cartella)
  set(mancante "")
  set(avvisi "")
  set(interi "")
  set(licenze "")
  set(fonti "")
  set(paragrafi "")
  if(windows)
    set(componenti ${GIORNI_COMPONENTI_WINDOWS})
    set(programma giorni.exe)
  else()
    set(componenti ${GIORNI_COMPONENTI_LINUX})
    set(programma /usr/bin/giorni)
  endif()
  find_program(GIORNI_DPKG_QUERY dpkg-query)
  foreach(componente IN LISTS componenti)
    string(REPLACE "|" ";" componente "${componente}")
    list(GET componente 0 libreria)
    list(GET componente 1 nome)
    list(GET componente 2 spdx)
    list(GET componente 3 descrizione)
    list(GET componente 4 nome_fonte)
    list(GET componente 5 testi)
    list(GET componente 6 titolo)
    list(GET componente 7 clausola)
    set(chi "l'avviso di ${libreria} (${nome}) per ${compilatore}")
    if(NOT GIORNI_DPKG_QUERY)
      set(mancante "${chi} non si trova: manca dpkg-query (pacchetto Debian dpkg), che dice quale pacchetto dà la libreria")
      break()
    endif()
    execute_process(COMMAND ${compilatore} -print-file-name=${libreria}
      OUTPUT_VARIABLE percorso RESULT_VARIABLE stato ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT stato EQUAL 0 OR NOT IS_ABSOLUTE "${percorso}")
      set(mancante "${chi} non si trova: ${compilatore} -print-file-name=${libreria} non dà un percorso")
      break()
    endif()
    file(REAL_PATH "${percorso}" percorso)
    execute_process(COMMAND ${GIORNI_DPKG_QUERY} -S ${percorso} OUTPUT_VARIABLE pacchetto
      RESULT_VARIABLE stato ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE ":.*" "" pacchetto "${pacchetto}")
    if(NOT stato EQUAL 0 OR pacchetto STREQUAL "")
      set(mancante "${chi} non si trova: dpkg-query -S ${percorso} non nomina il pacchetto che dà la libreria")
      break()
    endif()
    set(avviso /usr/share/doc/${pacchetto}/copyright)
    set(testo "")
    if(EXISTS ${avviso})
      file(READ ${avviso} testo)
      string(STRIP "${testo}" testo)
    endif()
    if(testo STREQUAL "")
      set(mancante "${chi} non si trova: ${avviso}, del pacchetto ${pacchetto} (da dpkg-query -S ${percorso}), manca o è vuoto")
      break()
    endif()
    # La fonte: quella del pacchetto, o per un pacchetto incrociato quella
    # che il suo Built-Using nomina.
    execute_process(COMMAND ${GIORNI_DPKG_QUERY} -W "-f=\${source:Package} (= \${source:Version})\n\${Built-Using}"
      ${pacchetto} OUTPUT_VARIABLE campi RESULT_VARIABLE stato ERROR_QUIET)
    string(REGEX REPLACE ",? *\n *|, *" ";" campi "${campi}")
    set(fonte "")
    # Il primo campo è la fonte del pacchetto stesso.
    list(GET campi 0 fonte_pacchetto)
    foreach(campo IN LISTS campi)
      if(campo MATCHES "^(${nome_fonte}) \\(= (([0-9]+:)?([^-+~ ]+)[^)]*)\\)$")
        set(fonte "${campo}")
        set(sorgente "${CMAKE_MATCH_1}")
        set(versione_fonte "${CMAKE_MATCH_2}")
        set(versione "${CMAKE_MATCH_4}")
        break()
      endif()
    endforeach()
    if(NOT stato EQUAL 0 OR fonte STREQUAL "")
      set(mancante "${chi}: né il pacchetto ${pacchetto} né il suo Built-Using (dpkg-query -W) nominano la fonte ${nome_fonte}")
      break()
    endif()
    foreach(intero IN LISTS testi)
      set(origine /usr/share/common-licenses/${intero})
      string(FIND "${testo}" "common-licenses/${intero}" rimando)
      if(rimando EQUAL -1 OR NOT EXISTS ${origine})
        set(mancante "${chi}: ${avviso} non rimanda a ${origine}, o il file manca (pacchetto Debian base-files)")
        break()
      endif()
      if(NOT intero IN_LIST interi)
        configure_file(${origine} ${cartella}/${intero} COPYONLY)
        list(APPEND interi ${intero})
      endif()
    endforeach()
    if(mancante)
      break()
    endif()
    if(NOT titolo STREQUAL "-")
      string(REGEX REPLACE "${titolo} version [0-9][0-9.]*[0-9]" "${titolo} version ${versione}" testo "${testo}")
    endif()
    # Prima dell'avviso le fonti esatte e l'offerta scritta dei sorgenti.
    set(fatta_da ".")
    set(fonti_offerte "the Debian source package ${sorgente} version ${versione_fonte}")
    set(da_scaricare "${sorgente}=${versione_fonte}")
    if(NOT fonte_pacchetto STREQUAL fonte AND fonte_pacchetto MATCHES "^([^ ]+) \\(= ([^)]+)\\)$")
      set(fatta_da ",
by the build scripts of the Debian source package ${CMAKE_MATCH_1}, version
${CMAKE_MATCH_2}, which made the package ${pacchetto}.")
      set(fonti_offerte "the Debian source packages ${sorgente} version ${versione_fonte}
and ${CMAKE_MATCH_1} version ${CMAKE_MATCH_2}")
      string(APPEND da_scaricare " ${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
    endif()
    set(offerta "Written offer")
    if(NOT clausola STREQUAL "-")
      string(APPEND offerta " (${clausola})")
    endif()
    set(premessa "${programma} is statically linked with ${descrizione}, built from the
Debian source package ${sorgente}, version ${versione_fonte}${fatta_da}

${offerta}: ${GIORNI_MANUTENTORE}
will give anyone who asks the complete corresponding source code of
this library, ${fonti_offerte}
(what \"apt-get source ${da_scaricare}\" downloads), on a
medium customarily used for software interchange, for a charge no more
than the cost of physically performing the distribution. The offer is
valid for three years after ${GIORNI_MANUTENTORE} last distributes this
build of ${programma}. The source code of giorni, to link the program
again with a changed library, is giorni-${GIORNI_VERSIONE_PACCHETTO}.tar.gz
of the same release.

Its copyright file, ${avviso}, follows.")
    # Un rilascio di prova (rilascio.sh --prova) lo dice: il suo indirizzo
    # può essere riservato, e l'offerta non la fa nessuno.
    if(GIORNI_PROVA)
      string(REPLACE "\n\nIts copyright file" "

This build of ${programma} comes from a trial release, which is not for
distribution: its address may be reserved and receive no mail, and the
offer above is not made.

Its copyright file" premessa "${premessa}")
    endif()
    file(WRITE ${cartella}/LICENSE-${nome} "${premessa}\n\n${testo}\n")
    list(APPEND avvisi ${cartella}/LICENSE-${nome})
    list(APPEND licenze "${spdx}")
    list(APPEND fonti "${fonte}")
    # Il paragrafo del copyright di Debian: l'avviso intero, rientrato, con
    # « .» per ogni riga vuota (due passate: due righe vuote di fila
    # condividono un a capo, e la prima passata ne prende una sola).
    set(testo "${premessa}\n\n${testo}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" testo "${testo}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" testo "${testo}")
    string(REPLACE "\n" "\n " testo " ${testo}")
    string(APPEND paragrafi "\nLicense: ${spdx}\n${testo}\n")
  endforeach()
  list(TRANSFORM interi PREPEND ${cartella}/)
  list(REMOVE_DUPLICATES fonti)
  set(GIORNI_AVVISO_MANCANTE "${mancante}" PARENT_SCOPE)
  set(GIORNI_AVVISI "${avvisi}" PARENT_SCOPE)
  set(GIORNI_TESTI_INTERI "${interi}" PARENT_SCOPE)
  set(GIORNI_LICENZE_SPDX "${licenze}" PARENT_SCOPE)
  set(GIORNI_COSTRUITO_CON "${fonti}" PARENT_SCOPE)
  set(GIORNI_PARAGRAFI_AVVISI "${paragrafi}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT GIORNI_COMPILATORE OR NOT GIORNI_CARTELLA)
    message(FATAL_ERROR "uso: cmake -DGIORNI_COMPILATORE=… [-DGIORNI_WINDOWS=ON] -DGIORNI_CARTELLA=… -P avvisi.cmake")
  endif()
  giorni_avvisi(${GIORNI_COMPILATORE} "${GIORNI_WINDOWS}" ${GIORNI_CARTELLA})
  if(GIORNI_AVVISO_MANCANTE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${GIORNI_AVVISO_MANCANTE}")
    message(FATAL_ERROR "avviso mancante")
  endif()
  list(JOIN GIORNI_COSTRUITO_CON ", " fonti)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "avvisi di ${GIORNI_COMPILATORE}: ${fonti}")
endif()
