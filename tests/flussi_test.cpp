// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// I buffer dei flussi standard, uguali per ogni sistema, con consegne e
// prelievi finti: una consegna per svuotamento, il resto di un carattere
// interrotto, la riga d'errore al margine sinistro del terminale.
#include "flussi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "dialogo.h"

namespace {

// Ogni consegna è annotata; ne accetta tutti i byte salvo `trattenuti`.
struct destinazione_finta {
    std::vector<std::string> consegne;
    std::size_t trattenuti = 0;
    bool guasta = false;
};

std::ptrdiff_t ConsegnaFinta(void* destinazione, std::string_view dati) {
    auto& d = *static_cast<destinazione_finta*>(destinazione);
    if (d.guasta) {
        return -1;
    }
    const std::size_t presi = dati.size() - std::min(d.trattenuti, dati.size());
    d.consegne.emplace_back(dati.substr(0, presi));
    return static_cast<std::ptrdiff_t>(presi);
}

// Ogni prelievo dà al più il resto della riga corrente.
// Se è `guasta`, ogni prelievo non riesce, e le righe restano in attesa.
struct sorgente_finta {
    std::vector<std::string> righe;
    std::size_t date = 0;
    std::size_t pos = 0;  // nella riga corrente
    bool guasta = false;
};

std::ptrdiff_t PrelievoFinto(void* sorgente, char* blocco, std::size_t capienza) {
    auto& s = *static_cast<sorgente_finta*>(sorgente);
    if (s.guasta) {
        return -1;
    }
    if (s.date == s.righe.size()) {
        return 0;
    }
    const std::string& riga = s.righe[s.date];
    const std::size_t n = riga.copy(blocco, capienza, s.pos);
    s.pos += n;
    if (s.pos == riga.size()) {
        ++s.date;
        s.pos = 0;
    }
    return static_cast<std::ptrdiff_t>(n);
}

TEST(Scrittore, UnaConsegnaPerSvuotamentoAncheDellaRigaPiuLunga) {
    destinazione_finta d;
    scrittore fuori(ConsegnaFinta, &d);
    std::ostream uscita(&fuori);
    const std::string lunga(riga_errore_massima, 'x');
    uscita << "Prima data (gg mm aaaa): " << std::flush;
    uscita.write(lunga.data(), static_cast<std::streamsize>(lunga.size()));
    uscita.flush();
    EXPECT_EQ(d.consegne, (std::vector<std::string>{"Prima data (gg mm aaaa): ", lunga}));
}

// Un carattere interrotto alla fine resta nel buffer e parte con la consegna seguente.
TEST(Scrittore, IlRestoTrattenutoParteDopo) {
    destinazione_finta d;
    d.trattenuti = 2;
    scrittore fuori(ConsegnaFinta, &d);
    std::ostream uscita(&fuori);
    uscita << "perch\xc3" << std::flush;
    d.trattenuti = 0;
    uscita << "\xa9\n" << std::flush;
    EXPECT_EQ(d.consegne, (std::vector<std::string>{"perc", "h\xc3\xa9\n"}));
    EXPECT_TRUE(uscita.good());
}

TEST(Scrittore, UnaConsegnaNonRiuscitaRendeBadIlFlusso) {
    destinazione_finta guasta{{}, 0, true};
    scrittore fuori(ConsegnaFinta, &guasta);
    std::ostream uscita(&fuori);
    uscita << "x" << std::flush;
    EXPECT_TRUE(uscita.bad());
    EXPECT_TRUE(guasta.consegne.empty());
}

// Il terminale di una prova: che cosa ripete, che cosa vi si scrive, se
// elabora l'uscita e quanti byte sono già in attesa quando compare la domanda.
struct terminale_finto {
    std::vector<std::string> righe{};  // ciò che l'ingresso ripete sullo schermo, una lettura per riga
    std::size_t in_coda = 0;           // byte già battuti, e ripetuti, prima della domanda
    bool ingresso_sullo_schermo = true;
    bool uscita_sullo_schermo = true;
    bool elaborato = true;
    eco eco_dei_battuti = eco::tutto;
    bool guasto = false;  // i prelievi non riescono
};

std::size_t InCodaFinta(const void* sorgente) {
    const auto& s = *static_cast<const sorgente_finta*>(sorgente);
    std::size_t quanti = 0;
    for (std::size_t i = s.date; i < s.righe.size(); ++i) {
        quanti += s.righe[i].size();
    }
    return quanti - (s.date < s.righe.size() ? s.pos : 0);
}

// Scrive la domanda, legge tutto, poi scrive `testo` sugli errori o
// sull'uscita, e restituisce come è stato consegnato.
std::string UltimaConsegna(const terminale_finto& t, bool sugli_errori, const std::string& testo) {
    schermo lo_schermo;
    lo_schermo.modi.elaborato = t.elaborato;
    lo_schermo.modi.eco_dei_battuti = t.eco_dei_battuti;
    destinazione_finta uscita_finta;
    destinazione_finta errori_finti;
    // Le righe già in coda arrivano prima della domanda, le altre dopo.
    std::vector<std::string> in_coda;
    std::size_t contati = 0;
    std::size_t date = 0;
    for (; date < t.righe.size() && contati < t.in_coda; ++date) {
        contati += t.righe[date].size();
        in_coda.push_back(t.righe[date]);
    }
    sorgente_finta ingresso_finto{in_coda};
    ingresso_finto.guasta = t.guasto;
    scrittore fuori(ConsegnaFinta, &uscita_finta);
    scrittore sbagli(ConsegnaFinta, &errori_finti);
    lettore dentro(PrelievoFinto, &ingresso_finto);
    if (t.ingresso_sullo_schermo) {
        dentro.in_attesa = InCodaFinta;
        dentro.per_prelievo = 1;
    }
    CollegaAlloSchermo(dentro, fuori, sbagli, &lo_schermo, t.ingresso_sullo_schermo, t.uscita_sullo_schermo, true);
    std::ostream uscita(&fuori);
    std::ostream errori(&sbagli);
    std::istream ingresso(&dentro);
    uscita << "Prima data (gg mm aaaa): " << std::flush;
    ingresso_finto.righe.insert(ingresso_finto.righe.end(), t.righe.begin() + static_cast<std::ptrdiff_t>(date),
                                t.righe.end());
    ingresso.ignore(std::numeric_limits<std::streamsize>::max());  // legge tutto
    (sugli_errori ? errori : uscita) << testo << std::flush;
    // Sullo schermo la riga d'errore si trattiene finché chi la scrive non
    // la lascia uscire.
    sbagli.trattiene = false;
    errori << std::flush;
    const std::vector<std::string>& consegne = sugli_errori ? errori_finti.consegne : uscita_finta.consegne;
    return consegne.empty() ? "" : consegne.back();
}

// Sul terminale degli errori la riga d'errore comincia al margine sinistro:
// dopo una domanda o un testo battuto senza Invio va prima a capo, dopo un
// Invio no. Il risultato va a capo solo dopo un testo battuto senza Invio.
// Il cursore segue lo schermo: ciò che si è battuto prima della domanda è
// comparso prima di lei, e leggerlo non lo sposta; senza eco leggere non lo
// sposta mai, con solo gli Invio (echonl) lo sposta il loro; senza
// elaborazione dell'uscita il margine è \r\n, o \r dopo un \n che è sceso
// di una riga senza tornare alla prima colonna, e sullo schermo anche la
// riga finisce con \r\n.
TEST(Scrittore, LaRigaDErroreEIlRisultatoCominciano) {
    const struct {
        terminale_finto t;
        const char* errore;    // la consegna della riga d'errore
        const char* risposta;  // la consegna del risultato
    } casi[] = {
        {{}, "\ngiorni: x\n", "G\n"},                       // Ctrl-D alla domanda
        {{.righe = {"1 1"}}, "\ngiorni: x\n", "\nG\n"},     // testo, poi Ctrl-D
        {{.righe = {"1 1 2O16\n"}}, "giorni: x\n", "G\n"},  // Invio: già al margine
        {{.righe = {"1 1 2O16\n"}, .ingresso_sullo_schermo = false},
         "\ngiorni: x\n",
         "G\n"},                                                                      // da una pipe, o senza eco
        {{.righe = {"1 1"}, .uscita_sullo_schermo = false}, "\ngiorni: x\n", "G\n"},  // domanda altrove
        {{.righe = {"1 1 2O16\n"}, .uscita_sullo_schermo = false}, "giorni: x\n", "G\n"},
        {{.ingresso_sullo_schermo = false, .uscita_sullo_schermo = false},
         "giorni: x\n",
         "G\n"},                                                                     // nulla sullo schermo
        {{.righe = {"1 1 2O16\n"}, .in_coda = 9}, "\ngiorni: x\n", "G\n"},           // battuto prima della domanda
        {{.righe = {"1 1 2016\n", "1 1"}, .in_coda = 9}, "\ngiorni: x\n", "\nG\n"},  // poi testo dopo la domanda
        {{.righe = {"1 1 2016\n", "x\n"}, .in_coda = 9}, "giorni: x\n", "G\n"},      // poi un Invio dopo la domanda
        {{.righe = {"1 1 2016\n", "x\n"}, .in_coda = 11}, "\ngiorni: x\n", "G\n"},   // tutto prima della domanda
        {{.elaborato = false}, "\r\ngiorni: x\r\n", "G\r\n"},  // modo raw: anche la fine al margine
        {{.righe = {"1 1 2O16\r"}, .elaborato = false}, "\r\ngiorni: x\r\n", "\r\nG\r\n"},
        {{.righe = {"1 1 2O16\n"}, .elaborato = false}, "\rgiorni: x\r\n", "\rG\r\n"},  // \n non torna alla colonna 0
        {{.righe = {"\n"}, .uscita_sullo_schermo = false, .elaborato = false},
         "giorni: x\r\n",
         "G\n"},  // un \n dal margine resta nella colonna 0; l'uscita non è sullo schermo
        {{.righe = {"1\n"}, .uscita_sullo_schermo = false, .elaborato = false}, "\rgiorni: x\r\n", "G\n"},
        {{.righe = {"1 1 2O16\n"}, .eco_dei_battuti = eco::solo_a_capo}, "giorni: x\n", "G\n"},  // si vede solo l'Invio
        {{.righe = {"1 1"}, .eco_dei_battuti = eco::solo_a_capo}, "\ngiorni: x\n", "G\n"},
        {{.righe = {"1 1 2O16\n"}, .elaborato = false, .eco_dei_battuti = eco::solo_a_capo},
         "\rgiorni: x\r\n",
         "\rG\r\n"},
        {{.righe = {"1 1 2O16\n"}, .eco_dei_battuti = eco::nessuna}, "\ngiorni: x\n", "G\n"},
        // Una riga battuta dopo la domanda, che non si riesce a leggere: la
        // sua eco è comparsa lo stesso.
        {{.righe = {"1 1 2O16\n"}, .guasto = true}, "giorni: x\n", "G\n"},
    };
    for (const auto& c : casi) {
        const std::string righe = testing::PrintToString(c.t.righe) + " in coda " + std::to_string(c.t.in_coda);
        EXPECT_EQ(UltimaConsegna(c.t, true, "giorni: x\n"), c.errore) << righe;
        EXPECT_EQ(UltimaConsegna(c.t, false, "G\n"), c.risposta) << righe;
    }
}

// Uno scrittore che non va mai a capo da sé consegna ciò che ha, anche
// dopo un testo battuto senza Invio; svuotato senza nulla dentro non
// consegna nulla.
TEST(Scrittore, SenzaACapoESenzaNullaDaConsegnare) {
    schermo lo_schermo;
    lo_schermo.dove = cursore::dopo_battuto;
    destinazione_finta d;
    scrittore fuori(ConsegnaFinta, &d);
    fuori.sullo_schermo = &lo_schermo;
    std::ostream uscita(&fuori);
    uscita << std::flush;
    EXPECT_TRUE(d.consegne.empty());
    uscita << "Premere Invio per chiudere." << std::flush;
    EXPECT_EQ(d.consegne, std::vector<std::string>{"Premere Invio per chiudere."});
    EXPECT_EQ(lo_schermo.dove, cursore::dopo_uscita);
}

// Un buffer pieno che non si può consegnare rende bad() il flusso.
TEST(Scrittore, UnBufferPienoCheNonSiConsegna) {
    destinazione_finta guasta;
    guasta.guasta = true;
    scrittore fuori(ConsegnaFinta, &guasta);
    std::ostream uscita(&fuori);
    const std::string oltre(capienza_uscita + 1, 'x');
    uscita.write(oltre.data(), static_cast<std::streamsize>(oltre.size()));
    EXPECT_TRUE(uscita.bad());
}

// Un lettore chiede a ogni prelievo al più `per_prelievo` byte; una ripresa
// non è la fine dell'ingresso: mostra di nuovo la domanda aperta, dal
// margine, con le voci lette e quella a metà come le mostra una riga
// d'errore, e preleva ancora.
TEST(Lettore, UnByteAllaVoltaEDopoUnaRipresa) {
    struct sorgente_con_ripresa {
        bool ripreso = false;
        std::vector<std::size_t> capienze;
    } sorgente;
    destinazione_finta d;
    schermo lo_schermo;
    lo_schermo.dove = cursore::dopo_battuto;
    domanda_aperta aperta{"Prima data (gg mm aaaa): ", "1 1 ", "20\x1b[2J"};
    lettore dentro(
        [](void* s, char* blocco, std::size_t capienza) -> std::ptrdiff_t {
            auto& sc = *static_cast<sorgente_con_ripresa*>(s);
            sc.capienze.push_back(capienza);
            if (!sc.ripreso) {
                sc.ripreso = true;
                return ripreso;
            }
            blocco[0] = '7';
            return 1;
        },
        &sorgente);
    dentro.per_prelievo = 1;
    dentro.sullo_schermo = &lo_schermo;
    dentro.aperta = &aperta;
    dentro.ridisegna = ConsegnaFinta;
    dentro.verso = &d;
    std::istream ingresso(&dentro);
    EXPECT_EQ(ingresso.get(), '7');
    EXPECT_EQ(sorgente.capienze, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(d.consegne, (std::vector<std::string>{"\rPrima data (gg mm aaaa): 1 1 20\\x1b[2J"}));
}

// Dopo un errore l'uscita che non è sullo schermo finisce la riga
// cominciata, e solo quella.
TEST(Scrittore, ChiudeLaRigaCominciata) {
    for (const auto& [scritto, consegne] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"", {}},
             {"Prima data (gg mm aaaa): ", {"Prima data (gg mm aaaa): ", "\n"}},
             {"riga\n", {"riga\n"}},
         }) {
        destinazione_finta d;
        scrittore fuori(ConsegnaFinta, &d);
        std::ostream uscita(&fuori);
        uscita << scritto << std::flush;
        fuori.ChiudiLaRiga();
        EXPECT_EQ(d.consegne, consegne) << scritto;
    }
}

// Senza terminale degli errori la riga è quella, byte per byte.
TEST(Scrittore, SenzaTerminaleNessunByteInPiu) {
    destinazione_finta d;
    scrittore sbagli(ConsegnaFinta, &d);
    sbagli.prima = a_capo::sempre;
    std::ostream errori(&sbagli);
    errori << "giorni: x\n" << std::flush;
    EXPECT_EQ(d.consegne, std::vector<std::string>{"giorni: x\n"});
}

}  // namespace
