// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Il terminale finto del fuzzer contro uno pseudo-terminale vero: ogni scena
// batte tasti uno alla volta, cambia i modi, legge, scrive e ferma chi è in
// primo piano, sui due; dopo ogni passo si confrontano ciò che attende
// (FIONREAD), ciò che dice poll, ciò che dà la lettura e ciò che compare
// dal lato padrone. Lo pseudo-terminale è il terminale di controllo di un
// processo figlio, in primo piano, che Ctrl-Z ferma davvero.
#include "terminale_finto.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "pseudoterminale.h"

namespace {

enum class azione : std::uint8_t { batti, modi, leggi, scrivi, riprendi, svuota, chiudi };

struct passo {
    azione cosa;
    std::string testo;  // i tasti, i modi come per stty, o ciò che si scrive
    std::size_t quanti = 0;
};

passo Batti(std::string tasti) {
    return {azione::batti, std::move(tasti)};
}
passo Modi(std::string stty) {
    return {azione::modi, std::move(stty)};
}
passo Leggi(std::size_t quanti) {
    return {azione::leggi, "", quanti};
}
passo Scrivi(std::string dati) {
    return {azione::scrivi, std::move(dati)};
}
passo Riprendi() {
    return {azione::riprendi, ""};
}
passo Svuota() {
    return {azione::svuota, ""};
}
passo ChiudiIlPadrone() {
    return {azione::chiudi, ""};
}

struct scena {
    const char* nome;
    std::vector<passo> passi;
};

// Le scene: ciò che il fuzzer chiede al terminale, e i casi che il
// programma ha trovato diversi da come li supponeva. Chiuso il lato
// padrone, come alla fine di una sessione del fuzzer, il programma vede la
// fine dell'ingresso.
std::vector<scena> Scene() {
    return {
        {"una riga intera", {Batti("1 1 2016\r"), Leggi(100), Leggi(1)}},
        {"una riga alla volta", {Batti("ab\rcd\r"), Leggi(100), Leggi(2), Leggi(100)}},
        {"Ctrl-D consegna ciò che precede",
         {Batti("1 1 20"), Batti("\x04"), Leggi(3), Leggi(100), Leggi(1), Batti("7\x04"), Leggi(1), Leggi(1),
          Leggi(1)}},
        {"Ctrl-D a un byte alla volta", {Batti("ab\x04"), Leggi(1), Leggi(1), Leggi(1), Leggi(1)}},
        {"Ctrl-D su una riga vuota", {Batti("\x04\x04"), Leggi(10), Leggi(10), Leggi(10)}},
        {"fuori dal modo canonico", {Modi("-icanon"), Batti("12\r"), Leggi(2), Leggi(5), Leggi(1)}},
        {"VMIN oltre 1",
         {Modi("-icanon min 5"), Batti("123"), Leggi(1), Leggi(5), Batti("4567"), Leggi(2), Leggi(1), Leggi(1)}},
        {"VMIN e VTIME", {Modi("-icanon min 3 time 1"), Batti("12"), Leggi(5), Leggi(1)}},
        {"VMIN 0", {Modi("-icanon min 0"), Leggi(5), Batti("ab"), Leggi(1), Leggi(5), Leggi(5)}},
        {"VMIN 0 e VTIME", {Modi("-icanon min 0 time 1"), Leggi(5), Batti("a"), Leggi(5)}},
        {"Ctrl-D fuori dal modo canonico", {Modi("-icanon"), Batti("a\x04"), Leggi(5)}},
        {"senza eco", {Modi("-echo"), Batti("1 2\r3"), Leggi(10), Modi("-echo -icanon"), Batti("4\r"), Leggi(10)}},
        {"solo gli Invio",
         {Modi("-echo echonl"), Batti("1 2\r3"), Leggi(10), Modi("-echo echonl -icanon"), Batti("4\r"), Leggi(10)}},
        {"senza icrnl", {Modi("-icrnl"), Batti("1\r2\n"), Leggi(10), Modi("-icrnl -icanon"), Batti("3\r"), Leggi(10)}},
        {"senza elaborazione dell'uscita",
         {Modi("-opost"), Batti("1 1\r"), Scrivi("Seconda\n"), Leggi(10), Modi("-opost -icanon"), Batti("2\r")}},
        {"l'uscita elaborata", {Scrivi("a\nb\r\n"), Batti("\t\x01")}},
        {"una riga a metà, poi fuori dal modo canonico", {Batti("1 1"), Modi("-icanon"), Leggi(10)}},
        {"ciò che attende diventa una riga", {Modi("-icanon"), Batti("12\r3"), Modi(""), Leggi(100), Leggi(1)}},
        // Le righe battute per readline, senza icrnl e senza eco, e il modo
        // canonico ridato dalla shell: una riga sola, con i \r dentro.
        {"righe senza icrnl e senza eco, poi il modo canonico",
         {Modi("-icanon -icrnl -echo"), Batti("1 1\recho\r"), Modi(""), Leggi(1), Leggi(100), Leggi(1)}},
        {"righe chiuse, poi il modo canonico di nuovo", {Batti("a\rb\r"), Modi("-icanon"), Modi(""), Leggi(100)}},
        {"Ctrl-D, poi fuori dal modo canonico", {Batti("ab\x04"), Modi("-icanon"), Leggi(10)}},
        {"Ctrl-Z svuota la coda",
         {Batti("1 1 20\x04"), Leggi(2), Batti("3"), Batti("\x1a"), Batti("4"), Riprendi(), Batti("\x04"), Leggi(10)}},
        {"i modi cambiano durante lo stop",
         {Batti("1 1"), Batti("\x1a"), Modi("-echo -icanon min 5"), Batti("2016"), Riprendi(), Leggi(1), Leggi(9),
          Batti("\x1a"), Modi(""), Riprendi(), Batti("x\r"), Leggi(9)}},
        {"Ctrl-Z senza eco", {Modi("-echo"), Batti("12\x1a"), Riprendi(), Batti("3\r"), Leggi(10)}},
        // tcflush: anche la riga canonica a metà, e in ogni modo.
        {"tcflush in modo canonico", {Batti("1 1\r20"), Svuota(), Batti("1\r"), Leggi(10), Leggi(10)}},
        {"tcflush fuori dal modo canonico",
         {Modi("-icanon min 0"), Batti("ab\rc"), Svuota(), Leggi(5), Batti("d"), Leggi(5)}},
        // Una riga a metà resa leggibile fuori dal modo canonico, poi i modi
        // di prima, come fa lo scarto dopo un errore.
        {"la riga a metà letta fuori dal modo canonico, poi i modi di prima",
         {Batti("1 x\recho"), Leggi(10), Modi("-icanon min 0"), Leggi(10), Leggi(10), Modi(""), Batti("a\r"),
          Leggi(10)}},
        {"il terminale chiuso", {Batti("1 1\r20"), ChiudiIlPadrone(), Leggi(10), Leggi(10)}},
        {"il terminale chiuso fuori dal modo canonico",
         {Modi("-icanon min 0"), Batti("12"), ChiudiIlPadrone(), Leggi(1)}},
    };
}

// I modi `stty` (parole separate da spazi: [-]icanon, [-]echo, [-]echonl,
// [-]opost, [-]icrnl, min N, time N) sopra quelli di un terminale appena aperto.
modi_finti ModiDa(const std::string& stty) {
    modi_finti m;
    std::size_t pos = 0;
    while (pos < stty.size()) {
        std::size_t fine = stty.find(' ', pos);
        fine = fine == std::string::npos ? stty.size() : fine;
        std::string parola = stty.substr(pos, fine - pos);
        pos = fine + 1;
        const bool si = !parola.starts_with('-');
        if (!si) {
            parola.erase(0, 1);
        }
        if (parola == "min" || parola == "time") {
            fine = stty.find(' ', pos);
            fine = fine == std::string::npos ? stty.size() : fine;
            const auto valore = static_cast<std::uint8_t>(std::stoi(stty.substr(pos, fine - pos)));
            pos = fine + 1;
            (parola == "min" ? m.minimo : m.decimi) = valore;
        } else if (parola == "icanon") {
            m.canonico = si;
        } else if (parola == "echo") {
            m.eco = si;
        } else if (parola == "echonl") {
            m.eco_a_capo = si;
        } else if (parola == "opost") {
            m.elaborato = si;
        } else if (parola == "icrnl") {
            m.invio_a_capo = si;
        } else {
            ADD_FAILURE() << "modo sconosciuto: " << parola;
        }
    }
    return m;
}

void Flag(tcflag_t& flag, tcflag_t quale, bool si) {
    flag = si ? (flag | quale) : (flag & ~quale);
}

// `modi` sul terminale vero; il resto come un terminale appena aperto
// (ISIG, IEXTEN, ECHOCTL, ONLCR, IXON).
void ImpostaVero(int fd, const modi_finti& modi) {
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    Flag(t.c_lflag, ICANON, modi.canonico);
    Flag(t.c_lflag, ECHO, modi.eco);
    Flag(t.c_lflag, ECHONL, modi.eco_a_capo);
    Flag(t.c_lflag, ECHOCTL | ISIG | IEXTEN, true);
    Flag(t.c_lflag, NOFLSH | TOSTOP, false);
    Flag(t.c_oflag, OPOST, modi.elaborato);
    Flag(t.c_oflag, ONLCR, true);
    Flag(t.c_oflag, OCRNL | ONOCR | ONLRET, false);
    Flag(t.c_iflag, ICRNL, modi.invio_a_capo);
    Flag(t.c_iflag, INLCR | IGNCR, false);
    t.c_cc[VMIN] = modi.minimo;
    t.c_cc[VTIME] = modi.decimi;
    t.c_cc[VEOF] = tasto_fine;
    t.c_cc[VSUSP] = tasto_stop;
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
}

// Lo pseudo-terminale vero: il lato padrone, quello del programma (il
// terminale di controllo del capo di una sessione figlia), e chi vi sta in
// primo piano; il capo dice per una pipe quando questo si ferma ('s') e
// riprende ('c').
struct terminale_vero {
    int padrone = -1;
    int suo = -1;
    pid_t capo = -1;
    pid_t primo_piano = -1;
    int notizie = -1;
};

// Un centesimo di secondo.
void Pausa() {
    const timespec centesimo{0, 10000000};
    (void)nanosleep(&centesimo, nullptr);
}

volatile std::sig_atomic_t sveglia = 0;
extern "C" void Sveglia(int /*segnale*/) {
    sveglia = 1;
}

// Nel figlio: capo di una sessione con il terminale come terminale di
// controllo, e un nipote in primo piano in un gruppo proprio, che Ctrl-Z
// ferma (un gruppo orfano non si fermerebbe).
[[noreturn]] void Capo(int suo, int notizie) {
    if (setsid() < 0 || ioctl(suo, TIOCSCTTY, 0) != 0) {
        _exit(2);
    }
    const pid_t nipote = fork();
    if (nipote == 0) {
        (void)setpgid(0, 0);
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        (void)sigprocmask(SIG_BLOCK, &ttou, nullptr);
        (void)tcsetpgrp(suo, getpid());
        while (true) {
            pause();
        }
    }
    int stato = 0;
    while (waitpid(nipote, &stato, WUNTRACED | WCONTINUED) == nipote) {
        if (WIFEXITED(stato) || WIFSIGNALED(stato)) {
            _exit(0);
        }
        const char notizia = WIFSTOPPED(stato) ? 's' : 'c';
        // Senza chi legge le notizie non c'è a chi dirlo.
        if (write(notizie, &notizia, 1) != 1) {
            _exit(1);
        }
    }
    _exit(0);
}

// Una notizia dal capo entro `millisecondi`, o 0.
char Notizia(const terminale_vero& v, int millisecondi) {
    pollfd p{v.notizie, POLLIN, 0};
    char n = 0;
    if (poll(&p, 1, millisecondi) == 1 && read(v.notizie, &n, 1) == 1) {
        return n;
    }
    return 0;
}

bool Apri(terminale_vero& v) {
    v.padrone = posix_openpt(O_RDWR | O_NOCTTY);
    if (v.padrone < 0 || grantpt(v.padrone) != 0 || unlockpt(v.padrone) != 0) {
        return false;
    }
    v.suo = open(ptsname(v.padrone), O_RDWR | O_NOCTTY);
    int tubo[2];
    if (v.suo < 0 || pipe(tubo) != 0) {
        return false;
    }
    (void)fcntl(v.padrone, F_SETFL, O_NONBLOCK);
    v.capo = fork();
    if (v.capo == 0) {
        // Il lato padrone resta solo a chi guarda, che può chiuderlo.
        close(v.padrone);
        close(tubo[0]);
        Capo(v.suo, tubo[1]);
    }
    close(tubo[1]);
    v.notizie = tubo[0];
    // Il nipote è in primo piano quando il gruppo del terminale non è più
    // quello del capo.
    for (int volte = 0; volte < 200; ++volte) {
        const pid_t gruppo = tcgetpgrp(v.padrone);
        if (gruppo > 0 && gruppo != v.capo) {
            v.primo_piano = gruppo;
            return true;
        }
        Pausa();
    }
    return false;
}

void Chiudi(const terminale_vero& v) {
    if (v.primo_piano > 0) {
        (void)kill(v.primo_piano, SIGKILL);
    }
    if (v.capo > 0) {
        int stato = 0;
        for (int volte = 0; volte < 200 && waitpid(v.capo, &stato, WNOHANG) == 0; ++volte) {
            Pausa();
        }
        (void)kill(v.capo, SIGKILL);
        (void)waitpid(v.capo, &stato, WNOHANG);
    }
    for (const int fd : {v.padrone, v.suo, v.notizie}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// Ciò che arriva al lato padrone: almeno `attesi` byte, se vengono entro un
// secondo, poi tutto ciò che segue senza pause.
std::string DalPadrone(const terminale_vero& v, std::size_t attesi) {
    std::string visto;
    for (int pausa = 0; pausa < 100 && visto.size() < attesi; ++pausa) {
        pollfd p{v.padrone, POLLIN, 0};
        if (poll(&p, 1, 10) == 1) {
            char blocco[256];
            const ssize_t n = read(v.padrone, blocco, sizeof blocco);
            visto.append(blocco, n > 0 ? static_cast<std::size_t>(n) : 0U);
        }
    }
    for (int quieto = 0; quieto < 2;) {
        pollfd p{v.padrone, POLLIN, 0};
        // poll sul lato del programma fa elaborare ciò che si è battuto.
        pollfd s{v.suo, POLLIN, 0};
        (void)poll(&s, 1, 0);
        if (poll(&p, 1, 20) == 1) {
            char blocco[256];
            const ssize_t n = read(v.padrone, blocco, sizeof blocco);
            visto.append(blocco, n > 0 ? static_cast<std::size_t>(n) : 0U);
            quieto = 0;
        } else {
            ++quieto;
        }
    }
    return visto;
}

// Una lettura vera di `capienza` byte: ciò che dà, e se attende ancora dopo
// mezzo secondo (un VTIME delle scene è più breve).
lettura_finta LeggiVero(const terminale_vero& v, std::size_t capienza) {
    struct sigaction azione = {};
    azione.sa_handler = Sveglia;
    sigemptyset(&azione.sa_mask);
    struct sigaction prima = {};
    (void)sigaction(SIGALRM, &azione, &prima);
    sveglia = 0;
    itimerval tempo{{0, 0}, {0, 500000}};
    (void)setitimer(ITIMER_REAL, &tempo, nullptr);
    std::string blocco(capienza, '\0');
    const ssize_t n = read(v.suo, blocco.data(), capienza);
    const int errore = errno;
    tempo = {};
    (void)setitimer(ITIMER_REAL, &tempo, nullptr);
    (void)sigaction(SIGALRM, &prima, nullptr);
    lettura_finta l{};
    l.attende = sveglia != 0;
    if (n < 0 && errore != EINTR) {
        ADD_FAILURE() << "read: " << std::strerror(errore);
    }
    l.dati = blocco.substr(0, n > 0 ? static_cast<std::size_t>(n) : 0U);
    return l;
}

std::string Visibile(std::string_view s) {
    std::string v;
    for (const char c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
            v += "\\x" + std::string(1, "0123456789abcdef"[(c >> 4) & 0xF]) + "0123456789abcdef"[c & 0xF];
        } else {
            v += c;
        }
    }
    return v;
}

// Un passo sul terminale vero e sul finto; "" se rispondono uguali.
std::string Confronta(terminale_vero& v, terminale_finto& f, const passo& p) {
    const std::size_t mostrati = f.schermo.size();
    std::string visto;
    std::string diverso;
    bool fermato = false;
    switch (p.cosa) {
        case azione::batti:
            for (const char tasto : p.testo) {
                if (!Modellato(tasto)) {
                    return "tasto senza modello";
                }
                const std::size_t prima = f.schermo.size();
                fermato = Batti(f, tasto) || fermato;
                if (write(v.padrone, &tasto, 1) != 1) {
                    return "write sul padrone non riuscita";
                }
                visto += DalPadrone(v, f.schermo.size() - prima);
            }
            break;
        case azione::modi:
            Imposta(f, ModiDa(p.testo));
            ImpostaVero(v.suo, f.modi);
            visto = DalPadrone(v, 0);
            break;
        case azione::leggi: {
            const lettura_finta finta = Leggi(f, p.quanti);
            const lettura_finta vera = LeggiVero(v, p.quanti);
            if (finta.dati != vera.dati || finta.attende != vera.attende) {
                diverso += "; read di " + std::to_string(p.quanti) + ": finto «" + Visibile(finta.dati) + "»" +
                           (finta.attende ? " e attende" : "") + ", vero «" + Visibile(vera.dati) + "»" +
                           (vera.attende ? " e attende" : "");
            }
            visto = DalPadrone(v, 0);
            break;
        }
        case azione::scrivi:
            Scrivi(f, p.testo);
            if (write(v.suo, p.testo.data(), p.testo.size()) != static_cast<ssize_t>(p.testo.size())) {
                return "write sul terminale non riuscita";
            }
            visto = DalPadrone(v, f.schermo.size() - mostrati);
            break;
        case azione::riprendi:
            if (kill(v.primo_piano, SIGCONT) != 0 || Notizia(v, 2000) != 'c') {
                return "chi è in primo piano non riprende";
            }
            visto = DalPadrone(v, 0);
            break;
        case azione::svuota:
            Svuota(f);
            if (tcflush(v.suo, TCIFLUSH) != 0) {
                return "tcflush non riuscita";
            }
            visto = DalPadrone(v, 0);
            break;
        case azione::chiudi:
            Chiudi(f);
            close(v.padrone);
            v.padrone = -1;
            break;
    }
    const std::string_view mostrato = std::string_view(f.schermo).substr(mostrati);
    if (visto != mostrato) {
        diverso += "; l'eco: finto «" + Visibile(mostrato) + "», vero «" + Visibile(visto) + "»";
    }
    const char notizia = Notizia(v, fermato ? 2000 : 0);
    if (p.cosa != azione::riprendi && (notizia == 's') != fermato) {
        diverso += fermato ? "; il vero non ferma chi è in primo piano" : "; il vero ferma chi è in primo piano";
    }
    int quanti = 0;
    if (ioctl(v.suo, FIONREAD, &quanti) != 0) {
        quanti = -1;
    }
    if (quanti != InCoda(f)) {
        diverso += "; FIONREAD: finto " + std::to_string(InCoda(f)) + ", vero " + std::to_string(quanti);
    }
    pollfd s{v.suo, POLLIN, 0};
    const bool pronto = poll(&s, 1, 0) == 1 && (s.revents & POLLIN) != 0;
    if (pronto != Pronto(f)) {
        diverso += std::string("; poll: finto ") + (Pronto(f) ? "pronto" : "non pronto") + ", vero " +
                   (pronto ? "pronto" : "non pronto");
    }
    if (((s.revents & POLLHUP) != 0) != f.chiuso) {
        diverso += std::string("; POLLHUP: finto ") + (f.chiuso ? "sì" : "no");
    }
    return diverso;
}

TEST(TerminaleFinto, RispondeComeUnoPseudoterminale) {
    SALTA_SENZA_PSEUDOTERMINALE();
    for (const scena& s : Scene()) {
        terminale_vero v;
        if (!Apri(v)) {
            Chiudi(v);
            FAIL() << s.nome << ": lo pseudo-terminale non ha un processo in primo piano";
        }
        terminale_finto f;
        ImpostaVero(v.suo, f.modi);
        std::size_t numero = 0;
        for (const passo& p : s.passi) {
            ++numero;
            const std::string diverso = Confronta(v, f, p);
            EXPECT_EQ(diverso, "") << s.nome << ", passo " << numero << " «" << Visibile(p.testo) << "»";
            if (!diverso.empty()) {
                break;
            }
        }
        Chiudi(v);
    }
}

}  // namespace
