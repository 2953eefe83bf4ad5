// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Ogni ingresso del corpus del fuzzer, ripassato con lo stesso contratto:
// ciò che il fuzzer ha trovato una volta resta un test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "contratto.h"
#ifdef GIORNI_CORPUS_FLUSSI
#include "prova_flussi.h"
#endif

namespace {

// Passa ogni file di `cartella` a `controlla`, che dice che cosa non va; restituisce quanti file ha visitato.
int ControllaOgniFile(const char* cartella, std::string (*controlla)(std::string_view)) {
    int visitati = 0;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        std::ifstream file(voce.path(), std::ios::binary);
        const std::string dati{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(controlla(dati), "") << voce.path();
        ++visitati;
    }
    return visitati;
}

TEST(Corpus, OgniIngressoRispettaIlContratto) {
    EXPECT_GE(ControllaOgniFile(GIORNI_CORPUS, ControllaContratto), 40);
}

#ifdef GIORNI_CORPUS_FLUSSI
// Lo stesso per il fuzzer dello strato dei flussi.
TEST(Corpus, OgniCopioneDeiFlussi) {
    EXPECT_GE(ControllaOgniFile(GIORNI_CORPUS_FLUSSI, ControllaFlussi), 10);
}
#endif

}  // namespace
