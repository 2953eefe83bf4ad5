#include <iostream>

#include "dialogo.h"

int main() {
    return Dialogo(std::cin, std::cout, std::cerr);
}
