// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "flussi_posix.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>

#include "flussi.h"

namespace {

// Un SIGCONT arrivato e non ancora visto da un prelievo.
volatile std::sig_atomic_t continuato = 0;
// La maschera dei segnali durante l'attesa di un prelievo: quella di prima
// di SegnalaLaRipresa, senza SIGCONT.
sigset_t maschera_attesa;

extern "C" void Continuato(int /*segnale*/) {
    continuato = 1;
}

bool RipresaInSospeso(const descrittore& d) {
    return d.alla_ripresa && continuato != 0;
}

// Come è ripreso il processo dopo uno stop.
enum class ripresa : std::uint8_t { nessuna, in_primo_piano, sullo_sfondo };

// Se il processo è ripreso dopo uno stop, e dove: sullo sfondo (bg) la
// ripresa si dimentica, e alla prossima (fg) se ne riceve un'altra.
ripresa Ripreso(const descrittore& d) {
    if (!RipresaInSospeso(d)) {
        return ripresa::nessuna;
    }
    continuato = 0;
    return d.chiamate->primo_piano(d.fd) == d.chiamate->gruppo() ? ripresa::in_primo_piano : ripresa::sullo_sfondo;
}

// La pausa tra due letture di un ingresso non bloccante dove poll(2) non
// dice il primo byte (PollAttendeDiPiu): breve per chi batte, lunga per la CPU.
constexpr int pausa_lettura_ms = 10;

// Fuori dal modo canonico, con stty min oltre 1 e stty time 0, poll(2) dice
// pronto solo quando attendono VMIN byte, mentre una lettura di un byte
// torna appena ce n'è uno: lì si attende leggendo, con SIGCONT sbloccato.
bool PollAttendeDiPiu(const descrittore& d) {
    return d.modi != nullptr && !d.modi->canonico && d.modi->minimo > 1 && d.modi->tempo == 0;
}

// Dopo EAGAIN attende che `fd` sia pronto per `evento`; false se l'attesa
// non riesce. Una ripresa interrompe l'attesa come se fosse pronto. Dove
// poll(2) attende VMIN byte, un byte solo non lo sveglierebbe: si attende a
// pause brevi, e dopo ognuna si prova di nuovo a leggere.
bool AttendiPronto(const descrittore& d, short evento) {
    const int pausa = evento == POLLIN && PollAttendeDiPiu(d) ? pausa_lettura_ms : -1;
    pollfd p{d.fd, evento, 0};
    int pronti = 0;
    do {
        pronti = d.chiamate->attendi(&p, 1, pausa);
    } while (pronti < 0 && errno == EINTR && !RipresaInSospeso(d));
    return pronti >= 0 || RipresaInSospeso(d);
}

bool NonPronto() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// Il terminale dello schermo, letto una volta sola.
struct terminale_schermo {
    dev_t dispositivo;
    bool di_controllo;
};

// Se `fd` è il terminale di controllo, con qualsiasi suo nome: solo lì
// tcgetpgrp riesce. (tcgetsid direbbe lo stesso, ma qemu-i386 non ne
// riporta il risultato.)
bool DiControllo(const chiamate_posix& c, int fd) {
    return c.primo_piano(fd) != -1;
}

// `fd` è il terminale dello schermo. Il terminale di controllo ha molti
// nomi (/dev/tty, /dev/pts/N) e un dispositivo per ciascuno; un altro
// terminale ha un solo nome.
bool StessoTerminale(const chiamate_posix& c, int fd, terminale_schermo schermo) {
    if (c.e_terminale(fd) != 1) {
        return false;
    }
    const bool di_controllo = DiControllo(c, fd);
    if (di_controllo || schermo.di_controllo) {
        return di_controllo && schermo.di_controllo;
    }
    struct stat questo = {};
    return c.stato(fd, &questo) == 0 && questo.st_rdev == schermo.dispositivo;
}

// Che cosa il terminale ripete di ciò che si batte, con i modi `locali`:
// tutto (ECHO), o solo gli Invio (ECHONL, che vale solo in modo canonico).
eco Eco(tcflag_t locali) {
    if ((locali & static_cast<tcflag_t>(ECHO)) != 0) {
        return eco::tutto;
    }
    const auto solo_a_capo = static_cast<tcflag_t>(ECHONL | ICANON);
    return (locali & solo_a_capo) == solo_a_capo ? eco::solo_a_capo : eco::nessuna;
}

// Il terminale trasforma \n in \r\n; se non si sa, si suppone di sì.
bool Elaborato(const chiamate_posix& c, int fd) {
    termios modi = {};
    // Si chiede solo di un terminale già riconosciuto da isatty, che usa
    // tcgetattr stesso: qui non fallisce.
    if (c.prendi_modi(fd, &modi) != 0) {
        return true;
    }
    const auto elaborazione = static_cast<tcflag_t>(OPOST | ONLCR);
    return (modi.c_oflag & elaborazione) == elaborazione;
}

// Fuori dal modo canonico una lettura di 0 byte da un terminale non è la
// fine: con stty min 0 non ha trovato nulla.
bool ZeroNonEFine(const descrittore& d) {
    return d.modi != nullptr && !d.modi->canonico;
}

// Dopo una lettura di 0 byte fuori dal modo canonico attende che arrivi
// qualcosa (con VMIN 0 poll(2) lo dice dal primo byte): 1 se si può leggere
// di nuovo, anche dopo un'attesa interrotta, 0 se il terminale è chiuso
// (POLLHUP), -1 se l'attesa non riesce.
int AttendiDopoZero(const descrittore& d) {
    pollfd p{d.fd, POLLIN, 0};
    const int pronti =
        d.alla_ripresa ? d.chiamate->attendi_segnali(&p, 1, nullptr, &maschera_attesa) : d.chiamate->attendi(&p, 1, -1);
    if (pronti < 0) {
        return errno == EINTR ? 1 : -1;
    }
    return (p.revents & POLLHUP) != 0 ? 0 : 1;
}

// Con la ripresa da segnalare si attende che `d` sia pronto con SIGCONT
// sbloccato solo nell'attesa: se arriva dopo il controllo della ripresa,
// l'attesa finisce subito. 1 se si può leggere, 0 se l'attesa è stata
// interrotta, -1 se non è riuscita.
int PrimaDiLeggere(const descrittore& d) {
    if (!d.alla_ripresa || PollAttendeDiPiu(d)) {
        return 1;
    }
    pollfd p{d.fd, POLLIN, 0};
    if (d.chiamate->attendi_segnali(&p, 1, nullptr, &maschera_attesa) >= 0) {
        return 1;
    }
    return errno == EINTR ? 0 : -1;
}

// La lettura dopo l'attesa, con SIGCONT sbloccato: di solito non attende,
// ma un processo sullo sfondo vi è fermato (SIGTTIN), e alla ripresa il
// segnale la interrompe. Se ciò che era pronto l'ha letto un altro (la
// shell, mentre il programma era sullo sfondo), la lettura attende: una
// ripresa arrivata tra l'attesa e questo punto si vede prima di leggere, e
// il prelievo la dice come un'attesa interrotta.
ssize_t LeggiDopoLAttesa(const descrittore& d, char* blocco, std::size_t capienza) {
    if (!d.alla_ripresa) {
        return d.chiamate->leggi(d.fd, blocco, capienza);
    }
    sigset_t fuori_dall_attesa;
    (void)d.chiamate->maschera(SIG_SETMASK, &maschera_attesa, &fuori_dall_attesa);
    if (RipresaInSospeso(d)) {
        (void)d.chiamate->maschera(SIG_SETMASK, &fuori_dall_attesa, nullptr);
        errno = EINTR;
        return -1;
    }
    const ssize_t letti = d.chiamate->leggi(d.fd, blocco, capienza);
    const int errore = errno;
    (void)d.chiamate->maschera(SIG_SETMASK, &fuori_dall_attesa, nullptr);
    errno = errore;
    return letti;
}

}  // namespace

