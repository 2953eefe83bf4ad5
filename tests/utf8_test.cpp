// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Il primo carattere di ogni testo: tipo, byte consumati e punto di codice.
TEST(Decodifica, Casi) {
    const struct {
        std::string_view testo;
        forma tipo;
        std::size_t lunghezza;
        std::uint32_t punto;
    } casi[] = {
        {"a", forma::valida, 1, 'a'},
        {std::string_view("\0", 1), forma::valida, 1, 0},
        {"\x7f", forma::valida, 1, 0x7F},
        {"\xc2\x80", forma::valida, 2, 0x80},  // i limiti di ogni lunghezza
        {"\xdf\xbf", forma::valida, 2, 0x7FF},
        {"\xe0\xa0\x80", forma::valida, 3, 0x800},
        {"\xef\xbf\xbf", forma::valida, 3, 0xFFFF},
        {"\xf0\x90\x80\x80", forma::valida, 4, 0x10000},
        {"\xf4\x8f\xbf\xbf", forma::valida, 4, 0x10FFFF},
        {"\xc3\xa9x", forma::valida, 2, 0xE9},  // ciò che segue non conta
        {"\x80", forma::non_valida, 1, 0},      // continuazione isolata
        {"\xc0\xaf", forma::non_valida, 1, 0},  // forme troppo lunghe
        {"\xc1\xbf", forma::non_valida, 1, 0},
        {"\xe0\x9f\xbf", forma::non_valida, 1, 0},
        {"\xf0\x8f\xbf\xbf", forma::non_valida, 1, 0},
        {"\xed\xa0\x80", forma::non_valida, 1, 0},  // surrogati
        {"\xed\xbf\xbf", forma::non_valida, 1, 0},
        {"\xed\x9f\xbf", forma::valida, 3, 0xD7FF},     // appena prima dei surrogati
        {"\xf4\x90\x80\x80", forma::non_valida, 1, 0},  // oltre U+10FFFF
        {"\xf5\x80\x80\x80", forma::non_valida, 1, 0},
        {"\xff", forma::non_valida, 1, 0},
        {"\xe2\x82x", forma::non_valida, 2, 0},     // la sequenza si interrompe con un altro carattere
        {"\xf0\x9f\x98", forma::interrotta, 3, 0},  // o con la fine del testo
        {"\xe2", forma::interrotta, 1, 0},
    };
    for (const auto& c : casi) {
        const carattere letto = Decodifica(c.testo, 0);
        EXPECT_EQ(letto.tipo, c.tipo) << testing::PrintToString(std::string(c.testo));
        EXPECT_EQ(letto.lunghezza, c.lunghezza) << testing::PrintToString(std::string(c.testo));
        if (c.tipo == forma::valida) {
            EXPECT_EQ(letto.punto, c.punto) << testing::PrintToString(std::string(c.testo));
        }
    }
}

// A metà di un testo si legge il carattere che inizia lì.
TEST(Decodifica, DaUnaPosizione) {
    const std::string_view testo = "a\xc3\xa9\xe6\x97\xa5";
    EXPECT_EQ(Decodifica(testo, 1).punto, 0xE9U);
    EXPECT_EQ(Decodifica(testo, 3).punto, 0x65E5U);
    EXPECT_EQ(Decodifica(testo, 2).tipo, forma::non_valida);
}

}  // namespace
