#pragma once

#include <cstddef>
#include <iosfwd>

// Una riga d'errore, a capo compreso, ha al più tanti byte.
inline constexpr std::size_t riga_errore_massima = 400;

// Chiede due date su `uscita`, le legge da `ingresso` e scrive su `uscita`
// quanti giorni vanno dalla prima alla seconda. Ogni domanda è scaricata su
// `uscita` prima di leggere la risposta.
//
// Una voce (giorno, mese o anno) è la sequenza di caratteri tra due spazi,
// o tra uno spazio e l'inizio o la fine dell'ingresso; gli spazi sono quelli
// della localizzazione di `ingresso`. È un numero solo se è per intero un
// segno facoltativo e cifre decimali, sempre in base dieci. Dopo la sesta
// voce si legge soltanto il carattere che la chiude. Una voce di sole cifre
// si legge al più finché non ha sia più cifre significative di ogni int32
// sia più caratteri di quanti se ne mostrano: da lì in poi è fuori
// dall'intervallo, qualunque cosa segua.
//
// Una voce che non è un numero, una data non accettata, un ingresso che
// finisce o non si può leggere (`ingresso` diventa bad()) e una scrittura
// non riuscita su `uscita` producono invece una sola riga su `errori`,
// scritta con una sola operazione.
// Restituisce lo stato di uscita: 0 se il risultato è stato scritto, 1 altrimenti.
int Dialogo(std::istream& ingresso, std::ostream& uscita, std::ostream& errori);

// Scrive su `errori` la riga di una scrittura non riuscita sull'uscita, come
// Dialogo, e restituisce lo stato di uscita, 1.
int UscitaNonScritta(std::ostream& errori);
