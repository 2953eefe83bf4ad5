// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "mostra.h"

#include <algorithm>
#include <cstdint>

#include "utf8.h"

namespace {

struct intervallo {
    std::uint32_t primo;
    std::uint32_t ultimo;
};

// I caratteri da mostrare come \u: ordinati e senza sovrapposizioni.
constexpr intervallo invisibili[] = {
#include "invisibili.inc"
};

bool Invisibile(std::uint32_t punto) {
    const auto* const dopo = std::upper_bound(std::begin(invisibili), std::end(invisibili), punto,
                                              [](std::uint32_t p, intervallo i) { return p < i.primo; });
    return dopo != std::begin(invisibili) && punto <= (dopo - 1)->ultimo;
}

// `cifre` cifre esadecimali minuscole di `valore`, dopo `prefisso`.
void AggiungiEsadecimale(std::string& mostrato, const char* prefisso, std::uint32_t valore, int cifre) {
    constexpr const char* esadecimali = "0123456789abcdef";
    mostrato += prefisso;
    for (int k = cifre - 1; k >= 0; --k) {
        mostrato += esadecimali[(valore >> (4U * static_cast<unsigned>(k))) & 0xFU];
    }
}

}  // namespace

std::string Mostra(std::string_view testo) {
    std::string mostrato;
    std::size_t caratteri = 0;
    for (std::size_t i = 0; i < testo.size(); ++caratteri) {
        if (caratteri == mostrati) {
            return mostrato + "…";
        }
        const carattere c = Decodifica(testo, i);
        // Un byte non valido si mostra da solo: il successivo può iniziare un carattere.
        const bool valido = c.tipo == forma::valida;
        const std::size_t lunghezza = valido ? c.lunghezza : 1;
        const bool controllo = c.punto < 0x20 || (c.punto >= 0x7F && c.punto <= 0x9F);
        if (!valido || controllo) {
            for (const char b : testo.substr(i, lunghezza)) {  // un C1 ha 2 byte: \xc2\x9b
                AggiungiEsadecimale(mostrato, "\\x", static_cast<unsigned char>(b), 2);
            }
        } else if (c.punto == '\\') {
            mostrato += "\\\\";
        } else if (Invisibile(c.punto)) {
            const bool breve = c.punto <= 0xFFFF;
            AggiungiEsadecimale(mostrato, breve ? "\\u" : "\\U", c.punto, breve ? 4 : 8);
        } else {
            mostrato += testo.substr(i, lunghezza);
        }
        i += lunghezza;
    }
    return mostrato;
}
