// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "data.h"

#include <limits>

namespace {

// Giorni di un anno comune che precedono il primo di ciascun mese.
constexpr std::int32_t trascorsi[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Il numero del giorno senza arrotondamenti né overflow: con campi int32,
// |365·t| < 1,6·10^12 e la somma resta entro ±1,6·10^12, ben dentro int64.
// Precondizione: 1 <= d.mese <= 12.
std::int64_t NumeroEsatto(data d) {
    const std::int64_t t = std::int64_t{d.anno} - 1900;  // anni dal 1900
    std::int64_t n = 365 * t;
    n += (t - 1) / 4;  // troncato verso zero: 0 per t in -2..1, -1 per t in -6..-3
    n += trascorsi[d.mese - 1];
    n += d.giorno;
    // Il 29 febbraio, se è già passato. Senza salto: su date qualsiasi
    // un ramo qui sarebbe spesso previsto male.
    const int dopo_febbraio = static_cast<int>(d.mese > 2);
    const int bisestile = static_cast<int>(d.anno % 4 == 0);
    return n + (dopo_febbraio & bisestile);
}

bool EntroInt32(std::int64_t n) {
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

esito Verifica(data d) {
    if (d.mese < 1 || d.mese > 12) {
        return esito::mese_fuori;
    }
    return EntroInt32(NumeroEsatto(d)) ? esito::valida : esito::lontana;
}

std::int32_t Calcolo(data d) {
    return static_cast<std::int32_t>(NumeroEsatto(d));
}
