#pragma once

// Il programma: i tre flussi standard come li dà un sistema, e il dialogo
// sopra di loro. main chiama DialogoStandard, che ogni sistema definisce
// nel suo file (programma_posix.cpp, programma_windows.cpp) con le sue
// chiamate; DialogoSu è uguale per tutti.

#include "flussi.h"
#include "schermo.h"

// I tre flussi standard come li dà un sistema. Ciò che non si nomina non
// c'è: nessuno schermo, nessuna chiusura, nulla da scartare.
struct flussi_standard {
    prelievo leggi = nullptr;
    void* ingresso = nullptr;
    consegna scrivi_uscita = nullptr;
    void* uscita = nullptr;
    consegna scrivi_errori = nullptr;
    void* errori = nullptr;
    // Lo schermo, se gli errori vi compaiono; nullo se no.
    schermo* lo_schermo = nullptr;
    bool ingresso_sullo_schermo = false;  // lo schermo ripete ciò che si legge
    bool uscita_sullo_schermo = false;    // l'uscita compare sullo schermo
    chiusura chiudi_uscita = nullptr;     // dopo il risultato
    // Dopo un errore scarta ciò che si è battuto sul terminale e non è stato
    // letto, che altrimenti leggerebbe la shell.
    void (*scarta_ingresso)(void* ingresso) = nullptr;
};

// Il dialogo sui flussi standard; restituisce il suo stato di uscita. Dopo
// il risultato chiude l'uscita, e una chiusura non riuscita è un errore.
int DialogoSu(const flussi_standard& flussi);

// Il dialogo sui flussi standard di questo processo, come li dà il sistema.
int DialogoStandard();
