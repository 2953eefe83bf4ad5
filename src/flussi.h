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
// - i buffer dicono allo schermo (schermo.h) che cosa vi compare, e vi
//   consegnano ciò che lo schermo chiede: dove va il cursore lo decide lui.

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

#include "schermo.h"

// Un buffer d'uscita contiene la riga d'errore più lunga (programma.cpp):
// la riga esce quindi con una sola consegna.
inline constexpr std::size_t capienza_uscita = 1024;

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

// Quanti byte attendono di essere letti da `sorgente`, un terminale: in
// modo canonico solo le righe già consegnate; 0 se non si sa.
using attesa = std::size_t (*)(const void* sorgente);

// Chiude `destinazione` dopo l'ultima consegna e restituisce 0, o -1 se la
// chiusura dice che qualcosa di già consegnato non è stato scritto.
using chiusura = int (*)(void* destinazione);

// Preleva a blocchi con `leggi`. Un prelievo non riuscito rende bad()
// `flusso` e, per chi legge, è la fine dell'ingresso.
struct lettore : std::streambuf {
    lettore(prelievo con, void* da);

    prelievo leggi;
    void* sorgente;
    attesa in_attesa = nullptr;  // se l'ingresso è un terminale
    std::ios* flusso = nullptr;
    schermo* sullo_schermo = nullptr;  // lo schermo, se ciò che si legge vi compare
    // I modi del terminale da cui si legge (schermo.h), nullo se non lo è;
    // dopo uno stop si rileggono da `sorgente` con `rileggi`, se non è nullo (e allora
    // non lo è nemmeno `modi`).
    modi_terminale* modi = nullptr;
    void (*rileggi)(const void* sorgente, modi_terminale& m) = nullptr;
    // Dopo uno stop la domanda aperta si consegna di nuovo allo schermo con
    // `ridisegna`, a `verso`; nullo se non si mostra di nuovo. Il lettore vi
    // segna se ciò che ne legge si è battuto senza eco.
    domanda_aperta* aperta = nullptr;
    consegna ridisegna = nullptr;
    void* verso = nullptr;
    char blocco[4096] = {};
    // Quali byte messi nel blocco si sono letti senza eco, contati da
    // quando il lettore c'è: intervalli [da, a). E da quale byte è la
    // domanda aperta: il ridisegno la mostra sola solo se ne ha presi di
    // nascosti.
    std::vector<std::pair<std::size_t, std::size_t>> nascosti;
    std::size_t messi = 0;
    std::string_view domanda_vista;
    std::size_t inizio_domanda = 0;
    // Il primo byte della domanda aperta che non è uno spazio: gli spazi
    // prima delle voci il ridisegno non li mostra, quelli dopo sì.
    std::size_t inizio_voci = static_cast<std::size_t>(-1);
    // Quanti byte chiede ogni prelievo: da un terminale uno, così ciò che
    // segue l'ultima voce resta a chi legge dopo (la shell).
    // Precondizione: 1 se `in_attesa` non è nullo.
    std::size_t per_prelievo = sizeof blocco;

    // I byte prelevati e non ancora letti.
    std::size_t NonLetti() const;
    std::string_view DaLeggere() const;

    // Dal terminale preleva, senza attendere, ciò che attende fino alla
    // fine della riga battuta, Invio (\n, o \r senza icrnl) compreso, e lo
    // tiene per chi legge; se l'ultimo byte prelevato è già un Invio, nulla.
    // Restituisce quanti byte attendono ancora.
    std::size_t LeggiLaRiga();

    // Dal terminale preleva, senza attendere, tutto ciò che attende, e ne
    // segue l'eco; non lo dà a chi legge, perché si scarterebbe comunque.
    // Restituisce quanti byte attendono ancora: più di 0 solo se un
    // prelievo non è riuscito.
    std::size_t VuotaLAttesa();

    // Dopo il risultato: il resto della riga battuta è del programma. In
    // modo canonico è già tutto in attesa (LeggiLaRiga); fuori, si batte
    // ancora, e si preleva fino al suo Invio, attendendolo.
    // Precondizione: le voci sono state prelevate.
    void FinoAllInvio();

    int_type underflow() override;
};

// Tiene ciò che si scrive finché il flusso non è scaricato o il buffer non
// è pieno, poi lo consegna con una sola chiamata di `scrivi`.
struct scrittore : std::streambuf {
    scrittore(consegna con, void* verso);

    consegna scrivi;
    void* destinazione;
    schermo* sullo_schermo = nullptr;  // lo schermo, se ciò che si consegna vi compare
    a_capo prima = a_capo::mai;        // da dove comincia ogni consegna sullo schermo
    // Chi legge ciò che si batte sullo stesso schermo: prima di ogni
    // consegna ne preleva l'attesa, per sapere dove ne ha lasciato il
    // cursore l'eco. Il resto della riga battuta, o per la riga d'errore
    // (`tutta_l_attesa`) tutto, che dopo si scarta.
    lettore* dallo_schermo = nullptr;
    bool tutta_l_attesa = false;
    // Lo scrittore la cui riga si chiude prima di ogni consegna: per la riga
    // d'errore, l'uscita che non è sullo schermo, così con 2>&1 le righe
    // restano intere e nell'ordine.
    const scrittore* chiude_prima = nullptr;
    // L'ultima consegna riuscita non finisce con \n.
    bool riga_aperta = false;
    // Gli svuotamenti non consegnano, finché c'è posto: la riga d'errore
    // sullo schermo attende che lo scarto sia finito, ed esce per ultima.
    bool trattiene = false;
    char blocco[capienza_uscita] = {};

    // Chiude la riga che l'uscita ha lasciato aperta, come una domanda
    // quando la riga d'errore va altrove: sullo schermo porta il cursore al
    // margine, se non vi è già; altrove scrive \n, se l'ultima consegna non
    // ne finisce con uno. È l'ultima consegna.
    // Precondizione: il buffer è vuoto.
    void ChiudiLaRiga() const;

    int sync() override;
    int_type overflow(int_type c) override;
};

// Le regole dello schermo per i tre buffer del dialogo, in un posto solo:
// - la riga d'errore comincia sempre al margine, il resto dell'uscita solo
//   dopo un testo battuto senza Invio;
// - prima di ogni consegna sullo schermo il lettore preleva ciò che vi
//   attende, per sapere dove l'eco ha lasciato il cursore: fino alla fine
//   della riga battuta, e prima della riga d'errore tutto, che dopo si
//   scarterebbe comunque;
// - con l'uscita altrove la sua riga si chiude prima della riga d'errore,
//   così con 2>&1 le righe restano intere e nell'ordine;
// - con l'ingresso sullo schermo la riga d'errore vi si trattiene: chi
//   chiama DialogoSu la lascia uscire dopo lo scarto, l'ultima cosa prima
//   della shell.
// `lo_schermo` è nullo se non c'è; `ingresso`, `uscita` ed `errori` dicono
// chi vi compare. Precondizione: lo schermo dura quanto i buffer.
void CollegaAlloSchermo(lettore& dentro, scrittore& fuori, scrittore& sbagli, schermo* lo_schermo, bool ingresso,
                        bool uscita, bool errori);
