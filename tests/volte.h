// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <string>

// `pezzo`, `volte` volte di seguito.
inline std::string Volte(const std::string& pezzo, int volte) {
    std::string testo;
    for (int i = 0; i < volte; ++i) {
        testo += pezzo;
    }
    return testo;
}
