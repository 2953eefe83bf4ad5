// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "programma_posix.h"

#include "flussi_posix.h"
#include "programma.h"
#include "schermo.h"

flussi_standard FlussiPosix(descrittori_standard& d, const flussi_sullo_schermo& visti,
                            const chiamate_posix* chiamate) {
    const bool domande_sullo_schermo = visti.ingresso && visti.uscita;
    d.ingresso = {0, chiamate, domande_sullo_schermo};
    d.uscita = {1, chiamate};
    d.errori = {2, chiamate};
    d.lo_schermo = {};
    d.lo_schermo.elaborato = visti.elaborato;
    d.lo_schermo.eco_dei_battuti = visti.eco_dei_battuti;
    d.lo_schermo.canonico = visti.canonico;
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
        .rileggi = visti.ingresso ? RileggiLoSchermo : nullptr,
        // Da un terminale, in ogni modo, un byte alla volta: ciò che segue
        // la riga dell'ultima voce resta alla shell, comunque il terminale
        // lo consegni. Con stty min oltre 1 una lettura non dà meno di VMIN
        // byte: lì si legge ciò che dà.
        .per_prelievo = visti.un_byte ? 1U : 0U,
        .in_attesa = visti.terminale ? InAttesa : nullptr,
        .chiudi_uscita = Chiudi,
        .restituisci = visti.file ? Restituisci : nullptr,
        .scarta_ingresso = Scarta,
    };
}

int DialogoStandard() {
    descrittori_standard d{};
    const flussi_standard flussi = FlussiPosix(d, SulloSchermo(), &del_sistema);
    if (flussi.domanda_alla_ripresa) {
        SegnalaLaRipresa();
    }
    return DialogoSu(flussi);
}
