// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "utf8.h"

#include <string>

namespace {

// Come comincia un carattere di più byte: quanti ne ha in tutto, e tra
// quali valori sta il secondo, più stretti per alcuni primi byte (sotto:
// forme troppo lunghe; sopra: surrogati, o punti oltre U+10FFFF).
struct inizio {
    std::size_t lunghezza;  // 0 se il primo byte non comincia alcun carattere
    unsigned basso;
    unsigned alto;
};

inizio Inizio(unsigned primo) {
    if (primo >= 0xC2 && primo <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (primo >= 0xE0 && primo <= 0xEF) {
        return {3, primo == 0xE0 ? 0xA0U : 0x80U, primo == 0xED ? 0x9FU : 0xBFU};
    }
    if (primo >= 0xF0 && primo <= 0xF4) {
        return {4, primo == 0xF0 ? 0x90U : 0x80U, primo == 0xF4 ? 0x8FU : 0xBFU};
    }
    return {0, 0, 0};
}

}  // namespace

carattere Decodifica(std::string_view testo, std::size_t i) {
    const auto primo = static_cast<unsigned char>(testo[i]);
    if (primo < 0x80) {
        return {forma::valida, 1, primo};
    }
    const inizio come = Inizio(primo);
    if (come.lunghezza == 0) {
        return {forma::non_valida, 1, 0};
    }
    std::uint32_t punto = primo & (0x7FU >> come.lunghezza);
    for (std::size_t k = 1; k < come.lunghezza; ++k) {
        if (i + k == testo.size()) {
            return {forma::interrotta, k, 0};
        }
        const auto b = static_cast<unsigned char>(testo[i + k]);
        if (b < (k == 1 ? come.basso : 0x80) || b > (k == 1 ? come.alto : 0xBF)) {
            return {forma::non_valida, k, 0};
        }
        punto = (punto << 6U) | (b & 0x3FU);
    }
    return {forma::valida, come.lunghezza, punto};
}

void AggiungiUtf8(std::string& testo, std::uint32_t punto) {
    if (punto < 0x80) {
        testo += static_cast<char>(punto);
    } else if (punto < 0x800) {
        testo += static_cast<char>(0xC0 | (punto >> 6U));
        testo += static_cast<char>(0x80 | (punto & 0x3FU));
    } else if (punto < 0x10000) {
        testo += static_cast<char>(0xE0 | (punto >> 12U));
        testo += static_cast<char>(0x80 | ((punto >> 6U) & 0x3FU));
        testo += static_cast<char>(0x80 | (punto & 0x3FU));
    } else {
        testo += static_cast<char>(0xF0 | (punto >> 18U));
        testo += static_cast<char>(0x80 | ((punto >> 12U) & 0x3FU));
        testo += static_cast<char>(0x80 | ((punto >> 6U) & 0x3FU));
        testo += static_cast<char>(0x80 | (punto & 0x3FU));
    }
}
