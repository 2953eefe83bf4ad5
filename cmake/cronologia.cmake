# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
#
# La cronologia dei pacchetti, dalla voce di una versione in NOVITA.md.
# Incluso da pacchetto.cmake (le cronologie del .deb e del .rpm), dà la
# funzione giorni_cronologia. Eseguito da solo scrive la ricetta RPM
# RICETTA in USCITA con la versione e la voce di %changelog, come fa il
# rilascio con pacchetto/ricetta-rpm:
#   cmake -DGIORNI_RICETTA=pacchetto/ricetta-rpm -DGIORNI_USCITA=FILE -DGIORNI_NOVITA=NOVITA.md \
#     -DGIORNI_PROGETTO=1.0.0 -DGIORNI_VERSIONE=1.0.0+git… -DGIORNI_DATA=SECONDI [-DGIORNI_MANUTENTORE=…] \
#     [-DGIORNI_SITO=…] \
#     -P cmake/cronologia.cmake
cmake_policy(VERSION 3.25)

# Chi prepara i pacchetti, se nessuno lo dice.
set(GIORNI_MANUTENTORE_SEGNAPOSTO "Sviluppatori di giorni <giorni@localhost>")

# giorni_cronologia(NOVITA VERSIONE VARIABILE): la voce «## VERSIONE» di
# NOVITA, un elenco di punti («- ») con le righe seguenti rientrate di due
# spazi, senza il titolo e senza righe vuote attorno. Senza la voce la
# configurazione si ferma: ogni versione ne ha una.
function(giorni_cronologia novita versione variabile)
  file(READ ${novita} testo)
  set(titolo "\n## ${versione}\n")
  string(FIND "${testo}" "${titolo}" inizio)
  if(inizio EQUAL -1)
    message(FATAL_ERROR "${novita} non ha la voce «## ${versione}»: ogni versione ne ha una")
  endif()
  string(LENGTH "${titolo}" lunghezza)
  math(EXPR inizio "${inizio} + ${lunghezza}")
  string(SUBSTRING "${testo}" ${inizio} -1 testo)
  string(FIND "${testo}" "\n## " fine)
  string(SUBSTRING "${testo}" 0 ${fine} testo)
  string(STRIP "${testo}" testo)
  # Solo quella forma: le cronologie dei pacchetti la riscrivono riga per
  # riga, e un'altra riga ne romperebbe la forma (una che comincia con «*»
  # è una nuova voce della cronologia RPM, una senza rientro non sta in
  # quella di Debian).
  string(REGEX MATCH "(^|\n)(-[^ \n]|[^- \n]| [^ \n])[^\n]*" sbagliata "${testo}")
  if(NOT sbagliata STREQUAL "" OR testo MATCHES "\n\n" OR NOT testo MATCHES "^- ")
    string(STRIP "${sbagliata}" sbagliata)
    message(FATAL_ERROR "${novita}: la voce «## ${versione}» ha la riga «${sbagliata}»: una voce è un elenco di punti («- »), con le righe seguenti rientrate di due spazi e senza righe vuote")
  endif()
  set(${variabile} "${testo}" PARENT_SCOPE)
endfunction()

# giorni_per_rpm(TESTO VARIABILE): TESTO come lo legge una ricetta RPM, che
# espande ogni «%» (%(comando) esegue il comando): «%%» è un «%».
function(giorni_per_rpm testo variabile)
  string(REPLACE "%" "%%" testo "${testo}")
  set(${variabile} "${testo}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(variabile GIORNI_RICETTA GIORNI_USCITA GIORNI_NOVITA GIORNI_PROGETTO GIORNI_VERSIONE GIORNI_DATA)
    if(NOT DEFINED ${variabile})
      message(FATAL_ERROR "manca -D${variabile}=…")
    endif()
  endforeach()
  if(NOT GIORNI_MANUTENTORE)
    set(GIORNI_MANUTENTORE "${GIORNI_MANUTENTORE_SEGNAPOSTO}")
  endif()
  giorni_cronologia(${GIORNI_NOVITA} ${GIORNI_PROGETTO} voce)
  # Il testo della cronologia, con i «%» che la ricetta non espande. Il
  # sito no: Source0 lo espande di nuovo (%{url}), e il rilascio non ne
  # accetta uno con «%».
  giorni_per_rpm("${voce}" voce)
  giorni_per_rpm("${GIORNI_MANUTENTORE}" manutentore)
  set(ENV{SOURCE_DATE_EPOCH} ${GIORNI_DATA})
  string(TIMESTAMP giorno "%a %b %d %Y" UTC)
  file(READ ${GIORNI_RICETTA} ricetta)
  string(REGEX REPLACE "\nVersion:( +)[^\n]*" "\nVersion:\\1${GIORNI_VERSIONE}" ricetta "${ricetta}")
  # Il sito, se c'è, al posto di quello segnaposto: ne viene anche Source0.
  if(GIORNI_SITO)
    string(REGEX REPLACE "\nURL:( +)[^\n]*" "\nURL:\\1${GIORNI_SITO}" ricetta "${ricetta}")
  endif()
  if(NOT ricetta MATCHES "\n%changelog\n$")
    message(FATAL_ERROR "${GIORNI_RICETTA} non finisce con %changelog: la voce va lì")
  endif()
  file(WRITE ${GIORNI_USCITA} "${ricetta}* ${giorno} ${manutentore} - ${GIORNI_VERSIONE}-1\n${voce}\n")
endif()
