#pragma once

// I flussi standard del processo, uguali per ogni sistema: buffer propri
// sopra due operazioni che ogni sistema dà a modo suo, prelevare byte
// dall'ingresso e consegnarli a un'uscita. Così:
// - una lettura non riuscita (per esempio da una cartella, o con lo
//   standard input chiuso) rende l'ingresso bad() e si distingue dalla fine;
// - ogni svuotamento di un buffer è una sola consegna, e una consegna non
//   riuscita rende il flusso bad();
// - sul terminale degli errori la riga d'errore comincia al margine
//   sinistro, anche dopo una domanda o un testo scritto senza Invio.

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string_view>

#include "dialogo.h"

// Un buffer d'uscita contiene la riga d'errore più lunga: la riga esce
// quindi con una sola consegna.
inline constexpr std::size_t capienza_uscita = 1024;
static_assert(capienza_uscita >= riga_errore_massima);

// Dove sta il cursore del terminale su cui vanno gli errori: all'inizio di
// una riga, o dopo un testo (una domanda, ciò che si è scritto senza Invio).
struct margine {
    bool a_capo = true;
};

// Consegna `dati` a `destinazione` e restituisce quanti byte ha consegnato:
// tutti, salvo al più gli ultimi 3 se sono l'inizio di un carattere UTF-8
// che i byte seguenti completeranno; -1 se la consegna non è riuscita.
using consegna = std::ptrdiff_t (*)(void* destinazione, std::string_view dati);

// Preleva da `sorgente` al più `capienza` byte in `blocco`, attendendo se
// non ce ne sono ancora, e restituisce quanti: 0 alla fine dell'ingresso,
// -1 se la lettura non è riuscita.
using prelievo = std::ptrdiff_t (*)(void* sorgente, char* blocco, std::size_t capienza);

// Tiene ciò che si scrive finché il flusso non è scaricato o il buffer non
// è pieno, poi lo consegna con una sola chiamata di `scrivi`.
struct scrittore : std::streambuf {
    scrittore(consegna con, void* verso);

    consegna scrivi;
    void* destinazione;
    margine* schermo = nullptr;  // se l'uscita compare sul terminale degli errori
    bool dal_margine = false;    // ogni consegna comincia al margine di `schermo`
    char blocco[capienza_uscita] = {};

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
    margine* schermo = nullptr;  // se ciò che si legge compare, ripetuto, sul terminale degli errori
    char blocco[4096] = {};

    int_type underflow() override;
};

// I tre flussi standard come li dà un sistema.
struct flussi_standard {
    prelievo leggi;
    void* ingresso;
    consegna scrivi_uscita;
    void* uscita;
    consegna scrivi_errori;
    void* errori;
    margine* schermo;             // il cursore del terminale degli errori; nullo se gli errori non vanno a un terminale
    bool ingresso_sullo_schermo;  // il terminale degli errori ripete ciò che si legge
    bool uscita_sullo_schermo;    // l'uscita compare sul terminale degli errori
};

// Il dialogo sui flussi standard; restituisce il suo stato di uscita.
int DialogoSu(const flussi_standard& flussi);

// Il dialogo sui flussi standard di questo processo, come li dà il sistema.
int DialogoStandard();
