// Le operazioni dei flussi su POSIX attraverso chiamate finte: segnali che
// interrompono, descrittori non bloccanti non ancora pronti, trasferimenti
// di un byte alla volta e guasti.
#include "flussi_posix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "flussi.h"

namespace {

// Ogni chiamata finta prende il prossimo esito del suo copione: un numero di
// byte (al più quelli chiesti) o un errore (errno con segno meno).
struct copione {
    std::vector<int> letture;
    std::vector<int> scritture;
    std::size_t lette = 0;
    std::size_t scritte = 0;
    std::string ingresso;  // i byte che le letture danno, in ordine
    std::size_t dati = 0;
    std::string uscita;  // i byte che le scritture hanno accettato
    int attese = 0;      // chiamate di poll
    short evento = 0;    // l'evento dell'ultima attesa
};
copione finto;

ssize_t Esito(int esito) {
    if (esito < 0) {
        errno = -esito;
        return -1;
    }
    return esito;
}

constexpr chiamate_posix finte{
    [](int, void* blocco, std::size_t capienza) -> ssize_t {
        const int esito = finto.lette < finto.letture.size() ? finto.letture[finto.lette] : 0;
        ++finto.lette;
        if (esito <= 0) {
            return Esito(esito);
        }
        const std::size_t n = std::min({static_cast<std::size_t>(esito), capienza, finto.ingresso.size() - finto.dati});
        std::memcpy(blocco, finto.ingresso.data() + finto.dati, n);
        finto.dati += n;
        return static_cast<ssize_t>(n);
    },
    [](int, const void* dati, std::size_t quanti) -> ssize_t {
        const int esito = finto.scritture.at(finto.scritte);
        ++finto.scritte;
        if (esito <= 0) {
            return Esito(esito);
        }
        const std::size_t n = std::min(static_cast<std::size_t>(esito), quanti);
        finto.uscita.append(static_cast<const char*>(dati), n);
        return static_cast<ssize_t>(n);
    },
    [](pollfd* descrittori, nfds_t, int) {
        ++finto.attese;
        finto.evento = descrittori[0].events;
        return 1;
    },
};

// Legge tutto con le letture del copione; `guasto` dice se l'ingresso è finito bad().
std::string LeggiConCopione(const std::string& dati, const std::vector<int>& letture, bool& guasto) {
    finto = {};
    finto.ingresso = dati;
    finto.letture = letture;
    descrittore d{0, &finte};
    lettore dentro(Preleva, &d);
    std::istream ingresso(&dentro);
    dentro.flusso = &ingresso;
    std::string letto{std::istreambuf_iterator<char>(ingresso), std::istreambuf_iterator<char>()};
    guasto = ingresso.bad();
    return letto;
}

TEST(FlussiPosix, LetturaInterrottaNonProntaAUnByteAllaVolta) {
    bool guasto = true;
    EXPECT_EQ(LeggiConCopione("1 1 2016", {-EINTR, -EAGAIN, 1, -EWOULDBLOCK, 1, -EINTR, 1, 1, 1, 1, 1, 1, 0}, guasto),
              "1 1 2016");
    EXPECT_FALSE(guasto);
    EXPECT_EQ(finto.attese, 2);
    EXPECT_EQ(finto.evento, POLLIN);
    EXPECT_EQ(finto.lette, finto.letture.size());
}

TEST(FlussiPosix, LetturaNonRiuscita) {
    bool guasto = false;
    EXPECT_EQ(LeggiConCopione("1 1", {3, -EINTR, -EIO}, guasto), "1 1");
    EXPECT_TRUE(guasto);
}

TEST(FlussiPosix, ScritturaInterrottaNonProntaEParziale) {
    finto = {};
    finto.scritture = {-EINTR, 1, -EAGAIN, 1, 1, -EWOULDBLOCK, -EINTR, 2, 1000};
    descrittore d{1, &finte};
    scrittore fuori(Consegna, &d);
    std::ostream uscita(&fuori);
    uscita << "Giorni di differenza = 366\n" << std::flush;
    EXPECT_TRUE(uscita.good());
    EXPECT_EQ(finto.uscita, "Giorni di differenza = 366\n");
    EXPECT_EQ(finto.attese, 2);
    EXPECT_EQ(finto.evento, POLLOUT);
    EXPECT_EQ(finto.scritte, finto.scritture.size());
}

TEST(FlussiPosix, ScritturaNonRiuscita) {
    for (const std::vector<int>& scritture : {std::vector<int>{-ENOSPC}, {3, -EPIPE}, {2, 0}}) {
        finto = {};
        finto.scritture = scritture;
        descrittore d{1, &finte};
        scrittore fuori(Consegna, &d);
        std::ostream uscita(&fuori);
        uscita << "Giorni" << std::flush;
        EXPECT_TRUE(uscita.bad()) << finto.uscita;
    }
}

}  // namespace
