// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Le operazioni dei flussi su POSIX attraverso chiamate finte: segnali che
// interrompono, descrittori non bloccanti non ancora pronti, trasferimenti
// di un byte alla volta e guasti.
#include "flussi_posix.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "flussi.h"
#include "programma.h"
#include "programma_posix.h"
#include "pseudoterminale.h"
#include "testi.h"

namespace {

// Ogni chiamata finta prende il prossimo esito del suo copione: un numero di
// byte (al più quelli chiesti) o un errore (errno con segno meno). Finito
// il copione, una lettura dà la fine, una scrittura accetta tutto, un'attesa
// dice pronto e una chiusura riesce. Un'attesa che dà 2 dice POLLHUP: il
// terminale è chiuso.
struct copione {
    std::vector<int> letture;
    std::vector<int> scritture;
    std::vector<int> attese;  // cppcheck-suppress unusedStructMember ; lo legge la poll finta
    int chiusura = 0;
    std::size_t lette = 0;
    std::size_t scritte = 0;
    std::string ingresso;  // i byte che le letture danno, in ordine
    std::size_t dati = 0;
    std::array<std::string, 3> uscite;  // i byte che le scritture hanno accettato, per descrittore
    std::size_t attese_fatte = 0;
    short evento = 0;  // l'evento dell'ultima attesa
    int chiusi = -1;   // il descrittore chiuso
    int guasto = -1;   // il descrittore su cui ogni scrittura non riesce (EIO)
};
copione finto;

ssize_t Esito(int esito) {
    if (esito < 0) {
        errno = -esito;
        return -1;
    }
    return esito;
}

int Prossimo(const std::vector<int>& esiti, std::size_t& fatti, int altrimenti) {
    const int esito = fatti < esiti.size() ? esiti[fatti] : altrimenti;
    ++fatti;
    return esito;
}

constexpr chiamate_posix finte{
    [](int, void* blocco, std::size_t capienza) -> ssize_t {
        const int esito = Prossimo(finto.letture, finto.lette, 0);
        if (esito <= 0) {
            return Esito(esito);
        }
        const std::size_t n = std::min({static_cast<std::size_t>(esito), capienza, finto.ingresso.size() - finto.dati});
        std::memcpy(blocco, finto.ingresso.data() + finto.dati, n);
        finto.dati += n;
        return static_cast<ssize_t>(n);
    },
    [](int fd, const void* dati, std::size_t quanti) -> ssize_t {
        if (fd == finto.guasto) {
            return Esito(-EIO);
        }
        const int esito = Prossimo(finto.scritture, finto.scritte, static_cast<int>(quanti));
        if (esito <= 0) {
            return Esito(esito);
        }
        const std::size_t n = std::min(static_cast<std::size_t>(esito), quanti);
        finto.uscite.at(static_cast<std::size_t>(fd)).append(static_cast<const char*>(dati), n);
        return static_cast<ssize_t>(n);
    },
    [](pollfd* descrittori, nfds_t, int) {
        finto.evento = descrittori[0].events;
        const int esito = Prossimo(finto.attese, finto.attese_fatte, 1);
        descrittori[0].revents = esito == 2 ? static_cast<short>(POLLHUP) : descrittori[0].events;
        return static_cast<int>(Esito(esito));
    },
    [](int fd) {
        finto.chiusi = fd;
        return static_cast<int>(Esito(finto.chiusura));
    },
    ::ppoll,
    [](int) { return 0; },
    ::tcgetpgrp,
    [](int fd) { return tcflush(fd, TCIFLUSH); },
    ::tcgetattr,
    [](int fd, const termios* modi) { return tcsetattr(fd, TCSANOW, modi); },
    ::sigprocmask,
    [] { return 0LL; },
    ::isatty,
    ::fstat,
    ::getpgrp,
    ::kill,
    ::lseek,
    ::sigaction,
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
    EXPECT_EQ(finto.attese_fatte, 2U);
    EXPECT_EQ(finto.evento, POLLIN);
    EXPECT_EQ(finto.lette, finto.letture.size());
}

TEST(FlussiPosix, LetturaNonRiuscita) {
    bool guasto = false;
    EXPECT_EQ(LeggiConCopione("1 1", {3, -EINTR, -EIO}, guasto), "1 1");
    EXPECT_TRUE(guasto);
}

// Un'attesa interrotta da un segnale si ripete; un'attesa non riuscita è un
// guasto, non un descrittore pronto da rileggere subito.
TEST(FlussiPosix, AttesaInterrottaONonRiuscita) {
    const struct {
        std::vector<int> attese;
        const char* letto;
        bool guasto;
        std::size_t lette;
    } casi[] = {
        {{-EINTR, -EINTR, 1}, "1 1", false, 3},
        {{-ENOMEM}, "", true, 1},
        {{-EINTR, -EBADF}, "", true, 1},
    };
    for (const auto& c : casi) {
        finto = {};
        finto.ingresso = "1 1";
        finto.letture = {-EAGAIN, 3, 0};
        finto.attese = c.attese;
        descrittore d{0, &finte};
        lettore dentro(Preleva, &d);
        std::istream ingresso(&dentro);
        dentro.flusso = &ingresso;
        const std::string letto{std::istreambuf_iterator<char>(ingresso), std::istreambuf_iterator<char>()};
        const bool guasto = ingresso.bad();
        EXPECT_EQ(letto, c.letto) << c.attese.size();
        EXPECT_EQ(guasto, c.guasto) << c.attese.size();
        EXPECT_EQ(finto.lette, c.lette) << c.attese.size();
        EXPECT_EQ(finto.attese_fatte, c.attese.size());
    }
}

// Da un terminale fuori dal modo canonico una lettura di 0 byte non è la
// fine (stty min 0): si attende e si legge di nuovo, anche dopo un'attesa
// interrotta; la fine è il terminale chiuso, e un'attesa non riuscita è un
// guasto. In modo canonico 0 byte sono la fine (Ctrl-D).
TEST(FlussiPosix, ZeroByteFuoriDalModoCanonico) {
    const struct {
        bool canonico;
        std::vector<int> attese;
        const char* letto;
        bool guasto;
    } casi[] = {
        {false, {1, 2}, "7", false},
        {false, {-EINTR, 2}, "7", false},
        {false, {-EIO}, "", true},
        {true, {}, "", false},
    };
    for (const auto& c : casi) {
        finto = {};
        finto.ingresso = "7";
        finto.letture = {0, 1, 0};
        finto.attese = c.attese;
        const modi_terminale modi{.canonico = c.canonico, .minimo = 0};
        descrittore d{0, &finte, false, &modi};
        lettore dentro(Preleva, &d);
        std::istream ingresso(&dentro);
        dentro.flusso = &ingresso;
        const std::string letto{std::istreambuf_iterator<char>(ingresso), std::istreambuf_iterator<char>()};
        EXPECT_EQ(letto, c.letto) << c.attese.size();
        EXPECT_EQ(ingresso.bad(), c.guasto) << c.attese.size();
        EXPECT_EQ(finto.attese_fatte, c.attese.size());
    }
}

TEST(FlussiPosix, ScritturaInterrottaNonProntaEParziale) {
    finto = {};
    finto.scritture = {-EINTR, 1, -EAGAIN, 1, 1, -EWOULDBLOCK, -EINTR, 2, 1000};
    descrittore d{1, &finte};
    scrittore fuori(Consegna, &d);
    std::ostream uscita(&fuori);
    uscita << "Giorni di differenza = 366\n" << std::flush;
    EXPECT_TRUE(uscita.good());
    EXPECT_EQ(finto.uscite[1], "Giorni di differenza = 366\n");
    EXPECT_EQ(finto.attese_fatte, 2U);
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
        EXPECT_TRUE(uscita.bad()) << finto.uscite[1];
    }
}

