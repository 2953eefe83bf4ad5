// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Il programma vero, avviato come processo: attraverso pipe, su /dev/full
// e su un terminale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dialogo.h"
#include "pseudoterminale.h"
#include "testi.h"

namespace {

const char* const programma = GIORNI_PROGRAMMA;
// Ogni attesa di un testo è un sesto del tempo massimo del test, che sotto
// un emulatore è più lungo.
constexpr int attesa_ms = GIORNI_TEMPO_MASSIMO * 1000 / 6;
constexpr std::string_view prima_domanda = "Prima data (gg mm aaaa): ";
constexpr std::string_view seconda_domanda = "Seconda data (gg mm aaaa): ";
constexpr std::string_view domande = "Prima data (gg mm aaaa): Seconda data (gg mm aaaa): ";

// Una riga d'errore del programma, con `a_capo` alla fine.
std::string Riga(const std::string& messaggio, const char* a_capo = "\n") {
    return testi::programma + messaggio + a_capo;
}

// La riga d'errore che il dialogo scrive per `ingresso` su flussi di
// memoria, con `a_capo` alla fine: qui si prova come la porta il processo,
// non con quali parole, che prova dialogo_test.cpp.
std::string RigaDi(const std::string& ingresso, const char* a_capo = "\n") {
    std::istringstream in(ingresso);
    std::ostringstream uscita;
    std::ostringstream errori;
    Dialogo(in, uscita, errori);
    const std::string riga = errori.str();
    return riga.substr(0, riga.size() - 1) + a_capo;
}

struct esecuzione {
    std::string uscita;
    std::string errori;
    int stato;  // -1 se il processo non è terminato con exit
};

// Su un altro processore il programma gira sotto l'emulatore dei test.
[[noreturn]] void Avvia(const std::vector<std::string>& argomenti) {
    std::vector<char*> argv;
#ifdef GIORNI_EMULATORE
    argv.push_back(const_cast<char*>(GIORNI_EMULATORE));
#endif
    argv.push_back(const_cast<char*>(programma));
    for (const std::string& a : argomenti) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    (void)std::signal(SIGPIPE, SIG_DFL);
    execv(argv[0], argv.data());
    _exit(127);
}

int Attendi(pid_t pid) {
    int stato = 0;
    if (waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato)) {
        return -1;
    }
    return WEXITSTATUS(stato);
}

