// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "programma.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "dialogo.h"
#include "flussi.h"

static_assert(capienza_uscita >= riga_errore_massima);

int DialogoSu(const flussi_standard& flussi) {
    lettore dentro(flussi.leggi, flussi.ingresso);
    scrittore fuori(flussi.scrivi_uscita, flussi.uscita);
    scrittore sbagli(flussi.scrivi_errori, flussi.errori);
    sbagli.sullo_schermo = flussi.errori_sullo_schermo ? flussi.lo_schermo : nullptr;
    sbagli.prima = a_capo::sempre;
    dentro.sullo_schermo = flussi.ingresso_sullo_schermo ? flussi.lo_schermo : nullptr;
    fuori.sullo_schermo = flussi.uscita_sullo_schermo ? flussi.lo_schermo : nullptr;
    fuori.prima = a_capo::dopo_battuto;
    if (flussi.domanda_alla_ripresa && dentro.sullo_schermo != nullptr && fuori.sullo_schermo != nullptr) {
        dentro.domanda = &fuori;
        fuori.risposte = &dentro;
    }
    // Prima della riga d'errore si legge ciò che attende, che dopo si
    // scarterebbe: così si sa se la riga battuta è finita con un Invio.
    if (dentro.sullo_schermo != nullptr && sbagli.sullo_schermo != nullptr) {
        sbagli.da_vuotare = &dentro;
    }
    if (flussi.per_prelievo != 0) {
        dentro.per_prelievo = std::min(flussi.per_prelievo, sizeof dentro.blocco);
    }
    std::istream ingresso(&dentro);
    dentro.flusso = &ingresso;
    std::ostream uscita(&fuori);
    std::ostream errori(&sbagli);
    int stato = Dialogo(ingresso, uscita, errori);
    // Certi file system segnalano una scrittura non riuscita solo alla chiusura.
    if (stato == 0 && flussi.chiudi_uscita != nullptr && flussi.chiudi_uscita(flussi.uscita) != 0) {
        stato = UscitaNonScritta(errori);
    }
    // Dopo il risultato il primo byte non letto, se c'è, è quello che chiude
    // l'ultima voce: è usato anche lui.
    if (stato == 0 && flussi.restituisci != nullptr && dentro.NonLetti() > 1) {
        flussi.restituisci(flussi.ingresso, dentro.NonLetti() - 1);
    }
    // Con la riga d'errore altrove la domanda resta sullo schermo: la riga
    // si chiude, perché ciò che segue (la shell) cominci al margine.
    if (stato != 0 && sbagli.sullo_schermo == nullptr && fuori.sullo_schermo != nullptr) {
        dentro.VuotaLAttesa();
        fuori.ChiudiLaRiga();
    }
    if (stato != 0 && flussi.scarta_ingresso != nullptr) {
        flussi.scarta_ingresso(flussi.ingresso);
    }
    return stato;
}
