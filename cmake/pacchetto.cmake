# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Installazione e pacchetti: .deb e .rpm su Linux, ZIP su Windows.

# La data che la cronologia riporta e che i pacchetti danno ai loro file:
# SOURCE_DATE_EPOCH alla configurazione (il rilascio vi mette la data del
# commit), altrimenti una data fissa, così due pacchetti dello stesso
# sorgente sono gli stessi byte. SOURCE_DATE_EPOCH impostata quando si
# esegue cpack vale per i file.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(GIORNI_DATA_VERSIONE "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(GIORNI_DATA_VERSIONE 1798027200)  # 23 dicembre 2026, 12:00 UTC
endif()
# La versione dei pacchetti e dei loro nomi: quella del progetto, o per un
# commit senza etichetta quella che il rilascio gli dà (strumenti/versione.sh:
# 1.0.0~git41.da172e4 prima dell'etichetta, 1.0.0+git3.0abcdef dopo).
set(GIORNI_VERSIONE_PACCHETTO "${PROJECT_VERSION}" CACHE STRING "Versione dei pacchetti (predefinita: quella del progetto)")
if(NOT GIORNI_VERSIONE_PACCHETTO MATCHES "^${PROJECT_VERSION}([~+][0-9A-Za-z.]+)?$")
  message(FATAL_ERROR "GIORNI_VERSIONE_PACCHETTO «${GIORNI_VERSIONE_PACCHETTO}»: è ${PROJECT_VERSION}, "
    "o ${PROJECT_VERSION} seguita da ~ o + e da lettere, cifre e punti")
endif()
set(CPACK_PACKAGE_VERSION ${GIORNI_VERSIONE_PACCHETTO})
set(CPACK_GIORNI_DATA_VERSIONE ${GIORNI_DATA_VERSIONE})
# Le date scritte nei testi: string(TIMESTAMP) scrive quella di
# SOURCE_DATE_EPOCH, se c'è.
set(GIORNI_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${GIORNI_DATA_VERSIONE})
string(TIMESTAMP GIORNI_DATA_CRONOLOGIA "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP GIORNI_DATA_RPM "%a %b %d %Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${GIORNI_SOURCE_DATE_EPOCH}")
# Chi prepara i pacchetti: il Maintainer, il Packager, l'autore delle
# cronologie, e chi offre i sorgenti di ciò che è collegato.
include(${CMAKE_CURRENT_LIST_DIR}/cronologia.cmake)
set(GIORNI_MANUTENTORE "${GIORNI_MANUTENTORE_SEGNAPOSTO}" CACHE STRING
  "Chi prepara i pacchetti: campo Maintainer del .deb e Packager del .rpm")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/pacchetto-data.cmake)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programma)
# Nei pacchetti cartelle 0755 e file 0644, qualunque sia la umask di chi li
# prepara. cmake --install dà ai file i loro permessi, ma le cartelle che
# crea lungo il percorso seguono la umask di chi installa.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# Ciò che il collegamento statico porta nel programma, con la licenza che
# ne viene (avvisi.cmake). Un rilascio non si fa senza: con
# GIORNI_AVVISI_OBBLIGATORI un avviso mancante ferma la configurazione.
option(GIORNI_AVVISI_OBBLIGATORI "Ferma la configurazione se manca un avviso di ciò che è collegato staticamente" OFF)
option(GIORNI_PROVA "Pacchetti di un rilascio di prova (rilascio.sh --prova): l'offerta scritta dei sorgenti lo dice" OFF)
set(GIORNI_AVVISI "")
set(GIORNI_TESTI_INTERI "")
set(GIORNI_LICENZE_SPDX "")
set(GIORNI_COSTRUITO_CON "")
set(GIORNI_PARAGRAFI_AVVISI "")
if(GIORNI_STATIC AND GIORNI_STATICO_POSSIBILE)
  include(${CMAKE_CURRENT_LIST_DIR}/avvisi.cmake)
  giorni_avvisi(${CMAKE_CXX_COMPILER} "${WIN32}" ${PROJECT_BINARY_DIR}/avvisi)
  if(GIORNI_AVVISO_MANCANTE AND GIORNI_AVVISI_OBBLIGATORI)
    message(FATAL_ERROR "${GIORNI_AVVISO_MANCANTE}")
  elseif(GIORNI_AVVISO_MANCANTE)
    message(STATUS "${GIORNI_AVVISO_MANCANTE}: i pacchetti non lo portano")
  endif()
