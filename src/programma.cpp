#include "programma.h"

#include <istream>
#include <ostream>

#include "dialogo.h"
#include "flussi.h"

static_assert(capienza_uscita >= riga_errore_massima);

int DialogoSu(const flussi_standard& flussi) {
    lettore dentro(flussi.leggi, flussi.ingresso);
    scrittore fuori(flussi.scrivi_uscita, flussi.uscita);
    scrittore sbagli(flussi.scrivi_errori, flussi.errori);
    sbagli.sullo_schermo = flussi.lo_schermo;
    sbagli.prima = a_capo::sempre;
    dentro.sullo_schermo = flussi.ingresso_sullo_schermo ? flussi.lo_schermo : nullptr;
    fuori.sullo_schermo = flussi.uscita_sullo_schermo ? flussi.lo_schermo : nullptr;
    fuori.prima = a_capo::dopo_battuto;
    std::istream ingresso(&dentro);
    dentro.flusso = &ingresso;
    std::ostream uscita(&fuori);
    std::ostream errori(&sbagli);
    int stato = Dialogo(ingresso, uscita, errori);
    // Certi file system segnalano una scrittura non riuscita solo alla chiusura.
    if (stato == 0 && flussi.chiudi_uscita != nullptr && flussi.chiudi_uscita(flussi.uscita) != 0) {
        stato = UscitaNonScritta(errori);
    }
    if (stato != 0 && flussi.scarta_ingresso != nullptr) {
        flussi.scarta_ingresso(flussi.ingresso);
    }
    return stato;
}
