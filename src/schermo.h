// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Lo schermo: il terminale su cui si svolge il dialogo, come lo vede chi lo
// guarda. Qui stanno il cursore, gli eventi che lo spostano e le poche
// scritture che ne seguono: il margine prima di una consegna, il ritorno
// alla prima colonna senza elaborazione dell'uscita, la domanda mostrata di
// nuovo dopo uno stop. Ciò che serve sapere dal sistema (i modi del
// terminale, quanti byte attendono) arriva come valore: qui non si chiama
// nulla. L'eco di ciò che si batte arriva quando lo si batte, non quando il
// programma lo legge.

#include <cstddef>
#include <cstdint>
#include <string>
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

// Quando una consegna sullo schermo va prima al margine.
enum class a_capo : std::uint8_t {
    mai,
    dopo_battuto,  // se il cursore segue un testo battuto senza Invio
    sempre         // se il cursore non è già al margine
};

// I modi del terminale dell'ingresso, come sono adesso: un solo record,
// letto all'avvio e dopo ogni stop (flussi_posix.h, RileggiIModi). Da lui,
// quando servono, come si legge (flussi_posix.cpp), che cosa mostra l'eco e
// dov'è il margine (qui); nessuno ne tiene una copia.
struct modi_terminale {
    // Il terminale trasforma \n in \r\n; se no (modo raw) il margine si
    // raggiunge con \r\n.
    bool elaborato = true;
    eco eco_dei_battuti = eco::tutto;
    // L'ingresso è in modo canonico: ciò che attende di essere letto sono
    // righe intere, chiuse da Invio (o consegnate da Ctrl-D).
    bool canonico = true;
    // L'Invio (\r) si legge \n (icrnl). In modo canonico un \r in attesa
    // viene allora da prima: da una shell che leggeva senza icrnl e senza
    // modo canonico (bash), le cui righe il kernel ha fatto una sola.
    bool invio_a_capo = true;
    // Fuori dal modo canonico (stty min, stty time): con `minimo` oltre 1 e
    // `tempo` 0 poll(2) dice pronto solo quando attendono `minimo` byte, e
    // con `minimo` 0 una lettura che non trova nulla dà 0 byte.
    unsigned char minimo = 1;
    unsigned char tempo = 0;
};

struct schermo {
    // Lo cambiano soltanto gli eventi qui sotto.
    cursore dove = cursore::al_margine;
    modi_terminale modi;
    // Byte in attesa all'ultima uscita sullo schermo: la loro eco è venuta
    // prima, e leggerli non sposta il cursore.
    std::size_t gia_mostrati = 0;
};

// La domanda a cui il dialogo attende risposta, e ciò che ne ha letto: dopo
// uno stop lo schermo la mostra di nuovo da qui, e solo da qui.
struct domanda_aperta {
    std::string_view domanda;  // vuota se nessuna domanda attende
    // Le voci già lette della sua data, come le mostra una riga d'errore,
    // ciascuna seguita dallo spazio che l'ha chiusa.
    std::string voci;
    // I byte letti della voce che non è ancora finita.
    std::string in_lettura;
    // Qualcosa delle sue voci si è battuto senza eco: lo schermo non l'ha
    // mostrato, e non lo mostra il ridisegno. Lo decide il lettore a ogni
    // ridisegno, dai byte che il dialogo ne ha presi dall'apertura della
    // domanda (anche letti prima, con la domanda di prima).
    bool nascosta = false;
};

// Gli eventi che spostano il cursore. «Raw» è senza elaborazione
// dell'uscita; ogni riga vale per ogni stato di partenza, salvo dove dice.
//
//   evento                                    | il cursore va
//   ------------------------------------------+----------------------------
//   DopoLUscita, un testo che finisce:        |
//     con \r\n, o con \n elaborato            | al_margine
//     con \n raw                              | sotto
//     con altro                               | dopo_uscita
//   DopoLaLettura, l'eco di ciò che si legge  |
//   come lo schermo la mostra:                |
//     nessuna                                 | dov'era
//     senza Invio                             | dopo_battuto
//     con Invio, elaborato                    | al_margine
//     soli Invio, raw                         | al_margine se vi era,
//                                             | se no sotto
//     testo e Invio, raw                      | sotto
//   DopoLaCoda, righe intere in attesa, in    | come l'eco di una riga
//   modo canonico                             | letta; leggerle poi non
//                                             | sposta più il cursore
//   DopoLaRipresa, fg dopo uno stop           | al_margine, dove la shell
//                                             | ha lasciato la sua riga
//   DopoIlRidisegno, la domanda di nuovo:     |
//     con le voci battute                     | dopo_battuto
//     senza                                   | dopo_uscita
//   DopoLInvioDellaConsole, la console di     | al_margine
//   Windows dà una riga, mostrata con l'Invio |
//
// L'Invio arriva come \n anche fuori dal modo canonico (icrnl), e il
// terminale ne mostra un a capo. Un Ctrl-J battuto, che si legge uguale, si
// mostra ^J sulla stessa riga: chi legge non li distingue, e suppone
// l'Invio, il tasto che si preme.

// Il programma ha consegnato `consegnato`, non vuoto, allo schermo.
void DopoLUscita(schermo& s, std::string_view consegnato);

// Si sono letti `letti`, battuti sullo schermo: la loro eco, se non è già
// venuta prima dell'ultima uscita (DopoLaCoda).
void DopoLaLettura(schermo& s, std::string_view letti);

// Prima di un'uscita `in_attesa` byte attendono di essere letti: la loro
// eco è già comparsa, e il cursore è dopo l'ultima riga in attesa.
void DopoLaCoda(schermo& s, std::size_t in_attesa);

// Il processo riprende in primo piano dopo uno stop.
void DopoLaRipresa(schermo& s);

// Lo schermo ha mostrato `consegnato`, il Ridisegno di `aperta`.
void DopoIlRidisegno(schermo& s, const domanda_aperta& aperta, std::string_view consegnato);

// La console di Windows ha mostrato una riga con il suo Invio, e ne dà la
// prima parte, o tutta.
void DopoLInvioDellaConsole(schermo& s);

// Ciò che porta il cursore al margine; vuoto se vi è già.
std::string_view Margine(const schermo& s);

// I byte da consegnare allo schermo per `dati`: prima il margine, se
// `prima` lo chiede da dove sta il cursore; senza elaborazione dell'uscita
// ogni \n vi esce come \r\n, perché ogni riga chiusa finisca al margine.
std::string PerLoSchermo(const schermo& s, a_capo prima, std::string_view dati);

// La domanda aperta com'era sullo schermo, dal margine: il testo della
// domanda, poi le voci lette, poi la voce a metà come la mostra una riga
// d'errore; se qualcosa se n'è battuto senza eco, la domanda sola. Vuoto se
// nessuna domanda attende.
std::string Ridisegno(const domanda_aperta& aperta);
