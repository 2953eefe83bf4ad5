# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Compilazione incrociata per Windows a 64 bit con MinGW-w64 (pacchetto
# Debian g++-mingw-w64-x86-64-posix). I test girano sotto wine, se c'è: il
# primo dei nomi della colonna emulatore della sua riga in pacchetto/processori.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GIORNI_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GIORNI_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GIORNI_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${GIORNI_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GIORNI_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/processori.cmake)
giorni_processore(compilatore ${CMAKE_CXX_COMPILER} GIORNI_RIGA)
if(NOT GIORNI_RIGA)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} non ha una riga in pacchetto/processori")
endif()
string(REPLACE "|" ";" GIORNI_NOMI_WINE "${GIORNI_RIGA_emulatore}")
find_program(GIORNI_WINE NAMES ${GIORNI_NOMI_WINE} PATHS /usr/lib/wine)
if(GIORNI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GIORNI_WINE})
endif()
