// I buffer dei flussi standard, uguali per ogni sistema, con consegne e
// prelievi finti: una consegna per svuotamento, il resto di un carattere
// interrotto, la riga d'errore al margine sinistro del terminale.
#include "flussi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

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

// Ogni prelievo dà la prossima riga.
struct sorgente_finta {
    std::vector<std::string> righe;
    std::size_t date = 0;
};

std::ptrdiff_t PrelievoFinto(void* sorgente, char* blocco, std::size_t capienza) {
    auto& s = *static_cast<sorgente_finta*>(sorgente);
    if (s.date == s.righe.size()) {
        return 0;
    }
    const std::string& riga = s.righe[s.date++];
    const std::size_t n = std::min(riga.size(), capienza);
    riga.copy(blocco, n);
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

// La riga d'errore comincia al margine sinistro del terminale degli errori:
// dopo una domanda o un testo senza Invio va prima a capo, dopo un Invio no.
TEST(Scrittore, LaRigaDErroreCominciaAlMargine) {
    const struct {
        std::vector<std::string> righe;  // ciò che l'ingresso ripete sullo schermo
        bool ingresso_sullo_schermo;
        bool uscita_sullo_schermo;
        const char* errore;  // la consegna della riga d'errore
    } casi[] = {
        {{}, true, true, "\ngiorni: x\n"},               // Ctrl-D alla domanda
        {{"1 1"}, true, true, "\ngiorni: x\n"},          // testo, poi Ctrl-D
        {{"1 1 2O16\n"}, true, true, "giorni: x\n"},     // Invio: già al margine
        {{"1 1 2O16\n"}, false, true, "\ngiorni: x\n"},  // da una pipe: la domanda resta sulla riga
        {{"1 1"}, true, false, "\ngiorni: x\n"},         // domanda altrove, testo senza Invio
        {{"1 1 2O16\n"}, true, false, "giorni: x\n"},
        {{}, false, false, "giorni: x\n"},  // nulla sullo schermo
    };
    for (const auto& c : casi) {
        margine schermo;
        destinazione_finta uscita_finta;
        destinazione_finta errori_finti;
        sorgente_finta ingresso_finto{c.righe};
        scrittore fuori(ConsegnaFinta, &uscita_finta);
        scrittore sbagli(ConsegnaFinta, &errori_finti);
        lettore dentro(PrelievoFinto, &ingresso_finto);
        sbagli.schermo = &schermo;
        sbagli.dal_margine = true;
        fuori.schermo = c.uscita_sullo_schermo ? &schermo : nullptr;
        dentro.schermo = c.ingresso_sullo_schermo ? &schermo : nullptr;
        std::ostream uscita(&fuori);
        std::ostream errori(&sbagli);
        std::istream ingresso(&dentro);
        uscita << "Prima data (gg mm aaaa): " << std::flush;
        const std::string letto{std::istreambuf_iterator<char>(ingresso), std::istreambuf_iterator<char>()};
        errori << "giorni: x\n" << std::flush;
        EXPECT_EQ(errori_finti.consegne, std::vector<std::string>{c.errore}) << testing::PrintToString(letto);
        EXPECT_EQ(uscita_finta.consegne, std::vector<std::string>{"Prima data (gg mm aaaa): "});
    }
}

// Senza terminale degli errori la riga è quella, byte per byte.
TEST(Scrittore, SenzaTerminaleNessunByteInPiu) {
    destinazione_finta d;
    scrittore sbagli(ConsegnaFinta, &d);
    sbagli.dal_margine = true;
    std::ostream errori(&sbagli);
    errori << "giorni: x\n" << std::flush;
    EXPECT_EQ(d.consegne, std::vector<std::string>{"giorni: x\n"});
}

}  // namespace
