// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// La lettura di una pipe o di un file su Windows attraverso chiamate finte.
#include "flussi_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

unsigned long ultimo_errore = 0;

// Una pipe o un file finti: ogni lettura dà la prossima risposta, in byte.
struct risposta_file {
    bool riuscita;
    std::string testo;
    unsigned long errore;
};
std::vector<risposta_file> risposte_file;
std::size_t date_file = 0;

bool LeggiFileFinto(void* /*handle*/, char* blocco, unsigned long capienza, unsigned long& letti) {
    const risposta_file r = date_file < risposte_file.size() ? risposte_file[date_file] : risposta_file{true, "", 0};
    ++date_file;
    letti = static_cast<unsigned long>(std::min<std::size_t>(r.testo.size(), capienza));
    r.testo.copy(blocco, letti);
    ultimo_errore = r.errore;
    return r.riuscita;
}

constexpr chiamate_file file_finti{
    LeggiFileFinto, [] { return ultimo_errore; },
    [](void* /*handle*/) { return date_file < risposte_file.size(); },  // aperta finché ha altre risposte
};

// Da una pipe aperta una lettura riuscita di 0 byte viene da chi ha scritto
// 0 byte: la fine è ERROR_BROKEN_PIPE, o 0 byte da una pipe che non è più
// aperta. Da un file 0 byte sono la fine.
TEST(PrelevaFile, LaFineDiUnaPipeEDiUnFile) {
    const struct {
        bool pipe;
        std::vector<risposta_file> risposte;
        std::string letto;
        std::ptrdiff_t fine;
        std::size_t letture;
    } casi[] = {
        {true, {{true, "1 1", 0}, {true, "", 0}, {true, " 2016", 0}, {false, "", ERROR_BROKEN_PIPE}}, "1 1 2016", 0, 4},
        {true, {{true, "", 0}, {true, "", 0}, {false, "", ERROR_HANDLE_EOF}}, "", 0, 3},
        {true, {{true, "1 1 2016", 0}, {true, "", 0}}, "1 1 2016", 0, 2},  // 0 byte, e la pipe è chiusa
        {false, {{true, "1 1", 0}, {true, "", 0}, {true, " 2016", 0}}, "1 1", 0, 2},
        {true, {{true, "1", 0}, {false, "", ERROR_ACCESS_DENIED}}, "1", -1, 2},
    };
    for (const auto& c : casi) {
        risposte_file = c.risposte;
        date_file = 0;
        file_ingresso f{nullptr, &file_finti, c.pipe};
        std::string letto;
        char blocco[64];
        std::ptrdiff_t ultimo = 0;
        while ((ultimo = PrelevaFile(&f, blocco, sizeof blocco)) > 0) {
            letto.append(blocco, static_cast<std::size_t>(ultimo));
        }
        EXPECT_EQ(letto, c.letto) << c.pipe;
        EXPECT_EQ(ultimo, c.fine) << c.pipe;
        EXPECT_EQ(date_file, c.letture) << c.pipe;
    }
}

}  // namespace
