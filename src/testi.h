// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// I testi che il programma scrive, in un posto solo: il dialogo li compone,
// e le prove che non provano le parole (il modello del contratto, il
// programma avviato come processo) li prendono da qui. Le parole le provano
// la tabella di tests/dialogo_test.cpp e la prova dei documenti.

#include <string_view>

namespace testi {

inline constexpr const char* programma = "giorni: ";

// Le due date, nell'ordine in cui si chiedono: la domanda, e il nome con
// cui le chiama un messaggio.
struct testi_data {
    const char* domanda;
    const char* nome;
};
inline constexpr testi_data testi_date[2] = {
    {"Prima data (gg mm aaaa): ", "prima data: "},
    {"Seconda data (gg mm aaaa): ", "seconda data: "},
};
inline constexpr const char* risposta = "Giorni di differenza = ";

inline constexpr const char* errore_lettura = "impossibile leggere lo standard input";
inline constexpr const char* errore_scrittura = "impossibile scrivere sullo standard output";
inline constexpr const char* finito = "l'ingresso è finito prima ";
inline constexpr const char* non_intero = " deve essere un numero intero, non «";
inline constexpr const char* si_scrive = ": si scrive ";
// Per una data in un'altra forma che riscritta non sarebbe quella che si
// intende: il mese non è tra 1 e 12, come con il mese prima del giorno
// (12/25/2016), o il giorno passa 31, come con l'anno di due cifre prima
// (99-12-31), o con «-» l'anno ha meno di quattro cifre e può essere il
// primo (16-12-25). Anche per un mese oltre 12 dopo un giorno che può
// essere un mese (12 25 2016). L'anno si scrive per intero: 16 sarebbe
// l'anno 16.
inline constexpr const char* in_ordine =
    ": si scrivono giorno, mese (da 1 a 12) e anno per intero, in quest'ordine, separati da spazi";
// Per una data in un'altra forma che riscritta è fuori dall'intervallo
// (1/1/5881390): l'ordine era giusto, e la data riscritta si dice come la
// direbbe il suo errore, seguita da `data_lontana` e da `ammesse`.
inline constexpr const char* riscritta = ": ";
// Per un anno di meno di quattro cifre, dopo giorno e mese: riscritto com'è
// sarebbe un altro anno (16 è l'anno 16), e quale si intende non si sa.
inline constexpr const char* anno_intero = " e l'anno per intero, perché ";
inline constexpr const char* e_l_anno = " è l'anno ";
// Le date accettate sono quelle il cui numero del giorno sta in int32.
inline constexpr const char* data_lontana = " non è ";
inline constexpr const char* ammesse = "tra 15 3 -5877590 e 17 10 5881389";

// Per un ingresso che comincia con un segno dell'ordine dei byte: UTF-8
// con BOM, UTF-16 LE (come lo scrive «>» di Windows PowerShell 5.1) o
// UTF-16 BE. Si rifiuta, e si dice come salvarlo.
inline constexpr const char* codifiche[3] = {
    "lo standard input comincia con il BOM di UTF-8",
    "lo standard input è in UTF-16 LE",
    "lo standard input è in UTF-16 BE",
};
// Per una voce dopo la prima che comincia con il BOM di UTF-8: un file
// salvato con BOM dopo un altro (cat a.txt b.txt), o dopo del testo.
inline constexpr const char* voce_con_bom = " comincia con il BOM di UTF-8";
inline constexpr const char* salva_in_utf8 =
    ": si legge solo UTF-8 senza BOM (nel Blocco note: Salva con nome, Codifica UTF-8)";

// I testi di ogni campo, nell'ordine dei campi: chi è («il mese deve …»),
// prima di che cosa l'ingresso è finito («prima del mese»), e che cosa sta
// prima e dopo un valore fuori dal suo intervallo.
struct testi_campo {
    const char* soggetto;
    const char* complemento;
    const char* prima_del_valore;
    const char* dopo_il_valore;
};
inline constexpr testi_campo testi_campi[3] = {
    {"il giorno", "del giorno", "il giorno deve essere tra -2147483648 e 2147483647, non ", ""},
    {"il mese", "del mese", "il mese deve essere tra 1 e 12, non ", ""},
    {"l'anno", "dell'anno", "l'anno ",
     " è troppo lontano dal 1900: le date ammesse sono tra 15 3 -5877590 e 17 10 5881389"},
};
static_assert(std::string_view(testi_campi[2].dopo_il_valore).ends_with(ammesse));

// Gli zeri iniziali che un numero mostrato conta, dopo le sue cifre: uno, o più.
inline constexpr const char* dopo_gli_zeri = " (dopo ";
inline constexpr const char* zeri_contati[2] = {" zero)", " zeri)"};

}  // namespace testi
