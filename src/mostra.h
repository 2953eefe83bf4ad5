// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Di un testo letto un messaggio mostra al più tanti caratteri, poi «…».
inline constexpr std::size_t mostrati = 32;
// I byte di un carattere mostrato, al più: \UXXXXXXXX.
inline constexpr std::size_t carattere_mostrato_massimo = 10;
// I byte più lunghi che Mostra può restituire: `mostrati` caratteri, poi i
// 3 byte di «…».
inline constexpr std::size_t mostrato_massimo = mostrati * carattere_mostrato_massimo + 3;

// Il testo letto come si può mostrare su un terminale senza che lo comandi
// né che inganni chi legge:
// - i caratteri di controllo (C0, DEL, C1) e i byte che non sono UTF-8
//   valido diventano \xHH, la barra rovescia \\;
// - i caratteri che non si vedono o ne imitano altri (formato, come i
//   controlli bidirezionali e U+FEFF, spazi diversi da U+0020, separatori di
//   riga e di paragrafo, uso privato) diventano \uXXXX, o \UXXXXXXXX oltre
//   U+FFFF;
// - dopo `mostrati` caratteri (un carattere mostrato con escape conta uno)
//   il resto diventa «…».
// Ogni altro carattere UTF-8 resta com'è.
std::string Mostra(std::string_view testo);