// Dopo il risultato l'uscita si chiude: una chiusura che segnala un guasto
// (un file system che scrive solo alla chiusura) è una scrittura non
// riuscita; dopo EINTR il descrittore è chiuso lo stesso.
TEST(FlussiPosix, ChiusuraDellUscita) {
    const std::string non_scritta = testi::programma + std::string(testi::errore_scrittura) + "\n";
    const struct {
        int chiusura;
        int stato;
        std::string errori;
    } casi[] = {
        {0, 0, ""},
        {-EINTR, 0, ""},
        {-EIO, 1, non_scritta},
        {-EDQUOT, 1, non_scritta},
    };
    for (const auto& c : casi) {
        finto = {};
        finto.ingresso = "1 1 2016 1 1 2017\n";
        finto.letture = {100};
        finto.chiusura = c.chiusura;
        descrittori_standard d{};
        flussi_standard flussi = FlussiPosix(d, {}, &finte);
        // Il descrittore 0 del processo non è l'ingresso finto: non si sposta né si scarta.
        flussi.restituisci = nullptr;
        flussi.scarta_ingresso = nullptr;
        const int stato = DialogoSu(flussi);
        EXPECT_EQ(stato, c.stato) << c.chiusura;
        EXPECT_EQ(finto.uscite[1], "Prima data (gg mm aaaa): Seconda data (gg mm aaaa): Giorni di differenza = 366\n");
        EXPECT_EQ(finto.uscite[2], c.errori) << c.chiusura;
        EXPECT_EQ(finto.chiusi, 1);
    }
}

