#include "flussi_posix.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Dopo EAGAIN attende che `fd` sia pronto per `evento`; false se l'attesa non riesce.
bool AttendiPronto(const descrittore& d, short evento) {
    pollfd p{d.fd, evento, 0};
    int pronti = 0;
    do {
        pronti = d.chiamate->attendi(&p, 1, -1);
    } while (pronti < 0 && errno == EINTR);
    return pronti > 0;
}

bool NonPronto() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// Il terminale dello standard error, letto una volta sola.
struct terminale_errori {
    dev_t dispositivo;
    bool di_controllo;
};

// Se `fd` è il terminale di controllo, con qualsiasi suo nome: solo lì
// tcgetpgrp riesce. (tcgetsid direbbe lo stesso, ma qemu-i386 non ne
// riporta il risultato.)
bool DiControllo(int fd) {
    return tcgetpgrp(fd) != -1;
}

// `fd` è lo stesso terminale dello standard error. Il terminale di
// controllo ha molti nomi (/dev/tty, /dev/pts/N) e un dispositivo per
// ciascuno; un altro terminale ha un solo nome.
bool StessoTerminale(int fd, terminale_errori errori) {
    if (isatty(fd) != 1) {
        return false;
    }
    const bool di_controllo = DiControllo(fd);
    if (di_controllo || errori.di_controllo) {
        return di_controllo && errori.di_controllo;
    }
    struct stat questo = {};
    return fstat(fd, &questo) == 0 && questo.st_rdev == errori.dispositivo;
}

// Il terminale ripete ciò che si batte (ECHO).
bool Ripete(int fd) {
    termios modi = {};
    return tcgetattr(fd, &modi) == 0 && (modi.c_lflag & static_cast<tcflag_t>(ECHO)) != 0;
}

// Il terminale trasforma \n in \r\n; se non si sa, si suppone di sì.
bool Elaborato(int fd) {
    termios modi = {};
    if (tcgetattr(fd, &modi) != 0) {
        return true;
    }
    const auto elaborazione = static_cast<tcflag_t>(OPOST | ONLCR);
    return (modi.c_oflag & elaborazione) == elaborazione;
}

}  // namespace

// cppcheck-suppress constParameterCallback ; ha la forma di ogni prelievo (flussi.h)
std::ptrdiff_t Preleva(void* sorgente, char* blocco, std::size_t capienza) {
    const descrittore& d = *static_cast<const descrittore*>(sorgente);
    while (true) {
        const ssize_t letti = d.chiamate->leggi(d.fd, blocco, capienza);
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

// cppcheck-suppress constParameterCallback ; ha la forma di ogni consegna (flussi.h)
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

// cppcheck-suppress constParameterCallback ; ha la forma di ogni chiusura (flussi.h)
int Chiudi(void* destinazione) {
    const descrittore& d = *static_cast<const descrittore*>(destinazione);
    return d.chiamate->chiudi(d.fd) == 0 || errno == EINTR ? 0 : -1;
}

const chiamate_posix del_sistema{::read, ::write, ::poll, ::close};

std::size_t InAttesa(void* sorgente) {
    int quanti = 0;
    if (ioctl(static_cast<const descrittore*>(sorgente)->fd, FIONREAD, &quanti) != 0 || quanti < 0) {
        return 0;
    }
    return static_cast<std::size_t>(quanti);
}

// Un processo sullo sfondo che scarta l'ingresso del terminale sarebbe
// fermato (SIGTTOU), e quell'ingresso non è suo. Da una pipe o da un file
// tcgetpgrp non riesce: senza errori non serve chiederlo all'avvio.
void Scarta(void* ingresso) {
    const int fd = static_cast<const descrittore*>(ingresso)->fd;
    if (tcgetpgrp(fd) == getpgrp()) {
        (void)tcflush(fd, TCIFLUSH);
    }
}

flussi_sullo_schermo SulloSchermo() {
    flussi_sullo_schermo visti;
    struct stat errori_stat = {};
    visti.errori = isatty(2) == 1 && fstat(2, &errori_stat) == 0;
    if (!visti.errori) {
        return visti;
    }
    const terminale_errori schermo_errori{errori_stat.st_rdev, DiControllo(2)};
    visti.ingresso = StessoTerminale(0, schermo_errori) && Ripete(0);
    visti.uscita = StessoTerminale(1, schermo_errori);
    visti.elaborato = Elaborato(2);
    return visti;
}
