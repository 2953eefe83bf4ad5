// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Il programma su POSIX: dai tre descrittori standard, come li vede
// SulloSchermo, ai flussi del dialogo. DialogoStandard, i test e il fuzzer
// dei flussi li collegano con la stessa funzione.

#include "flussi_posix.h"
#include "programma.h"
#include "schermo.h"

// I descrittori 0, 1 e 2 e lo schermo su cui compaiono.
struct descrittori_standard {
    descrittore ingresso;
    descrittore uscita;
    descrittore errori;
    schermo lo_schermo;
};

// I flussi del dialogo sopra `d`, con le operazioni di flussi_posix.h e le
// `chiamate`, come li ha visti `visti`: lo schermo ne prende i modi, un solo
// record che il prelievo legge e che si rilegge dopo ogni stop, e da un
// terminale si preleva un byte alla volta. Chi batte le date sullo schermo
// vi segue la ripresa dopo uno stop (`d.ingresso.alla_ripresa`), e se vi
// legge anche le domande le rivede (`domanda_alla_ripresa`): allora, prima
// del dialogo, si chiamano SegnalaLaRipresa e AttendiIlPrimoPiano.
// Precondizione: `d` dura quanto il dialogo, perché i flussi vi puntano.
flussi_standard FlussiPosix(descrittori_standard& d, const flussi_sullo_schermo& visti, const chiamate_posix* chiamate);
