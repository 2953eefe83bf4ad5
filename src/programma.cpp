// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "programma.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

#include "dialogo.h"
#include "flussi.h"

static_assert(capienza_uscita >= riga_errore_massima);

int DialogoSu(const flussi_standard& flussi) {
    lettore dentro(flussi.leggi, flussi.ingresso);
    scrittore fuori(flussi.scrivi_uscita, flussi.uscita);
    scrittore sbagli(flussi.scrivi_errori, flussi.errori);
    dentro.in_attesa = flussi.in_attesa;
    dentro.modi = flussi.modi;
    dentro.rileggi = flussi.rileggi;
    CollegaAlloSchermo(dentro, fuori, sbagli, flussi.lo_schermo, flussi.ingresso_sullo_schermo,
                       flussi.uscita_sullo_schermo, flussi.errori_sullo_schermo);
    domanda_aperta aperta;
    if (flussi.domanda_alla_ripresa) {
        dentro.aperta = &aperta;
        dentro.ridisegna = flussi.scrivi_uscita;
        dentro.verso = flussi.uscita;
    }
    if (flussi.per_prelievo != 0) {
        dentro.per_prelievo = std::min(flussi.per_prelievo, sizeof dentro.blocco);
    }
    std::istream ingresso(&dentro);
    dentro.flusso = &ingresso;
    std::ostream uscita(&fuori);
    std::ostream errori(&sbagli);
    int stato = Dialogo(ingresso, uscita, errori, dentro.aperta != nullptr ? &aperta : nullptr);
    // Certi file system segnalano una scrittura non riuscita solo alla chiusura.
    if (stato == 0 && flussi.chiudi_uscita != nullptr && flussi.chiudi_uscita(flussi.uscita) != 0) {
        stato = UscitaNonScritta(errori);
    }
    if (stato == 0) {
        // Dopo il risultato il primo byte non letto, se c'è, è quello che
        // chiude l'ultima voce: è usato anche lui.
        if (flussi.restituisci != nullptr && dentro.NonLetti() > 1) {
            flussi.restituisci(flussi.ingresso, dentro.NonLetti() - 1);
        }
        // Ciò che si è battuto sulla riga della sesta voce era per il
        // programma: la shell non lo esegue.
        dentro.FinoAllInvio();
        // Senza icrnl l'eco di quell'Invio (^M) non va a capo: la shell
        // riprende al margine. Lo porta lo standard error, perché l'uscita è
        // già chiusa; non ChiudiLaRiga, che leggerebbe la riga seguente, della
        // shell. Se non si scrive, non c'è dove dirlo: resta lo stato.
        if (sbagli.sullo_schermo != nullptr && !Margine(*sbagli.sullo_schermo).empty() &&
            sbagli.scrivi(sbagli.destinazione, Margine(*sbagli.sullo_schermo)) < 0) {
            return 1;
        }
        return stato;
    }
    // Dopo un errore nessuna domanda attende: uno stop durante lo scarto non
    // la mostra di nuovo.
    // cppcheck-suppress unreadVariable ; la legge il lettore, che vi punta
    aperta.domanda = {};
    // Da un file la prossima esecuzione comincia dalla riga seguente: il
    // resto della riga dell'errore è della coppia sbagliata.
    if (flussi.restituisci != nullptr && !ingresso.bad()) {
        ingresso.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        flussi.restituisci(flussi.ingresso, dentro.NonLetti());
    }
    // Lo scarto legge ciò che arriva ancora, e ne segue l'eco; solo dopo la
    // riga d'errore trattenuta sullo schermo esce, al margine, l'ultima.
    // Lo svuotamento legge prima ciò che attende (VuotaLAttesa).
    if (flussi.scarta_ingresso != nullptr) {
        flussi.scarta_ingresso(flussi.ingresso, dentro);
    }
    // cppcheck-suppress unreadVariable ; la legge lo svuotamento che segue
    sbagli.trattiene = false;
    errori.flush();
    // Ogni riga che l'uscita ha cominciato finisce, anche la domanda che
    // attendeva: altrove con un \n prima della riga d'errore
    // (`chiude_prima`); sullo schermo, se la riga d'errore va altrove, dopo
    // di lei e dopo lo scarto, perché ciò che segue (la shell) cominci al
    // margine.
    if (fuori.sullo_schermo != nullptr && sbagli.sullo_schermo == nullptr) {
        if (fuori.dallo_schermo != nullptr) {
            (void)dentro.VuotaLAttesa();
        }
        fuori.ChiudiLaRiga();
    }
    return stato;
}