// cppcheck-suppress [constParameterCallback, constParameterPointer] ; ha la forma di ogni prelievo (flussi.h)
std::ptrdiff_t Preleva(void* sorgente, char* blocco, std::size_t capienza) {
    const descrittore& d = *static_cast<const descrittore*>(sorgente);
    while (true) {
        const ripresa r = Ripreso(d);
        if (r == ripresa::in_primo_piano) {
            return ripreso;
        }
        // Sullo sfondo si legge subito: la lettura ferma il processo
        // (SIGTTIN), come ogni comando sullo sfondo che chiede il terminale,
        // e fg lo riprende con un SIGCONT. Se attendesse, fg non lo
        // riprenderebbe: un processo che non è fermo non riceve SIGCONT.
        if (r == ripresa::nessuna) {
            const int pronto = PrimaDiLeggere(d);
            if (pronto < 0) {
                return -1;
            }
            if (pronto == 0) {
                continue;
            }
        }
        const ssize_t letti = LeggiDopoLAttesa(d, blocco, capienza);
        if (letti == 0 && ZeroNonEFine(d)) {
            const int ancora = AttendiDopoZero(d);
            if (ancora <= 0) {
                return ancora;
            }
            continue;
        }
        if (letti >= 0) {
            return letti;
        }
        if (errno == EINTR) {
            continue;
        }
        if (!NonPronto() || !AttendiPronto(d, POLLIN)) {
            return -1;
        }
    }
}

