// Ogni ingresso del corpus del fuzzer, ripassato con lo stesso contratto:
// ciò che il fuzzer ha trovato una volta resta un test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "contratto.h"
#ifdef GIORNI_CORPUS_FLUSSI
#include "prova_flussi.h"
#endif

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

#ifdef GIORNI_CORPUS_FLUSSI
// Lo stesso per il fuzzer dello strato dei flussi.
TEST(Corpus, OgniCopioneDeiFlussi) {
    int visitati = 0;
    for (const auto& voce : std::filesystem::directory_iterator(GIORNI_CORPUS_FLUSSI)) {
        std::ifstream file(voce.path(), std::ios::binary);
        const std::string dati{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(ControllaFlussi(dati), "") << voce.path();
        ++visitati;
    }
    EXPECT_GE(visitati, 10);
}
#endif

}  // namespace
