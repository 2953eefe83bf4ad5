// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "prova_flussi.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "contratto.h"
#include "flussi.h"
#include "flussi_posix.h"
#include "programma.h"
#include "programma_posix.h"
#include "terminale_finto.h"
#include "testi.h"
#include "utf8.h"

namespace {

// I byte del copione, uno alla volta; finiti, 0: da lì ogni chiamata
// riesce per intero.
struct copione {
    std::string_view dati;
    std::size_t pos;
};

unsigned Prossimo(copione& c) {
    return c.pos < c.dati.size() ? static_cast<unsigned char>(c.dati[c.pos++]) : 0U;
}

// ----- Il dialogo sopra chiamate POSIX finte -----

enum class guasto : std::uint8_t { nessuno, lettura, uscita, errori };

// Una prova del dialogo: la configurazione, il copione e ciò che si è visto.
// Il terminale è il terminale finto (terminale_finto.h), confrontato con
// uno pseudo-terminale vero. Chi vi batte l'ingresso lo fa a pezzi, quando
// il programma attende; il cursore dello schermo segue ciò che il terminale
// manda a chi guarda.
struct prova_posix {
    copione c;
    std::string ingresso;
    std::size_t battuti;  // i byte dell'ingresso già battuti sul terminale
    std::size_t letti;    // i byte dell'ingresso che il programma ha letto
    bool terminale;       // lo standard error è il terminale
    bool da_terminale;    // lo standard input è un terminale: il terminale, se c'è
    bool uscita_sullo_schermo;
    bool guasto_ammesso;
    bool stop_ammessi;  // chi batte preme Ctrl-Z, cambia i modi e dà fg
    bool bg_ammessi;    // dopo Ctrl-Z, a volte bg, e fg quando il programma si ferma da sé
    // Avviato sullo sfondo (giorni &): il primo piano è della shell finché
    // il programma non si ferma da sé e chi batte non dà fg.
    bool sullo_sfondo;
    // Il terminale non è quello di controllo (setsid -w): tcgetpgrp non
    // riesce, e Ctrl-Z non ferma nessuno.
    bool non_di_controllo;
    bool alla_ripresa;       // il programma vede la ripresa dopo uno stop
    bool sempre_raw;         // l'ingresso ha un Ctrl-D da battere: mai il modo canonico
    bool sempre_senza_crnl;  // l'ingresso ha un \r da battere: mai icrnl
    terminale_finto t;
    std::size_t seguiti;  // i byte di t.schermo di cui il cursore tiene già conto
    guasto fatto;
    std::size_t fini;                 // i Ctrl-D battuti dopo l'ingresso
    std::vector<std::size_t> spinti;  // dove un Ctrl-D ha consegnato una riga senza Invio
    std::array<std::vector<std::string>, 3> consegne;
    std::array<std::string, 3> arrivati;  // i byte che le scritture hanno accettato
    std::size_t colonna;
    bool riga_vuota;            // sulla riga del cursore non c'è ancora nulla
    std::size_t continuazioni;  // i byte che mancano al carattere UTF-8 cominciato
    bool ultimo_del_programma;  // l'ultima cosa sullo schermo è del programma, non un'eco
    // Sulla riga del cursore, dopo l'ultimo testo del programma, c'è testo
    // battuto: mostrato dall'eco o dal programma che la ridisegna.
    bool battuto_sulla_riga;
    // Di ogni byte dell'ingresso, se l'eco l'ha mostrato quando si è battuto.
    std::vector<bool> visibili;
    // Il processo è ripreso dopo uno stop: la prossima consegna all'uscita,
    // se torna con \r, è la domanda di nuovo.
    bool ridisegno_atteso;
    std::size_t stop;     // gli stop fatti
    std::size_t scadute;  // le attese scadute dopo che chi batte ha finito
    long long orologio;   // i millisecondi delle attese a tempo scadute
    bool bloccati;        // il programma ha bloccato i segnali della tastiera (Ctrl-Z)
    std::size_t battuti_al_risultato;
    // La prossima scrittura è la prima di una consegna. Solo lì una
    // scrittura si guasta per sempre: dopo una parte già scritta, dove resti
    // il cursore non lo sa nemmeno il programma.
    bool inizio_consegna;
    // Il programma ha chiesto quanti byte attendono, e non ha consegnato
    // nulla dopo: una lettura ora vuota l'attesa prima della riga d'errore,
    // che è già decisa. Se è lei a guastarsi, la riga resta quella.
    bool chiesto_in_attesa;
    bool guasto_vuotando;
    std::string difetto;
};
prova_posix p;

ssize_t Errore(int e) {
    errno = e;
    return -1;
}

void Difetto(const std::string& quale) {
    if (p.difetto.empty()) {
        p.difetto = quale;
    }
}

// C'è un terminale: quello degli errori, o quello su cui si battono le date
// e si leggono le domande, con gli errori altrove.
bool CEUnoSchermo() {
    return p.terminale || (p.uscita_sullo_schermo && p.da_terminale);
}

bool SulloSchermo(int fd) {
    return (fd == 2 && p.terminale) || (fd == 1 && p.uscita_sullo_schermo && CEUnoSchermo());
}

// Un byte sullo schermo: \r torna alla prima colonna, \n scende di una
// riga e basta (l'elaborazione vi mette prima \r).
void Mostra(char b, bool del_programma) {
    p.riga_vuota = b == '\n' || (p.riga_vuota && b == '\r');
    if (b == '\n' || b == '\r') {
        p.colonna = b == '\r' ? 0 : p.colonna;
        p.battuto_sulla_riga = false;
    } else if (p.continuazioni > 0 && (static_cast<unsigned char>(b) & 0xC0U) == 0x80) {
        --p.continuazioni;  // dentro un carattere UTF-8
    } else {
        ++p.colonna;  // un carattere, o un byte non valido mostrato da solo
        const auto primo = static_cast<unsigned char>(b);
        p.continuazioni = 0;
        if (primo >= 0xF0) {
            p.continuazioni = 3;
        } else if (primo >= 0xE0) {
            p.continuazioni = 2;
        } else if (primo >= 0xC0) {
            p.continuazioni = 1;
        }
        p.battuto_sulla_riga = p.battuto_sulla_riga || !del_programma;
    }
    if (static_cast<unsigned char>(b) < 0x20) {
        p.continuazioni = 0;
    }
    p.ultimo_del_programma = del_programma;
}

// Il cursore segue ciò che il terminale ha mandato a chi guarda.
void Segui(bool del_programma) {
    for (; p.seguiti < p.t.schermo.size(); ++p.seguiti) {
        if (CEUnoSchermo()) {
            Mostra(p.t.schermo[p.seguiti], del_programma);
        }
    }
}

// Il tasto che dà `b` a chi legge: l'Invio dà \n con icrnl; senza, Ctrl-J.
char Tasto(char b) {
    return b == '\n' && p.t.modi.invio_a_capo ? '\r' : b;
}

bool FineRiga(char b) {
    return b == '\n' || (b == '\r' && !p.t.modi.canonico);
}

// Si battono altri `quanti` byte dell'ingresso, uno alla volta, e il
// terminale li ripete subito. Righe battute insieme finiscono con un Invio,
// se ne contengono uno: il resto di una riga battuto dopo, mentre il
// programma lavora, comparirebbe in un momento che il programma non può
// sapere. Senza elaborazione dell'uscita, o senza modo canonico, si batte
// una riga alla volta: righe incollate insieme lasciano il cursore dove il
// programma non può saperlo, perché la coda dice quanti byte attendono,
// non quali. In modo canonico un pezzo senza Invio finisce a volte con
// Ctrl-D, che lo consegna.
void Battuti(std::size_t quanti, bool solo_righe_intere) {
    std::size_t fine = std::min(p.ingresso.size(), p.battuti + quanti);
    const std::string_view finora = std::string_view(p.ingresso).substr(0, fine);
    std::size_t invio = std::string_view::npos;
    for (std::size_t i = p.battuti; i < fine; ++i) {
        if (FineRiga(finora[i])) {
            invio = i;
            if (!p.t.modi.canonico || !p.t.modi.elaborato) {
                break;
            }
        }
    }
    if (invio != std::string_view::npos) {
        fine = invio + 1;
    } else if (solo_righe_intere) {
        fine = p.battuti;
    }
    const bool spinta =
        p.t.modi.canonico && invio == std::string_view::npos && fine > p.battuti && Prossimo(p.c) % 4 == 0;
    for (; p.battuti < fine; ++p.battuti) {
        const char b = p.ingresso[p.battuti];
        const bool visibile = p.t.modi.eco || (b == '\n' && p.t.modi.eco_a_capo && p.t.modi.canonico);
        p.visibili[p.battuti] = visibile;
        (void)Batti(p.t, Tasto(b));
    }
    if (spinta) {
        (void)Batti(p.t, tasto_fine);
        p.spinti.push_back(p.battuti);
    }
    Segui(false);
}

// I modi dopo uno stop, come li lascia chi ha dato stty mentre il programma
// era fermo.
modi_finti AltriModi(unsigned scelta) {
    constexpr std::uint8_t minimi[] = {1, 0, 2, 5};
    modi_finti m;
    m.canonico = (scelta & 1U) == 0 && !p.sempre_raw;
    m.eco = (scelta & 2U) == 0;
    m.eco_a_capo = (scelta & 4U) != 0;
    m.elaborato = (scelta & 8U) == 0;
    m.invio_a_capo = (scelta & 16U) == 0 && !p.sempre_senza_crnl;
    m.minimo = minimi[(scelta >> 5U) % 4];
    m.decimi = static_cast<std::uint8_t>((scelta >> 7U) % 2);
    return m;
}

// Ctrl-Z mentre il programma attende o legge: il terminale svuota la coda
// e mostra ^Z; la shell scrive le sue righe, si batte fg, e magari prima
// stty. Poi arriva SIGCONT, con la maschera dell'attesa (`maschera`) o con
// quella di chi legge.
void Stop(const sigset_t* maschera) {
    ++p.stop;
    // Ciò che si perde si batte di nuovo dopo fg, e i Ctrl-D della fine si
    // premono di nuovo; il segno di un Ctrl-D non è dell'ingresso.
    p.fini = 0;
    p.battuti -= static_cast<std::size_t>(
        std::count_if(p.t.coda.begin(), p.t.coda.end(), [](byte_in_coda b) { return !b.chiude || b.b != '\0'; }));
    // Ciò che si batte di nuovo dopo uno stop che segue il risultato si batte
    // dopo di lui.
    p.battuti_al_risultato = std::min(p.battuti_al_risultato, p.battuti);
    (void)Batti(p.t, tasto_stop);
    // Con bg la shell riprende il programma sullo sfondo, e la sua riga
    // finisce al margine (il suo prompt, che il programma non può vedere,
    // non si conta); dopo lo stop che segue, fg.
    if (p.bg_ammessi && Prossimo(p.c) % 4 == 0) {
        p.t.schermo += "\r\n[1]+  Fermato  giorni\r\n$ bg\r\n[1]+ giorni &\r\n";
        Segui(false);
        p.sullo_sfondo = true;
        p.ridisegno_atteso = false;
    } else {
        p.t.schermo += "\r\n[1]+  Fermato  giorni\r\n$ fg\r\ngiorni\r\n";
        Segui(false);
        if (const unsigned scelta = Prossimo(p.c); scelta % 2 == 1) {
            Imposta(p.t, AltriModi(scelta >> 1U));
        }
        p.ridisegno_atteso = true;
    }
    p.battuto_sulla_riga = false;
    sigset_t fuori;
    (void)sigprocmask(SIG_SETMASK, maschera, &fuori);
    (void)raise(SIGCONT);
    // cppcheck-suppress unreachableCode ; raise(SIGCONT) torna: il gestore annota la ripresa
    (void)sigprocmask(SIG_SETMASK, &fuori, nullptr);
}

// Nulla è pronto, e il programma attende: chi batte batte ancora, o alla
// fine dell'ingresso preme Ctrl-D (in modo canonico, al più tre volte).
// Se non c'è più nulla da battere la sessione finisce e chi guarda chiude
// il terminale: il programma vede la fine dell'ingresso. Se ciò che il
// programma attende c'è già, attenderebbe per sempre.
bool Attesa(std::size_t gia_presi) {
    if (p.battuti < p.ingresso.size()) {
        Battuti(1 + Prossimo(p.c) % 24, false);
        return true;
    }
    if (p.t.modi.canonico && p.fini < 3) {
        ++p.fini;
        (void)Batti(p.t, tasto_fine);
        return true;
    }
    const bool pronti = p.t.modi.canonico ? p.t.chiusi > 0 : !p.t.coda.empty();
    if (pronti || gia_presi > 0) {
        Difetto("il programma attende per sempre, con " + std::to_string(p.t.coda.size() + gia_presi) +
                " byte battuti e non dati");
    }
    Chiudi(p.t);
    return false;
}

// Un guasto definitivo, se il copione lo chiede e non ce n'è già stato uno.
bool Guasto(unsigned op, guasto quale) {
    if (op % 8 != 3 || !p.guasto_ammesso || p.fatto != guasto::nessuno) {
        return false;
    }
    p.fatto = quale;
    return true;
}

// Un'interruzione da un segnale o un descrittore non ancora pronto, se il
// copione li chiede: l'errno, o 0.
int Transitorio(unsigned op) {
    switch (op % 8) {
        case 1:
            return EINTR;
        case 2:
            return EAGAIN;
        default:
            return 0;
    }
}

ssize_t LeggiFinto(int /*fd*/, void* blocco, std::size_t capienza) {
    // Sullo sfondo la lettura ferma il programma (SIGTTIN); chi batte dà
    // fg, e SIGCONT interrompe la lettura.
    if (p.sullo_sfondo && p.da_terminale) {
        if (!p.bg_ammessi) {
            Difetto("il programma legge dal terminale stando sullo sfondo");
        }
        p.sullo_sfondo = false;
        p.t.schermo += "\r\n[1]+  Fermato (ingresso dal terminale)  giorni\r\n$ fg\r\ngiorni\r\n";
        Segui(false);
        p.ridisegno_atteso = true;
        p.battuto_sulla_riga = false;
        (void)raise(SIGCONT);
        return Errore(EINTR);
    }
    if (p.fatto == guasto::lettura) {
        return Errore(EIO);
    }
    const unsigned op = Prossimo(p.c);
    // Un terminale non bloccante dice EAGAIN solo se la lettura
    // attenderebbe un primo byte.
    const bool nulla =
        p.t.modi.canonico ? p.t.chiusi == 0 : p.t.coda.empty() && (p.t.modi.minimo > 0 || p.t.modi.decimi > 0);
    if (const int e = Transitorio(op); e != 0 && (e != EAGAIN || !p.da_terminale || nulla)) {
        return Errore(e);
    }
    if (Guasto(op, guasto::lettura)) {
        p.guasto_vuotando = p.chiesto_in_attesa;
        return Errore(EIO);
    }
    // Uno stop mentre legge: SIGCONT interrompe la lettura.
    if (p.da_terminale && p.alla_ripresa && p.stop_ammessi && !p.bloccati && !p.sullo_sfondo && !p.t.chiuso &&
        p.stop < 4 && op % 8 == 4 && Prossimo(p.c) % 2 == 0) {
        Stop(nullptr);
        return Errore(EINTR);
    }
    std::string dati;
    if (!p.da_terminale) {
        // Da una pipe o da un file una lettura può dare meno di quanto c'è.
        std::size_t n = std::min(capienza, p.ingresso.size() - p.letti);
        if (op / 8 != 0) {
            n = std::min<std::size_t>(n, op / 8);
        }
        dati = p.ingresso.substr(p.letti, n);
    } else {
        // Dal terminale come lo dà il kernel; mentre la lettura attende, chi
        // batte batte ancora. Prima che VTIME scada, a volte.
        while (true) {
            const lettura_finta l = Leggi(p.t, capienza - dati.size());
            dati += l.dati;
            if (l.scaduta && Prossimo(p.c) % 2 == 0 && p.battuti < p.ingresso.size()) {
                Battuti(1 + Prossimo(p.c) % 24, false);
                continue;
            }
            if (!l.attende) {
                break;
            }
            if (!Attesa(dati.size())) {
                return 0;
            }
        }
    }
    std::memcpy(blocco, dati.data(), dati.size());
    p.letti += dati.size();
    return static_cast<ssize_t>(dati.size());
}

ssize_t ScriviFinto(int fd, const void* dati, std::size_t quanti) {
    if ((fd == 1 && p.fatto == guasto::uscita) || (fd == 2 && p.fatto == guasto::errori)) {
        return Errore(EIO);
    }
    const unsigned op = Prossimo(p.c);
    if (const int e = Transitorio(op); e != 0) {
        return Errore(e);
    }
    const bool inizio = p.inizio_consegna;
    p.inizio_consegna = false;
    if (inizio && Guasto(op, fd == 1 ? guasto::uscita : guasto::errori)) {
        return Errore(EIO);
    }
    const std::size_t n = op / 8 == 0 ? quanti : std::min<std::size_t>(quanti, op / 8);
    const std::string_view scritti(static_cast<const char*>(dati), n);
    p.arrivati.at(static_cast<std::size_t>(fd)).append(scritti);
    if (SulloSchermo(fd)) {
        Scrivi(p.t, scritti);
        Segui(true);
    }
    return static_cast<ssize_t>(n);
}

// Un'attesa di `millisecondi` (-1: senza fine) che l'ingresso sia pronto,
// come la vede poll sul terminale finto.
int AttendiIngresso(int millisecondi) {
    while (!Pronto(p.t)) {
        if (millisecondi == 0) {
            return 0;
        }
        // Sullo sfondo ciò che si batte è della shell: il tempo passa e
        // basta. Senza fine, si attenderebbe per sempre.
        if (p.sullo_sfondo) {
            if (millisecondi < 0) {
                Difetto("il programma attende senza fine stando sullo sfondo");
                return 1;
            }
            p.orologio += millisecondi;
            return 0;
        }
        // Il tempo scade prima che si batta altro; se chi batte ha finito e
        // il programma attende ancora e ancora, è come un'attesa senza fine.
        const bool finito = p.battuti == p.ingresso.size();
        if (millisecondi > 0 && (finito || Prossimo(p.c) % 2 == 0) && (!finito || ++p.scadute < 100)) {
            p.orologio += millisecondi;
            return 0;
        }
        if (!Attesa(0)) {
            return 1;  // la sessione è finita: la lettura lo dirà
        }
        // In un'attesa a tempo si batte al più un pezzo.
        if (millisecondi > 0) {
            return Pronto(p.t) ? 1 : 0;
        }
    }
    return 1;
}

int Attendi(pollfd* descrittori, int millisecondi) {
    const unsigned op = Prossimo(p.c);
    if (op % 8 == 1) {
        return static_cast<int>(Errore(EINTR));
    }
    const int fd = descrittori[0].fd;
    if (fd == 0 && Guasto(op, guasto::lettura)) {
        p.guasto_vuotando = p.chiesto_in_attesa;
        return static_cast<int>(Errore(ENOMEM));
    }
    if (fd == 0 && p.da_terminale && p.fatto != guasto::lettura) {
        const bool pronto = p.t.chiuso || AttendiIngresso(millisecondi) > 0;
        const int pronti = pronto ? POLLIN : 0;
        descrittori[0].revents = static_cast<short>(p.t.chiuso ? (POLLIN | POLLHUP) : pronti);
        return pronto ? 1 : 0;
    }
    descrittori[0].revents = descrittori[0].events;
    return 1;
}

int AttendiFinto(pollfd* descrittori, nfds_t /*quanti*/, int millisecondi) {
    return Attendi(descrittori, millisecondi);
}

// L'attesa di chi legge, che dopo uno stop riprende con SIGCONT: uno stop
// viene quando il copione lo chiede, se nulla si può leggere.
int AttendiSegnaliFinto(pollfd* descrittori, nfds_t /*quanti*/, const timespec* tempo, const sigset_t* maschera) {
    if (p.stop_ammessi && p.alla_ripresa && p.da_terminale && !p.sullo_sfondo && !p.t.chiuso && p.stop < 4 &&
        !Pronto(p.t) && Prossimo(p.c) % 4 == 0) {
        Stop(maschera);
        return static_cast<int>(Errore(EINTR));
    }
    const int millisecondi = tempo == nullptr ? -1 : static_cast<int>(tempo->tv_sec * 1000 + tempo->tv_nsec / 1000000);
    return Attendi(descrittori, millisecondi);
}

// FIONREAD.
int InCodaFinta(int /*fd*/) {
    p.chiesto_in_attesa = true;
    return InCoda(p.t);
}

// I descrittori che sono il terminale finto: lo standard input, se lo è, e
// quelli sullo schermo.
bool TerminaleFinto(int fd) {
    return (fd == 0 && p.da_terminale) || SulloSchermo(fd);
}

// Il primo piano è del programma, o della shell se è sullo sfondo.
pid_t PrimoPianoFinto(int fd) {
    if (!TerminaleFinto(fd) || p.non_di_controllo) {
        return static_cast<pid_t>(Errore(ENOTTY));
    }
    return p.sullo_sfondo ? getpgrp() + 1 : getpgrp();
}

// Sullo sfondo il programma si ferma da sé (SIGTTIN) prima della prima
// domanda: la shell lo dice, chi batte dà fg, e arriva SIGCONT con la
// maschera di chi ha mandato il segnale.
int SegnalaFinto(pid_t chi, int segnale) {
    if (chi != 0 || segnale != SIGTTIN || !p.sullo_sfondo) {
        Difetto("il programma manda il segnale " + std::to_string(segnale) + " a " + std::to_string(chi) +
                (p.sullo_sfondo ? " dallo sfondo" : " dal primo piano"));
        return 0;
    }
    p.sullo_sfondo = false;
    p.t.schermo += "[1]+  Fermato (ingresso dal terminale)  giorni\r\n$ fg\r\ngiorni\r\n";
    Segui(false);
    (void)raise(SIGCONT);
    return 0;
}

// isatty e fstat: un terminale solo, gli altri descrittori sono pipe.
int ETerminaleFinto(int fd) {
    if (!TerminaleFinto(fd)) {
        return static_cast<int>(Errore(ENOTTY));
    }
    return 1;
}

int StatoFinto(int fd, struct stat* visto) {
    *visto = {};
    visto->st_mode = TerminaleFinto(fd) ? S_IFCHR : S_IFIFO;
    visto->st_rdev = TerminaleFinto(fd) ? 0x8800 : 0;
    return 0;
}

// tcflush: ciò che attende si perde.
int SvuotaFinto(int /*fd*/) {
    if (p.sullo_sfondo) {
        Difetto("il programma svuota il terminale stando sullo sfondo: SIGTTOU lo ferma");
    }
    Svuota(p.t);
    return 0;
}

// tcgetattr e tcsetattr sui modi del terminale finto.
int PrendiModiFinti(int fd, termios* modi) {
    if (!TerminaleFinto(fd)) {
        return static_cast<int>(Errore(ENOTTY));
    }
    *modi = {};
    const auto flag = [](bool si, tcflag_t quale) { return si ? quale : tcflag_t{0}; };
    modi->c_lflag = flag(p.t.modi.canonico, ICANON) | flag(p.t.modi.eco, ECHO) | flag(p.t.modi.eco_a_capo, ECHONL);
    modi->c_oflag = flag(p.t.modi.elaborato, OPOST | ONLCR);
    modi->c_iflag = flag(p.t.modi.invio_a_capo, ICRNL);
    modi->c_cc[VMIN] = p.t.modi.minimo;
    modi->c_cc[VTIME] = p.t.modi.decimi;
    return 0;
}

int MettiModiFinti(int /*fd*/, const termios* modi) {
    if (p.sullo_sfondo) {
        Difetto("il programma cambia i modi del terminale stando sullo sfondo: SIGTTOU lo ferma");
    }
    modi_finti m;
    m.canonico = (modi->c_lflag & ICANON) != 0;
    m.eco = (modi->c_lflag & ECHO) != 0;
    m.eco_a_capo = (modi->c_lflag & ECHONL) != 0;
    m.elaborato = (modi->c_oflag & OPOST) != 0;
    m.invio_a_capo = (modi->c_iflag & ICRNL) != 0;
    m.minimo = modi->c_cc[VMIN];
    m.decimi = modi->c_cc[VTIME];
    Imposta(p.t, m);
    return 0;
}

// La maschera vera; con Ctrl-Z bloccato chi batte non ferma il programma.
int MascheraFinta(int come, const sigset_t* nuova, sigset_t* vecchia) {
    const int esito = sigprocmask(come, nuova, vecchia);
    sigset_t adesso;
    (void)sigprocmask(SIG_SETMASK, nullptr, &adesso);
    p.bloccati = sigismember(&adesso, SIGTSTP) == 1;
    return esito;
}

// Il descrittore 0 del processo non è l'ingresso finto: non si sposta.
off_t SpostaFinto(int /*fd*/, off_t /*quanto*/, int /*da*/) {
    Difetto("il programma sposta la posizione di una pipe o di un terminale");
    return -1;
}

constexpr chiamate_posix finte{LeggiFinto,          ScriviFinto,    AttendiFinto,    [](int) { return 0; },
                               AttendiSegnaliFinto, InCodaFinta,    PrimoPianoFinto, SvuotaFinto,
                               PrendiModiFinti,     MettiModiFinti, MascheraFinta,   [] { return p.orologio; },
                               ETerminaleFinto,     StatoFinto,     ::getpgrp,       SegnalaFinto,
                               SpostaFinto,         ::sigaction};

// Dove comincia nell'ingresso la risposta alla seconda domanda: dopo il
// byte che chiude la terza voce. Conta solo per un ingresso stampabile.
std::size_t InizioDellaSecondaData(std::string_view ingresso) {
    constexpr std::string_view spazi = " \t\n\r\v\f";
    std::size_t i = 0;
    for (int voce = 0; voce < 3; ++voce) {
        i = std::min(ingresso.size(), ingresso.find_first_not_of(spazi, i));
        i = std::min(ingresso.size(), ingresso.find_first_of(spazi, i));
    }
    return std::min(ingresso.size(), i + 1);
}

// La domanda di nuovo dopo uno stop mostra di ciò che se ne è letto al più
// quanto l'eco ne aveva mostrato: nulla di ciò che si è battuto senza eco.
// (Un carattere di controllo, o \, si mostra in un altro modo: lì non si
// conta.)
void GiudicaIlRidisegno(std::string_view dati) {
    for (const std::string_view domanda : {"Prima data (gg mm aaaa): ", "Seconda data (gg mm aaaa): "}) {
        const std::size_t dove = dati.find(domanda);
        if (dove == std::string_view::npos) {
            continue;
        }
        const std::string_view battuto = dati.substr(dove + domanda.size());
        const std::size_t inizio = domanda.starts_with('P') ? 0 : InizioDellaSecondaData(p.ingresso);
        std::size_t mostrati = 0;
        bool stampabili = true;
        for (std::size_t i = inizio; i < p.letti; ++i) {
            const auto b = static_cast<unsigned char>(p.ingresso[i]);
            mostrati += p.visibili[i] ? 1U : 0U;
            stampabili = stampabili && (b == '\n' || (b >= 0x20 && b < 0x7f && b != '\\'));
        }
        // In caratteri: una voce lunga finisce con «…».
        const auto caratteri = static_cast<std::size_t>(std::count_if(
            battuto.begin(), battuto.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0U) != 0x80; }));
        if (stampabili && caratteri > mostrati) {
            Difetto("terminale: dopo lo stop «" + std::string(battuto) +
                    "» mostra più di ciò che l'eco aveva mostrato (di «" +
                    p.ingresso.substr(inizio, p.letti - std::min(inizio, p.letti)) + "», " + std::to_string(mostrati) +
                    " byte)");
        }
        p.battuto_sulla_riga = !battuto.empty();
    }
}

