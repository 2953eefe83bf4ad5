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

// Un contratto che accetta tutto non proverebbe nulla: il modello deve
// riconoscere ogni modo di sbagliare.
TEST(Contratto, RiconosceUnDialogoSbagliato) {
    const std::string domande = "Prima data (gg mm aaaa): Seconda data (gg mm aaaa): ";
    const std::string giusta = domande + "Giorni di differenza = 366\n";
    const std::string prima = "Prima data (gg mm aaaa): ";
    struct esecuzione {
        const char* ingresso;
        int stato;
        std::string uscita;
        std::string errori;
    };
    const esecuzione sbagliate[] = {
        {"1 1 2016 1 1 2017", 0, domande + "Giorni di differenza = 365\n", ""},             // numero sbagliato
        {"1 1 2016 1 1 2017", 1, giusta, ""},                                               // stato sbagliato
        {"1 1 2016 1 1 2017", 0, giusta, "giorni: avviso\n"},                               // errore in più
        {"1 12 2016 1 1 2017", 1, "Prima data (gg mm aaaa): ", "giorni: prima data: x\n"},  // dicembre rifiutato
        {"1 13 2016", 0, domande + "Giorni di differenza = 0\n", ""},                       // mese 13 accettato
        {"1 13 2016", 1, "Prima data (gg mm aaaa): ", "giorni: seconda data: x\n"},         // data sbagliata nominata
        {"1 13 2016", 1, "Prima data (gg mm aaaa): ", "giorni: prima data: x\ny\n"},        // due righe
        {"1 13 2016", 1, "Prima data (gg mm aaaa): ", ""},                                  // nessun errore
        {"1 1 -5 1 1 -4", 0, domande + "Giorni di differenza = 366\n", ""},  // un anno comune contato come bisestile
        {"1 1 2016 1 1 5881390", 0, domande + "Giorni di differenza = 5879373\n", ""},  // oltre int32 accettato
        // Righe d'errore che il terminale interpreterebbe, o troppo lunghe.
        {"\x1b[2J", 1, prima, "giorni: prima data: \x1b[2J\n"},
        {"\a", 1, prima, "giorni: prima data: \a\n"},
        {"\xc2\x9b", 1, prima, "giorni: prima data: \xc2\x9b\n"},  // CSI di C1
        {"\xff", 1, prima, "giorni: prima data: \xff\n"},
        {"\xc0\xaf", 1, prima, "giorni: prima data: \xc0\xaf\n"},          // forma troppo lunga
        {"\xed\xa0\x80", 1, prima, "giorni: prima data: \xed\xa0\x80\n"},  // surrogato
        {"\xe2\x82", 1, prima, "giorni: prima data: x\xe2\x82\n"},         // sequenza interrotta
        {"a", 1, prima, "giorni: prima data: " + std::string(400, 'a') + "\n"},
        // Colpa data alla data, al campo o al testo sbagliati.
        {"1 1 2O16 1 1 2017", 1, domande, "giorni: seconda data: il giorno deve essere un numero intero, non «O16»\n"},
        {"1 1 2016 1 1 2O17", 0, domande + "Giorni di differenza = -735612\n", ""},  // l'anno letto come 2
        {"1 1 2O16", 1, prima, "giorni: prima data: il mese deve essere un numero intero, non «2O16»\n"},
        {"1 1 2O16", 1, prima, "giorni: prima data: l'anno deve essere un numero intero, non «O16»\n"},
        {"1 1 2O16", 1, prima, "giorni: prima data: l'anno deve essere un numero intero, non «2O1»\n"},
        {"1 1 2O16x", 1, prima, "giorni: prima data: l'anno deve essere un numero intero, non «2O16»\n"},
        {"1 1 5881390", 1, prima, "giorni: prima data: l'anno porta la data 1 1 5881390 troppo lontano\n"},
        {"\u202e", 1, prima, "giorni: prima data: il giorno deve essere un numero intero, non «\u202e»\n"},
        {"\xef\xbb\xbf", 1, prima, "giorni: prima data: il giorno deve essere un numero intero, non «\xef\xbb\xbf»\n"},
    };
    for (const esecuzione& e : sbagliate) {
        EXPECT_NE(ConfrontaConModello(e.ingresso, e.stato, e.uscita, e.errori), "") << e.ingresso;
    }
    EXPECT_EQ(ConfrontaConModello("1 1 2016 1 1 2017", 0, giusta, ""), "");
    EXPECT_EQ(ConfrontaConModello("\xe2\x82\xac\xe2\x82", 1, prima,
                                  "giorni: prima data: il giorno deve essere un numero intero, non «€\\xe2\\x82»\n"),
              "");
    EXPECT_EQ(ConfrontaConModello("\u202e" + std::string(40, 'a'), 1, prima,
                                  "giorni: prima data: il giorno deve essere un numero intero, non «\\u202e" +
                                      std::string(31, 'a') + "…»\n"),
              "");
}

}  // namespace
