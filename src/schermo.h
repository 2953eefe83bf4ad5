// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Lo schermo: il terminale su cui si svolge il dialogo, come lo vede chi lo
// guarda. Le consegne del programma e l'eco di ciò che si batte ne spostano
// il cursore; la riga d'errore e il risultato dopo un testo battuto senza
// Invio cominciano al suo margine sinistro. L'eco di ciò che si batte
// arriva quando lo si batte, non quando il programma lo legge.

#include <cstddef>
#include <cstdint>

// Dove sta il cursore dello schermo.
enum class cursore : std::uint8_t {
    al_margine,    // all'inizio di una riga
    dopo_uscita,   // dopo un testo del programma, come una domanda
    dopo_battuto,  // dopo un testo battuto senza Invio, che il terminale ha ripetuto
    // su una riga nuova e vuota, ma non nella prima colonna: senza
    // elaborazione dell'uscita un \n scende e basta, e il margine è a un \r
    sotto
};

// Che cosa lo schermo ripete di ciò che si batte.
enum class eco : std::uint8_t {
    nessuna,
    solo_a_capo,  // soltanto gli Invio (stty -echo echonl)
    tutto
};

struct schermo {
    cursore dove = cursore::al_margine;
    // Il terminale trasforma \n in \r\n; se no (modo raw) il margine si
    // raggiunge con \r\n.
    bool elaborato = true;
    eco ripete = eco::tutto;
    // L'ingresso è in modo canonico: ciò che attende di essere letto sono
    // righe intere, chiuse da Invio (o consegnate da Ctrl-D).
    bool canonico = true;
    // Se l'ingresso è lo schermo e lo ripete: quanti byte aspettano di
    // essere letti, o 0 se non si sa.
    std::size_t (*in_attesa)(void* sorgente) = nullptr;
    void* sorgente = nullptr;
    // Byte in attesa all'ultima uscita sullo schermo: la loro eco è venuta
    // prima, e leggerli non sposta il cursore.
    std::size_t gia_ripetuti = 0;
    // Dopo uno stop legge di nuovo i modi del terminale (ripete, canonico,
    // elaborato), che la shell può aver cambiato; nullo se non si può.
    void (*rileggi)(schermo& s) = nullptr;
};