// Ogni consegna si annota, e se riesce arriva per intero; sul terminale la
// riga d'errore comincia al margine, una domanda e il risultato al margine
// o dopo il testo del programma, mai dopo ciò che si è battuto, e nessuna
// consegna lascia una riga vuota prima di sé.
std::ptrdiff_t ConsegnaAnnotata(void* destinazione, std::string_view dati) {
    const int fd = static_cast<const descrittore*>(destinazione)->fd;
    // Il ridisegno torna con \r sulla riga che la shell ha lasciato vuota;
    // con l'uscita altrove non c'è.
    const bool ridisegno = fd == 1 && p.ridisegno_atteso && dati.starts_with('\r') && !dati.starts_with("\r\n");
    p.ridisegno_atteso = p.ridisegno_atteso && fd != 1;
    if (!ridisegno) {
        p.consegne.at(static_cast<std::size_t>(fd)).emplace_back(dati);
    }
    // Il ridisegno non si guasta per sempre: il programma ne lascia il
    // guasto, che vedrebbe alla consegna seguente.
    p.inizio_consegna = !ridisegno;
    if (dati.find("Giorni di differenza = ") != std::string_view::npos) {
        p.battuti_al_risultato = p.battuti;
    }
    p.chiesto_in_attesa = false;
    const bool domanda = dati.find(" data (gg mm aaaa): ") != std::string_view::npos;
    if (SulloSchermo(fd)) {
        // Un a capo che lascia vuota la riga che scende, o un \r che torna su
        // una riga già scritta, non portano al margine: lo mancano.
        const std::string_view a_capo = p.t.modi.elaborato ? "\n" : "\r\n";
        const bool scende = dati.starts_with(a_capo);
        const bool torna = !scende && dati.starts_with('\r');
        if (scende && p.riga_vuota) {
            Difetto("terminale: una riga vuota prima di «" + std::string(dati.substr(a_capo.size())) + "»");
        }
        if (torna && !p.riga_vuota) {
            Difetto("terminale: «" + std::string(dati.substr(1)) + "» scrive sopra una riga già scritta");
        }
        const bool errore = fd == 2;
        const bool risposta = dati.find("Giorni di differenza = ") != std::string_view::npos;
        if (!scende && !torna && p.colonna != 0 &&
            (errore || ((risposta || domanda) && (!p.ultimo_del_programma || p.battuto_sulla_riga)))) {
            Difetto("terminale: «" + std::string(dati) + "» non comincia al margine (colonna " +
                    std::to_string(p.colonna) + ")");
        }
    }
    const std::size_t prima = p.arrivati.at(static_cast<std::size_t>(fd)).size();
    const std::ptrdiff_t consegnati = Consegna(destinazione, dati);
    if (consegnati >= 0 && (static_cast<std::size_t>(consegnati) != dati.size() ||
                            p.arrivati.at(static_cast<std::size_t>(fd)).substr(prima) != dati)) {
        Difetto("la consegna riuscita di «" + std::string(dati) + "» è arrivata come «" +
                p.arrivati.at(static_cast<std::size_t>(fd)).substr(prima) + "»");
    }
    if (consegnati >= 0 && SulloSchermo(fd)) {
        if (ridisegno) {
            GiudicaIlRidisegno(dati);
        }
    }
    return consegnati;
}

