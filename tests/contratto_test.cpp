// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Il modello del dialogo, su cui si reggono il fuzzer e il corpus: deve
// accettare un dialogo giusto e riconoscere ogni modo di sbagliare.
#include "contratto.h"

#include <gtest/gtest.h>

#include <string>

#include "testi.h"

namespace {

using namespace testi;

// La riga d'errore della data `quale` (0 la prima), con `messaggio`.
std::string Riga(int quale, const std::string& messaggio) {
    return programma + std::string(testi_date[quale].nome) + messaggio + "\n";
}

// Il messaggio per la voce `voce` del campo `quale` (0 il giorno) che non è un numero.
std::string NonIntero(int quale, const std::string& voce) {
    return testi_campi[quale].soggetto + (non_intero + voce) + "»";
}

// Un contratto che accetta tutto non proverebbe nulla: il modello deve
// riconoscere ogni modo di sbagliare.
TEST(Contratto, RiconosceUnDialogoSbagliato) {
    const std::string prima = testi_date[0].domanda;
    const std::string domande = prima + testi_date[1].domanda;
    const std::string giusta = domande + risposta + "366\n";
    struct esecuzione {
        const char* ingresso;
        int stato;
        std::string uscita;
        std::string errori;
    };
    const esecuzione sbagliate[] = {
        {"1 1 2016 1 1 2017", 0, domande + risposta + "365\n", ""},             // numero sbagliato
        {"1 1 2016 1 1 2017", 1, giusta, ""},                                   // stato sbagliato
        {"1 1 2016 1 1 2017", 0, giusta, programma + std::string("avviso\n")},  // errore in più
        {"1 12 2016 1 1 2017", 1, prima, Riga(0, "x")},                         // dicembre rifiutato
        {"1 13 2016", 0, domande + risposta + "0\n", ""},                       // mese 13 accettato
        {"1 13 2016", 1, prima, Riga(1, "x")},                                  // data sbagliata nominata
        {"1 13 2016", 1, prima, Riga(0, "x\ny")},                               // due righe
        {"1 13 2016", 1, prima, ""},                                            // nessun errore
        {"1 1 -5 1 1 -4", 0, domande + risposta + "366\n", ""},                 // un anno comune contato come bisestile
        {"1 1 2016 1 1 5881390", 0, domande + risposta + "5879373\n", ""},      // oltre int32 accettato
        // Colpa data alla data, al campo o al testo sbagliati.
        {"1 1 2O16 1 1 2017", 1, domande, Riga(1, NonIntero(0, "O16"))},
        {"1 1 2016 1 1 2O17", 0, domande + risposta + "-735612\n", ""},  // l'anno letto come 2
        {"1 1 2O16", 1, prima, Riga(0, NonIntero(1, "2O16"))},
        {"1 1 2O16", 1, prima, Riga(0, NonIntero(2, "O16"))},
        {"1 1 2O16", 1, prima, Riga(0, NonIntero(2, "2O1"))},
        {"1 1 2O16x", 1, prima, Riga(0, NonIntero(2, "2O16"))},
        {"1 1 5881390", 1, prima, "giorni: prima data: l'anno porta la data 1 1 5881390 troppo lontano\n"},
        // Il mese fuori da 1-12 detto dopo l'anno, o la colpa data all'anno.
        {"1 13 x", 1, prima, Riga(0, NonIntero(2, "x"))},
        {"1 13", 1, prima, Riga(0, std::string(finito) + testi_campi[2].complemento)},
        // Un BOM all'inizio preso per una voce, o detto più avanti.
        {"\xef\xbb\xbf"
         "1 1 2016",
         1, prima, Riga(0, NonIntero(0, "\\ufeff1"))},
        {"1 1 2016 \xef\xbb\xbf"
         "1",
         1, domande, programma + (codifiche[0] + std::string(salva_in_utf8)) + "\n"},
        // Il suggerimento per una data in un'altra forma: mancante, sbagliato o di troppo.
        {"01/02/2016", 1, prima, Riga(0, NonIntero(0, "01/02/2016"))},
        {"01/02/2016", 1, prima, Riga(0, NonIntero(0, "01/02/2016") + si_scrive + "2 1 2016")},
        {"1/2", 1, prima, Riga(0, NonIntero(0, "1/2") + si_scrive + "1 2")},
        {"1 1/1/2016", 1, prima, Riga(0, NonIntero(1, "1/1/2016") + si_scrive + "1 1 2016")},
        {"2016-12-31", 1, prima, Riga(0, NonIntero(0, "2016-12-31") + si_scrive + "2016 12 31")},
        // Un suggerimento che porta a un'altra data: un mese rifiutato, un altro anno.
        {"12/25/2016", 1, prima, Riga(0, NonIntero(0, "12/25/2016") + si_scrive + "12 25 2016")},
        {"25.12.16", 1, prima, Riga(0, NonIntero(0, "25.12.16") + si_scrive + "25 12 16")},
        // Una data fuori dall'intervallo: l'ordine invece dell'intervallo, o riscritta senza il segno.
        {"1/1/5881390", 1, prima, Riga(0, NonIntero(0, "1/1/5881390") + in_ordine)},
        {"-1/1/2016", 1, prima, Riga(0, NonIntero(0, "-1/1/2016"))},
        {"-1/1/2016", 1, prima, Riga(0, NonIntero(0, "-1/1/2016") + si_scrive + "1 1 2016")},
    };
    for (const esecuzione& e : sbagliate) {
        EXPECT_NE(ConfrontaConModello(e.ingresso, e.stato, e.uscita, e.errori), "")
            << testing::PrintToString(std::string(e.ingresso));
    }
    EXPECT_EQ(ConfrontaConModello("1 1 2016 1 1 2017", 0, giusta, ""), "");
    // Gli zeri iniziali di un numero troppo lungo per mostrarsi intero si contano.
    const std::string zeri(40, '0');
    const std::string fuori = programma + (testi_date[0].nome + std::string(testi_campi[0].prima_del_valore));
    EXPECT_NE(ConfrontaConModello(zeri + "99999999999", 1, prima, fuori + std::string(32, '0') + "…\n"), "");
    EXPECT_NE(ConfrontaConModello(zeri + "99999999999", 1, prima,
                                  fuori + "99999999999" + dopo_gli_zeri + "41" + zeri_contati[1] + "\n"),
              "");
    EXPECT_EQ(ConfrontaConModello(zeri + "99999999999", 1, prima,
                                  fuori + "99999999999" + dopo_gli_zeri + "40" + zeri_contati[1] + "\n"),
              "");
    EXPECT_EQ(ConfrontaConModello("\xe2\x82\xac\xe2\x82", 1, prima, Riga(0, NonIntero(0, "€\\xe2\\x82"))), "");
    EXPECT_EQ(ConfrontaConModello("\u202e" + std::string(40, 'a'), 1, prima,
                                  Riga(0, NonIntero(0, "\\u202e" + std::string(31, 'a') + "…"))),
              "");
}

// Una riga d'errore con la forma e la voce giuste, ma mostrata senza escape
// o per intero: la rifiutano i controlli di sicurezza del modello, ciascuno
// con il suo motivo, non il testo del messaggio.
TEST(Contratto, RifiutaUnaRigaCheIlTerminaleInterpreterebbe) {
    const std::string prima = testi_date[0].domanda;
    const std::string intero = programma + (testi_date[0].nome + std::string(testi_campi[0].soggetto)) + non_intero;
    const struct {
        std::string ingresso;
        const char* motivo;
    } casi[] = {
        {"\x1b[2J", "carattere di controllo"},
        {"\a", "carattere di controllo"},
        {"\x7f", "carattere di controllo"},
        {"\xc2\x9b", "carattere di controllo"},  // CSI di C1
        {"\xff", "UTF-8 non valido"},
        {"\xc0\xaf", "UTF-8 non valido"},          // forma troppo lunga di «/»
        {"\xe0\x80\xaf", "UTF-8 non valido"},      // forma troppo lunga di tre byte
        {"\xed\xa0\x80", "UTF-8 non valido"},      // surrogato
        {"\xf4\x90\x80\x80", "UTF-8 non valido"},  // oltre U+10FFFF
        {"x\xe2\x82", "UTF-8 non valido"},         // sequenza interrotta
        {"\u202e", "carattere invisibile"},
        {"x\xef\xbb\xbf", "carattere invisibile"},  // U+FEFF dopo l'inizio: non è un BOM
        {"\u3164", "carattere invisibile"},
        {"\U000e0100", "carattere invisibile"},
        {std::string(400, 'a'), ""},  // troppo lunga: il motivo dice di quanti byte
    };
    for (const auto& c : casi) {
        const std::string lunga = "riga di " + std::to_string(intero.size() + c.ingresso.size() + 3) + " byte";
        const char* motivo = *c.motivo == '\0' ? lunga.c_str() : c.motivo;
        const std::string riga = intero + c.ingresso + "»\n";
        const std::string difetto = ConfrontaConModello(c.ingresso, 1, prima, riga);
        EXPECT_NE(difetto.find(motivo), std::string::npos)
            << testing::PrintToString(c.ingresso) << ": " << testing::PrintToString(difetto);
    }
}

}  // namespace
