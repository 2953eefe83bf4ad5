# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Linux su arm64 (aarch64): 64 bit, little-endian (pacchetti g++-aarch64-linux-gnu e qemu-user).
set(GIORNI_TRIPLETTA aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GIORNI_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
