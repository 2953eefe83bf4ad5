// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Un terminale finto, come lo tiene il kernel: la coda di ciò che si è
// battuto, che cosa ne attende (FIONREAD), che cosa dice poll, che cosa dà
// una lettura di n byte con VMIN e VTIME, l'eco e l'elaborazione dell'uscita
// verso chi guarda. Lo usa il fuzzer dei flussi al posto del terminale vero;
// terminale_finto_test.cpp lo confronta, scena per scena, con uno
// pseudo-terminale. Qui non si chiama nulla: ogni passo è una funzione.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// I modi che contano, con i valori di un terminale appena aperto.
struct modi_finti {
    bool canonico = true;      // ICANON
    bool eco = true;           // ECHO (con ECHOCTL: un controllo si mostra ^X)
    bool eco_a_capo = false;   // ECHONL
    bool elaborato = true;     // OPOST con ONLCR: \n esce come \r\n
    bool invio_a_capo = true;  // ICRNL: l'Invio (\r) si legge \n
    std::uint8_t minimo = 1;   // VMIN
    std::uint8_t decimi = 0;   // VTIME
};

// I tasti con un effetto proprio.
inline constexpr char tasto_fine = '\x04';  // Ctrl-D (VEOF)
inline constexpr char tasto_stop = '\x1a';  // Ctrl-Z (VSUSP)

// Un byte nella coda. `chiude` segna la fine di una riga in modo canonico:
// un \n, o il segno di un Ctrl-D, che è un byte nullo e non si legge.
struct byte_in_coda {
    char b;
    bool chiude;
};

struct terminale_finto {
    modi_finti modi;
    std::vector<byte_in_coda> coda;  // battuto e non ancora letto
    // In modo canonico, i byte all'inizio della coda nelle righe chiuse.
    std::size_t chiusi = 0;
    // Ciò che il terminale manda a chi lo guarda (il lato padrone): l'eco e
    // le scritture del programma, dopo l'elaborazione.
    std::string schermo;
    bool chiuso = false;  // chi guarda l'ha chiuso (il lato padrone)
};

// I tasti che il terminale tratta senza modello qui (cancellazione,
// Ctrl-C, Ctrl-S, Ctrl-V, …): chi batte non li usa.
bool Modellato(char tasto);

// Si batte `tasto`: entra nella coda e se ne mostra l'eco. Ctrl-Z svuota la
// coda, ne mostra ^Z e ferma chi è in primo piano: allora true.
bool Batti(terminale_finto& t, char tasto);

// I modi cambiano (tcsetattr). Entrando o uscendo dal modo canonico i segni
// delle righe si perdono: in modo canonico ciò che attende diventa una riga
// sola, e il segno di un Ctrl-D un byte nullo.
void Imposta(terminale_finto& t, const modi_finti& modi);

// Quanti byte attendono di essere letti (FIONREAD); -1 se il terminale è
// chiuso, dove FIONREAD non riesce.
int InCoda(const terminale_finto& t);

// poll dice che si può leggere.
bool Pronto(const terminale_finto& t);

// Che cosa dà una lettura di `capienza` byte, se nulla si batte mentre
// attende: i byte, e se la lettura attende ancora dopo averli presi
// (attenderebbe per sempre), o se è finita allo scadere di VTIME.
struct lettura_finta {
    std::string dati;
    bool attende;
    bool scaduta;
};
lettura_finta Leggi(terminale_finto& t, std::size_t capienza);

// Ciò che attende di essere letto si perde (tcflush con TCIFLUSH), anche la
// riga canonica battuta a metà; l'eco resta dov'è.
void Svuota(terminale_finto& t);

// Chi guarda chiude il terminale: ciò che attende si perde, poll dice
// POLLHUP, e ogni lettura dà 0.
void Chiudi(terminale_finto& t);

// Il programma scrive `dati` sul terminale.
void Scrivi(terminale_finto& t, std::string_view dati);