struct esito {
    int stato;
    std::string uscita;  // le consegne, senza l'a capo messo per il margine
    std::string errori;
};

// Senza l'a capo messo per il margine prima di ogni consegna, e senza il
// \r che senza elaborazione dell'uscita precede ogni \n del programma.
std::string SenzaMargine(const std::vector<std::string>& consegne) {
    std::string testo;
    for (std::string_view c : consegne) {
        for (const std::string_view margine : {"\r\n", "\n", "\r"}) {
            if (c.starts_with(margine)) {
                c.remove_prefix(margine.size());
                break;
            }
        }
        for (std::size_t ritorno = c.find("\r\n"); ritorno != std::string_view::npos; ritorno = c.find("\r\n")) {
            testo.append(c.substr(0, ritorno));
            c.remove_prefix(ritorno + 1);
        }
        testo += c;
    }
    return testo;
}

esito Esegui(const prova_posix& prova, const modi_finti& modi) {
    p = prova;
    p.riga_vuota = true;
    p.visibili.assign(p.ingresso.size(), false);
    p.t.modi = modi;
    // Battuto prima che il programma parta: righe intere, in modo canonico e
    // con l'uscita elaborata. Il resto di una riga, o in modo raw ogni byte,
    // si vede sullo schermo ma non si conta in attesa (FIONREAD); e senza
    // elaborazione anche una riga intera lascia il cursore dove il programma,
    // appena partito, non può saperlo.
    // Sullo sfondo, ciò che si batte è della shell.
    if (p.da_terminale && modi.canonico && modi.elaborato && !p.sullo_sfondo) {
        Battuti(Prossimo(p.c) % 32, true);
    }
    // I descrittori come li vede SulloSchermo, collegati come nel programma.
    descrittori_standard d{};
    flussi_standard flussi = FlussiPosix(d, SulloSchermo(finte), &finte);
    flussi.scrivi_uscita = ConsegnaAnnotata;
    flussi.scrivi_errori = ConsegnaAnnotata;
    p.alla_ripresa = d.ingresso.alla_ripresa;
    if (p.alla_ripresa) {
        SegnalaLaRipresa(finte);
        AttendiIlPrimoPiano(d.ingresso);
    }
    if (p.sullo_sfondo) {
        Difetto("il programma comincia il dialogo stando sullo sfondo");
    }
    const int stato = DialogoSu(flussi);
    // Dopo un errore nulla di ciò che si è battuto resta alla shell.
    if (stato != 0 && p.da_terminale && p.fatto == guasto::nessuno && !p.t.chiuso && !p.t.coda.empty()) {
        std::string restati;
        for (const byte_in_coda b : p.t.coda) {
            restati += b.b;
        }
        Difetto("dopo un errore «" + restati + "» resta alla shell");
    }
    // Ogni riga del programma finisce al margine, anche quella della domanda
    // lasciata quando la riga d'errore va altrove; salvo se è la scrittura a
    // guastarsi. Dopo un risultato scritto altrove il programma non scrive
    // più sullo schermo, e l'eco di ciò che si batte resta dov'è.
    Segui(false);
    if (CEUnoSchermo() && (stato != 0 || p.ultimo_del_programma) && p.colonna != 0 &&
        (p.fatto == guasto::nessuno || p.fatto == guasto::lettura)) {
        Difetto("terminale: alla fine il cursore è nella colonna " + std::to_string(p.colonna));
    }
    // Dopo il risultato la riga della sesta voce è del programma fino al suo
    // Invio: nulla ne resta alla shell. In modo canonico il programma non
    // attende l'Invio: ciò che si batte dopo il risultato è della shell.
    const std::size_t dovuti = p.t.modi.canonico ? p.battuti_al_risultato : p.ingresso.size();
    if (stato == 0 && p.da_terminale && p.fatto == guasto::nessuno && p.letti > 0 && p.letti < dovuti &&
        !FineRiga(p.ingresso[p.letti - 1]) && std::find(p.spinti.begin(), p.spinti.end(), p.letti) == p.spinti.end()) {
        Difetto("il resto della riga della sesta voce, «" + p.ingresso.substr(p.letti) + "», resta alla shell");
    }
    return {stato, SenzaMargine(p.consegne[1]), SenzaMargine(p.consegne[2])};
}

