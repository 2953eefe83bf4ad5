# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Linux su s390x: 64 bit, big-endian (pacchetti g++-s390x-linux-gnu e qemu-user).
set(GIORNI_TRIPLETTA s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