// cppcheck-suppress [constParameterCallback, constParameterPointer] ; ha la forma di ogni consegna (flussi.h)
std::ptrdiff_t Consegna(void* destinazione, std::string_view dati) {
    const descrittore& d = *static_cast<const descrittore*>(destinazione);
    std::size_t fatti = 0;
    while (fatti < dati.size()) {
        const ssize_t scritti = d.chiamate->scrivi(d.fd, dati.data() + fatti, dati.size() - fatti);
        if (scritti > 0) {
            fatti += static_cast<std::size_t>(scritti);
        } else if (scritti == 0 || (errno != EINTR && (!NonPronto() || !AttendiPronto(d, POLLOUT)))) {
            return -1;
        }
    }
    return static_cast<std::ptrdiff_t>(fatti);
}

// cppcheck-suppress [constParameterCallback, constParameterPointer] ; ha la forma di ogni chiusura (flussi.h)
int Chiudi(void* destinazione) {
    const descrittore& d = *static_cast<const descrittore*>(destinazione);
    return d.chiamate->chiudi(d.fd) == 0 || errno == EINTR ? 0 : -1;
}

namespace {

int InCoda(int fd) {
    int quanti = 0;
    return ioctl(fd, FIONREAD, &quanti) == 0 ? quanti : -1;
}

int Svuota(int fd) {
    return tcflush(fd, TCIFLUSH);
}

int MettiModi(int fd, const termios* modi) {
    return tcsetattr(fd, TCSANOW, modi);
}

long long Adesso() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const chiamate_posix del_sistema{::read,      ::write, ::poll,      ::close,   ::ppoll,       InCoda,
                                 ::tcgetpgrp, Svuota,  ::tcgetattr, MettiModi, ::sigprocmask, Adesso,
                                 ::isatty,    ::fstat, ::getpgrp,   ::kill,    ::lseek,       ::sigaction};

std::size_t InAttesa(const void* sorgente) {
    const descrittore& d = *static_cast<const descrittore*>(sorgente);
    // Su un terminale FIONREAD non fallisce; 0 è ciò che si sa se fallisse.
    const int quanti = d.chiamate->in_coda(d.fd);
    return quanti > 0 ? static_cast<std::size_t>(quanti) : 0;
}

namespace {

// Chi scarta ciò che attende su `d` ne ha diritto: è in primo piano sul
// terminale di controllo, o il terminale non è quello di controllo (setsid
// -w), dove primo piano e sfondo non ci sono e nessuno SIGTTOU lo ferma.
// Sullo sfondo quell'ingresso non è suo, e tcflush lo fermerebbe. Da una
// pipe o da un file non c'è nulla da scartare.
bool PuoScartare(const descrittore& d) {
    const pid_t primo = d.chiamate->primo_piano(d.fd);
    if (primo != -1) {
        return primo == d.chiamate->gruppo();
    }
    termios modi = {};
    return d.chiamate->prendi_modi(d.fd, &modi) == 0;
}

// I segnali che terminano o fermano il processo mentre i modi non sono i
// suoi: arrivano dopo, quando i modi sono di nuovo quelli di prima.
sigset_t SegnaliDaRimandare() {
    sigset_t segnali;
    sigemptyset(&segnali);
    for (const int s : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP}) {
        sigaddset(&segnali, s);
    }
    return segnali;
}

// In modo canonico il kernel non dà la riga battuta a metà, ma la sua eco è
// sullo schermo: fuori dal modo canonico, con VMIN 0 e VTIME 0, la dà
// subito. Si legge direttamente, non con Preleva, la cui attesa sblocca i
// segnali; i modi si ridanno com'erano, byte per byte.
void LeggiLaRigaNascosta(const descrittore& d, lettore& dentro) {
    termios di_prima = {};
    if (d.modi == nullptr || !d.modi->canonico || d.chiamate->prendi_modi(d.fd, &di_prima) != 0) {
        return;
    }
    const sigset_t rimandati = SegnaliDaRimandare();
    sigset_t maschera = {};
    (void)d.chiamate->maschera(SIG_BLOCK, &rimandati, &maschera);
    // Con Ctrl-Z ormai bloccato, il primo piano non cambia più.
    if (PuoScartare(d)) {
        termios aperti = di_prima;
        aperti.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        aperti.c_cc[VMIN] = 0;
        aperti.c_cc[VTIME] = 0;
        if (d.chiamate->metti_modi(d.fd, &aperti) == 0) {
            char letti[256];
            ssize_t n = 0;
            while ((n = d.chiamate->leggi(d.fd, letti, sizeof letti)) > 0 || (n < 0 && errno == EINTR)) {
                if (n > 0 && dentro.sullo_schermo != nullptr) {
                    DopoLaLettura(*dentro.sullo_schermo, std::string_view(letti, static_cast<std::size_t>(n)));
                }
            }
            while (d.chiamate->metti_modi(d.fd, &di_prima) != 0 && errno == EINTR) {
            }
        }
    }
    (void)d.chiamate->maschera(SIG_SETMASK, &maschera, nullptr);
}

}  // namespace