std::string ProvaPosix(copione& c) {
    const unsigned configurazione = Prossimo(c);
    const std::size_t lunghezza = Prossimo(c);
    prova_posix prova{};
    prova.ingresso = std::string(c.dati.substr(std::min(c.pos, c.dati.size()), lunghezza));
    c.pos += prova.ingresso.size();
    // Il riferimento: nessun terminale, ogni chiamata riesce per intero.
    prova.c = {{}, 0};
    const esito atteso = Esegui(prova, {});
    // Dopo un errore l'uscita finisce la riga che ha cominciato.
    if (atteso.stato != 0 && !p.arrivati[1].ends_with('\n')) {
        return "in un pezzo solo l'uscita «" + p.arrivati[1] + "» non finisce la riga";
    }
    if (const std::string guasto = ConfrontaConModello(prova.ingresso, atteso.stato, atteso.uscita, atteso.errori);
        !guasto.empty()) {
        return "in un pezzo solo: " + guasto;
    }
    const unsigned altri = Prossimo(c);
    const unsigned avvio = Prossimo(c);
    prova.c = c;
    prova.terminale = (configurazione & 1U) != 0;
    prova.da_terminale =
        (configurazione & 2U) != 0 && std::all_of(prova.ingresso.begin(), prova.ingresso.end(),
                                                  [](char b) { return Modellato(b) && b != tasto_stop; });
    prova.uscita_sullo_schermo = (configurazione & 4U) != 0;
    prova.guasto_ammesso = (configurazione & 32U) != 0;
    prova.non_di_controllo = (avvio & 2U) != 0;
    prova.stop_ammessi = (altri & 1U) != 0 && !prova.non_di_controllo;
    prova.bg_ammessi = prova.stop_ammessi && (avvio & 4U) != 0;
    // Sullo sfondo da un ingresso che non è lo schermo il kernel ferma la
    // prima lettura: qui non si prova.
    prova.sullo_sfondo = (avvio & 1U) != 0 && prova.da_terminale && (prova.terminale || prova.uscita_sullo_schermo) &&
                         !prova.non_di_controllo;
    prova.sempre_raw = prova.ingresso.find(tasto_fine) != std::string::npos;
    prova.sempre_senza_crnl = prova.ingresso.find('\r') != std::string::npos;
    // I modi ECHO (spento con 128) ed ECHONL (64), ICANON (16), OPOST (8);
    // ICRNL, VMIN e VTIME da `altri`.
    constexpr std::uint8_t minimi[] = {1, 1, 0, 2, 5, 1, 0, 3};
    modi_finti modi;
    modi.elaborato = (configurazione & 8U) == 0;
    modi.canonico = (configurazione & 16U) == 0 && !prova.sempre_raw;
    modi.eco = (configurazione & 128U) == 0;
    modi.eco_a_capo = (configurazione & 64U) != 0;
    modi.invio_a_capo = (altri & 2U) == 0 && !prova.sempre_senza_crnl;
    modi.minimo = minimi[(altri >> 2U) % 8];
    modi.decimi = static_cast<std::uint8_t>((altri >> 5U) % 3);
    const esito visto = Esegui(prova, modi);
    const auto mostra = [&](const esito& e) {
        return "stato " + std::to_string(e.stato) + ", uscita «" + e.uscita + "», errori «" + e.errori + "»";
    };
    const std::string confronto = "; in un pezzo solo " + mostra(atteso) + ", a pezzi " + mostra(visto);
    // Se l'ingresso si guasta mentre attende ciò che si è battuto, dove ne
    // finisca l'eco non lo sa nemmeno il programma: lo schermo non si giudica.
    const bool eco_ignota = p.fatto == guasto::lettura && (p.guasto_vuotando || p.letti < p.battuti);
    if (!p.difetto.empty() && !eco_ignota) {
        return p.difetto + confronto;
    }
    // Dopo la risposta lo standard error può portare solo il margine, dopo
    // l'eco di un Invio che non va a capo: non è una riga d'errore.
    const auto righe_d_errore =
        static_cast<std::size_t>(std::count_if(p.consegne[2].begin(), p.consegne[2].end(), [](const std::string& sola) {
            return sola != "\n" && sola != "\r\n" && sola != "\r";
        }));
    switch (p.fatto) {
        case guasto::nessuno:
            if (visto.stato != atteso.stato || visto.uscita != atteso.uscita || visto.errori != atteso.errori) {
                return "diverso" + confronto;
            }
            if (righe_d_errore != (atteso.stato == 0 ? 0U : 1U)) {
                return std::to_string(righe_d_errore) + " consegne di errori" + confronto;
            }
            return "";
        case guasto::lettura:
            // Guasta mentre si legge ciò che attende, prima di una consegna,
            // o dopo il risultato, mentre si legge il resto della sua riga: se
            // l'esito era già deciso resta quello; se no il dialogo lo vede
            // alla lettura seguente.
            if ((p.guasto_vuotando || atteso.stato == 0) && visto.stato == atteso.stato &&
                visto.uscita == atteso.uscita && visto.errori == atteso.errori) {
                return "";
            }
            [[fallthrough]];
        case guasto::uscita: {
            // Guasta l'ultima scrittura, l'a capo che chiude la domanda dopo
            // un errore già scritto: l'esito resta quello.
            if (p.fatto == guasto::uscita && atteso.stato != 0 && visto.stato == atteso.stato &&
                visto.uscita == atteso.uscita && visto.errori == atteso.errori) {
                return "";
            }
            const std::string riga =
                testi::programma +
                std::string(p.fatto == guasto::lettura ? testi::errore_lettura : testi::errore_scrittura) + "\n";
            if (visto.stato != 1 || visto.errori != riga || righe_d_errore != 1 ||
                !atteso.uscita.starts_with(visto.uscita)) {
                return "dopo un guasto definitivo" + confronto;
            }
            return "";
        }
        case guasto::errori:
            // Dopo la risposta lo standard error porta solo il margine: se
            // non riesce, come ogni scrittura, lo stato è 1, e la risposta
            // resta intera.
            if (visto.stato != 1 || visto.uscita != atteso.uscita) {
                return "dopo un guasto degli errori" + confronto;
            }
            return "";
    }
    return "";
}

