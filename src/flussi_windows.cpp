#include <windows.h>

#include <iostream>

#include "dialogo.h"
#include "flussi.h"

int DialogoStandard() {
    // I messaggi sono UTF-8: la console di Windows li mostra bene solo con
    // quella code page, che alla fine torna com'era. Senza console (pipe,
    // file) le chiamate falliscono senza effetto e i byte restano quelli.
    const UINT precedente = GetConsoleOutputCP();
    (void)SetConsoleOutputCP(CP_UTF8);
    const int stato = Dialogo(std::cin, std::cout, std::cerr);
    if (precedente != 0) {
        (void)SetConsoleOutputCP(precedente);
    }
    return stato;
}
