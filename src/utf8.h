// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Un carattere UTF-8 all'inizio di un testo: valido, non valido (un byte di
// continuazione isolato, una forma troppo lunga, un surrogato, un punto
// oltre U+10FFFF), o interrotto dalla fine del testo.
enum class forma : std::uint8_t { valida, non_valida, interrotta };
struct carattere {
    forma tipo;
    std::size_t lunghezza;  // valida: i byte del carattere, 1..4; altrimenti quelli
                            // che iniziano bene una sequenza, almeno 1
    std::uint32_t punto;    // il punto di codice, se valida
};

// Il carattere che inizia in `testo[i]`.
// Precondizione: i < testo.size().
carattere Decodifica(std::string_view testo, std::size_t i);

// Aggiunge a `testo` il punto di codice `punto` in UTF-8: l'inverso di Decodifica.
// Precondizione: punto <= 0x10FFFF e non è un surrogato.
void AggiungiUtf8(std::string& testo, std::uint32_t punto);
