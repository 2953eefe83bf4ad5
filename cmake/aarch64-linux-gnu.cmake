# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Linux su arm64 (aarch64): 64 bit, little-endian (pacchetti g++-aarch64-linux-gnu e qemu-user).
set(GIORNI_TRIPLETTA aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-incrociato.cmake)