// Aggiunge a `letto` ciò che arriva da `fd` finché `letto` finisce con
// `atteso`; false se il testo non arriva entro `attesa_ms` o l'fd si chiude.
bool AttendiTesto(int fd, std::string& letto, std::string_view atteso) {
    while (!letto.ends_with(atteso)) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, attesa_ms) != 1) {
            return false;
        }
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        letto.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Come AttendiTesto, ma se il testo non arriva il processo `pid` è terminato:
// un'asserzione che fallisce non lo lascia in attesa.
bool AttendiOTermina(pid_t pid, int fd, std::string& letto, std::string_view atteso) {
    if (AttendiTesto(fd, letto, atteso)) {
        return true;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

std::string LeggiTutto(int fd) {
    std::string letto;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        letto.append(buffer, static_cast<std::size_t>(n));
    }
    return letto;
}

// Il testo di un file di /proc, o vuoto se non si legge.
std::string DaProc(const std::string& percorso) {
    const int fd = open(percorso.c_str(), O_RDONLY);
    if (fd < 0) {
        return "";
    }
    std::string letto = LeggiTutto(fd);
    close(fd);
    return letto;
}

// Senza /proc (wchan) non si vede quando il programma attende: la prova,
// che ordina i suoi eventi su questo, risulta saltata e dice perché. Una
// macro, perché GTEST_SKIP esce dal corpo della prova.
#define SALTA_SENZA_PROC()                                                                      \
    do {                                                                                        \
        if (access("/proc/self/wchan", R_OK) != 0) {                                            \
            GTEST_SKIP() << "/proc/self/wchan non si legge (" << std::strerror(errno)           \
                         << "): non si vede quando il programma attende, e la prova non si fa"; \
        }                                                                                       \
    } while (false)

// Attende al più `attesa_ms` che il programma, il processo `pid` o un suo
// figlio dopo exec, attenda in poll(2): ciò che arriva dopo arriva mentre
// attende, per quanto la macchina sia carica. false se non vi arriva, o se
// è già finito.
bool AttendeIlProgramma(pid_t pid) {
    char questo[4096] = {};
    if (readlink("/proc/self/exe", questo, sizeof questo - 1) < 0) {
        return false;
    }
    const auto eseguito = [&](const std::string& p) {
        char suo[4096] = {};
        return readlink(("/proc/" + p + "/exe").c_str(), suo, sizeof suo - 1) > 0 && std::string_view(suo) != questo;
    };
    // poll e ppoll attendono in do_sys_poll (un tempo poll_schedule_timeout).
    // Non una lettura che attende con stty time: ciò che arriva durante
    // lei non proverebbe che cosa fa il programma dopo 0 byte.
    const auto in_attesa = [](const std::string& p) {
        return DaProc("/proc/" + p + "/wchan").find("poll") != std::string::npos;
    };
    for (int atteso = 0; atteso < attesa_ms; ++atteso) {
        // Il programma è un discendente, a ogni profondità (setsid -w ne aggiunge).
        std::vector<std::string> processi{std::to_string(pid)};
        for (std::size_t i = 0; i < processi.size(); ++i) {
            const std::string c = processi[i];
            if (eseguito(c) && in_attesa(c)) {
                return true;
            }
            std::string elenco = "/proc/" + c + "/task/";
            elenco += c + "/children";
            std::istringstream figli(DaProc(elenco));
            for (std::string f; figli >> f;) {
                processi.push_back(f);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Un programma che esce prima di leggere tutto (per esempio perché non può
// scrivere) chiude la pipe: il resto dell'ingresso non gli serve, e ciò che
// ha scritto dice il resto.
void ScriviTutto(int fd, std::string_view testo) {
    std::size_t scritti = 0;
    while (scritti < testo.size()) {
        const ssize_t n = write(fd, testo.data() + scritti, testo.size() - scritti);
        if (n < 0 && errno == EPIPE) {
            return;
        }
        ASSERT_GT(n, 0) << std::strerror(errno);
        scritti += static_cast<std::size_t>(n);
    }
}

// Avvia il programma in un processo figlio con lo standard input, l'uscita e
// gli errori su `ingresso`, `uscita` ed `errori`, descrittori del test (o
// com'erano, se -1); nel figlio ogni altro descrittore si chiude, poi
// `prepara`, se c'è, cambia ancora i flussi.
pid_t AvviaCon(int ingresso, int uscita, int errori, const std::vector<std::string>& argomenti = {},
               void (*prepara)() = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int flussi[3] = {ingresso, uscita, errori};
        for (int fd = 0; fd < 3; ++fd) {
            if (flussi[fd] >= 0 && dup2(flussi[fd], fd) != fd) {
                _exit(126);
            }
        }
        for (int fd = 3; fd < 1024; ++fd) {
            close(fd);
        }
        if (prepara != nullptr) {
            prepara();
        }
        Avvia(argomenti);
    }
    return pid;
}

// Un processo avviato con lo standard input, l'uscita e gli errori su pipe;
// `ingresso` è il capo da cui scrivere, gli altri due quelli da cui leggere.
struct processo {
    pid_t pid;
    int ingresso;
    int uscita;
    int errori;
};

// Se `destinazione` non è nullo, l'uscita va su quel file e `uscita` resta
// una pipe vuota; se `da` non è -1, lo standard input è `da` e `ingresso`
// una pipe che nessuno legge. Con `non_bloccante` lo standard input del
// figlio ha O_NONBLOCK.
processo AvviaConPipe(const std::vector<std::string>& argomenti, const char* destinazione = nullptr,
                      bool non_bloccante = false, int da = -1) {
    (void)std::signal(SIGPIPE, SIG_IGN);  // il programma può uscire senza leggere tutto
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "pipe";
        return {-1, -1, -1, -1};
    }
    if (non_bloccante && fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK) != 0) {
        ADD_FAILURE() << "fcntl: " << std::strerror(errno);
        return {-1, -1, -1, -1};
    }
    const int verso = destinazione != nullptr ? open(destinazione, O_WRONLY) : out[1];
    const pid_t pid = AvviaCon(da >= 0 ? da : in[0], verso, err[1], argomenti);
    if (verso != out[1]) {
        close(verso);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    return {pid, in[1], out[0], err[0]};
}

// Un processo avviato su un terminale nuovo: `terminale` è il capo da cui si
// legge lo schermo e su cui si scrive come da tastiera. `prepara`, se c'è,
// cambia i flussi del figlio prima dell'avvio.
pid_t AvviaSuTerminale(int& terminale, void (*prepara)() = nullptr) {
    const pid_t pid = forkpty(&terminale, nullptr, nullptr, nullptr);
    if (pid == 0) {
        if (prepara != nullptr) {
            prepara();
        }
        Avvia({});
    }
    return pid;
}

// Esegue il programma con tutto `ingresso` già scritto sulla pipe.
esecuzione Esegui(const std::string& ingresso, const std::vector<std::string>& argomenti = {},
                  const char* destinazione = nullptr) {
    const processo p = AvviaConPipe(argomenti, destinazione);
    if (p.pid < 0) {
        return {"", "", -1};
    }
    ScriviTutto(p.ingresso, ingresso);
    close(p.ingresso);
    esecuzione e;
    e.uscita = LeggiTutto(p.uscita);
    e.errori = LeggiTutto(p.errori);
    close(p.uscita);
    close(p.errori);
    e.stato = Attendi(p.pid);
    return e;
}

// Il programma intero attraverso pipe: stato, uscita ed errori esatti. Un
// errore di battitura attaccato a un numero non dà mai una risposta.
// Dopo un errore l'uscita finisce la riga della domanda: righe intere.
TEST(Programma, AttraversoPipe) {
    const std::string risposta = std::string(domande) + "Giorni di differenza = ";
    const std::string prima = std::string(prima_domanda) + "\n";
    const struct {
        const char* ingresso;
        std::vector<std::string> argomenti;
        int stato;
        std::string uscita;
        std::string errori;
    } casi[] = {
        {"1 1 2016\n1 1 2017\n", {}, 0, risposta + "366\n", ""},
        {"1 1 2017 1 1 2016", {"--aiuto", "1 1 1900"}, 0, risposta + "-366\n", ""},  // argomenti ignorati
        {"13 13 2016\n", {}, 1, prima, RigaDi("13 13 2016")},
        {"", {}, 1, prima, RigaDi("")},
        {"1 1 2016 1 1 2O17\n", {}, 1, std::string(domande) + "\n", RigaDi("1 1 2016 1 1 2O17")},
        {"1 1 2O16 1 1 2017\n", {}, 1, prima, RigaDi("1 1 2O16")},
        {"1 3 -5877590 1 1 2017\n", {}, 1, prima, RigaDi("1 3 -5877590")},
        {"1 1 2016 1 1 2017 e poi basta", {}, 0, risposta + "366\n", ""},
        // Il suggerimento porta alla data che si intende, o dice che cosa non sa.
        {"25.12.16\n", {}, 1, prima, RigaDi("25.12.16")},
        {"12/25/2016\n", {}, 1, prima, RigaDi("12/25/2016")},
        {"1 1 2016 2016-12-25\n", {}, 1, std::string(domande) + "\n", RigaDi("1 1 2016 2016-12-25")},
    };
    for (const auto& c : casi) {
        const esecuzione e = Esegui(c.ingresso, c.argomenti);
        EXPECT_EQ(e.uscita, c.uscita) << testing::PrintToString(std::string(c.ingresso));
        EXPECT_EQ(e.errori, c.errori) << testing::PrintToString(std::string(c.ingresso));
        EXPECT_EQ(e.stato, c.stato) << testing::PrintToString(std::string(c.ingresso));
    }
}

// Nel figlio: lo standard input da una pipe che contiene già `testo`.
void IngressoDaPipe(const char* testo) {
    int ingresso[2];
    const auto n = static_cast<ssize_t>(std::strlen(testo));
    if (pipe(ingresso) != 0 || write(ingresso[1], testo, static_cast<std::size_t>(n)) != n) {
        _exit(126);
    }
    close(ingresso[1]);
    dup2(ingresso[0], 0);
    close(ingresso[0]);
}

// Nel figlio: `fd` su `percorso`.
void Apri(int fd, const char* percorso, int modo) {
    const int aperto = open(percorso, modo);
    if (aperto < 0 || dup2(aperto, fd) != fd) {
        _exit(126);
    }
    close(aperto);
}

// Esegue il programma con lo standard input preparato da `prepara` nel
// processo figlio, e gli errori su un socket a pacchetti: ogni write(2)
// del programma è un pacchetto, così si contano le scritture.
struct scritture {
    std::vector<std::string> errori;
    std::string uscita;
    int stato;
};

scritture EseguiConIngresso(void (*prepara)()) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || socketpair(AF_UNIX, SOCK_SEQPACKET, 0, err) != 0) {
        ADD_FAILURE() << "pipe o socketpair";
        return {{}, "", -1};
    }
    const pid_t pid = AvviaCon(-1, out[1], err[1], {}, prepara);
    close(out[1]);
    close(err[1]);
    scritture s{{}, LeggiTutto(out[0]), -1};
    char pacchetto[4096];
    ssize_t n = 0;
    while ((n = recv(err[0], pacchetto, sizeof pacchetto, 0)) > 0) {
        s.errori.emplace_back(pacchetto, static_cast<std::size_t>(n));
    }
    close(out[0]);
    close(err[0]);
    s.stato = Attendi(pid);
    return s;
}

// Con l'uscita e gli errori sulla stessa pipe (2>&1) la domanda finisce la
// sua riga prima della riga d'errore.
TEST(Programma, UscitaEdErroriInsieme) {
    int uscita[2];
    ASSERT_EQ(pipe(uscita), 0);
    const pid_t pid = AvviaCon(-1, uscita[1], uscita[1], {}, [] { IngressoDaPipe("1 1 2016 13 13 2017\n"); });
    close(uscita[1]);
    EXPECT_EQ(LeggiTutto(uscita[0]), std::string(domande) + "\n" + RigaDi("1 1 2016 13 13 2017"));
    close(uscita[0]);
    EXPECT_EQ(Attendi(pid), 1);
}

// Una lettura non riuscita non è la fine dell'ingresso.
TEST(Programma, IngressoNonLeggibile) {
    using preparazione = void (*)();
    const preparazione preparazioni[] = {
        [] { dup2(open("/", O_RDONLY | O_DIRECTORY), 0); },  // una cartella: read(2) dà EISDIR
        [] { close(0); },                                    // chiuso: EBADF
    };
    for (const preparazione prepara : preparazioni) {
        const scritture s = EseguiConIngresso(prepara);
        EXPECT_EQ(s.uscita, std::string(prima_domanda) + "\n");
        EXPECT_EQ(s.errori, std::vector<std::string>{Riga(testi::errore_lettura)});
        EXPECT_EQ(s.stato, 1);
    }
}

// La riga d'errore esce con una sola scrittura, anche la più lunga
// possibile: il giorno della seconda data, di 32 caratteri mostrati come
// \UXXXXXXXX e il «…».
TEST(Programma, LaRigaDErroreEUnaScrittura) {
    const scritture s = EseguiConIngresso([] {
        IngressoDaPipe(
            "1 1 2016 \U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041"
            "\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041"
            "\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041"
            "\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041\U000e0041");
    });
    std::string riga =
        Riga(testi::testi_date[1].nome + std::string(testi::testi_campi[0].soggetto) + testi::non_intero, "");
    for (int i = 0; i < 32; ++i) {
        riga += "\\U000e0041";
    }
    riga += "…»\n";
    EXPECT_LE(riga.size(), riga_errore_massima);
    EXPECT_EQ(s.uscita, std::string(domande) + "\n");
    EXPECT_EQ(s.errori, std::vector<std::string>{riga});
    EXPECT_EQ(s.stato, 1);
}

TEST(Programma, UscitaPiena) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "/dev/full non c'è o non è scrivibile: " << std::strerror(errno);
    }
    const esecuzione e = Esegui("1 1 2016\n1 1 2017\n", {}, "/dev/full");
    EXPECT_EQ(e.errori, Riga(testi::errore_scrittura));
    EXPECT_EQ(e.stato, 1);
}

// Su una pipe ogni domanda arriva prima che il programma attenda la data.
TEST(Programma, DomandeVisibiliPrimaDiLeggereDaUnaPipe) {
    const processo p = AvviaConPipe({});
    ASSERT_GE(p.pid, 0);
    std::string letto;
    ASSERT_TRUE(AttendiOTermina(p.pid, p.uscita, letto, prima_domanda)) << letto;
    ScriviTutto(p.ingresso, "1 1 2016\n");
    ASSERT_TRUE(AttendiOTermina(p.pid, p.uscita, letto, seconda_domanda)) << letto;
    ScriviTutto(p.ingresso, "1 1 2017\n");
    close(p.ingresso);
    letto += LeggiTutto(p.uscita);
    close(p.uscita);
    close(p.errori);
    EXPECT_EQ(letto, std::string(domande) + "Giorni di differenza = 366\n");
    EXPECT_EQ(Attendi(p.pid), 0);
}

// Su un terminale si scrive ogni data solo dopo averne visto la domanda;
// il terminale ripete ciò che si scrive e trasforma gli a capo in \r\n.
TEST(Programma, SuUnTerminale) {
    SALTA_SENZA_PSEUDOTERMINALE();
    int terminale = -1;
    const pid_t pid = AvviaSuTerminale(terminale);
    ASSERT_GE(pid, 0);
    std::string schermo;
    ASSERT_TRUE(AttendiOTermina(pid, terminale, schermo, prima_domanda)) << schermo;
    ScriviTutto(terminale, "1 1 2016\n");
    ASSERT_TRUE(AttendiOTermina(pid, terminale, schermo, seconda_domanda)) << schermo;
    ScriviTutto(terminale, "1 1 2017\n");
    ASSERT_TRUE(AttendiOTermina(pid, terminale, schermo, "Giorni di differenza = 366\r\n")) << schermo;
    schermo += LeggiTutto(terminale);  // fino all'errore di lettura: il processo ha chiuso il terminale
    EXPECT_EQ(Attendi(pid), 0);
    close(terminale);
    EXPECT_EQ(schermo, std::string(prima_domanda) + "1 1 2016\r\n" + std::string(seconda_domanda) +
                           "1 1 2017\r\nGiorni di differenza = 366\r\n");
}

