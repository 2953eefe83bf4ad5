# Letto da cpack: senza SOURCE_DATE_EPOCH, i file del pacchetto hanno la
# data della versione invece di quella della compilazione.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GIORNI_DATA_VERSIONE}")
endif()
