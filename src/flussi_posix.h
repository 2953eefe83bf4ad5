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

// Quali dei descrittori 0, 1 e 2 compaiono sullo schermo (schermo.h), il
// terminale dello standard error, e come. Ogni descrittore si interroga
// una volta sola; senza schermo gli altri non si interrogano.
struct flussi_sullo_schermo {
    bool errori = false;    // lo standard error è un terminale: lo schermo
    bool ingresso = false;  // lo standard input è lo schermo, che ripete ciò che si batte
    bool uscita = false;    // lo standard output è lo schermo
    bool elaborato = true;  // lo schermo trasforma \n in \r\n
};
flussi_sullo_schermo SulloSchermo();

// Quanti byte attendono di essere letti da `sorgente`, un descrittore di un
// terminale: in modo canonico solo le righe già chiuse da Invio; 0 se non
// si sa.
std::size_t InAttesa(void* sorgente);

// Scarta ciò che si è battuto su `ingresso`, un descrittore, e non è stato
// letto: solo da un terminale e in primo piano.
void Scarta(void* ingresso);

// Le chiamate vere del sistema.
extern const chiamate_posix del_sistema;