// Su un terminale la fine dell'ingresso è un Ctrl-D: il programma la
// riconosce subito dopo la prima data, senza attendere altro.
TEST(Programma, FineDellIngressoSuUnTerminale) {
    SALTA_SENZA_PSEUDOTERMINALE();
    int terminale = -1;
    const pid_t pid = AvviaSuTerminale(terminale);
    ASSERT_GE(pid, 0);
    std::string schermo;
    ASSERT_TRUE(AttendiOTermina(pid, terminale, schermo, prima_domanda)) << schermo;
    ScriviTutto(terminale, "1 1 2016\x04");  // il primo Ctrl-D consegna la riga
    ScriviTutto(terminale, "\x04");          // il secondo, su una riga vuota, è la fine
    ASSERT_TRUE(AttendiOTermina(pid, terminale, schermo, RigaDi("1 1 2016", "\r\n"))) << schermo;
    EXPECT_EQ(Attendi(pid), 1);
    close(terminale);
}

// Su un terminale un mese fuori da 1-12 si dice all'Invio della sua riga,
// senza attendere l'anno.
TEST(Programma, IlMeseFuoriSiDiceAllInvio) {
    SALTA_SENZA_PSEUDOTERMINALE();
    for (const std::string riga : {"1 13", "12 0", "1\n13"}) {
        int terminale = -1;
        const pid_t pid = AvviaSuTerminale(terminale);
        ASSERT_GE(pid, 0);
        std::string schermo;
        ASSERT_TRUE(AttendiOTermina(pid, terminale, schermo, prima_domanda)) << schermo;
        ScriviTutto(terminale, riga + "\n");
        ASSERT_TRUE(AttendiOTermina(pid, terminale, schermo, RigaDi(riga, "\r\n"))) << schermo;
        EXPECT_NE(RigaDi(riga).find("il mese"), std::string::npos) << RigaDi(riga);
        EXPECT_EQ(Attendi(pid), 1) << riga;
        close(terminale);
    }
}

// Un ingresso senza fine che non è un numero: se ne legge solo quanto basta
// a mostrarlo, e il programma esce subito.
TEST(Programma, IngressoSenzaFine) {
    if (access("/dev/zero", R_OK) != 0) {
        GTEST_SKIP() << "/dev/zero non c'è o non è leggibile: " << std::strerror(errno);
    }
    const scritture s = EseguiConIngresso([] { dup2(open("/dev/zero", O_RDONLY), 0); });
    std::string zeri;
    for (int i = 0; i < 32; ++i) {
        zeri += "\\x00";
    }
    EXPECT_EQ(s.uscita, std::string(prima_domanda) + "\n");
    EXPECT_EQ(
        s.errori,
        std::vector<std::string>{
            Riga(testi::testi_date[0].nome + std::string(testi::testi_campi[0].soggetto) + testi::non_intero, "") +
            zeri + "…»\n"});
    EXPECT_EQ(s.stato, 1);
}

// Cifre senza fine, come da `yes 9 | tr -d '\n'`: il programma smette di
// leggere quando il numero è certamente fuori da int32, ed esce.
TEST(Programma, CifreSenzaFine) {
    const scritture s = EseguiConIngresso([] {
        int ingresso[2];
        if (pipe(ingresso) != 0) {
            _exit(126);
        }
        if (fork() == 0) {
            close(ingresso[0]);
            const std::string nove(4096, '9');
            while (write(ingresso[1], nove.data(), nove.size()) > 0) {
            }
            _exit(0);  // il programma ha chiuso la pipe
        }
        close(ingresso[1]);
        dup2(ingresso[0], 0);
        close(ingresso[0]);
    });
    EXPECT_EQ(s.uscita, std::string(prima_domanda) + "\n");
    EXPECT_EQ(s.errori, std::vector<std::string>{
                            Riga(testi::testi_date[0].nome + std::string(testi::testi_campi[0].prima_del_valore), "") +
                            std::string(32, '9') + "…\n"});
    EXPECT_EQ(s.stato, 1);
}

// Con un limite alla dimensione dei file (ulimit -f) lo standard output su
// un file si riempie: con SIGXFSZ ignorato la scrittura non riuscita è la
// riga d'errore; con il segnale predefinito il sistema termina il processo.
TEST(Programma, LimiteDellaDimensioneDeiFile) {
    char cartella[] = "/tmp/giorni-limite-XXXXXX";
    ASSERT_NE(mkdtemp(cartella), nullptr) << std::strerror(errno);
    static std::string file;
    file = std::string(cartella) + "/uscita";
    for (const bool ignorato : {true, false}) {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        close(fd);
        static bool ignora;
        ignora = ignorato;
        const scritture s = EseguiConIngresso([] {
            IngressoDaPipe("1 1 2016 1 1 2017\n");
            Apri(1, file.c_str(), O_WRONLY);
            const rlimit trenta{30, 30};
            if (setrlimit(RLIMIT_FSIZE, &trenta) != 0) {
                _exit(126);
            }
            (void)std::signal(SIGXFSZ, ignora ? SIG_IGN : SIG_DFL);
        });
        if (ignorato) {
            EXPECT_EQ(s.errori, std::vector<std::string>{Riga(testi::errore_scrittura)});
            EXPECT_EQ(s.stato, 1);
        } else {
            EXPECT_TRUE(s.errori.empty());
            EXPECT_EQ(s.stato, -1) << "terminato da SIGXFSZ";
        }
    }
    unlink(file.c_str());
    rmdir(cartella);
}

// Un descrittore non bloccante (O_NONBLOCK è del file aperto, condiviso con
// chi l'ha lasciato così): il programma attende i dati che arrivano più
// tardi, come con un descrittore bloccante.
TEST(Programma, IngressoNonBloccante) {
    SALTA_SENZA_PROC();
    const processo p = AvviaConPipe({}, nullptr, true);
    ASSERT_GE(p.pid, 0);
    std::string letto;
    // Ogni data arriva quando il programma già attende su un ingresso vuoto.
    ASSERT_TRUE(AttendiOTermina(p.pid, p.uscita, letto, prima_domanda)) << letto;
    EXPECT_TRUE(AttendeIlProgramma(p.pid));
    ScriviTutto(p.ingresso, "1 1 2016\n");
    ASSERT_TRUE(AttendiOTermina(p.pid, p.uscita, letto, seconda_domanda)) << letto;
    EXPECT_TRUE(AttendeIlProgramma(p.pid));
    ScriviTutto(p.ingresso, "1 1 2017\n");
    close(p.ingresso);
    letto += LeggiTutto(p.uscita);
    const std::string errori = LeggiTutto(p.errori);
    close(p.uscita);
    close(p.errori);
    EXPECT_EQ(letto, std::string(domande) + "Giorni di differenza = 366\n");
    EXPECT_EQ(errori, "");
    EXPECT_EQ(Attendi(p.pid), 0);
}

// L'uscita è una pipe non bloccante già piena quando il programma parte: il
// programma attende che si svuoti, e nessun byte si perde.
TEST(Programma, UscitaNonBloccantePiena) {
    SALTA_SENZA_PROC();
    int uscita[2];
    ASSERT_EQ(pipe(uscita), 0);
    ASSERT_EQ(fcntl(uscita[1], F_SETFL, fcntl(uscita[1], F_GETFL) | O_NONBLOCK), 0);
    std::size_t riempimento = 0;
    const std::string blocco(4096, '.');
    ssize_t n = 0;
    while ((n = write(uscita[1], blocco.data(), blocco.size())) > 0) {
        riempimento += static_cast<std::size_t>(n);
    }
    ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
    int ingresso[2];
    int errori[2];
    ASSERT_EQ(pipe(ingresso), 0);
    ASSERT_EQ(pipe(errori), 0);
    const pid_t pid = AvviaCon(ingresso[0], uscita[1], errori[1]);
    close(ingresso[0]);
    close(uscita[1]);
    close(errori[1]);
    ScriviTutto(ingresso[1], "1 1 2016 1 1 2017\n");
    close(ingresso[1]);
    EXPECT_TRUE(AttendeIlProgramma(pid)) << "il programma trova la pipe piena e attende";
    const std::string letto = LeggiTutto(uscita[0]);
    const std::string sbagli = LeggiTutto(errori[0]);
    close(uscita[0]);
    close(errori[0]);
    EXPECT_EQ(letto, std::string(riempimento, '.') + std::string(domande) + "Giorni di differenza = 366\n");
    EXPECT_EQ(sbagli, "");
    EXPECT_EQ(Attendi(pid), 0);
}

