#pragma once

// I flussi standard del processo, uguali per ogni sistema: buffer propri
// sopra due operazioni che ogni sistema dà a modo suo, prelevare byte
// dall'ingresso e consegnarli a un'uscita. Così:
// - una lettura non riuscita (per esempio da una cartella, o con lo
//   standard input chiuso) rende l'ingresso bad() e si distingue dalla fine;
// - ogni svuotamento di un buffer è una sola consegna, e una consegna non
//   riuscita rende il flusso bad();
// - sul terminale degli errori la riga d'errore comincia al margine
//   sinistro, anche dopo una domanda o un testo battuto senza Invio, e il
//   risultato dopo un testo battuto senza Invio. Il cursore segue ciò che
//   il terminale mostra: l'eco di ciò che si batte arriva quando lo si
//   batte, non quando il programma lo legge.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string_view>

#include "dialogo.h"

// Un buffer d'uscita contiene la riga d'errore più lunga: la riga esce
// quindi con una sola consegna.
inline constexpr std::size_t capienza_uscita = 1024;
static_assert(capienza_uscita >= riga_errore_massima);

// Dove sta il cursore del terminale su cui vanno gli errori.
enum class cursore : std::uint8_t {
    al_margine,   // all'inizio di una riga
    dopo_uscita,  // dopo un testo del programma, come una domanda
    dopo_battuto  // dopo un testo battuto senza Invio, che il terminale ha ripetuto
};

// Il terminale degli errori, come lo vede chi ci scrive.
struct margine {
    cursore dove = cursore::al_margine;
    // Il terminale trasforma \n in \r\n; se no (modo raw) il margine si
    // raggiunge con \r\n.
    bool elaborato = true;
    // Se l'ingresso è il terminale e lo ripete: quanti byte aspettano di
    // essere letti, o 0 se non si sa.
    std::size_t (*in_attesa)(void* sorgente) = nullptr;
    void* sorgente = nullptr;
    // Byte in attesa all'ultima uscita sul terminale: la loro eco è venuta
    // prima, e leggerli non sposta il cursore.
    std::size_t gia_ripetuti = 0;
};

// Quando una consegna sul terminale degli errori va prima al margine.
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
// -1 se la lettura non è riuscita.
using prelievo = std::ptrdiff_t (*)(void* sorgente, char* blocco, std::size_t capienza);

// Chiude `destinazione` dopo l'ultima consegna e restituisce 0, o -1 se la
// chiusura dice che qualcosa di già consegnato non è stato scritto.
using chiusura = int (*)(void* destinazione);

// Tiene ciò che si scrive finché il flusso non è scaricato o il buffer non
// è pieno, poi lo consegna con una sola chiamata di `scrivi`.
struct scrittore : std::streambuf {
    scrittore(consegna con, void* verso);

    consegna scrivi;
    void* destinazione;
    margine* schermo = nullptr;  // se l'uscita compare sul terminale degli errori
    a_capo prima = a_capo::mai;  // da dove comincia ogni consegna su `schermo`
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
    margine* schermo;             // il terminale degli errori; nullo se gli errori non vanno a un terminale
    bool ingresso_sullo_schermo;  // il terminale degli errori ripete ciò che si legge
    bool uscita_sullo_schermo;    // l'uscita compare sul terminale degli errori
    chiusura chiudi_uscita;       // dopo il risultato; nullo se non serve
    // Dopo un errore scarta ciò che si è battuto sul terminale e non è stato
    // letto, che altrimenti leggerebbe la shell; nullo se non serve.
    void (*scarta_ingresso)(void* ingresso);
};

// Il dialogo sui flussi standard; restituisce il suo stato di uscita. Dopo
// il risultato chiude l'uscita, e una chiusura non riuscita è un errore.
int DialogoSu(const flussi_standard& flussi);

// Il dialogo sui flussi standard di questo processo, come li dà il sistema.
int DialogoStandard();