// ----- Uno scrittore che consegna a una console di Windows -----

struct console_finta {
    std::string accettati;
    std::wstring larghi;
};
console_finta console;

// Come la console di Windows: converte in UTF-16 e lascia il carattere
// interrotto alla fine per la consegna seguente.
std::ptrdiff_t ConsegnaAllaConsole(void* /*destinazione*/, std::string_view dati) {
    std::size_t usati = 0;
    console.larghi += Utf16(dati, usati);
    console.accettati += dati.substr(0, usati);
    return static_cast<std::ptrdiff_t>(usati);
}

std::string ProvaScrittore(copione& c) {
    const std::size_t lunghezza = 1 + Prossimo(c);
    const std::string pezzo(c.dati.substr(std::min(c.pos, c.dati.size()), lunghezza));
    c.pos += pezzo.size();
    std::string testo;
    for (unsigned volte = 1 + Prossimo(c) % 16; volte > 0; --volte) {
        testo += pezzo;  // anche più di un buffer intero
    }
    console = {};
    scrittore fuori(ConsegnaAllaConsole, nullptr);
    std::ostream uscita(&fuori);
    for (std::size_t scritti = 0; scritti < testo.size();) {
        const unsigned op = Prossimo(c);
        if (op % 4 == 0) {
            uscita.flush();
        }
        const std::size_t n = std::min<std::size_t>(testo.size() - scritti, 1 + op);
        uscita.write(testo.data() + scritti, static_cast<std::streamsize>(n));
        scritti += n;
    }
    uscita.flush();
    std::size_t usati = 0;
    const std::wstring atteso = Utf16(testo, usati);
    if (!uscita.good() || console.accettati != testo.substr(0, usati) || console.larghi != atteso) {
        return "la console ha ricevuto " + std::to_string(console.accettati.size()) + " byte di " +
               std::to_string(usati) + ", o altri caratteri";
    }
    return "";
}

