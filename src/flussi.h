// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// I flussi standard del processo, uguali per ogni sistema: buffer propri
// sopra due operazioni che ogni sistema dà a modo suo, prelevare byte
// dall'ingresso e consegnarli a un'uscita. Così:
// - una lettura non riuscita (per esempio da una cartella, o con lo
//   standard input chiuso) rende l'ingresso bad() e si distingue dalla fine;
// - ogni svuotamento di un buffer è una sola consegna, e una consegna non
//   riuscita rende il flusso bad();
// - sullo schermo (schermo.h) la riga d'errore comincia al margine
//   sinistro, anche dopo una domanda o un testo battuto senza Invio, e il
//   risultato dopo un testo battuto senza Invio.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

#include "schermo.h"

// Un buffer d'uscita contiene la riga d'errore più lunga (programma.cpp):
// la riga esce quindi con una sola consegna.
inline constexpr std::size_t capienza_uscita = 1024;

// Quando una consegna sullo schermo va prima al margine.
enum class a_capo : std::uint8_t {
    mai,
    dopo_battuto,  // se il cursore segue un testo battuto senza Invio
    sempre         // se il cursore non è già al margine
};

// Consegna `dati` a `destinazione` e restituisce quanti byte ha consegnato:
// tutti, salvo al più gli ultimi 3 se sono l'inizio di un carattere UTF-8
// che i byte seguenti completeranno; -1 se la consegna non è riuscita.
using consegna = std::ptrdiff_t (*)(void* destinazione, std::string_view dati);

// Preleva da `sorgente` al più `capienza` byte in `blocco`, attendendo se
// non ce ne sono ancora, e restituisce quanti: 0 alla fine dell'ingresso,
// -1 se la lettura non è riuscita, `ripreso` se l'attesa è stata interrotta
// perché il processo, fermato (Ctrl-Z), riprende in primo piano (fg).
using prelievo = std::ptrdiff_t (*)(void* sorgente, char* blocco, std::size_t capienza);
inline constexpr std::ptrdiff_t ripreso = -2;

// Chiude `destinazione` dopo l'ultima consegna e restituisce 0, o -1 se la
// chiusura dice che qualcosa di già consegnato non è stato scritto.
using chiusura = int (*)(void* destinazione);

struct lettore;

// Tiene ciò che si scrive finché il flusso non è scaricato o il buffer non
// è pieno, poi lo consegna con una sola chiamata di `scrivi`. Sullo schermo
// ogni riga che il programma chiude finisce al margine: senza elaborazione
// dell'uscita ogni \n esce come \r\n.
struct scrittore : std::streambuf {
    scrittore(consegna con, void* verso);

    consegna scrivi;
    void* destinazione;
    schermo* sullo_schermo = nullptr;  // lo schermo, se ciò che si consegna vi compare
    a_capo prima = a_capo::mai;        // da dove comincia ogni consegna sullo schermo
    // Sullo schermo: ciò che si è consegnato dall'ultimo a capo, del
    // programma o dell'eco; cioè la domanda che attende una risposta.
    std::string riga;
    // Chi legge le risposte alle domande: da ogni consegna conta le voci battute.
    lettore* risposte = nullptr;
    // Chi legge ciò che attende sullo stesso schermo: prima di ogni consegna
    // lo legge tutto, per sapere dove lo ha lasciato l'eco. Solo per la
    // riga d'errore, dopo la quale ciò che attende si scarta comunque.
    lettore* da_vuotare = nullptr;
    char blocco[capienza_uscita] = {};

    // Consegna di nuovo `riga` dal margine, seguita da `voci`: dopo uno stop
    // la shell ha scritto le sue righe, e la domanda non è più sullo
    // schermo. `riga` resta la domanda.
    // Precondizione: il buffer è vuoto.
    void RiscriviLaDomanda(std::string_view voci);

    // Porta il cursore dello schermo al margine, se non vi è già: la
    // domanda lasciata sullo schermo quando la riga d'errore va altrove.
    // Precondizione: il buffer è vuoto.
    void ChiudiLaRiga() const;

    int sync() override;
    int_type overflow(int_type c) override;
};

// Preleva a blocchi con `leggi`. Un prelievo non riuscito rende bad()
// `flusso` e, per chi legge, è la fine dell'ingresso.
struct lettore : std::streambuf {
    lettore(prelievo con, void* da);

    prelievo leggi;
    void* sorgente;
    std::ios* flusso = nullptr;
    schermo* sullo_schermo = nullptr;  // lo schermo, se ciò che si legge vi compare
    scrittore* domanda = nullptr;      // chi riscrive la domanda quando il processo riprende
    char blocco[4096] = {};
    // Quanti byte chiede ogni prelievo: da un terminale uno, così ciò che
    // segue l'ultima voce resta a chi legge dopo (la shell).
    std::size_t per_prelievo = sizeof blocco;
    // I byte letti dall'ultima domanda (scrittore::risposte), prima di
    // quelli del blocco: dopo uno stop le voci si mostrano di nuovo.
    std::string dalla_domanda;
    std::size_t inizio_risposta = 0;  // nel blocco, il primo byte letto dopo la domanda

    // I byte prelevati e non ancora letti.
    std::size_t NonLetti() const;

    // La domanda è stata consegnata: le voci battute si contano da qui.
    void DopoLaDomanda();

    // Legge, senza attendere, ciò che attende di essere letto sullo
    // schermo, e ne segue l'eco; non lo dà a chi legge.
    void VuotaLAttesa() const;

    // Le voci battute dall'ultima domanda, come sono state scritte, separate
    // da uno spazio, e con uno spazio alla fine se dopo l'ultima se n'è
    // battuto uno.
    std::string VociBattute() const;

    int_type underflow() override;
};