// Uno stop (Ctrl-Z) e bg durante lo scarto portano il processo sullo
// sfondo: il diritto si controlla dopo ogni attesa.
void Scarta(const void* ingresso, lettore& dentro) {
    const descrittore& d = *static_cast<const descrittore*>(ingresso);
    if (!PuoScartare(d)) {
        return;
    }
    const long long fine = d.chiamate->adesso() + scarto_massimo_ms;
    while (true) {
        // Una lettura non riuscita non riesce dopo: ciò che resta lo toglie tcflush.
        if (dentro.VuotaLAttesa() > 0) {
            break;
        }
        // Arriva altro prima della pausa? Lo dice FIONREAD: con stty min
        // oltre 1 poll(2) attende VMIN byte, e dopo un Ctrl-D su una riga
        // vuota, o con il terminale chiuso, dice pronto senza nulla da leggere.
        pollfd p{d.fd, POLLIN, 0};
        (void)d.chiamate->attendi(&p, 1, pausa_scarto_ms);
        if (!PuoScartare(d)) {
            return;
        }
        if (d.chiamate->in_coda(d.fd) <= 0 || d.chiamate->adesso() > fine) {
            break;
        }
    }
    LeggiLaRigaNascosta(d, dentro);
    // Ciò che è arrivato nell'ultimo istante, e ciò che un guasto ha lasciato.
    (void)d.chiamate->svuota(d.fd);
}

