#pragma once

#include <iosfwd>

// Chiede due date su `uscita`, le legge da `ingresso` e scrive su `uscita`
// quanti giorni vanno dalla prima alla seconda. Un ingresso che non è una
// data accettata, o una scrittura non riuscita su `uscita`, producono
// invece una sola riga su `errori`. Ogni domanda è scaricata su `uscita`
// prima di leggere la risposta.
// Restituisce lo stato di uscita: 0 se il risultato è stato scritto, 1 altrimenti.
// Precondizione: `ingresso` ha i flag di formato predefiniti (base dieci,
// spazi saltati) e la localizzazione "C".
int Dialogo(std::istream& ingresso, std::ostream& uscita, std::ostream& errori);
