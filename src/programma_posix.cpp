// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "programma_posix.h"

#include "flussi_posix.h"
#include "programma.h"
#include "schermo.h"

flussi_standard FlussiPosix(descrittori_standard& d, const flussi_sullo_schermo& visti,
                            const chiamate_posix* chiamate) {
    const bool domande_sullo_schermo = visti.ingresso && visti.uscita;
    // Un solo record dei modi, nello schermo: lo leggono lo schermo e il
    // prelievo, e dopo uno stop si rilegge lì.
    d.lo_schermo = {};
    d.lo_schermo.modi = visti.modi;
    modi_terminale* const modi = visti.terminale ? &d.lo_schermo.modi : nullptr;
    // Chi batte sullo schermo vede la shell scrivere durante uno stop: dopo
    // fg il cursore è dove lei lo lascia, anche con le domande altrove.
    d.ingresso = {0, chiamate, visti.ingresso, modi};
    d.uscita = {1, chiamate};
    d.errori = {2, chiamate};
    return {
        .leggi = Preleva,
        .ingresso = &d.ingresso,
        .scrivi_uscita = Consegna,
        .uscita = &d.uscita,
        .scrivi_errori = Consegna,
        .errori = &d.errori,
        .lo_schermo = visti.c_e ? &d.lo_schermo : nullptr,
        .ingresso_sullo_schermo = visti.ingresso,
        .uscita_sullo_schermo = visti.uscita,
        .errori_sullo_schermo = visti.errori,
        .domanda_alla_ripresa = domande_sullo_schermo,
        .modi = modi,
        .rileggi = visti.terminale ? RileggiIModi : nullptr,
        // Da un terminale, in ogni modo, un byte alla volta: ciò che segue
        // la riga dell'ultima voce resta alla shell, comunque il terminale
        // lo consegni. Una lettura di un byte torna appena ce n'è uno, con
        // ogni VMIN.
        .per_prelievo = visti.terminale ? 1U : 0U,
        .in_attesa = visti.terminale ? InAttesa : nullptr,
        .chiudi_uscita = Chiudi,
        .restituisci = visti.file ? Restituisci : nullptr,
        .scarta_ingresso = Scarta,
    };
}

int DialogoStandard() {
    descrittori_standard d{};
    const flussi_standard flussi = FlussiPosix(d, SulloSchermo(del_sistema), &del_sistema);
    if (d.ingresso.alla_ripresa) {
        SegnalaLaRipresa(del_sistema);
        AttendiIlPrimoPiano(d.ingresso);
    }
    return DialogoSu(flussi);
}