// Sullo schermo in modo raw il resto della riga della sesta voce è del
// programma; l'eco del suo Invio (^M) non va a capo, e lo standard error
// porta la shell al margine. Anche quella è una scrittura: se non riesce lo
// stato è 1, e non c'è dove dirlo.
TEST(FlussiPosix, IlMargineDopoIlRisultato) {
    const struct {
        int guasto;
        int stato;
        std::string errori;
    } casi[] = {
        {-1, 0, "\r\n"},
        {2, 1, ""},
    };
    for (const auto& c : casi) {
        finto = {};
        finto.ingresso = "1 1 2016 1 1 2017 x\r";
        finto.letture.assign(finto.ingresso.size(), 1);
        finto.guasto = c.guasto;
        descrittori_standard d{};
        const flussi_sullo_schermo visti{.c_e = true,
                                         .errori = true,
                                         .ingresso = true,
                                         .uscita = true,
                                         .terminale = true,
                                         .modi = {.elaborato = false, .canonico = false}};
        flussi_standard flussi = FlussiPosix(d, visti, &finte);
        // Le attese sono quelle finte, non ppoll sul descrittore 0 del processo.
        d.ingresso.alla_ripresa = false;
        flussi.restituisci = nullptr;
        flussi.scarta_ingresso = nullptr;
        EXPECT_EQ(DialogoSu(flussi), c.stato) << c.guasto;
        // Ogni domanda dopo la riga battuta comincia al margine.
        EXPECT_EQ(finto.uscite[1],
                  "Prima data (gg mm aaaa): \r\nSeconda data (gg mm aaaa): \r\nGiorni di differenza = 366\r\n");
        EXPECT_EQ(finto.uscite[2], c.errori) << c.guasto;
        EXPECT_EQ(finto.dati, finto.ingresso.size()) << "il resto della riga, fino al suo Invio, è del programma";
    }
}

// Uno stop che cade tra il controllo della ripresa e l'attesa: il SIGCONT
// arriva appena prima che l'attesa cominci. L'attesa finisce subito e il
// prelievo dice `ripreso`; se il segnale fosse già stato consegnato fuori
// dall'attesa, questa durerebbe (qui al più 2 secondi, poi un guasto).
// Nel figlio, capo di una sessione con un terminale di controllo suo, in
// primo piano. Così in ogni modo in cui poll(2) dice pronto dal primo byte:
// in modo canonico, e fuori con stty min al più 1 o con stty time.
TEST(FlussiPosix, UnoStopPrimaDellAttesaNonSiPerde) {
    SALTA_SENZA_PSEUDOTERMINALE();
    static const modi_terminale modi[] = {
        {.canonico = true, .minimo = 5},  // in modo canonico VMIN non conta
        {.canonico = false, .minimo = 1},
        {.canonico = false, .minimo = 5, .tempo = 1},
    };
    for (const modi_terminale& m : modi) {
        static const modi_terminale* questi = nullptr;
        questi = &m;
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            int padrone = -1;
            int suo = -1;
            if (setsid() < 0 || openpty(&padrone, &suo, nullptr, nullptr, nullptr) != 0 ||
                ioctl(suo, TIOCSCTTY, 0) != 0) {
                _exit(3);
            }
            SegnalaLaRipresa(del_sistema);
            static constexpr chiamate_posix stop_prima_dell_attesa{
                ::read,
                ::write,
                ::poll,
                ::close,
                [](pollfd* descrittori, nfds_t quanti, const timespec*, const sigset_t* maschera) {
                    (void)kill(getpid(), SIGCONT);  // bloccato: resta in sospeso fino all'attesa
                    const timespec al_piu{2, 0};
                    const int pronti = ::ppoll(descrittori, quanti, &al_piu, maschera);
                    if (pronti == 0) {
                        errno = EIO;
                        return -1;
                    }
                    return pronti;
                },
                [](int) { return 0; },
                ::tcgetpgrp,
                [](int fd) { return tcflush(fd, TCIFLUSH); },
                ::tcgetattr,
                [](int fd, const termios* nuovi) { return tcsetattr(fd, TCSANOW, nuovi); },
                ::sigprocmask,
                [] { return 0LL; },
                ::isatty,
                ::fstat,
                ::getpgrp,
                ::kill,
                ::lseek,
                ::sigaction};
            // Se il prelievo attendesse nella lettura, nessuno scrive: SIGALRM lo termina.
            alarm(10);
            descrittore d{suo, &stop_prima_dell_attesa, true, questi};
            char blocco[1];
            _exit(Preleva(&d, blocco, sizeof blocco) == ripreso ? 0 : 1);
        }
        int stato = -1;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFEXITED(stato));
        EXPECT_EQ(WEXITSTATUS(stato), 0) << "3: nessun terminale di controllo; 1: la ripresa è andata persa; min "
                                         << int{m.minimo} << ", time " << int{m.tempo} << ", canonico " << m.canonico;
    }
}

