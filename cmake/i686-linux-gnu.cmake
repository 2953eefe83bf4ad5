# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Linux su i686: 32 bit, little-endian (pacchetti g++-i686-linux-gnu e qemu-user).
set(GIORNI_TRIPLETTA i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
