#include <iostream>

#include "dialogo.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main() {
#ifdef _WIN32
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
#else
    return Dialogo(std::cin, std::cout, std::cerr);
#endif
}