namespace {

// Il terminale di `fd`, se lo è.
bool Terminale(const chiamate_posix& c, int fd, terminale_schermo& t) {
    struct stat visto = {};
    if (c.e_terminale(fd) != 1 || c.stato(fd, &visto) != 0) {
        return false;
    }
    t = {visto.st_rdev, DiControllo(c, fd)};
    return true;
}

}  // namespace

flussi_sullo_schermo SulloSchermo(const chiamate_posix& c) {
    flussi_sullo_schermo visti;
    termios modi = {};
    visti.terminale = c.prendi_modi(0, &modi) == 0;
    visti.modi.canonico = visti.terminale && (modi.c_lflag & static_cast<tcflag_t>(ICANON)) != 0;
    visti.modi.invio_a_capo = (modi.c_iflag & static_cast<tcflag_t>(ICRNL)) != 0;
    visti.modi.minimo = modi.c_cc[VMIN];
    visti.modi.tempo = modi.c_cc[VTIME];
    struct stat ingresso = {};
    visti.file = c.stato(0, &ingresso) == 0 && S_ISREG(ingresso.st_mode);
    // L'uscita sola su un terminale non ha un cursore da seguire: vi compare
    // solo ciò che scrive il programma.
    int fd = 1;
    terminale_schermo schermo = {};
    if (!Terminale(c, 1, schermo) || !StessoTerminale(c, 0, schermo)) {
        fd = 2;
        if (!Terminale(c, 2, schermo)) {
            return visti;
        }
    }
    visti.c_e = true;
    visti.ingresso = StessoTerminale(c, 0, schermo);
    visti.uscita = StessoTerminale(c, 1, schermo);
    visti.errori = StessoTerminale(c, 2, schermo);
    if (visti.ingresso) {
        visti.modi.eco_dei_battuti = Eco(modi.c_lflag);
    }
    visti.modi.elaborato = Elaborato(c, fd);
    return visti;
}

void SegnalaLaRipresa(const chiamate_posix& c) {
    sigset_t solo_sigcont;
    sigemptyset(&solo_sigcont);
    sigaddset(&solo_sigcont, SIGCONT);
    (void)c.maschera(SIG_BLOCK, &solo_sigcont, &maschera_attesa);
    sigdelset(&maschera_attesa, SIGCONT);
    struct sigaction azione = {};
    azione.sa_handler = Continuato;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = 0;  // senza SA_RESTART: l'attesa si interrompe
    (void)c.azione(SIGCONT, &azione, nullptr);
}

void RileggiIModi(const void* ingresso, modi_terminale& m) {
    m = SulloSchermo(*static_cast<const descrittore*>(ingresso)->chiamate).modi;
}

void AttendiIlPrimoPiano(const descrittore& d) {
    // Da un terminale che non è quello di controllo tcgetpgrp non riesce:
    // primo piano e sfondo non ci sono.
    for (pid_t primo = d.chiamate->primo_piano(d.fd); primo != -1 && primo != d.chiamate->gruppo();
         primo = d.chiamate->primo_piano(d.fd)) {
        // SIGCONT sbloccato solo qui: se arriva, il processo si era fermato.
        continuato = 0;
        sigset_t fuori;
        (void)d.chiamate->maschera(SIG_SETMASK, &maschera_attesa, &fuori);
        (void)d.chiamate->segnala(0, SIGTTIN);
        (void)d.chiamate->maschera(SIG_SETMASK, &fuori, nullptr);
        const bool fermato = continuato != 0;
        continuato = 0;
        if (!fermato) {
            return;
        }
    }
}

void Restituisci(const void* ingresso, std::size_t non_usati) {
    const descrittore& d = *static_cast<const descrittore*>(ingresso);
    (void)d.chiamate->sposta(d.fd, -static_cast<off_t>(non_usati), SEEK_CUR);
}
