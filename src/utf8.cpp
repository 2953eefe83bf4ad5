#include "utf8.h"

carattere Decodifica(std::string_view testo, std::size_t i) {
    const auto primo = static_cast<unsigned char>(testo[i]);
    if (primo < 0x80) {
        return {forma::valida, 1, primo};
    }
    std::size_t lunghezza = 0;
    unsigned basso = 0x80;  // limiti del secondo byte, più stretti per alcuni primi byte
    unsigned alto = 0xBF;
    if (primo >= 0xC2 && primo <= 0xDF) {
        lunghezza = 2;
    } else if (primo >= 0xE0 && primo <= 0xEF) {
        lunghezza = 3;
        basso = primo == 0xE0 ? 0xA0 : basso;  // sotto: forma troppo lunga
        alto = primo == 0xED ? 0x9F : alto;    // sopra: surrogati
    } else if (primo >= 0xF0 && primo <= 0xF4) {
        lunghezza = 4;
        basso = primo == 0xF0 ? 0x90 : basso;
        alto = primo == 0xF4 ? 0x8F : alto;  // sopra: oltre U+10FFFF
    } else {
        return {forma::non_valida, 1, 0};
    }
    std::uint32_t punto = primo & (0x7FU >> lunghezza);
    for (std::size_t k = 1; k < lunghezza; ++k) {
        if (i + k == testo.size()) {
            return {forma::interrotta, k, 0};
        }
        const auto b = static_cast<unsigned char>(testo[i + k]);
        if (b < (k == 1 ? basso : 0x80) || b > (k == 1 ? alto : 0xBF)) {
            return {forma::non_valida, k, 0};
        }
        punto = (punto << 6U) | (b & 0x3FU);
    }
    return {forma::valida, lunghezza, punto};
}
