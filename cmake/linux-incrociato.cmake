# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Parte comune delle compilazioni incrociate per Linux con i compilatori di
# Debian (g++-TRIPLETTA): chi la include imposta GIORNI_TRIPLETTA,
# CMAKE_SYSTEM_PROCESSOR e GIORNI_QEMU, il nome dell'emulatore di qemu-user
# con cui girano i test.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${GIORNI_TRIPLETTA}-gcc)
set(CMAKE_CXX_COMPILER ${GIORNI_TRIPLETTA}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GIORNI_TRIPLETTA})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(GIORNI_EMULATORE_QEMU ${GIORNI_QEMU})
if(GIORNI_EMULATORE_QEMU)
  # -L serve solo a un programma collegato dinamicamente: giorni e i test sono statici.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GIORNI_EMULATORE_QEMU} -L /usr/${GIORNI_TRIPLETTA})
endif()
