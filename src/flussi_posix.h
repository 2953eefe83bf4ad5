// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Le operazioni dei flussi standard su POSIX: read(2) e write(2) su un
// descrittore. Una chiamata interrotta da un segnale (EINTR) si ripete; un
// descrittore non bloccante che non è pronto (EAGAIN) si attende con
// poll(2), senza cambiarne i flag, che sono condivisi con altri processi.

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

#include <csignal>
#include <cstddef>
#include <ctime>
#include <string_view>

#include "schermo.h"

// Le chiamate del sistema che usano le operazioni: nei test, altre.
struct chiamate_posix {
    ssize_t (*leggi)(int fd, void* blocco, std::size_t capienza);
    ssize_t (*scrivi)(int fd, const void* dati, std::size_t quanti);
    int (*attendi)(pollfd* descrittori, nfds_t quanti, int millisecondi);
    int (*chiudi)(int fd);
    // Come attendi, ma con la maschera dei segnali `maschera` durante
    // l'attesa, e solo lì (ppoll): un segnale bloccato fuori dall'attesa la
    // interrompe sempre, anche se arriva prima.
    int (*attendi_segnali)(pollfd* descrittori, nfds_t quanti, const timespec* tempo, const sigset_t* maschera);
    // Quanti byte attendono di essere letti da un terminale (FIONREAD); -1
    // se non si sa.
    int (*in_coda)(int fd);
    // Il gruppo di processi in primo piano sul terminale `fd` (tcgetpgrp).
    pid_t (*primo_piano)(int fd);
    // Toglie ciò che attende di essere letto (tcflush con TCIFLUSH).
    int (*svuota)(int fd);
    // I modi del terminale: tcgetattr, e tcsetattr con TCSANOW.
    int (*prendi_modi)(int fd, termios* modi);
    int (*metti_modi)(int fd, const termios* modi);
    // La maschera dei segnali (sigprocmask).
    int (*maschera)(int come, const sigset_t* nuova, sigset_t* vecchia);
    // L'orologio delle attese a tempo, in millisecondi.
    long long (*adesso)();
    // Che cos'è un descrittore: isatty e fstat.
    int (*e_terminale)(int fd);
    int (*stato)(int fd, struct stat* visto);
    // Il gruppo di processi di questo processo (getpgrp), e un segnale a un
    // gruppo o a un processo (kill).
    pid_t (*gruppo)();
    int (*segnala)(pid_t chi, int segnale);
    // La posizione di un file (lseek).
    off_t (*sposta)(int fd, off_t quanto, int da);
    // Il gestore di un segnale (sigaction).
    int (*azione)(int segnale, const struct sigaction* nuova, struct sigaction* vecchia);
};

// Un descrittore e le chiamate con cui usarlo.
struct descrittore {
    int fd;
    const chiamate_posix* chiamate;
    // Un prelievo dice `ripreso` se il processo, fermato, riprende in primo
    // piano (SIGCONT, con SegnalaLaRipresa). Attende allora con
    // attendi_segnali, e legge solo ciò che è pronto; dove poll(2) non dice
    // quando lo è (stty min oltre 1), attende nella lettura, con SIGCONT
    // sbloccato.
    bool alla_ripresa = false;
    // I modi, se è il terminale dell'ingresso (schermo.h): come leggerlo.
    const modi_terminale* modi = nullptr;
};

// Da qui in poi un SIGCONT interrompe le attese di un prelievo, che dice
// `ripreso` (flussi.h) a chi legge da un descrittore `alla_ripresa`.
// SIGCONT resta bloccato fuori da quelle attese: uno stop che cade tra il
// controllo della ripresa e l'attesa non si perde. Con le `chiamate`.
void SegnalaLaRipresa(const chiamate_posix& chiamate);