// Una scena al terminale. Il figlio di forkpty, che ha il terminale come
// terminale di controllo, prepara i suoi flussi e i modi del terminale;
// attende in coda ciò che si è battuto in anticipo (righe chiuse da Invio,
// o in modo non canonico ogni byte), poi `dopo_la_coda`; avvia il programma
// e, se `resto`, ne attende la fine e scrive quanti byte sono rimasti in
// coda per chi legge dopo, come una shell.
struct scena {
    const char* nome;
    void (*prepara)() = nullptr;
    std::string in_anticipo{};
    void (*dopo_la_coda)() = nullptr;
    std::vector<std::pair<std::string, std::string>> passi{};  // attende il primo testo, poi batte il secondo
    // In ogni passo i tasti arrivano quando, dopo il testo atteso, il
    // programma attende (AttendeIlProgramma): anche se non scrive nulla
    // sullo schermo; o il pezzo di un testo incollato arriva dopo ciò che il
    // programma ha già fatto.
    bool mentre_attende = false;
    bool resto = false;
    // Dopo la fine del programma, prima di contare il resto: ciò che arriva
    // ancora, come i pezzi di un testo incollato, va a chi legge dopo.
    int conta_dopo_ms = 0;
    std::string schermo{};  // lo schermo intero, dall'inizio alla fine
    int stato = 1;
};

// Ciò che il figlio sa della scena: fork ne copia la memoria.
std::size_t in_anticipo_figlio = 0;
bool resto_figlio = false;
int conta_dopo_figlio = 0;
int errori_figlio[2] = {-1, -1};  // una pipe per gli errori, se la scena la usa