elseif(GIORNI_AVVISI_OBBLIGATORI)
  message(FATAL_ERROR "GIORNI_AVVISI_OBBLIGATORI vale per un programma collegato staticamente")
endif()
# I dati di Unicode nel programma: la tabella che strumenti/invisibili.py ne
# scrive, src/invisibili.inc, dice nelle sue righe SPDX la loro licenza e il
# loro copyright, e il testo della licenza è in LICENSES/. Ogni pacchetto li
# porta accanto a quelli del programma, anche collegato dinamicamente.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/invisibili.inc)
# Righe che le cercano, non le dichiarano: reuse non le legge.
# REUSE-IgnoreStart
file(STRINGS ${PROJECT_SOURCE_DIR}/src/invisibili.inc GIORNI_RIGHE_SPDX REGEX "^// SPDX-")
string(REGEX MATCH "SPDX-License-Identifier: MIT AND ([^;]+)" GIORNI_RIGA "${GIORNI_RIGHE_SPDX}")
set(GIORNI_LICENZA_UNICODE "${CMAKE_MATCH_1}")
string(REGEX MATCH "SPDX-FileCopyrightText: ([^;]*Unicode[^;]*)" GIORNI_RIGA "${GIORNI_RIGHE_SPDX}")
set(GIORNI_COPYRIGHT_UNICODE "${CMAKE_MATCH_1}")
# REUSE-IgnoreEnd
set(GIORNI_TESTO_UNICODE ${PROJECT_SOURCE_DIR}/LICENSES/${GIORNI_LICENZA_UNICODE}.txt)

if(WIN32)
  # Un archivio ZIP con il programma, il manuale, il README e le licenze,
  # tutti in cima. I testi sono per Windows: l'a capo CRLF e l'estensione
  # .txt, che il Blocco note apre con un doppio clic; il manuale è la pagina
  # di manuale scritta da groff come testo UTF-8, con la sua sezione WINDOWS.
  install(TARGETS giorni RUNTIME DESTINATION .)
  find_program(GIORNI_GROFF groff)
  if(NOT GIORNI_GROFF)
    message(FATAL_ERROR "Il manuale dello ZIP si scrive con groff: installare il pacchetto groff-base")
  endif()
  set(GIORNI_TESTI_WINDOWS ${PROJECT_BINARY_DIR}/testi-windows)
  # Senza grassetto né sottolineato: nessun carattere di controllo nel testo.
  add_custom_command(OUTPUT ${GIORNI_TESTI_WINDOWS}/manuale-lf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GIORNI_TESTI_WINDOWS}
    COMMAND ${GIORNI_GROFF} -k -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/man/giorni.1 > ${GIORNI_TESTI_WINDOWS}/manuale-lf
    DEPENDS ${PROJECT_SOURCE_DIR}/man/giorni.1)
  # ORIGINE|NOME: i testi dello ZIP e il loro nome lì.
  set(GIORNI_VOCI_WINDOWS "${GIORNI_TESTI_WINDOWS}/manuale-lf|MANUALE.txt" "${PROJECT_SOURCE_DIR}/README.md|README.txt"
    "${PROJECT_SOURCE_DIR}/LICENSE|LICENSE.txt" "${GIORNI_TESTO_UNICODE}|${GIORNI_LICENZA_UNICODE}.txt")
  # Gli avvisi e i testi interi delle licenze, che su Windows non ci sono.
  foreach(avviso IN LISTS GIORNI_AVVISI GIORNI_TESTI_INTERI)
    get_filename_component(nome ${avviso} NAME)
    list(APPEND GIORNI_VOCI_WINDOWS "${avviso}|${nome}.txt")
  endforeach()
  set(GIORNI_FILE_WINDOWS "")
  foreach(voce IN LISTS GIORNI_VOCI_WINDOWS)
    string(REPLACE "|" ";" voce "${voce}")
    list(GET voce 0 origine)
    list(GET voce 1 nome)
    add_custom_command(OUTPUT ${GIORNI_TESTI_WINDOWS}/${nome}
      COMMAND ${CMAKE_COMMAND} -DORIGINE=${origine} -DDESTINAZIONE=${GIORNI_TESTI_WINDOWS}/${nome}
        -P ${CMAKE_CURRENT_LIST_DIR}/crlf.cmake
      DEPENDS ${origine} ${CMAKE_CURRENT_LIST_DIR}/crlf.cmake)
    list(APPEND GIORNI_FILE_WINDOWS ${GIORNI_TESTI_WINDOWS}/${nome})
  endforeach()
  add_custom_target(testi_windows ALL DEPENDS ${GIORNI_FILE_WINDOWS})
  install(FILES ${GIORNI_FILE_WINDOWS} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/pacchetto-date.cmake)
  include(CPack)
