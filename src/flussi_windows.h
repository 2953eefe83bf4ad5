#pragma once

// Le operazioni dei flussi standard su Windows (flussi.h): una console si
// legge e si scrive in UTF-16, convertendo dall'UTF-8 del dialogo e verso
// di esso; una pipe o un file si leggono come sono, e in ogni uscita l'a
// capo diventa \r\n.

#include <cstddef>
#include <string>
#include <string_view>

struct margine;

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
// U+FFFD. Alla riga del Ctrl-Z nessun surrogato è in attesa: l'a capo che
// la precede l'ha già risolto. Una riga che inizia con Ctrl-Z (U+001A) è la
// fine dell'ingresso: di quella riga non si converte nulla e `lettura.finita` diventa vero. Un Ctrl-Z altrove è un
// carattere come gli altri. Precondizione: !lettura.finita; all'inizio `lettura` è {true, 0, false}.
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
};

// Una console da cui si legge.
struct console_ingresso {
    void* handle;
    const chiamate_console* chiamate;
    margine* schermo;  // il cursore del terminale degli errori, o nullo
    lettura_console lettura;
};

// Le chiamate con cui si legge una pipe o un file: nei test, altre.
struct chiamate_file {
    // ReadFile di al più `capienza` byte; false se non riesce.
    bool (*leggi)(void* handle, char* blocco, unsigned long capienza, unsigned long& letti);
    // GetLastError dopo `leggi`.
    unsigned long (*errore)();
    // Chi scrive sulla pipe la tiene ancora aperta (PeekNamedPipe riesce).
    bool (*aperta)(void* handle);
};

// Una pipe o un file da cui si legge.
struct file_ingresso {
    void* handle;
    const chiamate_file* chiamate;
    bool pipe;  // la fine di una pipe è ERROR_BROKEN_PIPE, non una lettura di 0 byte
};

// Un prelievo (flussi.h) da `sorgente`, un file_ingresso. Da una pipe che
// chi scrive tiene aperta, una lettura riuscita di 0 byte (chi scrive ha
// scritto 0 byte) non è la fine: si legge ancora. La fine di una pipe è
// ERROR_BROKEN_PIPE o, dove il sistema la dà come 0 byte (wine con una pipe
// di Unix), una pipe che non è più aperta.
std::ptrdiff_t PrelevaFile(void* sorgente, char* blocco, std::size_t capienza);

// Un prelievo (flussi.h) dalla console `sorgente`, una console_ingresso, in
// UTF-8. Un blocco che dà solo un surrogato alto non è la fine: si legge
// ancora; alla fine dell'ingresso un surrogato alto in attesa diventa U+FFFD. Una lettura di 0 caratteri interrotta da
// un Ctrl-C (ERROR_OPERATION_ABORTED) non è la fine dell'ingresso: chiama `interrotta`, poi, se ritorna, si legge
// ancora. Precondizione: capienza >= 6.
std::ptrdiff_t PrelevaDallaConsole(void* sorgente, char* blocco, std::size_t capienza);

// Chi avvia giorni.exe con un doppio clic gli dà una console sua, che si
// chiude appena il processo finisce, con la risposta o l'errore ancora da
// leggere. `processi` è GetConsoleProcessList.
using elenco_processi = unsigned long (*)(unsigned long* elenco, unsigned long capienza);

// Nessun altro processo (il prompt dei comandi, PowerShell, un terminale)
// condivide la console.
bool ConsoleSoltantoSua(elenco_processi processi);

// Chiede con `scrivi` su `uscita` di premere Invio, poi legge dalla console
// finché non arriva un Invio o la fine dell'ingresso.
void AttendiInvio(console_ingresso& console, std::ptrdiff_t (*scrivi)(void* uscita, std::string_view dati),
                  void* uscita);
