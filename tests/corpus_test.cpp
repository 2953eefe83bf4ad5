// Ogni ingresso del corpus del fuzzer, ripassato con lo stesso contratto:
// ciò che il fuzzer ha trovato una volta resta un test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "contratto.h"

namespace {

TEST(Corpus, OgniIngressoRispettaIlContratto) {
    int visitati = 0;
    for (const auto& voce : std::filesystem::directory_iterator(GIORNI_CORPUS)) {
        std::ifstream file(voce.path(), std::ios::binary);
        const std::string ingresso{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(ControllaContratto(ingresso), "") << voce.path();
        ++visitati;
    }
    EXPECT_GE(visitati, 40);
}

}  // namespace
