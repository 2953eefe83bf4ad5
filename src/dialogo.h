// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "schermo.h"

// Le forme della riga d'errore, ciascuna con la sua lunghezza massima.
enum class forma_errore : std::uint8_t {
    lettura,        // lo standard input non si legge
    scrittura,      // lo standard output non si scrive
    codifica,       // l'ingresso comincia con un segno dell'ordine dei byte
    voce_con_bom,   // una voce dopo la prima comincia con il BOM di UTF-8
    finito,         // l'ingresso finisce prima di un campo
    non_intero,     // una voce che non è un numero, mostrata
    altra_forma,    // una data in un'altra forma, e come si scrive
    ordine,         // una data in un'altra forma con il mese fuori da 1-12, e l'ordine dei campi
    anno_breve,     // una data in un'altra forma con l'anno di meno di quattro cifre
    altra_lontana,  // una data in un'altra forma che riscritta è fuori dall'intervallo
    fuori,          // un numero che non sta in int32, mostrato
    mese_fuori,     // un mese fuori da 1-12
    lontana,        // una data il cui numero del giorno non sta in int32
};

// I byte della riga più lunga di `forma`, a capo compreso: un ingresso la
// raggiunge, nessuno la supera.
std::size_t RigaMassima(forma_errore forma);

// La più lunga di tutte le forme, che il buffer degli errori contiene perché
// la riga esca con una sola scrittura. La compilazione di dialogo.cpp
// controlla che sia il massimo di RigaMassima.
inline constexpr std::size_t riga_errore_massima = 394;

// Chiede due date su `uscita`, le legge da `ingresso` e scrive su `uscita`
// quanti giorni vanno dalla prima alla seconda. Ogni domanda è scaricata su
// `uscita` prima di leggere la risposta.
//
// Una voce (giorno, mese o anno) è la sequenza di caratteri tra due spazi,
// o tra uno spazio e l'inizio o la fine dell'ingresso; gli spazi sono quelli
// della localizzazione di `ingresso`. È un numero solo se è per intero un
// segno facoltativo e cifre decimali, sempre in base dieci. Dopo la sesta
// voce si legge soltanto il carattere che la chiude. Una voce di segno e
// cifre si legge al più finché segno e cifre significative non sono più di
// quanti caratteri se ne mostrano: da lì in poi è fuori dall'intervallo,
// qualunque cosa segua.
//
// Il mese si giudica appena letto, prima dell'anno: un mese fuori da 1-12
// si dice alla fine della sua voce, anche se poi l'ingresso finisce.
//
// Una voce che non è un numero, una data non accettata, un ingresso che
// finisce o non si può leggere (`ingresso` diventa bad()) e una scrittura
// non riuscita su `uscita` producono invece una sola riga su `errori`,
// scritta con una sola operazione.
// Restituisce lo stato di uscita: 0 se il risultato è stato scritto, 1 altrimenti.
//
// Se `aperta` non è nullo, vi tiene la domanda che attende risposta e ciò
// che ne ha letto, finché la sua data non è completa.
int Dialogo(std::istream& ingresso, std::ostream& uscita, std::ostream& errori, domanda_aperta* aperta = nullptr);

// Scrive su `errori` la riga di una scrittura non riuscita sull'uscita, come
// Dialogo, e restituisce lo stato di uscita, 1.
int UscitaNonScritta(std::ostream& errori);

// I campi di una data, nell'ordine in cui si leggono.
enum class campo : std::uint8_t { giorno, mese, anno };

// Ciò che Dialogo ha letto di una voce che non è fatta di spazi.
struct voce {
    std::string testo;      // com'è scritta, al più i byte che servono a mostrarla
    bool numero = true;     // un segno facoltativo e cifre, e null'altro
    bool negativo = false;  // con il segno -
    std::size_t cifre = 0;  // tutte, anche gli zeri iniziali
    std::size_t significative = 0;
    std::int64_t assoluto = 0;  // il valore delle prime 11 cifre significative: < 10^11
    std::string segno_e_cifre;  // il segno e le cifre significative, al più i primi mostrati + 1
};

// Il valore di un campo, o il guasto che lo dice (vuoto se nulla).
struct campo_letto {
    std::int32_t valore = 0;
    std::string guasto;
};

// Il giudizio di `letta`, che è il campo `quale` della data che un guasto
// chiama `nome` («prima data: »): il valore, se è un numero che sta in
// int32; altrimenti che cosa non va.
// Precondizione: letta.testo non è vuoto.
campo_letto Giudica(const voce& letta, const char* nome, campo quale);
