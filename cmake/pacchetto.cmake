# Installazione e pacchetti: .deb e .rpm su Linux, ZIP su Windows.

# La data della versione, che la cronologia riporta e che i pacchetti danno
# ai loro file: due pacchetti della stessa versione sono gli stessi byte.
# SOURCE_DATE_EPOCH, se impostata quando si esegue cpack, ne prende il posto.
set(GIORNI_DATA_VERSIONE 1798027200)  # 23 dicembre 2026, 12:00 UTC
set(CPACK_GIORNI_DATA_VERSIONE ${GIORNI_DATA_VERSIONE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/pacchetto-data.cmake)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programma)
if(WIN32)
  # Un archivio ZIP con il programma, il README e la licenza, tutti in cima.
  install(TARGETS giorni RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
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

  set(GIORNI_MANUTENTORE "Sviluppatori di giorni <giorni@localhost>" CACHE STRING
    "Chi prepara i pacchetti: campo Maintainer del .deb e Packager del .rpm")

  # Licenza e cronologia nel formato di Debian, in share/doc/giorni.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE GIORNI_LICENZA)
  string(FIND "${GIORNI_LICENZA}" "Permission" GIORNI_INIZIO)
  string(SUBSTRING "${GIORNI_LICENZA}" ${GIORNI_INIZIO} -1 GIORNI_LICENZA)
  string(STRIP "${GIORNI_LICENZA}" GIORNI_LICENZA)
  string(REPLACE "\n\n" "\n.\n" GIORNI_LICENZA "${GIORNI_LICENZA}")
  string(REPLACE "\n" "\n " GIORNI_LICENZA " ${GIORNI_LICENZA}")
  configure_file(${PROJECT_SOURCE_DIR}/pacchetto/copyright.in copyright @ONLY)
  # La cronologia ha una sola fonte, il testo di pacchetto/cronologia.txt,
  # da cui vengono quella di Debian e quella dell'RPM, con la stessa data.
  # string(TIMESTAMP) scrive la data di SOURCE_DATE_EPOCH, se c'è.
  file(READ ${PROJECT_SOURCE_DIR}/pacchetto/cronologia.txt GIORNI_CRONOLOGIA)
  string(STRIP "${GIORNI_CRONOLOGIA}" GIORNI_CRONOLOGIA)
  string(REPLACE "\n" "\n    " GIORNI_VOCI_DEB "  * ${GIORNI_CRONOLOGIA}")
  string(REPLACE "\n" "\n  " GIORNI_VOCI_RPM "- ${GIORNI_CRONOLOGIA}")
  set(GIORNI_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${GIORNI_DATA_VERSIONE})
  string(TIMESTAMP GIORNI_DATA_CRONOLOGIA "%a, %d %b %Y %H:%M:%S +0000" UTC)
  string(TIMESTAMP GIORNI_DATA_RPM "%a %b %d %Y" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${GIORNI_SOURCE_DATE_EPOCH}")
  configure_file(${PROJECT_SOURCE_DIR}/pacchetto/changelog.in changelog @ONLY)
  file(WRITE ${PROJECT_BINARY_DIR}/cronologia-rpm
    "* ${GIORNI_DATA_RPM} ${GIORNI_MANUTENTORE} - ${PROJECT_VERSION}-1\n${GIORNI_VOCI_RPM}\n")
  giorni_comprimi(${PROJECT_BINARY_DIR}/changelog changelog.gz)
  add_custom_target(compressi ALL DEPENDS giorni.1.gz changelog.gz)
  # Licenza e cronologia nel formato di Debian: con cmake --install e nel .deb.
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documenti)
  # Solo nei pacchetti, ciascuna nel suo: cmake --install non le mette sotto il prefisso.
  install(FILES ${PROJECT_SOURCE_DIR}/pacchetto/lintian-overrides DESTINATION share/lintian/overrides RENAME giorni
    COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/licenses/giorni COMPONENT rpm EXCLUDE_FROM_ALL)

  # cpack -G DEB (il predefinito) o cpack -G RPM; i componenti di ciascuno
  # sono scelti in pacchetto-data.cmake.
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_RPM_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programma documenti debian rpm)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GIORNI_MANUTENTORE}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quanti giorni separano due date")
  set(CPACK_PACKAGE_DESCRIPTION [=[
Chiede due date, ciascuna come giorno, mese e anno, e scrive quanti giorni
vanno dalla prima alla seconda. Dal 1 gennaio 1901 al 28 febbraio 2100 le
risposte coincidono con il calendario gregoriano.
Un ingresso che non è una data accettata dà una sola riga d'errore, che
mostra il valore letto, e lo stato di uscita 1.]=])
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # L'architettura è quella del programma, con i nomi di Debian e di rpm:
  # cpack da sé chiederebbe quella della macchina che compila.
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" GIORNI_PROCESSORE)
  if(GIORNI_PROCESSORE MATCHES "^(x86_64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE x86_64)
  elseif(GIORNI_PROCESSORE MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE aarch64)
  elseif(GIORNI_PROCESSORE MATCHES "^i[3-6]86$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE i686)
  elseif(GIORNI_PROCESSORE STREQUAL "s390x")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE s390x)
    set(CPACK_RPM_PACKAGE_ARCHITECTURE s390x)
  elseif(CMAKE_CROSSCOMPILING)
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

  set(GIORNI_SITO "https://giorni.example.org/" CACHE STRING "Sito del progetto, campo URL del pacchetto .rpm")
  set(CPACK_RPM_PACKAGE_LICENSE MIT)
  set(CPACK_RPM_PACKAGE_RELEASE 1)
  set(CPACK_RPM_PACKAGE_GROUP "Applications/Productivity")
  set(CPACK_RPM_PACKAGE_URL "${GIORNI_SITO}")
  # Lo stesso sommario del .deb, con la maiuscola che vuole rpm.
  set(CPACK_RPM_PACKAGE_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_PACKAGE_VENDOR "gli autori di giorni")
  set(CPACK_PACKAGE_RELOCATABLE OFF)
  set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
  set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
  set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/cronologia-rpm)
  set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/giorni/LICENSE")
  # Le cartelle del sistema sono del pacchetto filesystem, non di questo.
  set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
  # Gli script di rpmbuild dopo l'installazione non servono (il programma è
  # già senza simboli, la pagina già compressa) e su Debian non girano; le
  # date e la macchina sono quelle della versione: due compilazioni dello
  # stesso commit danno lo stesso .rpm.
  set(CPACK_RPM_SPEC_MORE_DEFINE "%define __os_install_post %{nil}
%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define packager ${GIORNI_MANUTENTORE}")
  include(CPack)
endif()