// Prima della prima domanda: un processo avviato sullo sfondo del suo
// terminale (giorni &) si ferma come lo fermerebbe la lettura (SIGTTIN),
// finché non è in primo piano; lì non scrive nulla, e fg lo riprende con un
// SIGCONT anche nelle shell che non lo mandano a un processo che non è
// fermo. Se il segnale non lo ferma (ignorato, o il gruppo è orfano) va
// avanti. Precondizione: SegnalaLaRipresa è già stata chiamata.
void AttendiIlPrimoPiano(const descrittore& d);

// Un prelievo (flussi.h) da `sorgente`, un descrittore: una sola lettura
// riuscita. Da un terminale fuori dal modo canonico non attende mai ciò che
// è già arrivato, con ogni VMIN e VTIME, e 0 byte non sono la fine
// dell'ingresso: la fine è solo un terminale chiuso.
std::ptrdiff_t Preleva(void* sorgente, char* blocco, std::size_t capienza);

// Una consegna (flussi.h) a `destinazione`, un descrittore: scrive tutto,
// anche in più scritture se il sistema ne accetta solo una parte.
std::ptrdiff_t Consegna(void* destinazione, std::string_view dati);

// Una chiusura (flussi.h) di `destinazione`, un descrittore. Dopo EINTR il
// descrittore è chiuso lo stesso, e non si ripete.
int Chiudi(void* destinazione);

// Una restituzione (programma.h): porta indietro di `non_usati` byte la
// posizione di `ingresso`, un descrittore di un file.
void Restituisci(const void* ingresso, std::size_t non_usati);

// Quali dei descrittori 0, 1 e 2 compaiono sullo schermo (schermo.h), e
// come. Lo schermo è il terminale su cui si battono le date e si leggono le
// domande, se ce n'è uno; se no quello dello standard error. Ogni
// descrittore si interroga una volta sola, con le `chiamate`.
struct flussi_sullo_schermo {
    bool c_e = false;        // c'è uno schermo
    bool errori = false;     // lo standard error è lo schermo
    bool ingresso = false;   // lo standard input è lo schermo
    bool uscita = false;     // lo standard output è lo schermo
    bool terminale = false;  // lo standard input è un terminale
    bool file = false;       // lo standard input è un file, di cui si può spostare la posizione
    // I modi: del terminale dell'ingresso, e l'elaborazione dell'uscita
    // dello schermo; l'eco è nessuna se l'ingresso non è lo schermo.
    modi_terminale modi = {.eco_dei_battuti = eco::nessuna, .canonico = false};
};
flussi_sullo_schermo SulloSchermo(const chiamate_posix& chiamate);

// Dopo uno stop la shell ha ridato il terminale nei suoi modi, che forse
// non sono quelli di prima: `m` li prende di nuovo da SulloSchermo, con le
// chiamate di `ingresso`, un descrittore. Ha la forma di
// flussi_standard::rileggi.
void RileggiIModi(const void* ingresso, modi_terminale& m);

// Quanti byte attendono di essere letti da `sorgente`, un descrittore di un
// terminale: in modo canonico solo le righe già consegnate, da Invio o da
// Ctrl-D; 0 se non si sa.
std::size_t InAttesa(const void* sorgente);

// Dopo un errore, prima della riga d'errore: legge e lascia cadere con
// `dentro` (che ne segue l'eco) ciò che si è battuto su `ingresso`, un
// descrittore, e ciò che arriva ancora senza una pausa di `pausa_scarto_ms`
// (un testo incollato arriva a pezzi), per al più `scarto_massimo_ms`; in
// modo canonico anche la riga battuta a metà, che il kernel non dà: per
// leggerla esce dal modo canonico un istante, con i segnali della tastiera
// e di chi termina bloccati, e ridà poi i modi com'erano. Alla fine toglie
// con tcflush ciò che resta. Solo da un terminale e in primo piano, o da un
// terminale che non è quello di controllo; sullo sfondo, anche dopo uno
// stop e bg, smette.
struct lettore;
void Scarta(const void* ingresso, lettore& dentro);
inline constexpr int pausa_scarto_ms = 200;
inline constexpr int scarto_massimo_ms = 3000;

// Le chiamate vere del sistema.
extern const chiamate_posix del_sistema;
