#include "dialogo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr const char* prima_domanda = "Prima data (gg mm aaaa): ";
constexpr const char* domande = "Prima data (gg mm aaaa): Seconda data (gg mm aaaa): ";
constexpr const char* anno_lontano =
    "l'anno è troppo lontano dal 1900: le date ammesse vanno dal 15 3 -5877590 al 17 10 5881389";
constexpr const char* giorno_lontano =
    "il giorno porta la data troppo lontano dal 1900: le date ammesse vanno dal 15 3 -5877590 al 17 10 5881389";

void Controlla(const char* ingresso, const std::string& uscita_attesa, const std::string& errori_attesi,
               int stato_atteso) {
    std::istringstream in(ingresso);
    std::ostringstream uscita;
    std::ostringstream errori;
    const int stato = Dialogo(in, uscita, errori);
    EXPECT_EQ(uscita.str(), uscita_attesa) << "ingresso: " << ingresso;
    EXPECT_EQ(errori.str(), errori_attesi) << "ingresso: " << ingresso;
    EXPECT_EQ(stato, stato_atteso) << "ingresso: " << ingresso;
}

struct caso {
    const char* ingresso;
    const char* atteso;  // la differenza, o il messaggio d'errore dopo il nome della data
};

TEST(Dialogo, DateAccettate) {
    const caso casi[] = {
        {"1 1 2016\n1 1 2017\n", "366"},
        {"1 1 2017\n1 1 2016\n", "-366"},
        {"25 12 2016\n25 12 2016\n", "0"},
        {"31 12 1900\n1 1 1901\n", "0"},
        {"28 2 2100\n1 3 2100\n", "2"},
        {"05 03 2017\n06 03 2017\n", "1"},
        {"08 08 2017\n09 09 2017\n", "32"},  // base dieci anche con lo zero iniziale
        {"1 1 2016 1 1 2017", "366"},        // tutto alla prima domanda, senza a capo finale
        {"\t 1\n\n  1 \t 2016\n\n\n1\t1\n2017\n", "366"},
        {"+1 +1 +2016 -0 1 2017", "365"},
        {"1 1 -4 1 3 -4", "60"},
        {"1 1 -1 1 3 -1", "59"},
        {"0 4 2017 31 3 2017", "0"},
        {"1 1 2016 1 1 2017x/7", "366"},  // ciò che segue il sesto numero non si legge
        // Le due date più lontane: la differenza supera int32 ed è esatta.
        {"15 3 -5877590 17 10 5881389", "4294967295"},
        {"17 10 5881389 15 3 -5877590", "-4294967295"},
    };
    for (const caso& c : casi) {
        Controlla(c.ingresso, std::string(domande) + "Giorni di differenza = " + c.atteso + "\n", "", 0);
    }
}

TEST(Dialogo, PrimaDataRifiutata) {
    const caso casi[] = {
        {"", "l'ingresso è finito prima del giorno"},
        {" \n\t\n", "l'ingresso è finito prima del giorno"},
        {"1", "l'ingresso è finito prima del mese"},
        {"1 1\n", "l'ingresso è finito prima dell'anno"},
        {"1/1/2017\n", "il mese deve essere un numero intero"},
        {"x 1 2017", "il giorno deve essere un numero intero"},
        {"- 1 2017", "il giorno deve essere un numero intero"},
        {"1 1 +", "l'anno deve essere un numero intero"},
        {"2147483648 1 2016", "il giorno deve essere tra -2147483648 e 2147483647"},
        {"-2147483649 1 2016", "il giorno deve essere tra -2147483648 e 2147483647"},
        {"1 99999999999999999999 2016", "il mese deve essere tra 1 e 12"},
        {"1 1 -99999999999999999999", anno_lontano},
        {"1 0 2016 1 1 2017", "il mese deve essere tra 1 e 12"},
        {"1 13 2016 1 1 2017", "il mese deve essere tra 1 e 12"},
        {"1 1 5881390 1 1 2017", anno_lontano},
        {"18 10 5881389 1 1 2017", giorno_lontano},
    };
    for (const caso& c : casi) {
        Controlla(c.ingresso, prima_domanda, std::string("giorni: prima data: ") + c.atteso + "\n", 1);
    }
}

TEST(Dialogo, SecondaDataRifiutata) {
    const caso casi[] = {
        {"1 1 2016\n", "l'ingresso è finito prima del giorno"},
        {"1 1 2016 1 1", "l'ingresso è finito prima dell'anno"},
        {"1 1 1e3", "il giorno deve essere un numero intero"},  // l'anno 1 si ferma alla «e»
        {"1 1 2016 1/1/2017", "il mese deve essere un numero intero"},
        {"1 1 2016 1 1 2147483648", anno_lontano},
        {"1 1 2016 1 -1 2017", "il mese deve essere tra 1 e 12"},
        {"1 1 2016 14 3 -5877590", anno_lontano},
        {"1 1 2016 -17 4 -5877590", giorno_lontano},
    };
    for (const caso& c : casi) {
        Controlla(c.ingresso, domande, std::string("giorni: seconda data: ") + c.atteso + "\n", 1);
    }
}

TEST(Dialogo, UscitaNonScrivibile) {
    std::istringstream ingresso("1 1 2016 1 1 2017\n");
    std::ostream uscita(nullptr);  // senza buffer ogni scrittura fallisce
    std::ostringstream errori;
    EXPECT_EQ(Dialogo(ingresso, uscita, errori), 1);
    EXPECT_EQ(errori.str(), "giorni: impossibile scrivere sullo standard output\n");
    EXPECT_EQ(ingresso.tellg(), 0) << "non si legge una data senza averla chiesta";
}

}  // namespace
