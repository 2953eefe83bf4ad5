// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <string>
#include <string_view>

// Una prova dello strato dei flussi guidata da `dati`, come li dà il fuzzer
// giorni_fuzz_flussi. Il primo byte sceglie che cosa si prova:
// - il dialogo intero (DialogoSu) sopra Preleva, Consegna e chiamate finte
//   che seguono un copione: letture e scritture di ogni lunghezza,
//   interruzioni (EINTR), descrittori non pronti (EAGAIN) e attese
//   interrotte, al più un guasto definitivo, e il terminale finto
//   (terminale_finto.h), su cui chi batte preme anche Ctrl-D e Ctrl-Z,
//   cambia i modi durante lo stop e dà fg; il cursore segue ciò che il
//   terminale mostra; i flussi sono collegati come nel programma
//   (FlussiPosix);
// - uno scrittore che consegna a una console di Windows (Utf16), con
//   scritture e svuotamenti di ogni lunghezza;
// - la lettura della console di Windows (PrelevaDallaConsole) con letture
//   di ogni lunghezza e interruzioni da Ctrl-C.
// Ciò che si ottiene si confronta con lo stesso ingresso in un pezzo solo,
// e questo con il modello del dialogo (contratto.h).
// Restituisce la descrizione di ciò che non va, o una stringa vuota.
std::string ControllaFlussi(std::string_view dati);
