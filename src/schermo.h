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
#include <string_view>

// Dove sta il cursore dello schermo.
enum class cursore : std::uint8_t {
    // all'inizio di una riga
    al_margine,
    // dopo un testo del programma, come una domanda
    dopo_uscita,
    // dopo un testo battuto senza Invio, che il terminale ha mostrato
    dopo_battuto,
    // su una riga nuova e vuota, ma non nella prima colonna: senza
    // elaborazione dell'uscita un \n scende e basta, e il margine è a un \r
    sotto
};

// Che cosa lo schermo mostra di ciò che si batte.
enum class eco : std::uint8_t {
    nessuna,
    solo_a_capo,  // soltanto gli Invio (stty -echo echonl)
    tutto
};

struct schermo {
    // Lo cambiano soltanto gli eventi qui sotto.
    cursore dove = cursore::al_margine;
    // Il terminale trasforma \n in \r\n; se no (modo raw) il margine si
    // raggiunge con \r\n.
    bool elaborato = true;
    eco eco_dei_battuti = eco::tutto;
    // L'ingresso è in modo canonico: ciò che attende di essere letto sono
    // righe intere, chiuse da Invio (o consegnate da Ctrl-D).
    bool canonico = true;
    // Se l'ingresso è lo schermo e lo mostra: quanti byte aspettano di
    // essere letti, o 0 se non si sa.
    std::size_t (*in_attesa)(void* sorgente) = nullptr;
    void* sorgente = nullptr;
    // Byte in attesa all'ultima uscita sullo schermo: la loro eco è venuta
    // prima, e leggerli non sposta il cursore.
    std::size_t gia_mostrati = 0;
    // Dopo uno stop legge di nuovo i modi del terminale (eco_dei_battuti,
    // canonico, elaborato), che la shell può aver cambiato; nullo se non si può.
    void (*rileggi)(schermo& s) = nullptr;
};

// Gli eventi che spostano il cursore, e dove lo portano da ogni stato
// (schermo.cpp ne fa una tabella: `mosse`). «Raw» è senza elaborazione
// dell'uscita; ogni riga vale per ogni stato di partenza, salvo dove dice.
//
//   evento                                    | il cursore va
//   ------------------------------------------+----------------------------
//   DopoLUscita, un testo che finisce:        |
//     con \r\n, con \n elaborato, con \r      | al_margine
//     con \n raw                              | sotto
//     con altro                               | dopo_uscita
//   DopoLaLettura, l'eco di ciò che si legge  |
//   come lo schermo la mostra:                |
//     nessuna                                 | dov'era
//     senza Invio (fuori dal modo canonico    | dopo_battuto
//     anche dopo \n: la sua eco è ^J)         |
//     con Invio, elaborato                    | al_margine
//     soli Invio, raw                         | al_margine se vi era,
//                                             | se no sotto
//     testo e Invio, raw                      | sotto
//   DopoLaCoda, righe intere in attesa, in    | come l'eco di una riga
//   modo canonico                             | letta; leggerle poi non
//                                             | sposta più il cursore
//   DopoLaRipresa, fg dopo uno stop           | al_margine, dove la shell
//                                             | ha lasciato la sua riga
//   DopoLInvioDellaConsole, Windows chiude    | al_margine
//   con l'Invio la riga del Ctrl-Z            |

// Il programma ha consegnato `consegnato` allo schermo.
void DopoLUscita(schermo& s, std::string_view consegnato);

// Si sono letti `letti`, battuti sullo schermo: la loro eco, se non è già
// venuta prima dell'ultima uscita (DopoLaCoda).
void DopoLaLettura(schermo& s, std::string_view letti);

// Prima di un'uscita: ciò che attende di essere letto è già comparso, e
// il cursore è dopo l'ultima riga in attesa. Senza `in_attesa` nulla.
void DopoLaCoda(schermo& s);

// Il processo riprende in primo piano dopo uno stop.
void DopoLaRipresa(schermo& s);

// La console di Windows ha mostrato l'Invio della riga che finisce l'ingresso.
void DopoLInvioDellaConsole(schermo& s);
