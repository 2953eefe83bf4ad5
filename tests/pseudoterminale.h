// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// Perché il sistema non apre un pseudo-terminale (una radice di
// compilazione senza /dev/pts), o "" se lo apre.
inline std::string SenzaPseudoterminale() {
    int padrone = -1;
    int suo = -1;
    if (openpty(&padrone, &suo, nullptr, nullptr, nullptr) != 0) {
        return std::string("nessun pseudo-terminale (openpty: ") + std::strerror(errno) +
               "): la prova sul terminale non si fa";
    }
    close(padrone);
    close(suo);
    return "";
}

// In cima a una prova che apre un terminale: senza pseudo-terminali risulta
// saltata e dice perché. Una macro, perché GTEST_SKIP esce dal corpo della prova.
#define SALTA_SENZA_PSEUDOTERMINALE()                                             \
    do {                                                                          \
        if (const std::string perche = SenzaPseudoterminale(); !perche.empty()) { \
            GTEST_SKIP() << perche;                                               \
        }                                                                         \
    } while (false)