// Nel figlio: attende che siano in coda `in_anticipo_figlio` byte, al più `attesa_ms`.
void AttendiCoda() {
    const int tty = open("/dev/tty", O_RDONLY);
    for (int atteso = 0; atteso < attesa_ms; atteso += 10) {
        int quanti = 0;
        if (ioctl(tty, FIONREAD, &quanti) == 0 && static_cast<std::size_t>(quanti) >= in_anticipo_figlio) {
            close(tty);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _exit(125);
}

// Nel figlio: scrive sul terminale quanti byte vi restano in coda, anche
// di una riga battuta a metà, che fuori dal modo canonico si conta.
void ScriviIlResto() {
    int quanti = -1;
    int tty = open("/dev/tty", O_RDWR);  // lo standard input può essere altrove
    if (tty < 0) {
        tty = dup(0);  // senza terminale di controllo (setsid -w), è lo standard input
    }
    termios modi = {};
    (void)tcgetattr(tty, &modi);
    modi.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    (void)tcsetattr(tty, TCSANOW, &modi);
    (void)ioctl(tty, FIONREAD, &quanti);
    // Con write(2), non con stdio: il buffer di stdout del test è stato copiato da fork.
    const std::string riga = "in coda: " + std::to_string(quanti) + "\n";
    if (write(tty, riga.data(), riga.size()) != static_cast<ssize_t>(riga.size())) {
        _exit(126);  // la riga manca dallo schermo, e la scena non torna
    }
    close(tty);
}

// Nel figlio: il programma, poi quanti byte restano in coda.
[[noreturn]] void AvviaEContaIlResto() {
    const pid_t programma_pid = fork();
    if (programma_pid == 0) {
        Avvia({});
    }
    const int stato = Attendi(programma_pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(conta_dopo_figlio));
    ScriviIlResto();
    _exit(stato < 0 ? 126 : stato);
}

// Legge lo schermo fino alla fine, cioè finché il terminale non si chiude;
// se non si chiude entro `attesa_ms`, termina il processo.
void LeggiFinoAllaFine(pid_t pid, int terminale, std::string& schermo) {
    while (true) {
        pollfd p{terminale, POLLIN, 0};
        if (poll(&p, 1, attesa_ms) != 1) {
            kill(pid, SIGKILL);
            return;
        }
        char buffer[256];
        const ssize_t n = read(terminale, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        schermo.append(buffer, static_cast<std::size_t>(n));
    }
}

// Esegue la scena; restituisce lo stato di uscita e riempie `schermo`. Si
// batte in anticipo solo quando il figlio ha preparato i modi del
// terminale, che decidono l'eco; il terminale si chiude solo dopo la fine
// del figlio, che altrimenti, se ha già chiuso i suoi descrittori del
// terminale (l'uscita dopo il risultato), riceverebbe SIGHUP.
int Recita(const scena& sc, std::string& schermo) {
    // Un Ctrl-D consegna ciò che lo precede, e lui non resta in coda.
    in_anticipo_figlio = sc.in_anticipo.size() -
                         static_cast<std::size_t>(std::count(sc.in_anticipo.begin(), sc.in_anticipo.end(), '\x04'));
    resto_figlio = sc.resto;
    conta_dopo_figlio = sc.conta_dopo_ms;
    int pronto[2];
    if (pipe(pronto) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return -1;
    }
    int terminale = -1;
    const pid_t pid = forkpty(&terminale, nullptr, nullptr, nullptr);
    if (pid == 0) {
        close(pronto[0]);
        if (sc.prepara != nullptr) {
            sc.prepara();
        }
        if (write(pronto[1], "p", 1) != 1) {
            _exit(126);
        }
        close(pronto[1]);
        if (in_anticipo_figlio > 0) {
            AttendiCoda();
        }
        if (sc.dopo_la_coda != nullptr) {
            sc.dopo_la_coda();
        }
        if (resto_figlio) {
            AvviaEContaIlResto();
        }
        Avvia({});
    }
    close(pronto[1]);
    if (pid < 0) {
        close(pronto[0]);
        ADD_FAILURE() << "forkpty: " << std::strerror(errno);
        return -1;
    }
    pollfd p{pronto[0], POLLIN, 0};
    char segnale = 0;
    const bool preparato = poll(&p, 1, attesa_ms) == 1 && read(pronto[0], &segnale, 1) == 1;
    close(pronto[0]);
    if (!preparato) {
        kill(pid, SIGKILL);
    }
    ScriviTutto(terminale, sc.in_anticipo);
    for (const auto& [atteso, tasti] : sc.passi) {
        if (!AttendiOTermina(pid, terminale, schermo, atteso)) {
            close(terminale);
            return -1;
        }
        if (sc.mentre_attende && !AttendeIlProgramma(pid)) {
            ADD_FAILURE() << sc.nome << ": dopo " << testing::PrintToString(atteso) << " il programma non attende";
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(terminale);
            return -1;
        }
        ScriviTutto(terminale, tasti);
    }
    LeggiFinoAllaFine(pid, terminale, schermo);
    const int stato = Attendi(pid);
    close(terminale);
    return stato;
}

// Recita ogni scena e ne confronta lo stato e lo schermo.
void RecitaTutte(const std::vector<scena>& scene) {
    for (const scena& sc : scene) {
        std::string schermo;
        EXPECT_EQ(Recita(sc, schermo), sc.stato) << sc.nome;
        EXPECT_EQ(schermo, sc.schermo) << sc.nome << ": " << testing::PrintToString(schermo);
    }
}

// Nel figlio: cambia i modi del terminale, togliendo e aggiungendo.
void Modi(tcflag_t togli_locali, tcflag_t togli_uscita, tcflag_t togli_ingresso, tcflag_t metti_locali = 0,
          tcflag_t metti_ingresso = 0) {
    termios modi = {};
    if (tcgetattr(0, &modi) != 0) {
        _exit(126);
    }
    modi.c_lflag = (modi.c_lflag & ~togli_locali) | metti_locali;
    modi.c_oflag &= ~togli_uscita;
    modi.c_iflag = (modi.c_iflag & ~togli_ingresso) | metti_ingresso;
    modi.c_cc[VMIN] = 1;
    modi.c_cc[VTIME] = 0;
    if (tcsetattr(0, TCSANOW, &modi) != 0) {
        _exit(126);
    }
}

// Nel figlio: fuori dal modo canonico, con stty min `minimo` e stty time `tempo`.
void MinimoETempo(cc_t minimo, cc_t tempo) {
    Modi(ICANON, 0, 0);
    termios modi = {};
    tcgetattr(0, &modi);
    modi.c_cc[VMIN] = minimo;
    modi.c_cc[VTIME] = tempo;
    if (tcsetattr(0, TCSANOW, &modi) != 0) {
        _exit(126);
    }
}

// I passi di chi batte uno alla volta, come le dita, i tasti di ogni
// tratto: il primo dopo il testo che apre il tratto, ciascuno dei seguenti
// dopo l'eco del precedente (un Invio, \r, ha l'eco \r\n).
std::vector<std::pair<std::string, std::string>> UnTastoAllaVolta(
    const std::vector<std::pair<std::string, std::string_view>>& tratti) {
    std::vector<std::pair<std::string, std::string>> passi;
    for (const auto& [dopo, tasti] : tratti) {
        std::string atteso = dopo;
        for (const char tasto : tasti) {
            passi.emplace_back(atteso, std::string(1, tasto));
            atteso = tasto == '\r' ? "\r\n" : std::string(1, tasto);
        }
    }
    return passi;
}

// Nel figlio: il programma parte in una sessione nuova, sullo stesso
// terminale, che non è più il suo terminale di controllo (come setsid -w).
void SenzaTerminaleDiControllo() {
    const pid_t pid = fork();
    if (pid != 0) {
        _exit(pid < 0 ? 126 : Attendi(pid));
    }
    if (setsid() < 0) {
        _exit(126);
    }
}

// Nel figlio: gli errori su un altro terminale.
void ErroriSuUnAltroTerminale() {
    int altro = -1;
    int suo = -1;
    if (openpty(&altro, &suo, nullptr, nullptr, nullptr) != 0 || dup2(suo, 2) != 2) {
        _exit(126);
    }
}

// Sul terminale la riga d'errore comincia al margine sinistro, e il
// risultato dopo un testo battuto senza Invio; dopo un Invio, e dopo la
// domanda del programma, nulla si aggiunge. Il cursore segue lo schermo:
// - il terminale è lo stesso con ogni suo nome, anche /dev/tty, e un altro
//   terminale o una pipe non lo sono;
// - con gli errori altrove, anche su un altro terminale, lo schermo è
//   quello dell'ingresso e dell'uscita, anche se non è il terminale di
//   controllo;
// - ciò che si è battuto prima della domanda è comparso prima di lei;
// - senza eco leggere non sposta il cursore, con echonl lo sposta l'Invio;
// - senza elaborazione dell'uscita (modo raw) il margine è \r\n, o \r
//   dopo un Invio che è sceso di una riga senza tornare alla prima colonna,
//   e anche l'ultima riga finisce con \r\n;
// - prima della riga d'errore si legge ciò che attende: dopo un Ctrl-D a
//   metà riga l'errore va a capo;
// - con gli errori altrove la domanda lasciata sullo schermo si chiude, in
//   modo raw con \r\n;
// - l'Invio arriva come \r, e anche senza modo canonico la sua eco va a
//   capo; la seconda domanda va a capo dopo il testo battuto avanti, anche
//   se un Ctrl-D l'ha consegnato senza Invio.
TEST(Programma, IlMargineDelTerminale) {
    SALTA_SENZA_PSEUDOTERMINALE();
    SALTA_SENZA_PROC();
    const std::string prima(prima_domanda);
    const std::string seconda(seconda_domanda);
    const std::string anno = RigaDi("1 1 2O16", "\r\n");
    const std::string mese = RigaDi("13 13 2016", "\r\n");
    RecitaTutte({
        {.nome = "Ctrl-D alla domanda", .passi = {{prima, "\x04"}}, .schermo = prima + "\r\n" + RigaDi("", "\r\n")},
        {.nome = "testo, poi Ctrl-D",
         .passi = {{prima, "1 1\x04\x04"}},
         .schermo = prima + "1 1\r\n" + RigaDi("1 1", "\r\n")},
        {.nome = "Invio", .passi = {{prima, "1 1 2O16\n"}}, .schermo = prima + "1 1 2O16\r\n" + anno},
        {.nome = "ingresso da una pipe",
         .prepara = [] { IngressoDaPipe("13 13 2016\n"); },
         .schermo = prima + "\r\n" + mese},
        // Prima della riga d'errore si legge tutto ciò che attende, anche
        // oltre la riga sbagliata: così si sa che il testo consegnato da
        // Ctrl-D lascia il cursore dopo di sé.
        {.nome = "incollate una riga sbagliata e un testo consegnato da Ctrl-D",
         .passi = {{prima, "13 13 2016\n1 1\x04"}},
         .schermo = prima + "13 13 2016\r\n1 1\r\n" + mese},
        // L'elaborazione è quella del terminale dello schermo, non dello standard input.
        {.nome = "ingresso da una pipe, uscita ed errori sul terminale senza elaborazione",
         .prepara =
             [] {
                 Modi(0, OPOST, 0);
                 IngressoDaPipe("13 13 2016\n");
             },
         .schermo = prima + "\r\n" + mese},
        {.nome = "errori su /dev/tty",
         .prepara =
             [] {
                 IngressoDaPipe("13 13 2016\n");
                 Apri(2, "/dev/tty", O_WRONLY);
             },
         .schermo = prima + "\r\n" + mese},
        {.nome = "ingresso da /dev/tty, uscita su /dev/null",
         .prepara =
             [] {
                 Apri(0, "/dev/tty", O_RDONLY);
                 Apri(1, "/dev/null", O_WRONLY);
             },
         .passi = {{"", "1 1\x04\x04"}},
         .schermo = "1 1\r\n" + RigaDi("1 1", "\r\n")},
        {.nome = "ingresso da /dev/tty",
         .prepara = [] { Apri(0, "/dev/tty", O_RDONLY); },
         .passi = {{prima, "1 1 2O16\n"}},
         .schermo = prima + "1 1 2O16\r\n" + anno},
        {.nome = "uscita su /dev/tty",
         .prepara = [] { Apri(1, "/dev/tty", O_WRONLY); },
         .passi = {{prima, "1 1 2O16\x04\x04"}},
         .schermo = prima + "1 1 2O16\r\n" + anno},
        {.nome = "uscita su un altro terminale",
         .prepara =
             [] {
                 IngressoDaPipe("13 13 2016\n");
                 int altro = -1;
                 int suo = -1;
                 if (openpty(&altro, &suo, nullptr, nullptr, nullptr) != 0 || dup2(suo, 1) != 1) {
                     _exit(126);
                 }
             },
         .schermo = mese},
        {.nome = "uscita su una pipe",
         .prepara =
             [] {
                 IngressoDaPipe("13 13 2016\n");
                 int uscita[2];
                 if (pipe(uscita) != 0 || dup2(uscita[1], 1) != 1) {
                     _exit(126);
                 }
             },
         .schermo = mese},
        {.nome = "errori altrove: la seconda domanda e il risultato al margine",
         .prepara = [] { Apri(2, "/dev/null", O_WRONLY); },
         .passi = {{prima, "1 1 2016\x04"}, {prima + "1 1 2016", "\n"}, {seconda, "1 1 2017\x04\x04"}},
         .schermo = prima + "1 1 2016\r\n" + seconda + "1 1 2017\r\nGiorni di differenza = 366\r\n",
         .stato = 0},
        {.nome = "errori altrove e ingresso da una pipe: sul terminale solo l'uscita",
         .prepara =
             [] {
                 IngressoDaPipe("1 1 2016 1 1 2017\n");
                 Apri(2, "/dev/null", O_WRONLY);
             },
         .schermo = prima + seconda + "Giorni di differenza = 366\r\n",
         .stato = 0},
        {.nome = "battuto prima della domanda",
         .in_anticipo = "1 1 2O16\n",
         .schermo = "1 1 2O16\r\n" + prima + "\r\n" + anno},
        {.nome = "incollato prima della domanda",
         .in_anticipo = "1 1 2016\n1 1 2O17\n",
         .schermo = "1 1 2016\r\n1 1 2O17\r\n" + prima + seconda + "\r\n" + RigaDi("1 1 2016 1 1 2O17", "\r\n")},
        {.nome = "senza eco",
         .prepara = [] { Modi(ECHO, 0, 0); },
         .passi = {{prima, "1 1 2O16\n"}},
         .schermo = prima + "\r\n" + anno},
        {.nome = "senza eco, ma con quella dell'Invio",
         .prepara = [] { Modi(ECHO, 0, 0, ECHONL); },
         .passi = {{prima, "1 1 2O16\n"}},
         .schermo = prima + "\r\n" + anno},
        // ECHONL vale solo in modo canonico: fuori, l'Invio non ha eco.
        {.nome = "senza modo canonico e senza eco, con echonl",
         .prepara = [] { Modi(ICANON | ECHO, 0, 0, ECHONL); },
         .passi = {{prima, "1 1 2O16\r"}},
         .schermo = prima + "\r\n" + anno},
        {.nome = "modo raw",
         .prepara = [] { Modi(ICANON | ISIG | IEXTEN, OPOST, ICRNL | IXON); },
         .passi = {{prima, "1 1 2O16\r"}},
         .schermo = prima + "1 1 2O16^M\r\n" + RigaDi("1 1 2O16", "\r\n")},
        {.nome = "senza elaborazione dell'uscita",
         .prepara = [] { Modi(0, OPOST, 0); },
         .passi = {{prima, "1 1 2O16\n"}},
         .schermo = prima + "1 1 2O16\n\r" + RigaDi("1 1 2O16", "\r\n")},
        {.nome = "senza \\n che diventa \\r\\n",
         .prepara = [] { Modi(0, ONLCR, 0); },
         .passi = {{prima, "1 1 2016\n"}, {seconda, "1 1 2017\x04\x04"}},
         .schermo = prima + "1 1 2016\n\r" + seconda + "1 1 2017\r\nGiorni di differenza = 366\r\n",
         .stato = 0},
        {.nome = "risultato dopo Invio",
         .passi = {{prima, "1 1 2016\n"}, {seconda, "1 1 2017\n"}},
         .schermo = prima + "1 1 2016\r\n" + seconda + "1 1 2017\r\nGiorni di differenza = 366\r\n",
         .stato = 0},
        {.nome = "risultato dopo Ctrl-D",
         .passi = {{prima, "1 1 2016\n"}, {seconda, "1 1 2017\x04\x04"}},
         .schermo = prima + "1 1 2016\r\n" + seconda + "1 1 2017\r\nGiorni di differenza = 366\r\n",
         .stato = 0},
        {.nome = "Ctrl-D a metà riga, poi un errore: ciò che attende si legge prima",
         .passi = {{prima, "x 1\x04"}},
         .schermo = prima + "x 1\r\n" + RigaDi("x", "\r\n")},
        {.nome = "errori su un altro terminale: la riga della domanda si chiude",
         .prepara = ErroriSuUnAltroTerminale,
         .passi = {{prima, "1 1\x04\x04"}},
         .schermo = prima + "1 1\r\n"},
        {.nome = "errori altrove in modo raw: la riga si chiude con \\r\\n",
         .prepara =
             [] {
                 Modi(ICANON | ISIG | IEXTEN, OPOST, ICRNL | IXON);
                 Apri(2, "/dev/null", O_WRONLY);
             },
         .passi = {{prima, "x\r"}},
         .schermo = prima + "x^M\r\n"},
        {.nome = "un terminale che non è quello di controllo è lo stesso schermo",
         .prepara = SenzaTerminaleDiControllo,
         .passi = {{prima, "1 1 2O16\r"}},
         .schermo = prima + "1 1 2O16\r\n" + anno},
        {.nome = "senza modo canonico e con stty min 5: si legge ciò che il terminale dà",
         .prepara = [] { MinimoETempo(5, 0); },
         .passi = {{prima, "1 1 2016\r"}, {seconda, "1 1 2017\r"}},
         .schermo = prima + "1 1 2016\r\n" + seconda + "1 1 2017\r\nGiorni di differenza = 366\r\n",
         .stato = 0},
        // poll(2) direbbe pronto solo con 5 byte in attesa.
        {.nome = "stty min 5, un tasto alla volta: non si attende ciò che è già arrivato",
         .prepara = [] { MinimoETempo(5, 0); },
         .passi = UnTastoAllaVolta({{prima, "1 1 2O16\r"}}),
         .schermo = prima + "1 1 2O16\r\n" + anno},
        // Dopo EAGAIN poll(2) attenderebbe 5 byte, e gli ultimi non arrivano.
        {.nome = "stty min 5 e l'ingresso non bloccante, un tasto alla volta",
         .prepara =
             [] {
                 MinimoETempo(5, 0);
                 if (fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK) != 0) {
                     _exit(126);
                 }
             },
         .passi = UnTastoAllaVolta({{prima, "1 1 2O16\r"}}),
         .schermo = prima + "1 1 2O16\r\n" + anno},
        // Una lettura che non trova nulla dà 0 byte, e la fine non è.
        {.nome = "stty min 0 e l'uscita altrove: si attende ciò che si batte",
         .prepara =
             [] {
                 MinimoETempo(0, 0);
                 Apri(1, "/dev/null", O_WRONLY);
             },
         .passi = {{"", "1 1 2O16\r"}},
         .mentre_attende = true,
         .schermo = "1 1 2O16\r\n" + anno},
        {.nome = "stty min 0 time 1, l'uscita e gli errori altrove: si attende ciò che si batte",
         .prepara =
             [] {
                 MinimoETempo(0, 1);
                 Apri(1, "/dev/null", O_WRONLY);
                 Apri(2, "/dev/null", O_WRONLY);
             },
         .passi = {{"", "1 1 2016 1 1 2017\r"}},
         .mentre_attende = true,
         .schermo = "1 1 2016 1 1 2017\r\n",
         .stato = 0},
        {.nome = "senza modo canonico, l'Invio e un errore",
         .prepara = [] { Modi(ICANON, 0, 0); },
         .passi = {{prima, "1 1 2O16\r"}},
         .schermo = prima + "1 1 2O16\r\n" + anno},
        {.nome = "la seconda domanda dopo un Ctrl-D a metà riga",
         .passi = {{prima, "1 1 2016 1 1 2017\x04"}, {seconda, "\x04"}},
         .schermo = prima + "1 1 2016 1 1 2017\r\n" + seconda + "Giorni di differenza = 366\r\n",
         .stato = 0},
        // Prima di chiudere la riga si legge tutto ciò che attende: la sua
        // eco è sullo schermo, anche oltre la riga che segue l'errore.
        {.nome = "errori altrove senza modo canonico, righe battute avanti: si chiude dopo l'ultima",
         .prepara =
             [] {
                 Modi(ICANON, 0, 0);
                 Apri(2, "/dev/null", O_WRONLY);
             },
         .passi = {{prima, "abc\rdef\rghi"}},
         .schermo = prima + "abc\r\ndef\r\nghi\r\n"},
        {.nome = "errori altrove, Ctrl-D alla domanda: la riga della domanda si chiude",
         .prepara = [] { Apri(2, "/dev/null", O_WRONLY); },
         .passi = {{prima, "\x04"}},
         .schermo = prima + "\r\n"},
        {.nome = "errori altrove, un errore alla seconda data",
         .prepara = [] { Apri(2, "/dev/null", O_WRONLY); },
         .passi = {{prima, "1 1 2016 1 1 2O17\n"}},
         .schermo = prima + "1 1 2016 1 1 2O17\r\n" + seconda + "\r\n"},
        {.nome = "senza modo canonico, battuto avanti alla seconda domanda",
         .prepara = [] { Modi(ICANON, 0, 0); },
         .passi = {{prima, "1 1 2016 1"}, {prima + "1 1 2016 1\r\n" + seconda, " 1 2017\r"}},
         .schermo = prima + "1 1 2016 1\r\n" + seconda + " 1 2017\r\nGiorni di differenza = 366\r\n",
         .stato = 0},
        // Senza icrnl in modo canonico un \r non chiude la riga: il testo
        // consegnato da Ctrl-D dopo di lui lascia il cursore dopo di sé.
        {.nome = "senza icrnl, un \\r e testi consegnati da Ctrl-D",
         .prepara = [] { Modi(0, 0, ICRNL); },
         .in_anticipo = "1 1 2016\r\x04"
                        "1 1 \x04",
         .passi = {{seconda, "2017\n"}},
         .schermo = "1 1 2016^M1 1 \r\n" + prima + seconda + "2017\r\nGiorni di differenza = 366\r\n",
         .stato = 0},
        {.nome = "sei numeri su una riga",
         .passi = {{prima, "1 1 2016 1 1 2017\n"}},
         .schermo = prima + "1 1 2016 1 1 2017\r\n" + seconda + "Giorni di differenza = 366\r\n",
         .stato = 0},
    });
}

// Con gli errori su una pipe e l'uscita e l'ingresso sul terminale, la riga
// d'errore è quella, byte per byte: il terminale dell'uscita non è quello
// degli errori. Sul terminale la riga della domanda si chiude.
TEST(Programma, ErroriSuPipeConUscitaSulTerminale) {
    SALTA_SENZA_PSEUDOTERMINALE();
    ASSERT_EQ(pipe(errori_figlio), 0);
    const scena sc{.nome = "errori su una pipe",
                   .prepara =
                       [] {
                           dup2(errori_figlio[1], 2);
                           close(errori_figlio[0]);
                           close(errori_figlio[1]);
                       },
                   .passi = {{std::string(prima_domanda), "1 1\x04\x04"}},
                   .schermo = std::string(prima_domanda) + "1 1\r\n"};
    std::string schermo;
    EXPECT_EQ(Recita(sc, schermo), 1);
    close(errori_figlio[1]);
    EXPECT_EQ(LeggiTutto(errori_figlio[0]), RigaDi("1 1"));
    close(errori_figlio[0]);
    EXPECT_EQ(schermo, sc.schermo) << testing::PrintToString(schermo);
}

// Con gli errori e l'uscita su due terminali, nessuno dei due di controllo,
// la domanda non compare sul terminale degli errori: la riga d'errore non
// va prima a capo.
TEST(Programma, ErroriSuUnAltroTerminaleSenzaControllo) {
    SALTA_SENZA_PSEUDOTERMINALE();
    int errori = -1;
    int errori_suo = -1;
    int uscita = -1;
    int uscita_suo = -1;
    ASSERT_EQ(openpty(&errori, &errori_suo, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(openpty(&uscita, &uscita_suo, nullptr, nullptr, nullptr), 0);
    const pid_t pid = AvviaCon(-1, uscita_suo, errori_suo, {}, [] {
        setsid();  // nessun terminale di controllo
        IngressoDaPipe("13 13 2016\n");
    });
    close(errori_suo);
    close(uscita_suo);
    std::string sugli_errori;
    std::string sull_uscita;
    // Sull'uscita la riga della domanda si chiude, come altrove.
    EXPECT_TRUE(AttendiOTermina(pid, uscita, sull_uscita, std::string(prima_domanda) + "\r\n")) << sull_uscita;
    LeggiFinoAllaFine(pid, errori, sugli_errori);
    EXPECT_EQ(Attendi(pid), 1);
    EXPECT_EQ(sugli_errori, RigaDi("13 13 2016", "\r\n"));
    close(errori);
    close(uscita);
}

// Dopo un errore ciò che si è battuto per il programma e non è stato letto
// si scarta: la shell non lo esegue. Dopo un risultato il resto della riga
// della sesta voce è del programma, e la shell non lo esegue; le righe
// seguenti restano, in ogni modo del terminale, perché possono essere per
// la shell: anche ciò che la shell ha consegnato insieme alla
// data, battuto mentre il terminale non era in modo canonico (come quando
// bash legge la sua riga). Da una pipe nulla si scarta.
TEST(Programma, DopoUnErroreNullaVaAllaShell) {
    SALTA_SENZA_PSEUDOTERMINALE();
    SALTA_SENZA_PROC();
    const std::string prima(prima_domanda);
    const std::string seconda(seconda_domanda);
    RecitaTutte({
        {.nome = "errore",
         .in_anticipo = "13 13 2016\necho ciao\n",
         .resto = true,
         .schermo = "13 13 2016\r\necho ciao\r\n" + prima + "\r\n" + RigaDi("13 13 2016", "\r\n") + "in coda: 0\r\n"},
        {.nome = "errore nella seconda data",
         .in_anticipo = "1 1 2016\n1 1 2O17\necho ciao\n",
         .resto = true,
         .schermo = "1 1 2016\r\n1 1 2O17\r\necho ciao\r\n" + prima + seconda + "\r\n" +
                    RigaDi("1 1 2016 1 1 2O17", "\r\n") + "in coda: 0\r\n"},
        {.nome = "risultato",
         .in_anticipo = "1 1 2016 1 1 2017\necho ciao\n",
         .resto = true,
         .schermo =
             "1 1 2016 1 1 2017\r\necho ciao\r\n" + prima + seconda + "Giorni di differenza = 366\r\nin coda: 10\r\n",
         .stato = 0},
        {.nome = "risultato, con il resto consegnato insieme dalla shell",
         // Come mentre bash legge la sua riga: senza modo canonico e senza eco.
         .prepara = [] { Modi(ICANON | ECHO, 0, 0); },
         .in_anticipo = "1 1 2016 1 1 2017\necho ciao\n",
         .dopo_la_coda = [] { Modi(0, 0, 0, ICANON | ECHO); },
         .resto = true,
         .schermo = prima + seconda + "Giorni di differenza = 366\r\nin coda: 10\r\n",
         .stato = 0},
        // Come mentre bash legge con readline: anche senza icrnl. Le righe
        // della shell, chiuse da \r, il modo canonico le fa una sola.
        {.nome = "risultato, con il resto battuto per readline",
         .prepara = [] { Modi(ICANON | ECHO, 0, ICRNL); },
         .in_anticipo = "1 1 2016 1 1 2017\recho ciao\r",
         .dopo_la_coda = [] { Modi(0, 0, 0, ICANON | ECHO, ICRNL); },
         .resto = true,
         .schermo = prima + seconda + "Giorni di differenza = 366\r\nin coda: 10\r\n",
         .stato = 0},
        {.nome = "errore, nulla sullo schermo: si scarta lo stesso",
         .prepara =
             [] {
                 Apri(1, "/dev/null", O_WRONLY);
                 Apri(2, "/dev/null", O_WRONLY);
             },
         .in_anticipo = "13 13 2016\necho ciao\n",
         .resto = true,
         .schermo = "13 13 2016\r\necho ciao\r\nin coda: 0\r\n"},
        // Con l'uscita altrove: sullo schermo nessuna consegna legge prima ciò che attende.
        {.nome = "risultato, e sulla stessa riga altro testo: è del programma",
         .prepara = [] { Apri(1, "/dev/null", O_WRONLY); },
         .in_anticipo = "1 1 2016 1 1 2017 echo OGGI\necho ciao\n",
         .resto = true,
         .schermo = "1 1 2016 1 1 2017 echo OGGI\r\necho ciao\r\nin coda: 10\r\n",
         .stato = 0},
        {.nome = "risultato in modo raw: l'Invio è \\r, e le righe seguenti restano alla shell",
         .prepara = [] { Modi(ICANON | ISIG | IEXTEN, OPOST, ICRNL | IXON); },
         .in_anticipo = "1 1 2016 1 1 2017 x\recho ciao\r",
         .resto = true,
         .schermo =
             "1 1 2016 1 1 2017 x^Mecho ciao^M\r\n" + prima + seconda + "Giorni di differenza = 366\r\nin coda: 10\n",
         .stato = 0},
        // Il resto della riga non è ancora battuto quando il risultato esce.
        {.nome = "risultato senza modo canonico, un tasto alla volta: la riga è del programma fino al suo Invio",
         .prepara = [] { Modi(ICANON, 0, 0); },
         .passi = UnTastoAllaVolta({{prima, "1 1 2016 "}, {seconda, "1 1 2017 "}, {"= 366\r\n", "echo OGGI\r"}}),
         .resto = true,
         .schermo = prima + "1 1 2016 \r\n" + seconda + "1 1 2017 \r\nGiorni di differenza = 366\r\necho OGGI\r\n" +
                    "in coda: 0\r\n",
         .stato = 0},
        // Senza icrnl l'eco dell'Invio battuto dopo il risultato è ^M, che non va a capo.
        {.nome = "risultato in modo raw, un tasto alla volta: dopo il resto della riga la shell è al margine",
         .prepara = [] { Modi(ICANON | ISIG | IEXTEN, OPOST, ICRNL | IXON); },
         .passi = UnTastoAllaVolta({{prima, "1 1 2016 "}, {seconda, "1 1 2017 "}, {"= 366\r\n", "echo OGGI\r"}}),
         .resto = true,
         .schermo = prima + "1 1 2016 \r\n" + seconda + "1 1 2017 \r\nGiorni di differenza = 366\r\necho OGGI^M\r\n" +
                    "in coda: 0\n",
         .stato = 0},
        // Incollato dopo l'errore, a pezzi: il pezzo arriva dopo il primo
        // scarto. Senza eco, che di ciò che si scarta può venire o no.
        {.nome = "errore, poi un testo incollato che arriva a pezzi",
         .prepara = [] { Modi(ECHO, 0, 0); },
         .passi = {{prima, "x\r"}, {"", "echo PWN\recho PWN\r"}},
         .mentre_attende = true,
         .resto = true,
         .conta_dopo_ms = 100,
         .schermo = prima + "\r\n" + RigaDi("x", "\r\n") + "in coda: 0\r\n"},
        // Il programma non vede una riga canonica battuta a metà: si scarta lo stesso.
        {.nome = "errore, poi una riga battuta a metà",
         .prepara = [] { Modi(ECHO, 0, 0); },
         .passi = {{prima, "x\r"}, {"", "echo MEZZA"}},
         .mentre_attende = true,
         .resto = true,
         .schermo = prima + "\r\n" + RigaDi("x", "\r\n") + "in coda: 0\r\n"},
        // Sul terminale che non è quello di controllo nessuno SIGTTOU ferma chi scarta.
        {.nome = "errore senza terminale di controllo, poi una riga battuta subito",
         .prepara =
             [] {
                 Modi(ECHO, 0, 0);
                 SenzaTerminaleDiControllo();
             },
         .passi = {{prima, "x\r"}, {"", "echo LEAK\r"}},
         .mentre_attende = true,
         .resto = true,
         .schermo = prima + "\r\n" + RigaDi("x", "\r\n") + "in coda: 0\r\n"},
        // La riga d'errore esce per ultima, dopo l'eco di ciò che si scarta:
        // anche di una riga canonica battuta a metà, che il kernel nasconde.
        {.nome = "errore, poi una riga battuta a metà con l'eco: la riga d'errore dopo di lei",
         .passi = {{prima, "x\r"}, {"", "echo LEAK"}},
         .mentre_attende = true,
         .resto = true,
         .schermo = prima + "x\r\necho LEAK\r\n" + RigaDi("x", "\r\n") + "in coda: 0\r\n"},
        {.nome = "errore senza modo canonico, poi un testo senza Invio: la riga d'errore dopo di lui",
         .prepara = [] { Modi(ICANON, 0, 0); },
         .passi = {{prima, "x\r"}, {"x\r\n", "echo LEAK"}},
         .mentre_attende = true,
         .resto = true,
         .schermo = prima + "x\r\necho LEAK\r\n" + RigaDi("x", "\r\n") + "in coda: 0\r\n"},
        {.nome = "risultato senza modo canonico: le righe seguenti restano alla shell",
         .prepara =
             [] {
                 Modi(ICANON, 0, 0);
                 Apri(1, "/dev/null", O_WRONLY);
             },
         .in_anticipo = "1 1 2016 1 1 2017 3\recho ciao\r",
         .resto = true,
         .schermo = "1 1 2016 1 1 2017 3\r\necho ciao\r\nin coda: 10\r\n",
         .stato = 0},
        {.nome = "ingresso da una pipe",
         .prepara = [] { IngressoDaPipe("13 13 2016\n"); },
         .in_anticipo = "echo ciao\n",
         .resto = true,
         .schermo = "echo ciao\r\n" + prima + "\r\n" + RigaDi("13 13 2016", "\r\n") + "in coda: 10\r\n"},
    });
}

// Un errore sullo sfondo (in un gruppo di processi che non è quello del
// terminale, con SIGTTIN ignorato: leggere dal terminale non riesce): il
// programma non scarta ciò che è in coda, che non è suo, e non è fermato,
// come lo sarebbe (SIGTTOU) se lo scartasse.
TEST(Programma, ErroreSulloSfondo) {
    SALTA_SENZA_PSEUDOTERMINALE();
    const scena sc{.nome = "sullo sfondo",
                   .in_anticipo = "echo ciao\n",
                   .dopo_la_coda =
                       [] {
                           const pid_t pid = fork();
                           if (pid == 0) {
                               setpgid(0, 0);
                               (void)std::signal(SIGTTIN, SIG_IGN);
                               Avvia({});
                           }
                           int stato = 0;
                           waitpid(pid, &stato, WUNTRACED);
                           const std::string fine =
                               WIFSTOPPED(stato) ? "fermato\n" : "stato " + std::to_string(WEXITSTATUS(stato)) + "\n";
                           if (WIFSTOPPED(stato)) {
                               kill(pid, SIGKILL);
                               waitpid(pid, &stato, 0);
                           }
                           if (write(1, fine.data(), fine.size()) != static_cast<ssize_t>(fine.size())) {
                               _exit(126);
                           }
                           ScriviIlResto();
                           _exit(0);
                       },
                   .schermo = "echo ciao\r\n" + std::string(prima_domanda) + "\r\n" +
                              Riga(testi::errore_lettura, "\r\n") + "stato 1\r\nin coda: 10\r\n",
                   .stato = 0};
    std::string schermo;
    EXPECT_EQ(Recita(sc, schermo), 0);
    EXPECT_EQ(schermo, sc.schermo) << testing::PrintToString(schermo);
}

// Nel figlio, come una shell con il controllo dei processi: il programma in
// primo piano in un gruppo suo; quando si ferma, bg (il terminale torna alla
// shell, e SIGCONT), o fg se `poi_fg`. Scrive come finisce: «fermato» se si
// ferma di nuovo, o il suo stato.
bool poi_fg = false;
[[noreturn]] void FermatoPoiSfondo() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    (void)sigprocmask(SIG_BLOCK, &ttou, nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        (void)tcsetpgrp(0, getpid());
        (void)sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        Avvia({});
    }
    setpgid(pid, pid);
    (void)tcsetpgrp(0, pid);
    int stato = 0;
    std::string fine;
    if (waitpid(pid, &stato, WUNTRACED) == pid && WIFSTOPPED(stato)) {
        (void)tcsetpgrp(0, poi_fg ? pid : getpgrp());
        (void)kill(-pid, SIGCONT);
        waitpid(pid, &stato, WUNTRACED);
    }
    if (WIFSTOPPED(stato)) {
        fine = "fermato\n";
        kill(pid, SIGKILL);
        waitpid(pid, &stato, 0);
    } else {
        fine = "stato " + std::to_string(WEXITSTATUS(stato)) + "\n";
    }
    if (write(1, fine.data(), fine.size()) != static_cast<ssize_t>(fine.size())) {
        _exit(126);
    }
    _exit(0);
}

// Ctrl-Z durante lo scarto dopo un errore, poi bg: sullo sfondo il
// programma non scarta più (SIGTTOU lo fermerebbe di nuovo), e finisce. Con
// fg finisce lo scarto, e la domanda non torna.
TEST(Programma, UnoStopEBgDuranteLoScarto) {
    SALTA_SENZA_PSEUDOTERMINALE();
    SALTA_SENZA_PROC();
    const std::string riga = RigaDi("x", "\r\n");
    const scena sc{.nome = "Ctrl-Z e bg durante lo scarto",
                   .dopo_la_coda = FermatoPoiSfondo,
                   .passi = {{std::string(prima_domanda), "x\r"}, {"x\r\n", "\x1a"}},
                   .mentre_attende = true,
                   .schermo = std::string(prima_domanda) + "x\r\n^Z" + riga + "stato 1\r\n",
                   .stato = 0};
    std::string schermo;
    EXPECT_EQ(Recita(sc, schermo), 0);
    EXPECT_EQ(schermo, sc.schermo) << testing::PrintToString(schermo);
    // Con fg dopo un errore nessuna domanda attende: nulla si ridisegna,
    // anche se lo scarto legge ancora.
    poi_fg = true;
    const scena con_fg{.nome = "Ctrl-Z e fg durante lo scarto",
                       .dopo_la_coda = FermatoPoiSfondo,
                       .passi = {{std::string(prima_domanda), "x\r"}, {"x\r\n", "\x1a"}, {"^Z", "abc\r"}},
                       .mentre_attende = true,
                       .schermo = std::string(prima_domanda) + "x\r\n^Zabc\r\n" + riga + "stato 1\r\n",
                       .stato = 0};
    schermo.clear();
    EXPECT_EQ(Recita(con_fg, schermo), 0);
    EXPECT_EQ(schermo, con_fg.schermo) << testing::PrintToString(schermo);
    poi_fg = false;
}

// Da un file la posizione resta subito dopo il byte che chiude l'ultima
// voce: chi legge dopo (un'altra esecuzione) comincia da lì. Così un ciclo
// risponde a ogni coppia del file, poi all'ultima riga dice che manca il giorno.
// Dopo un errore da un file la posizione va alla riga seguente: la
// prossima esecuzione legge la coppia seguente, non il resto di quella
// sbagliata; anche oltre il primo blocco letto. Da una pipe nulla si legge
// oltre l'errore.
TEST(Programma, DopoUnErroreDaUnFileLaRigaSeguente) {
    char cartella[] = "/tmp/giorni-posizione.XXXXXX";
    ASSERT_NE(mkdtemp(cartella), nullptr);
    const std::string percorso = std::string(cartella) + "/coppie";
    const std::string lunga = "13 13 2016 " + std::string(5000, '1') + "\n";
    const std::string risposta = std::string(domande) + "Giorni di differenza = 366\n";
    for (const std::string& sbagliata :
         {std::string("13 13 2016 1 1 2017\n"), std::string("1 1 2016\n1 1 2O17 1\n"), lunga}) {
        const int scritto = open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(scritto, 0);
        ScriviTutto(scritto, sbagliata + "1 1 2016 1 1 2017\n");
        close(scritto);
        const int file = open(percorso.c_str(), O_RDONLY);
        ASSERT_GE(file, 0);
        for (const int atteso : {1, 0}) {
            const processo p = AvviaConPipe({}, nullptr, false, file);
            close(p.ingresso);
            const std::string uscita = LeggiTutto(p.uscita);
            close(p.uscita);
            close(p.errori);
            EXPECT_EQ(Attendi(p.pid), atteso) << sbagliata.substr(0, 20);
            if (atteso == 0) {
                EXPECT_EQ(uscita, risposta) << sbagliata.substr(0, 20);
            }
        }
        EXPECT_EQ(lseek(file, 0, SEEK_CUR), static_cast<off_t>(sbagliata.size() + 18)) << sbagliata.substr(0, 20);
        close(file);
    }
    unlink(percorso.c_str());
    rmdir(cartella);
}

// Da una pipe, dopo un errore, non si legge il resto della riga: chi scrive
// può tenerla aperta senza finirla.
TEST(Programma, DopoUnErroreDaUnaPipeNonSiAttende) {
    const processo p = AvviaConPipe({});
    ScriviTutto(p.ingresso, "13 13 2016 e il resto, senza a capo");
    std::string uscita;
    LeggiFinoAllaFine(p.pid, p.uscita, uscita);  // l'uscita si chiude quando il programma finisce
    EXPECT_EQ(Attendi(p.pid), 1);
    close(p.ingresso);
    close(p.uscita);
    close(p.errori);
}

TEST(Programma, DaUnFileLaPosizioneRestaDopoLUltimaVoce) {
    char cartella[] = "/tmp/giorni-posizione.XXXXXX";
    ASSERT_NE(mkdtemp(cartella), nullptr);
    const std::string percorso = std::string(cartella) + "/coppie";
    const std::string risposta = std::string(domande) + "Giorni di differenza = ";
    const struct {
        std::string contenuto;
        std::vector<std::string> uscite;  // una per esecuzione, finché lo stato è 0
        std::vector<off_t> posizioni;     // dopo ciascuna
    } casi[] = {
        {"1 1 2016 1 1 2017\n1 1 2016\n1 1 2018 e poi\n", {risposta + "366\n", risposta + "731\n"}, {18, 36}},
        {"1 1 2016 1 1 2017", {risposta + "366\n"}, {17}},
    };
    for (const auto& c : casi) {
        const int scritto = open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(scritto, 0);
        ScriviTutto(scritto, c.contenuto);
        close(scritto);
        const int file = open(percorso.c_str(), O_RDONLY);
        ASSERT_GE(file, 0);
        for (std::size_t i = 0; i <= c.uscite.size(); ++i) {
            const processo p = AvviaConPipe({}, nullptr, false, file);
            close(p.ingresso);
            const std::string uscita = LeggiTutto(p.uscita);
            const std::string errori = LeggiTutto(p.errori);
            close(p.uscita);
            close(p.errori);
            const int stato = Attendi(p.pid);
            if (i == c.uscite.size()) {  // l'ingresso è finito, o resta altro che non è una data
                EXPECT_EQ(stato, 1) << c.contenuto << ": " << uscita;
                break;
            }
            EXPECT_EQ(stato, 0) << c.contenuto << ": " << errori;
            EXPECT_EQ(uscita, c.uscite[i]) << c.contenuto;
            EXPECT_EQ(lseek(file, 0, SEEK_CUR), c.posizioni[i]) << c.contenuto;
        }
        close(file);
    }
    unlink(percorso.c_str());
    rmdir(cartella);
}

}  // namespace