else()
  install(TARGETS giorni RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # La pagina di manuale e la cronologia si installano compresse, come le
  # altre del sistema: gzip -9 senza nome né data, sempre gli stessi byte.
  find_program(GIORNI_GZIP gzip REQUIRED)
  function(giorni_comprimi origine compresso)
    add_custom_command(OUTPUT ${compresso}
      COMMAND ${GIORNI_GZIP} -9 -n -c ${origine} > ${compresso}
      DEPENDS ${origine})
  endfunction()
  giorni_comprimi(${PROJECT_SOURCE_DIR}/man/giorni.1 giorni.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/giorni.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # Con cmake --install il README e, fuori da /usr, la licenza. Sotto /usr
  # installa chi prepara i pacchetti del sistema, che mette la licenza al
  # posto suo (Debian in copyright, dove lintian non vuole altri file di
  # licenza; l'RPM e Arch in /usr/share/licenses).
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documenti)
  # La cronologia di chi sviluppa, NOVITA.md, con il nome che
  # dh_installchangelogs cerca in usr/share/doc/giorni e che lintian vuole
  # (changelog, poi compresso). Non nel .deb del rilascio, dove changelog.gz
  # è già la cronologia di Debian, dalla stessa voce.
  install(FILES ${PROJECT_SOURCE_DIR}/NOVITA.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog COMPONENT documenti)
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${GIORNI_TESTO_UNICODE} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documenti)
  endif()

  # Licenza e cronologia nel formato di Debian, solo nel .deb: i testi
  # rientrati di uno spazio, con « .» per ogni riga vuota.
  function(giorni_rientrato testo variabile)
    string(STRIP "${testo}" testo)
    string(REPLACE "\n\n" "\n.\n" testo "${testo}")
    string(REPLACE "\n" "\n " testo " ${testo}")
    set(${variabile} "${testo}" PARENT_SCOPE)
  endfunction()
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE GIORNI_LICENZA)
  string(FIND "${GIORNI_LICENZA}" "Permission" GIORNI_INIZIO)
  string(SUBSTRING "${GIORNI_LICENZA}" ${GIORNI_INIZIO} -1 GIORNI_LICENZA)
  giorni_rientrato("${GIORNI_LICENZA}" GIORNI_LICENZA)
  file(READ ${GIORNI_TESTO_UNICODE} GIORNI_LICENZA_DATI)
  giorni_rientrato("${GIORNI_LICENZA_DATI}" GIORNI_LICENZA_DATI)
  # Il programma installato contiene i dati di Unicode e, collegato
  # staticamente, le librerie: il suo paragrafo Files nomina tutte le
  # licenze, e ciascuna ha il suo paragrafo.
  set(GIORNI_LICENZE_PROGRAMMA "Expat and ${GIORNI_LICENZA_UNICODE}")
  set(GIORNI_TITOLARI_PROGRAMMA "")
  set(GIORNI_COMMENTO_STATICO "")
  if(GIORNI_LICENZE_SPDX)
    list(JOIN GIORNI_LICENZE_SPDX " and " GIORNI_LICENZE_COLLEGATE)
    string(APPEND GIORNI_LICENZE_PROGRAMMA " and ${GIORNI_LICENZE_COLLEGATE}")
    set(GIORNI_TITOLARI_PROGRAMMA "\n and the copyright holders that the License paragraphs below name")
    set(GIORNI_COMMENTO_STATICO " It is statically linked: it contains the\n libraries that the License paragraphs after the ${GIORNI_LICENZA_UNICODE} one\n describe.")
  endif()
  set(GIORNI_FILE_PROGRAMMA "
Files: usr/bin/giorni
Copyright: 2026 gli autori di giorni, elencati in AUTHORS
 ${GIORNI_COPYRIGHT_UNICODE}${GIORNI_TITOLARI_PROGRAMMA}
License: ${GIORNI_LICENZE_PROGRAMMA}
Comment: The program contains a table made from the Unicode Character
 Database, under the licence of its data files.${GIORNI_COMMENTO_STATICO}
")
  configure_file(${PROJECT_SOURCE_DIR}/pacchetto/copyright.in copyright @ONLY)
  # La cronologia ha una sola fonte, la voce di questa versione in
  # NOVITA.md, da cui vengono quella di Debian e quella dell'RPM, con la
  # stessa data.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NOVITA.md)
  giorni_cronologia(${PROJECT_SOURCE_DIR}/NOVITA.md ${PROJECT_VERSION} GIORNI_CRONOLOGIA)
  # Debian: «  * » per ogni punto e quattro spazi per le righe che seguono.
  string(REPLACE "\n  " "\n    " GIORNI_VOCI_DEB "\n${GIORNI_CRONOLOGIA}")
  string(REPLACE "\n- " "\n  * " GIORNI_VOCI_DEB "${GIORNI_VOCI_DEB}")
  string(SUBSTRING "${GIORNI_VOCI_DEB}" 1 -1 GIORNI_VOCI_DEB)
  # Nell'RPM, che ne espanderebbe i «%», la cronologia e chi prepara i
  # pacchetti con «%%».
  giorni_per_rpm("${GIORNI_CRONOLOGIA}" GIORNI_VOCI_RPM)
  giorni_per_rpm("${GIORNI_MANUTENTORE}" GIORNI_MANUTENTORE_RPM)
  configure_file(${PROJECT_SOURCE_DIR}/pacchetto/changelog.in changelog @ONLY)
  file(WRITE ${PROJECT_BINARY_DIR}/cronologia-rpm
    "* ${GIORNI_DATA_RPM} ${GIORNI_MANUTENTORE_RPM} - ${GIORNI_VERSIONE_PACCHETTO}-1\n${GIORNI_VOCI_RPM}\n")
  giorni_comprimi(${PROJECT_BINARY_DIR}/changelog changelog.gz)
  add_custom_target(compressi ALL DEPENDS giorni.1.gz changelog.gz)
  # Solo nei pacchetti, ciascuno nel suo: cmake --install non li mette sotto il prefisso.
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  # Statico di proposito: un'esecuzione costa una frazione di quella
  # dinamica, e il programma usa solo standard input e output. Un
  # static-pie, senza interprete né librerie, lintian lo prende per una
  # libreria condivisa.
  if(GIORNI_COLLEGAMENTO MATCHES "static-pie")
    set(GIORNI_ECCEZIONE_LINTIAN "# Statico e indipendente dalla posizione (static-pie): non è una libreria condivisa.
giorni: shared-library-lacks-prerequisites [usr/bin/giorni]")
  else()
    set(GIORNI_ECCEZIONE_LINTIAN "# Statico di proposito: un'esecuzione costa una frazione di quella dinamica.
giorni: statically-linked-binary [usr/bin/giorni]")
  endif()
  if(GIORNI_AVVISI)
    string(APPEND GIORNI_ECCEZIONE_LINTIAN "
# Gli avvisi di ciò che è collegato sono i file copyright dei loro pacchetti,
# com'erano, con l'indirizzo della FSF che riportano.
giorni: old-fsf-address-in-copyright-file")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/pacchetto/lintian-overrides.in lintian-overrides @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME giorni
    COMPONENT debian EXCLUDE_FROM_ALL)
  # Nel .rpm anche i testi interi: /usr/share/common-licenses c'è solo su Debian.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${GIORNI_TESTO_UNICODE} ${GIORNI_AVVISI} ${GIORNI_TESTI_INTERI}
    DESTINATION share/licenses/giorni COMPONENT rpm EXCLUDE_FROM_ALL)
  set(GIORNI_LICENZE_RPM "%license /usr/share/licenses/giorni/LICENSE")
  string(APPEND GIORNI_LICENZE_RPM ";%license /usr/share/licenses/giorni/${GIORNI_LICENZA_UNICODE}.txt")
  foreach(avviso IN LISTS GIORNI_AVVISI GIORNI_TESTI_INTERI)
    get_filename_component(nome ${avviso} NAME)
    string(APPEND GIORNI_LICENZE_RPM ";%license /usr/share/licenses/giorni/${nome}")
  endforeach()

  # cpack -G DEB (il predefinito) o cpack -G RPM; i componenti di ciascuno
  # sono scelti in pacchetto-data.cmake.
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_RPM_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programma documenti debian rpm)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GIORNI_MANUTENTORE}")
  # I testi dei pacchetti in inglese, come li vogliono Debian e Fedora;
  # l'RPM porta anche la traduzione italiana (Summary(it), %description -l it).
  # Nessun sommario ripete il nome del pacchetto (rpmlint: name-repeated-in-summary).
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the days between two dates")
  set(CPACK_PACKAGE_DESCRIPTION [=[
Asks for two dates, each as day, month and year, and writes how many days
lie from the first to the second. From 1 January 1901 to 28 February 2100
the answers agree with the Gregorian calendar.
An input that is not an accepted date gives a single error line, which
shows the value read, and exit status 1. The program and its messages are
in Italian.]=])
  set(GIORNI_DESCRIZIONE_ITALIANA [=[
Chiede due date, ciascuna come giorno, mese e anno, e scrive quanti giorni
vanno dalla prima alla seconda. Dal 1 gennaio 1901 al 28 febbraio 2100 le
risposte coincidono con il calendario gregoriano.
Un ingresso che non è una data accettata dà una sola riga d'errore, che
mostra il valore letto, e lo stato di uscita 1.]=])
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # Debian chiede Built-Using a un programma collegato staticamente, e
  # cpack non conosce il campo: lo scrive come riga seguente di Section.
  if(GIORNI_COSTRUITO_CON)
    list(JOIN GIORNI_COSTRUITO_CON ", " GIORNI_BUILT_USING)
    string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nBuilt-Using: ${GIORNI_BUILT_USING}")
  endif()
  # L'architettura è quella del programma, con i nomi di Debian e di rpm
  # della sua riga di pacchetto/processori: cpack da sé chiederebbe quella
  # della macchina che compila.
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" GIORNI_PROCESSORE)
  if(GIORNI_PROCESSORE MATCHES "^i[3-6]86$")
    set(GIORNI_PROCESSORE i686)
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/processori.cmake)
  # Il nome di rpm, o quello di Debian.
  giorni_processore(rpm "${GIORNI_PROCESSORE}" GIORNI_RIGA)
  if(NOT GIORNI_RIGA)
    giorni_processore(deb "${GIORNI_PROCESSORE}" GIORNI_RIGA)
  endif()
  if(GIORNI_RIGA)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${GIORNI_RIGA_deb})
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${GIORNI_RIGA_rpm})
  endif()
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE AND CMAKE_CROSSCOMPILING)
    message(WARNING "Processore ${CMAKE_SYSTEM_PROCESSOR} senza nome Debian e rpm noto: "
      "i pacchetti avrebbero l'architettura della macchina che compila; "
      "indicarla con -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=… e -DCPACK_RPM_PACKAGE_ARCHITECTURE=…")
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_STRIP_FILES ON)
  if(NOT GIORNI_STATICO_POSSIBILE OR NOT GIORNI_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_RPM_PACKAGE_AUTOREQ no)  # statico: nessuna libreria condivisa
  endif()

  set(GIORNI_SITO "https://giorni.example.org/" CACHE STRING "Sito del progetto: URL del .rpm e Homepage del .deb")
  list(JOIN GIORNI_LICENZE_SPDX " AND " GIORNI_LICENZE_INCLUSE)
  set(CPACK_RPM_PACKAGE_LICENSE "MIT AND ${GIORNI_LICENZA_UNICODE}")
  if(GIORNI_LICENZE_INCLUSE)
    string(APPEND CPACK_RPM_PACKAGE_LICENSE " AND ${GIORNI_LICENZE_INCLUSE}")
  endif()
  set(CPACK_RPM_PACKAGE_RELEASE 1)
  set(CPACK_RPM_PACKAGE_GROUP "Applications/Productivity")
  set(CPACK_RPM_PACKAGE_URL "${GIORNI_SITO}")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GIORNI_SITO}")
  set(CPACK_RPM_PACKAGE_SUMMARY "Count the days between two dates")
  set(CPACK_PACKAGE_VENDOR "gli autori di giorni")
  set(CPACK_PACKAGE_RELOCATABLE OFF)
  # cpack scrive la descrizione subito dopo %description: la traduzione è
  # la sezione che la segue.
  set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}\n\n%description -l it\n${GIORNI_DESCRIZIONE_ITALIANA}")
  set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
  set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/cronologia-rpm)
  set(CPACK_RPM_USER_FILELIST ${GIORNI_LICENZE_RPM})
  # I file hanno già i loro permessi da install(); le cartelle no.
  set(CPACK_RPM_DEFAULT_DIR_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
  # Le cartelle del sistema sono del pacchetto filesystem, non di questo.
  set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
  # Gli script di rpmbuild dopo l'installazione non servono (il programma è
  # già senza simboli, la pagina già compressa) e su Debian non girano; le
  # date e la macchina sono quelle della versione: due compilazioni dello
  # stesso commit danno lo stesso .rpm.
  set(CPACK_RPM_SPEC_MORE_DEFINE "Summary(it): Quanto dista una data da un'altra
%define __os_install_post %{nil}
%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define packager ${GIORNI_MANUTENTORE_RPM}")
  include(CPack)
endif()
