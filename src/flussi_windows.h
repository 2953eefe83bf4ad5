#pragma once

// Le operazioni dei flussi standard su Windows (flussi.h): una console si
// legge e si scrive in UTF-16, con le conversioni di console.h; una pipe o
// un file si leggono come sono, e in ogni uscita l'a capo diventa \r\n.

#include <cstddef>

#include "console.h"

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
