# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Parte comune delle compilazioni incrociate per Linux con i compilatori di
# Debian (g++-TRIPLETTA): chi la include imposta GIORNI_TRIPLETTA. Il
# processore (CMAKE_SYSTEM_PROCESSOR, il nome di rpm) e l'emulatore con cui
# girano i test vengono dalla riga di pacchetto/processori del suo
# compilatore.
include(${CMAKE_CURRENT_LIST_DIR}/processori.cmake)
giorni_processore(compilatore "${GIORNI_TRIPLETTA}-g++" GIORNI_RIGA)
if(NOT GIORNI_RIGA)
  message(FATAL_ERROR "${GIORNI_TRIPLETTA}-g++ non ha una riga in pacchetto/processori")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${GIORNI_RIGA_rpm})
string(REPLACE "|" ";" GIORNI_QEMU "${GIORNI_RIGA_emulatore}")

set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${GIORNI_TRIPLETTA}-gcc)
set(CMAKE_CXX_COMPILER ${GIORNI_TRIPLETTA}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GIORNI_TRIPLETTA})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(GIORNI_EMULATORE_QEMU NAMES ${GIORNI_QEMU})
if(GIORNI_EMULATORE_QEMU)
  # -L serve solo a un programma collegato dinamicamente: giorni e i test sono statici.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GIORNI_EMULATORE_QEMU} -L /usr/${GIORNI_TRIPLETTA})
endif()