// ----- La lettura della console di Windows -----

struct lettura_finta {
    copione* c;
    std::wstring larghi;
    std::size_t dati;
    unsigned long errore;
    int interruzioni;
};
lettura_finta tastiera;

bool LeggiConsoleFinta(void* /*handle*/, wchar_t* larghi, unsigned long capienza, unsigned long& letti) {
    const unsigned op = Prossimo(*tastiera.c);
    tastiera.errore = 0;
    letti = 0;
    if (op % 8 == 1) {
        tastiera.errore = lettura_interrotta;  // un Ctrl-C: 0 caratteri
        return op % 16 == 1;
    }
    const std::size_t n = std::min({static_cast<std::size_t>(capienza), tastiera.larghi.size() - tastiera.dati,
                                    op / 8 == 0 ? tastiera.larghi.size() : static_cast<std::size_t>(op / 8)});
    std::wstring::traits_type::copy(larghi, tastiera.larghi.data() + tastiera.dati, n);
    tastiera.dati += n;
    letti = static_cast<unsigned long>(n);
    return true;
}

constexpr chiamate_console console_finte{
    LeggiConsoleFinta,
    [] { return tastiera.errore; },
    [] { ++tastiera.interruzioni; },
    // Il copione prova la lettura: lo scarto dopo un errore non lo chiama.
    nullptr,
    nullptr,
    nullptr,
};

