#include "flussi_posix.h"
#include "programma.h"
#include "schermo.h"

int DialogoStandard() {
    descrittore ingresso{0, &del_sistema};
    descrittore uscita{1, &del_sistema};
    descrittore errori{2, &del_sistema};
    const flussi_sullo_schermo visti = SulloSchermo();
    schermo lo_schermo;
    lo_schermo.elaborato = visti.elaborato;
    if (visti.ingresso) {
        lo_schermo.in_attesa = InAttesa;
        lo_schermo.sorgente = &ingresso;
    }
    return DialogoSu({
        .leggi = Preleva,
        .ingresso = &ingresso,
        .scrivi_uscita = Consegna,
        .uscita = &uscita,
        .scrivi_errori = Consegna,
        .errori = &errori,
        .lo_schermo = visti.errori ? &lo_schermo : nullptr,
        .ingresso_sullo_schermo = visti.ingresso,
        .uscita_sullo_schermo = visti.uscita,
        .chiudi_uscita = Chiudi,
        .scarta_ingresso = Scarta,
    });
}
