# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Eseguito da cpack dopo aver preparato i file e prima di comprimerli: ogni
# file e cartella prende la data della versione (SOURCE_DATE_EPOCH), così
# due compilazioni dello stesso commit danno lo stesso archivio ZIP.
find_program(GIORNI_TOUCH touch)
if(GIORNI_TOUCH)
  file(GLOB_RECURSE GIORNI_PREPARATI LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(preparato IN LISTS GIORNI_PREPARATI)
    execute_process(COMMAND ${GIORNI_TOUCH} -h -d "@$ENV{SOURCE_DATE_EPOCH}" "${preparato}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
