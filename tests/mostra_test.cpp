// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "mostra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "contratto.h"
#include "volte.h"

namespace {

struct caso {
    std::string testo;
    std::string mostrato;
};

TEST(Mostra, Casi) {
    const std::string a32(32, 'a');
    const caso casi[] = {
        {"", ""},
        {"2O17", "2O17"},
        {"perché ٣ 日本 €😀", "perché ٣ 日本 €😀"},  // UTF-8 stampabile com'è
        {"\x1b[2J", "\\x1b[2J"},
        {std::string("\0\a\x7f", 3), "\\x00\\x07\\x7f"},
        {"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa1", "\\xc2\\x80\\xc2\\x9b\\xc2\\x9f¡"},  // C1 e il primo carattere dopo
        {"\\", "\\\\"},
        // Byte che non iniziano alcun carattere UTF-8: continuazioni, C0, C1, F5..FF.
        {"\x80\xbf\xc0\xc1\xf5\xf6\xf7\xf8\xfb\xfc\xfe\xff",
         "\\x80\\xbf\\xc0\\xc1\\xf5\\xf6\\xf7\\xf8\\xfb\\xfc\\xfe\\xff"},
        {"\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},           // sarebbe U+140000
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},           // U+110000
        {"\xf4\x8f\xbf\xbd", "\\U0010fffd"},                    // l'ultimo dell'uso privato
        {"\xe0\x9f\xbf\xc0\xaf", "\\xe0\\x9f\\xbf\\xc0\\xaf"},  // forme troppo lunghe
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                    // surrogato
        {"x\xe2\x82", "x\\xe2\\x82"},                           // interrotto dalla fine
        {"\xe2\x82x", "\\xe2\\x82x"},                           // interrotto da un altro carattere
        // Caratteri che non si vedono o ne imitano altri.
        {"\u202e1102", "\\u202e1102"},
        {"\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069\u200e\u200f\u061c",
         "\\u202a\\u202b\\u202c\\u202d\\u2066\\u2067\\u2068\\u2069\\u200e\\u200f\\u061c"},
        {"\xef\xbb\xbf"
         "2016",
         "\\ufeff2016"},
        {"1\u00a02016", "1\\u00a02016"},
        {"\u200b\u2028\u2029\u3000\u00ad", "\\u200b\\u2028\\u2029\\u3000\\u00ad"},
        {"\U000e0041\U000f0000", "\\U000e0041\\U000f0000"},  // un tag e l'uso privato oltre U+FFFF
        {"\ue000", "\\ue000"},
        // Spazi vuoti, segni che si ignorano, punti non assegnati o che non saranno mai caratteri.
        {"\u3164\u115f\u1160\uffa0", "\\u3164\\u115f\\u1160\\uffa0"},  // riempitivi hangul
        {"a\u034fb\u17b4\u17b5", "a\\u034fb\\u17b4\\u17b5"},           // unione di grafemi, khmer
        {"\ufe00\ufe0f\u180b\U000e0100\U000e01ef", "\\ufe00\\ufe0f\\u180b\\U000e0100\\U000e01ef"},  // selettori
        {"\ufffe\uffff\ufdd0\ufdef\U0001fffe\U0010ffff",
         "\\ufffe\\uffff\\ufdd0\\ufdef\\U0001fffe\\U0010ffff"},           // non-caratteri
        {"\u0378\U0003ffff\U000e0080", "\\u0378\\U0003ffff\\U000e0080"},  // non assegnati
        // Lettere, segni combinanti, cifre e simboli restano come sono.
        {"e\u0301 \u0663 \u65e5\u672c \U0001f600 \u00e9", "e\u0301 \u0663 \u65e5\u672c \U0001f600 \u00e9"},
        // Al più 32 caratteri, contati come caratteri, anche quelli con escape.
        {a32, a32},
        {a32 + "a", a32 + "…"},
        {std::string(5000, 'a'), a32 + "…"},
        {Volte("è", 33), Volte("è", 32) + "…"},
        {std::string(33, '\x1b'), Volte("\\x1b", 32) + "…"},
        {Volte("\u202e", 33), Volte("\\u202e", 32) + "…"},
        // Un C1 di due byte conta uno.
        {Volte("\xc2\x9b", 33), Volte("\\xc2\\x9b", 32) + "…"},
        // Un carattere di quattro byte conta uno.
        {Volte("😀", 33), Volte("😀", 32) + "…"},
        {Volte("😀", 32), Volte("😀", 32)},
        // Un byte non valido conta uno, anche se inizia bene una sequenza
        // che non si completa: per un altro carattere o per la fine.
        {Volte("\xf0\x9f\x98", 20), Volte("\\xf0\\x9f\\x98", 10) + "\\xf0\\x9f…"},
        {std::string(30, 'a') + "\xf0\x9f\x98", std::string(30, 'a') + "\\xf0\\x9f…"},
        {std::string(29, 'a') + "\xf0\x9f\x98", std::string(29, 'a') + "\\xf0\\x9f\\x98"},
    };
    for (const caso& c : casi) {
        EXPECT_EQ(Mostra(c.testo), c.mostrato) << testing::PrintToString(c.testo);
    }
}

// Il testo mostrato più lungo: ogni carattere del più lungo che si mostra
// (ne dice OgniPuntoDiCodice), poi il «…». Né più né meno del limite.
TEST(Mostra, IlPiuLungo) {
    EXPECT_EQ(Mostra(Volte("\U000e0041", mostrati + 1)).size(), mostrato_massimo);
    EXPECT_EQ(Mostra(std::string(5000, '\xff')).size(), mostrati * 4 + 3);  // un byte non valido, \xHH
}

// La stessa tabella che usa il programma, scritta da strumenti/invisibili.py
// dai file di Unicode (la CI controlla che sia aggiornata); qui la si scorre
// per intero, senza la ricerca del programma.
struct intervallo {
    std::uint32_t primo;
    std::uint32_t ultimo;
};
constexpr intervallo invisibili[] = {
#include "invisibili.inc"
};

// Ogni punto di codice, surrogati compresi (in UTF-8 sono byte non validi).
TEST(Mostra, OgniPuntoDiCodice) {
    std::vector<bool> invisibile(0x110000, false);
    for (const intervallo i : invisibili) {
        for (std::uint32_t p = i.primo; p <= i.ultimo; ++p) {
            invisibile[p] = true;
        }
    }
    int visitati = 0;
    int con_u = 0;
    int con_x = 0;
    std::size_t piu_lungo = 0;
    char esadecimale[16];
    for (std::uint32_t p = 0; p <= 0x10FFFF; ++p) {
        const std::string testo = Utf8(p);
        std::string atteso;
        if (p < 0x20 || (p >= 0x7F && p <= 0x9F) || (p >= 0xD800 && p <= 0xDFFF)) {
            for (const char b : testo) {
                (void)std::snprintf(esadecimale, sizeof esadecimale, "\\x%02x", static_cast<unsigned char>(b));
                atteso += esadecimale;
            }
            ++con_x;
        } else if (p == '\\') {
            atteso = "\\\\";
        } else if (invisibile[p]) {
            (void)std::snprintf(esadecimale, sizeof esadecimale, p <= 0xFFFF ? "\\u%04x" : "\\U%08x", p);
            atteso = esadecimale;
            ++con_u;
        } else {
            atteso = testo;
        }
        ASSERT_EQ(Mostra(testo), atteso) << "U+" << std::hex << p;
        // Un surrogato sono tre byte non validi, tre caratteri mostrati.
        const std::size_t caratteri = p >= 0xD800 && p <= 0xDFFF ? testo.size() : 1;
        piu_lungo = std::max(piu_lungo, atteso.size() / caratteri);
        ++visitati;
    }
    EXPECT_EQ(visitati, 0x110000);
    // Il limite di un carattere mostrato è esatto: uno lo raggiunge, nessuno lo supera.
    EXPECT_EQ(piu_lungo, carattere_mostrato_massimo);
    EXPECT_EQ(con_u, 963268);           // come dice l'intestazione di invisibili.inc
    EXPECT_EQ(con_x, 32 + 33 + 0x800);  // C0, DEL e C1, surrogati
    EXPECT_FALSE(invisibile[' ']);
}

}  // namespace
