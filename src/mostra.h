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

// Di un testo letto un messaggio mostra al più tanti caratteri, poi «…».
inline constexpr std::size_t mostrati = 32;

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