// I caratteri battuti come la lettura deve darli, contati qui senza il
// codice della console: una coppia di surrogati è un carattere, ogni
// surrogato isolato U+FFFD, e una riga che comincia con Ctrl-Z è la fine.
std::u32string Battuti(std::wstring_view larghi) {
    const auto surrogato = [](std::uint32_t c, std::uint32_t da) { return c >= da && c < da + 0x400; };
    std::u32string punti;
    bool inizio_riga = true;
    for (std::size_t i = 0; i < larghi.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(std::char_traits<wchar_t>::to_int_type(larghi[i]));
        if (inizio_riga && c == 0x1A) {
            break;
        }
        inizio_riga = c == '\n';
        const auto dopo = i + 1 < larghi.size()
                              ? static_cast<std::uint32_t>(std::char_traits<wchar_t>::to_int_type(larghi[i + 1]))
                              : 0U;
        if (surrogato(c, 0xD800) && surrogato(dopo, 0xDC00)) {
            punti += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10U) + (dopo - 0xDC00));
            ++i;
        } else {
            punti += surrogato(c, 0xD800) || surrogato(c, 0xDC00) ? U'\uFFFD' : static_cast<char32_t>(c);
        }
    }
    return punti;
}

std::string ProvaConsole(copione& c) {
    // Caratteri scelti tra quelli che contano (surrogati, a capo, Ctrl-Z) o qualsiasi.
    constexpr wchar_t scelti[] = {L'\r', L'\n', 0x1A, L' ', L'1', L'a', 0xE9, 0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0xFFFD};
    tastiera = {&c, {}, 0, 0, 0};
    for (std::size_t n = Prossimo(c); n > 0; --n) {
        const unsigned b = Prossimo(c);
        tastiera.larghi +=
            b < 2 * std::size(scelti) ? scelti[b % std::size(scelti)] : static_cast<wchar_t>((b << 8U) | Prossimo(c));
    }
    lettura_console tutto;
    std::string atteso = DallaConsole(tastiera.larghi, tutto);
    if (!tutto.finita && tutto.sospeso != 0) {
        atteso += "\xef\xbf\xbd";
    }
    const std::size_t capienza = 6 + Prossimo(c) % 64;
    console_ingresso console_letta{.chiamate = &console_finte};
    std::string letto;
    std::vector<char> blocco(capienza);
    std::ptrdiff_t n = 0;
    int giri = 0;
    while ((n = PrelevaDallaConsole(&console_letta, blocco.data(), capienza)) > 0 && ++giri < 100000) {
        letto.append(blocco.data(), static_cast<std::size_t>(n));
    }
    if (n != 0 || letto != atteso) {
        return "dalla console " + std::to_string(letto.size()) + " byte invece di " + std::to_string(atteso.size());
    }
    // Decodificato, ciò che si è letto è ciò che si è battuto.
    std::u32string punti;
    for (std::size_t i = 0; i < letto.size();) {
        const carattere car = Decodifica(letto, i);
        if (car.tipo != forma::valida) {
            return "dalla console UTF-8 non valido alla posizione " + std::to_string(i);
        }
        punti += static_cast<char32_t>(car.punto);
        i += car.lunghezza;
    }
    if (punti != Battuti(tastiera.larghi)) {
        return "dalla console " + std::to_string(punti.size()) + " caratteri diversi dai " +
               std::to_string(Battuti(tastiera.larghi).size()) + " battuti";
    }
    return "";
}

}  // namespace

std::string ControllaFlussi(std::string_view dati) {
    copione c{dati, 0};
    switch (Prossimo(c) % 3) {
        case 0:
            return ProvaPosix(c);
        case 1:
            return ProvaScrittore(c);
        default:
            break;
    }
    return ProvaConsole(c);
}
