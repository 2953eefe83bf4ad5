# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Letto da cpack: senza SOURCE_DATE_EPOCH, i file del pacchetto hanno la
# data della versione invece di quella della compilazione.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GIORNI_DATA_VERSIONE}")
endif()

# Ogni pacchetto con i suoi file: la licenza e la cronologia di Debian e le
# eccezioni di lintian nel .deb, le licenze marcate %license nel .rpm; la
# licenza e il README di cmake --install (documenti) in nessuno dei due.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL programma debian)
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL programma rpm)
endif()
