// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

// Le operazioni dei flussi standard su Windows (flussi.h): una console si
// legge e si scrive in UTF-16, con le conversioni di console.h; una pipe o
// un file si leggono come sono, e in ogni uscita l'a capo diventa \r\n.

#include <cstddef>
#include <string_view>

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

// Le consegne (flussi.h) a un file o a una pipe, e alla console: l'a capo
// diventa \r\n. Un carattere UTF-8 interrotto alla fine dei dati non si
// converte per la console: resta per la consegna seguente.
std::ptrdiff_t ConsegnaFile(void* destinazione, std::string_view dati);
std::ptrdiff_t ConsegnaConsole(void* destinazione, std::string_view dati);

// Una restituzione (programma.h) a `ingresso`, un file_ingresso di un file
// su disco: ne porta indietro la posizione di `non_usati` byte.
void RestituisciFile(const void* ingresso, std::size_t non_usati);

// Una chiusura (flussi.h) di un file o di una pipe.
int ChiudiFile(void* destinazione);

// `handle` è una console.
bool Console(void* handle);

// GetConsoleProcessList: un elenco_processi (console.h).
unsigned long ProcessiDellaConsole(unsigned long* elenco, unsigned long capienza);

// Le chiamate vere del sistema.
extern const chiamate_console della_console;
extern const chiamate_file del_file;
