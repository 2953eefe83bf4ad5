// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// La console di Windows senza Windows: le conversioni tra l'UTF-8 del
// dialogo e l'UTF-16 della console, la lettura della console attraverso
// chiamate date da chi la usa, e l'attesa dell'Invio prima di chiudere. Si
// compila su ogni sistema, così i test e il fuzzer la provano anche su Linux;
// flussi_windows.cpp le dà le chiamate vere.

#include <cstddef>
#include <string>
#include <string_view>

struct schermo;

// Ciò che ReadConsoleW lascia in GetLastError quando un Ctrl-C ne
// interrompe la lettura (ERROR_OPERATION_ABORTED).
inline constexpr unsigned long lettura_interrotta = 995;

// I caratteri UTF-8 all'inizio di `testo`, in UTF-16. `usati` dice quanti
// byte sono stati convertiti: i byte che restano sono l'inizio di un
// carattere interrotto dalla fine di `testo` (al più 3), da convertire con
// quelli che seguiranno. Un byte che non è UTF-8 valido diventa U+FFFD.
std::wstring Utf16(std::string_view testo, std::size_t& usati);

// Ciò che la lettura dalla console ricorda da un blocco al successivo.
struct lettura_console {
    bool inizio_riga = true;  // il prossimo carattere apre una riga: l'ultimo blocco letto finisce con \n
    wchar_t sospeso = 0;      // un surrogato alto in attesa del basso, o 0
    bool finita = false;      // si è letta una riga che inizia con Ctrl-Z
};

// Un blocco letto con ReadConsoleW, in UTF-8. Una coppia di surrogati
// spezzata tra due blocchi si ricompone; un surrogato isolato diventa
// U+FFFD. Una riga che inizia con Ctrl-Z (U+001A) è la fine dell'ingresso:
// di quella riga non si converte nulla e `lettura.finita` diventa vero, e
// `lettura.inizio_riga` dice se il blocco la finisce. Alla
// riga del Ctrl-Z nessun surrogato è in attesa: l'a capo che la precede l'ha
// già risolto. Un Ctrl-Z altrove è un carattere come gli altri.
// Precondizione: !lettura.finita; all'inizio `lettura` è lettura_console{}.
std::string DallaConsole(std::wstring_view blocco, lettura_console& lettura);

// Le chiamate con cui si legge una console: nei test, altre.
struct chiamate_console {
    // ReadConsoleW di al più `capienza` caratteri; false se non riesce.
    bool (*leggi)(void* handle, wchar_t* larghi, unsigned long capienza, unsigned long& letti);
    // GetLastError dopo `leggi`.
    unsigned long (*errore)();
    // Un Ctrl-C ha interrotto la lettura: nel sistema termina il processo
    // come il Ctrl-C, con STATUS_CONTROL_C_EXIT, e non ritorna.
    void (*interrotta)();
    // FlushConsoleInputBuffer: scarta i tasti battuti e non letti.
    void (*svuota)(void* handle);
    // Attende al più `millisecondi` che arrivi un tasto (WaitForSingleObject):
    // true se è arrivato.
    bool (*attendi)(void* handle, unsigned long millisecondi);
    // Un orologio che non torna indietro, in millisecondi (GetTickCount64).
    unsigned long long (*adesso)();
};

// Una console da cui si legge.
struct console_ingresso {
    void* handle = nullptr;
    const chiamate_console* chiamate = nullptr;
    // Lo schermo, se ciò che si legge vi compare, o nullo: la console ne mostra ogni
    // riga, Invio compreso, prima di darla (DopoLInvioDellaConsole).
    schermo* sullo_schermo = nullptr;
    lettura_console lettura{};
};

// Un prelievo (flussi.h) dalla console `sorgente`, una console_ingresso, in
// UTF-8. Un blocco che dà solo un surrogato alto non è la fine: si legge
// ancora; alla fine dell'ingresso un surrogato alto in attesa diventa
// U+FFFD. Una lettura di 0 caratteri interrotta da un Ctrl-C
// (`lettura_interrotta`) non è la fine dell'ingresso: chiama `interrotta`,
// poi, se ritorna, si legge ancora.
// Precondizione: capienza >= 6.
std::ptrdiff_t PrelevaDallaConsole(void* sorgente, char* blocco, std::size_t capienza);

// Chi avvia giorni.exe con un doppio clic gli dà una console sua, che si
// chiude appena il processo finisce, con la risposta o l'errore ancora da
// leggere. `processi` è GetConsoleProcessList.
using elenco_processi = unsigned long (*)(unsigned long* elenco, unsigned long capienza);

// Nessun altro processo (il prompt dei comandi, PowerShell, un terminale)
// condivide la console.
bool ConsoleSoltantoSua(elenco_processi processi);

// Legge e scarta il resto della riga che la console ha dato solo in parte
// (ReadConsoleW ne dà al più un blocco alla volta), fino al suo Invio, anche
// della riga del Ctrl-Z; se l'ultimo blocco letto finisce con l'Invio,
// nulla. Non attende: la console dà una riga solo quando è finita. Ciò che
// si batte dopo quell'Invio resta a chi legge dopo. Si ferma alla fine
// dell'ingresso o a un guasto.
void FinisciLaRiga(console_ingresso& console);

// Ciò che si è battuto sulla console e non è stato letto non va a chi legge
// dopo. Il sistema scarta i tasti, non il resto di una riga che la console
// ha già dato in parte: quello lo legge FinisciLaRiga, prima.
void ScartaConsole(const console_ingresso& console);

// Dopo un errore, come su un terminale POSIX: scarta ciò che si è battuto e
// anche ciò che arriva ancora senza una pausa di `pausa_scarto_console_ms`
// (chi batte la riga seguente subito, un testo incollato che arriva a
// pezzi), per al più `scarto_massimo_console_ms` più una pausa.
void ScartaFinoAllaPausa(const console_ingresso& console);
inline constexpr unsigned long pausa_scarto_console_ms = 200;
inline constexpr unsigned long long scarto_massimo_console_ms = 3000;

// Chiede con `scrivi` su `uscita` di premere Invio, poi legge dalla console
// finché non arriva un Invio o la fine dell'ingresso, anche se il dialogo
// ne ha già letto la fine (Ctrl-Z): la finestra resta finché non la si è
// letta. Precondizione: la riga letta è finita (FinisciLaRiga).
void AttendiInvio(console_ingresso& console, std::ptrdiff_t (*scrivi)(void* uscita, std::string_view dati),
                  void* uscita);
