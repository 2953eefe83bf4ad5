#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dialogo.h"

namespace {

const std::string domande = "Prima data (gg mm aaaa): Seconda data (gg mm aaaa): ";
const std::string prima_domanda = "Prima data (gg mm aaaa): ";

struct caso {
    const char* ingresso;
    std::string uscita;
    std::string errori;
    int stato;
};

std::string Risposta(const char* numero) {
    return domande + "Giorni di differenza = " + numero + "\n";
}

void Controlla(const caso& c) {
    std::istringstream ingresso(c.ingresso);
    std::ostringstream uscita;
    std::ostringstream errori;
    const int stato = Dialogo(ingresso, uscita, errori);
    EXPECT_EQ(uscita.str(), c.uscita) << "ingresso: " << c.ingresso;
    EXPECT_EQ(errori.str(), c.errori) << "ingresso: " << c.ingresso;
    EXPECT_EQ(stato, c.stato) << "ingresso: " << c.ingresso;
}

TEST(Dialogo, DateAccettate) {
    const caso casi[] = {
        {"1 1 2016\n1 1 2017\n", Risposta("366"), "", 0},
        {"1 1 2017\n1 1 2016\n", Risposta("-366"), "", 0},
        {"25 12 2016\n25 12 2016\n", Risposta("0"), "", 0},
        {"31 12 1900\n1 1 1901\n", Risposta("0"), "", 0},
        {"28 2 2100\n1 3 2100\n", Risposta("2"), "", 0},
        {"05 03 2017\n06 03 2017\n", Risposta("1"), "", 0},
        {"08 08 2017\n09 09 2017\n", Risposta("32"), "", 0},  // base dieci anche con lo zero iniziale
        {"1 1 2016 1 1 2017", Risposta("366"), "", 0},        // tutto alla prima domanda, senza a capo finale
        {"\t 1\n\n  1 \t 2016\n\n\n1\t1\n2017\n", Risposta("366"), "", 0},
        {"+1 +1 +2016 -0 1 2017", Risposta("365"), "", 0},
        {"1 1 -4 1 3 -4", Risposta("60"), "", 0},
        {"1 1 -1 1 3 -1", Risposta("59"), "", 0},
        {"0 4 2017 31 3 2017", Risposta("0"), "", 0},
        {"1 1 2016 1 1 2017x/7", Risposta("366"), "", 0},  // ciò che segue la sesta cifra non si legge
        // Le due date più lontane: la differenza supera int32 ed è esatta.
        {"15 3 -5877590 17 10 5881389", Risposta("4294967295"), "", 0},
        {"17 10 5881389 15 3 -5877590", Risposta("-4294967295"), "", 0},
    };
    for (const caso& c : casi) {
        Controlla(c);
    }
}

std::string Errore(const char* testo) {
    return std::string("giorni: ") + testo + "\n";
}

TEST(Dialogo, PrimaDataRifiutata) {
    const caso casi[] = {
        {"", prima_domanda, Errore("prima data: l'ingresso è finito prima del giorno"), 1},
        {" \n\t\n", prima_domanda, Errore("prima data: l'ingresso è finito prima del giorno"), 1},
        {"1", prima_domanda, Errore("prima data: l'ingresso è finito prima del mese"), 1},
        {"1 1\n", prima_domanda, Errore("prima data: l'ingresso è finito prima dell'anno"), 1},
        {"1/1/2017\n", prima_domanda, Errore("prima data: il mese deve essere un numero intero"), 1},
        {"x 1 2017", prima_domanda, Errore("prima data: il giorno deve essere un numero intero"), 1},
        {"- 1 2017", prima_domanda, Errore("prima data: il giorno deve essere un numero intero"), 1},
        {"1 1 +", prima_domanda, Errore("prima data: l'anno deve essere un numero intero"), 1},
        {"1 1 1e3", domande, Errore("seconda data: il giorno deve essere un numero intero"), 1},
        {"2147483648 1 2016", prima_domanda, Errore("prima data: il giorno deve essere tra -2147483648 e 2147483647"), 1},
        {"-2147483649 1 2016", prima_domanda, Errore("prima data: il giorno deve essere tra -2147483648 e 2147483647"), 1},
        {"1 99999999999999999999 2016", prima_domanda, Errore("prima data: il mese deve essere tra 1 e 12"), 1},
        {"1 1 -99999999999999999999", prima_domanda, Errore("prima data: l'anno deve essere tra -2147483648 e 2147483647"), 1},
        {"1 0 2016 1 1 2017", prima_domanda, Errore("prima data: il mese deve essere tra 1 e 12"), 1},
        {"1 13 2016 1 1 2017", prima_domanda, Errore("prima data: il mese deve essere tra 1 e 12"), 1},
        {"1 1 5881390 1 1 2017", prima_domanda,
         Errore("prima data: l'anno è troppo lontano dal 1900 (il numero del giorno deve essere tra -2147483648 e 2147483647)"), 1},
        {"18 10 5881389 1 1 2017", prima_domanda,
         Errore("prima data: il giorno è troppo lontano dall'inizio del mese (il numero del giorno deve essere tra -2147483648 e 2147483647)"), 1},
    };
    for (const caso& c : casi) {
        Controlla(c);
    }
}

TEST(Dialogo, SecondaDataRifiutata) {
    const caso casi[] = {
        {"1 1 2016\n", domande, Errore("seconda data: l'ingresso è finito prima del giorno"), 1},
        {"1 1 2016 1 1", domande, Errore("seconda data: l'ingresso è finito prima dell'anno"), 1},
        {"1 1 2016 1/1/2017", domande, Errore("seconda data: il mese deve essere un numero intero"), 1},
        {"1 1 2016 1 1 2147483648", domande, Errore("seconda data: l'anno deve essere tra -2147483648 e 2147483647"), 1},
        {"1 1 2016 1 -1 2017", domande, Errore("seconda data: il mese deve essere tra 1 e 12"), 1},
        {"1 1 2016 14 3 -5877590", domande,
         Errore("seconda data: l'anno è troppo lontano dal 1900 (il numero del giorno deve essere tra -2147483648 e 2147483647)"), 1},
        {"1 1 2016 -17 4 -5877590", domande,
         Errore("seconda data: il giorno è troppo lontano dall'inizio del mese (il numero del giorno deve essere tra -2147483648 e 2147483647)"), 1},
    };
    for (const caso& c : casi) {
        Controlla(c);
    }
}

TEST(Dialogo, UscitaNonScrivibile) {
    std::istringstream ingresso("1 1 2016 1 1 2017\n");
    std::ostream uscita(nullptr);  // senza buffer ogni scrittura fallisce
    std::ostringstream errori;
    EXPECT_EQ(Dialogo(ingresso, uscita, errori), 1);
    EXPECT_EQ(errori.str(), "giorni: impossibile scrivere sullo standard output\n");
    EXPECT_EQ(ingresso.tellg(), 0) << "non si legge una data senza aver potuto chiederla";
}

}  // namespace
