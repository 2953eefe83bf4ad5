// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include <unistd.h>

#include "flussi_posix.h"
#include "programma.h"
#include "schermo.h"

int DialogoStandard() {
    const flussi_sullo_schermo visti = SulloSchermo();
    // Chi batte le date sullo schermo e vi legge le domande le rivede dopo uno stop.
    const bool domande_sullo_schermo = visti.ingresso && visti.uscita;
    if (domande_sullo_schermo) {
        SegnalaLaRipresa();
    }
    descrittore ingresso{0, &del_sistema, domande_sullo_schermo};
    descrittore uscita{1, &del_sistema};
    descrittore errori{2, &del_sistema};
    schermo lo_schermo;
    lo_schermo.elaborato = visti.elaborato;
    lo_schermo.eco_dei_battuti = visti.eco_dei_battuti;
    lo_schermo.canonico = visti.canonico;
    if (visti.ingresso) {
        lo_schermo.in_attesa = InAttesa;
        lo_schermo.sorgente = &ingresso;
        lo_schermo.rileggi = RileggiLoSchermo;
    }
    return DialogoSu({
        .leggi = Preleva,
        .ingresso = &ingresso,
        .scrivi_uscita = Consegna,
        .uscita = &uscita,
        .scrivi_errori = Consegna,
        .errori = &errori,
        .lo_schermo = visti.c_e ? &lo_schermo : nullptr,
        .ingresso_sullo_schermo = visti.ingresso,
        .uscita_sullo_schermo = visti.uscita,
        .errori_sullo_schermo = visti.errori,
        // Da un terminale in modo canonico un byte alla volta: ciò che segue
        // l'ultima voce resta alla shell, comunque il terminale lo consegni.
        .per_prelievo = visti.canonico ? 1U : 0U,
        .chiudi_uscita = Chiudi,
        .restituisci = Restituisci,
        .scarta_ingresso = Scarta,
    });
}
