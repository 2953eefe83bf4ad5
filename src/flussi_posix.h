#pragma once

// Le operazioni dei flussi standard su POSIX: read(2) e write(2) su un
// descrittore. Una chiamata interrotta da un segnale (EINTR) si ripete; un
// descrittore non bloccante che non è pronto (EAGAIN) si attende con
// poll(2), senza cambiarne i flag, che sono condivisi con altri processi.

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

// Le chiamate del sistema che usano le operazioni: nei test, altre.
struct chiamate_posix {
    ssize_t (*leggi)(int fd, void* blocco, std::size_t capienza);
    ssize_t (*scrivi)(int fd, const void* dati, std::size_t quanti);
    int (*attendi)(pollfd* descrittori, nfds_t quanti, int millisecondi);
    int (*chiudi)(int fd);
};

// Un descrittore e le chiamate con cui usarlo.
struct descrittore {
    int fd;
    const chiamate_posix* chiamate;
};

// Un prelievo (flussi.h) da `sorgente`, un descrittore: una sola lettura riuscita.
std::ptrdiff_t Preleva(void* sorgente, char* blocco, std::size_t capienza);

// Una consegna (flussi.h) a `destinazione`, un descrittore: scrive tutto,
// anche in più scritture se il sistema ne accetta solo una parte.
std::ptrdiff_t Consegna(void* destinazione, std::string_view dati);

// Una chiusura (flussi.h) di `destinazione`, un descrittore. Dopo EINTR il
// descrittore è chiuso lo stesso, e non si ripete.
int Chiudi(void* destinazione);
