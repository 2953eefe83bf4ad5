// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Il programma: i tre flussi standard come li dà un sistema, e il dialogo
// sopra di loro. main chiama DialogoStandard, che ogni sistema definisce
// nel suo file (programma_posix.cpp, programma_windows.cpp) con le sue
// chiamate; DialogoSu è uguale per tutti.

#include <cstddef>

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
    // Lo schermo, il terminale su cui compaiono gli errori o, se gli errori
    // vanno altrove, l'ingresso e l'uscita; nullo se non c'è.
    schermo* lo_schermo = nullptr;
    bool ingresso_sullo_schermo = false;  // si legge da ciò che si batte sullo schermo
    bool uscita_sullo_schermo = false;
    bool errori_sullo_schermo = false;
    // Dopo uno stop la domanda si consegna di nuovo, con le voci già
    // lette (flussi.h, `ripreso`). Precondizione: l'ingresso e l'uscita
    // sono sullo schermo.
    bool domanda_alla_ripresa = false;
    // I modi del terminale dell'ingresso, se lo è (schermo.h): il record
    // che lo schermo e il prelievo usano; dopo uno stop si rileggono con
    // `rileggi`, che li chiede a `ingresso`.
    modi_terminale* modi = nullptr;
    void (*rileggi)(const void* ingresso, modi_terminale& m) = nullptr;
    // Quanti byte chiede ogni prelievo; 0 per un buffer intero.
    std::size_t per_prelievo = 0;
    // Quanti byte attendono, se l'ingresso è un terminale: dopo la sesta
    // voce se ne legge il resto della riga, battuto per il programma; sullo
    // schermo se ne segue l'eco.
    attesa in_attesa = nullptr;
    chiusura chiudi_uscita = nullptr;  // dopo il risultato
    // Restituisce a chi legge dopo i `non_usati` byte prelevati e non usati,
    // riportando indietro la posizione dell'ingresso; solo se è un file:
    // dopo il risultato, quelli dopo il byte che chiude l'ultima voce, dopo
    // un errore quelli dopo la sua riga.
    void (*restituisci)(const void* ingresso, std::size_t non_usati) = nullptr;
    // Dopo un errore, prima della riga d'errore, scarta ciò che si è battuto
    // sul terminale e non è stato letto, che altrimenti leggerebbe la
    // shell: lo legge con `dentro`, che ne segue l'eco sullo schermo.
    void (*scarta_ingresso)(const void* ingresso, lettore& dentro) = nullptr;
};

// Il dialogo sui flussi standard; restituisce il suo stato di uscita. Dopo
// il risultato chiude l'uscita, e una chiusura non riuscita è un errore.
int DialogoSu(const flussi_standard& flussi);

// Il dialogo sui flussi standard di questo processo, come li dà il sistema.
int DialogoStandard();
