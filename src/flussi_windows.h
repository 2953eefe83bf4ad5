#pragma once

// Le conversioni tra l'UTF-8 del dialogo e l'UTF-16 della console di
// Windows, usate da DialogoStandard (flussi.h) quando lo standard input o
// un'uscita è una console.

#include <cstddef>
#include <string>
#include <string_view>

// I caratteri UTF-8 all'inizio di `testo`, in UTF-16. `usati` dice quanti
// byte sono stati convertiti: i byte che restano sono l'inizio di un
// carattere interrotto dalla fine di `testo` (al più 3), da convertire con
// quelli che seguiranno. Un byte che non è UTF-8 valido diventa U+FFFD.
std::wstring Utf16(std::string_view testo, std::size_t& usati);

// Ciò che la lettura dalla console ricorda da un blocco al successivo.
struct lettura_console {
    bool inizio_riga;  // il prossimo carattere apre una riga
    wchar_t sospeso;   // un surrogato alto in attesa del basso, o 0
    bool finita;       // si è letta una riga che inizia con Ctrl-Z
};

// Un blocco letto con ReadConsoleW, in UTF-8. Una coppia di surrogati
// spezzata tra due blocchi si ricompone; un surrogato isolato diventa
// U+FFFD. Una riga che inizia con Ctrl-Z (U+001A) è la fine dell'ingresso:
// di quella riga non si converte nulla e `stato.finita` diventa vero. Un
// Ctrl-Z altrove è un carattere come gli altri.
// Precondizione: !stato.finita; all'inizio lo stato è {true, 0, false}.
std::string DallaConsole(std::wstring_view blocco, lettura_console& stato);
