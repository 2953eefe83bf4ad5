// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Le operazioni dei flussi standard su POSIX: read(2) e write(2) su un
// descrittore. Una chiamata interrotta da un segnale (EINTR) si ripete; un
// descrittore non bloccante che non è pronto (EAGAIN) si attende con
// poll(2), senza cambiarne i flag, che sono condivisi con altri processi.

#include <poll.h>
#include <sys/types.h>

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
    // Il gruppo di processi in primo piano sul terminale `fd` (tcgetpgrp).
    pid_t (*primo_piano)(int fd);
};

// Un descrittore e le chiamate con cui usarlo.
struct descrittore {
    int fd;
    const chiamate_posix* chiamate;
    // Un prelievo dice `ripreso` se il processo, fermato, riprende in primo
    // piano (SIGCONT, con SegnalaLaRipresa). Attende allora con
    // attendi_segnali, e legge solo ciò che è pronto.
    bool alla_ripresa = false;
};

// Da qui in poi un SIGCONT interrompe le attese di un prelievo, che dice
// `ripreso` (flussi.h) a chi legge da un descrittore `alla_ripresa`.
// SIGCONT resta bloccato fuori da quelle attese: uno stop che cade tra il
// controllo della ripresa e l'attesa non si perde.
void SegnalaLaRipresa();

// Un prelievo (flussi.h) da `sorgente`, un descrittore: una sola lettura riuscita.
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
// descrittore si interroga una volta sola.
struct flussi_sullo_schermo {
    bool c_e = false;                    // c'è uno schermo
    bool errori = false;                 // lo standard error è lo schermo
    bool ingresso = false;               // lo standard input è lo schermo
    bool uscita = false;                 // lo standard output è lo schermo
    eco eco_dei_battuti = eco::nessuna;  // che cosa lo schermo mostra di ciò che si batte
    bool terminale = false;              // lo standard input è un terminale
    bool canonico = false;               // lo standard input è un terminale in modo canonico
    // Dallo standard input, un terminale, si può leggere un byte alla volta:
    // in modo canonico, o con VMIN al più 1.
    bool un_byte = false;
    bool file = false;      // lo standard input è un file, di cui si può spostare la posizione
    bool elaborato = true;  // lo schermo trasforma \n in \r\n
};
flussi_sullo_schermo SulloSchermo();

// Dopo uno stop la shell ha ridato il terminale nei suoi modi: `s` prende
// di nuovo da SulloSchermo l'eco, il modo canonico e l'elaborazione
// dell'uscita. Ha la forma di schermo::rileggi.
void RileggiLoSchermo(schermo& s);

// Quanti byte attendono di essere letti da `sorgente`, un descrittore di un
// terminale: in modo canonico solo le righe già chiuse da Invio; 0 se non
// si sa.
std::size_t InAttesa(const void* sorgente);

// Scarta ciò che si è battuto su `ingresso`, un descrittore, e non è stato
// letto: solo da un terminale e in primo piano.
void Scarta(const void* ingresso);

// Le chiamate vere del sistema.
extern const chiamate_posix del_sistema;