// Lo scarto dopo un errore, in modo canonico, esce dal modo canonico per
// leggere la riga battuta a metà, che il kernel nasconde, e ne segue l'eco.
// I segnali della tastiera e di chi termina arrivati in quell'istante
// (Ctrl-C, Ctrl-\\, Ctrl-Z, SIGTERM, SIGHUP) arrivano dopo, con i modi già
// ridati com'erano, byte per byte.
struct scarto_finto {
    termios modi{};                  // i modi del terminale adesso
    std::vector<termios> impostati;  // ogni tcsetattr
    bool dato = false;               // la riga a metà si è già letta
    std::vector<int> arrivati;       // i segnali, nell'ordine
    bool modi_di_prima = true;       // a ogni segnale i modi erano quelli di prima
};
scarto_finto scarto;
termios modi_di_prima{};

// I modi uguali, campo per campo (termios ha byte di riempimento).
bool Uguali(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           a.c_line == b.c_line && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
           a.c_ispeed == b.c_ispeed && a.c_ospeed == b.c_ospeed;
}

extern "C" void Arrivato(int segnale) {
    scarto.arrivati.push_back(segnale);
    scarto.modi_di_prima = scarto.modi_di_prima && Uguali(scarto.modi, modi_di_prima);
}

constexpr int segnali_rimandati[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP};

constexpr chiamate_posix chiamate_dello_scarto{
    [](int, void* blocco, std::size_t capienza) -> ssize_t {
        // Fuori dal modo canonico la riga a metà si legge; e in quel momento
        // arrivano i segnali.
        if ((scarto.modi.c_lflag & ICANON) != 0 || scarto.dato || capienza < 4) {
            return 0;
        }
        scarto.dato = true;
        for (const int s : segnali_rimandati) {
            (void)raise(s);
        }
        std::memcpy(blocco, "echo", 4);
        return 4;
    },
    [](int, const void*, std::size_t quanti) { return static_cast<ssize_t>(quanti); },
    [](pollfd*, nfds_t, int) { return 0; },
    [](int) { return 0; },
    [](pollfd*, nfds_t, const timespec*, const sigset_t*) { return 0; },
    [](int) { return 0; },
    [](int) { return getpgrp(); },
    [](int) { return 0; },
    [](int, termios* modi) {
        *modi = scarto.modi;
        return 0;
    },
    [](int, const termios* modi) {
        scarto.modi = *modi;
        scarto.impostati.push_back(*modi);
        return 0;
    },
    ::sigprocmask,
    [] { return 0LL; },
    ::isatty,
    ::fstat,
    ::getpgrp,
    ::kill,
    ::lseek,
    ::sigaction,
};

TEST(FlussiPosix, LoScartoRidaIModiPrimaDeiSegnali) {
    scarto = {};
    scarto.modi.c_lflag = ICANON | ECHO | ISIG | ECHOCTL;
    scarto.modi.c_iflag = ICRNL;
    scarto.modi.c_cc[VMIN] = 1;
    scarto.modi.c_cc[VTIME] = 0;
    scarto.modi.c_cc[VINTR] = 3;
    modi_di_prima = scarto.modi;
    struct sigaction azione = {};
    azione.sa_handler = Arrivato;
    sigemptyset(&azione.sa_mask);
    std::vector<struct sigaction> di_prima(std::size(segnali_rimandati));
    for (std::size_t i = 0; i < std::size(segnali_rimandati); ++i) {
        ASSERT_EQ(sigaction(segnali_rimandati[i], &azione, &di_prima[i]), 0);
    }
    const modi_terminale canonico{};
    descrittore d{0, &chiamate_dello_scarto, false, &canonico};
    lettore dentro(Preleva, &d);
    schermo lo_schermo;
    dentro.sullo_schermo = &lo_schermo;
    Scarta(&d, dentro);
    for (std::size_t i = 0; i < std::size(segnali_rimandati); ++i) {
        ASSERT_EQ(sigaction(segnali_rimandati[i], &di_prima[i], nullptr), 0);
    }
    EXPECT_TRUE(scarto.dato) << "la riga a metà non si è letta";
    EXPECT_EQ(lo_schermo.dove, cursore::dopo_battuto) << "l'eco della riga a metà non si è seguita";
    ASSERT_EQ(scarto.impostati.size(), 2U);
    EXPECT_EQ(scarto.impostati[0].c_lflag & ICANON, 0U);
    EXPECT_TRUE(Uguali(scarto.impostati[1], modi_di_prima)) << "i modi non sono quelli di prima";
    EXPECT_EQ(scarto.arrivati.size(), std::size(segnali_rimandati));
    EXPECT_TRUE(scarto.modi_di_prima) << "un segnale è arrivato prima che i modi fossero ridati";
}

}  // namespace
