#include "flussi_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "flussi.h"

namespace {

constexpr chiamate_posix del_sistema{::read, ::write, ::poll};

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

// `fd` è un terminale, quello degli errori (`errori`, il dispositivo dello standard error).
bool SulloSchermo(int fd, dev_t errori) {
    struct stat questo = {};
    return isatty(fd) == 1 && fstat(fd, &questo) == 0 && questo.st_rdev == errori;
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

int DialogoStandard() {
    descrittore ingresso{0, &del_sistema};
    descrittore uscita{1, &del_sistema};
    descrittore errori{2, &del_sistema};
    margine schermo;
    // Senza terminale degli errori non serve sapere dove vanno gli altri flussi.
    struct stat errori_stat = {};
    const bool terminale = isatty(2) == 1 && fstat(2, &errori_stat) == 0;
    const flussi_standard flussi{
        Preleva,
        &ingresso,
        Consegna,
        &uscita,
        Consegna,
        &errori,
        terminale ? &schermo : nullptr,
        terminale && SulloSchermo(0, errori_stat.st_rdev),
        terminale && SulloSchermo(1, errori_stat.st_rdev),
    };
    return DialogoSu(flussi);
}
