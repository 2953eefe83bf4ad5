// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <cstdint>

// Una data come l'ha scritta l'utente: nessun campo viene normalizzato.
struct data {
    std::int32_t giorno;
    std::int32_t mese;  // 1 = gennaio … 12 = dicembre
    std::int32_t anno;  // l'anno intero, senza scarti: -4 è l'anno -4
};

// Dice se una data rispetta la precondizione di Calcolo e, se no, perché.
enum class esito : std::uint8_t {
    valida,
    mese_fuori,  // mese fuori da 1..12
    lontana      // il numero del giorno è fuori da int32
};

esito Verifica(data d);

// Numero del giorno di `d`: il 1 gennaio 1900 è il giorno 1, ogni anno
// divisibile per 4 ha il 29 febbraio (anche 1900 e 2100), e i giorni
// bisestili degli anni precedenti si contano dal 1901, con un quoziente
// troncato verso zero: dal 1 gennaio 1900 al 1 gennaio 1901 sono 365. Il
// giorno non è confrontato con la lunghezza del mese: il giorno 0 di aprile
// è il 31 marzo.
// Precondizione: Verifica(d) == esito::valida.
std::int32_t Calcolo(data d);
