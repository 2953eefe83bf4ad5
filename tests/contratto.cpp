#include "contratto.h"

#include <cstdint>
#include <limits>
#include <sstream>

#include "dialogo.h"

namespace {

constexpr std::int64_t minimo = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t massimo = std::numeric_limits<std::int32_t>::max();

constexpr const char* prima_domanda = "Prima data (gg mm aaaa): ";
constexpr const char* seconda_domanda = "Seconda data (gg mm aaaa): ";

enum class pezzo { numero, finito, non_intero, fuori };

struct letto {
    pezzo tipo;
    std::int64_t valore;
};

bool Spazio(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Un intero decimale come lo legge l'estrazione formattata nella
// localizzazione "C": spazi saltati, segno facoltativo, almeno una cifra.
letto Prossimo(std::string_view testo, std::size_t& pos) {
    while (pos < testo.size() && Spazio(testo[pos])) {
        ++pos;
    }
    if (pos == testo.size()) {
        return {pezzo::finito, 0};
    }
    bool negativo = false;
    if (testo[pos] == '+' || testo[pos] == '-') {
        negativo = testo[pos] == '-';
        ++pos;
    }
    const std::size_t inizio = pos;
    std::int64_t valore = 0;
    while (pos < testo.size() && testo[pos] >= '0' && testo[pos] <= '9') {
        if (valore <= massimo + 1) {  // oltre, il valore è comunque fuori: non serve crescere
            valore = valore * 10 + (testo[pos] - '0');
        }
        ++pos;
    }
    if (pos == inizio) {
        return {pezzo::non_intero, 0};
    }
    valore = negativo ? -valore : valore;
    if (valore < minimo || valore > massimo) {
        return {pezzo::fuori, 0};
    }
    return {pezzo::numero, valore};
}

// Il numero del giorno per somma delle lunghezze dei mesi. Ogni anno intero
// dal 1900 vale 365 giorni, più uno per ogni anno divisibile per 4 dal 1901
// all'anno prima; verso il passato si toglie un giorno per ogni gruppo
// completo di quattro anni tra l'anno e il 1901 (il quoziente troncato).
std::int64_t NumeroModello(std::int64_t giorno, std::int64_t mese, std::int64_t anno) {
    const std::int64_t lunghezze[12] = {31, anno % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::int64_t anni = anno - 1900;
    std::int64_t bisestili = 0;
    if (anno >= 1901) {
        bisestili = (anno - 1) / 4 - 1900 / 4;
    } else {
        bisestili = -((1901 - anno) / 4);
    }
    std::int64_t n = anni * 365 + bisestili;
    for (std::int64_t m = 1; m < mese; ++m) {
        n += lunghezze[m - 1];
    }
    return n + giorno;
}

// Una riga d'errore si può mostrare su un terminale: UTF-8 valido, senza
// caratteri di controllo (C0, DEL, C1) se non l'a capo finale, e breve.
constexpr std::size_t lunghezza_massima = 400;  // byte, con 32 caratteri riportati di 8 byte ciascuno

std::string DifettoDellaRiga(std::string_view riga) {
    if (riga.size() > lunghezza_massima) {
        return "riga di " + std::to_string(riga.size()) + " byte";
    }
    riga.remove_suffix(riga.ends_with('\n') ? 1 : 0);
    for (std::size_t i = 0; i < riga.size();) {
        const auto primo = static_cast<unsigned char>(riga[i]);
        // Lunghezza e bit utili del primo byte; poi il punto di codice per intero.
        const std::size_t n = primo < 0x80            ? 1
                              : (primo >> 5U) == 0x6  ? 2
                              : (primo >> 4U) == 0xE  ? 3
                              : (primo >> 3U) == 0x1E ? 4
                                                      : 0;
        if (n == 0 || i + n > riga.size()) {
            return "UTF-8 non valido alla posizione " + std::to_string(i);
        }
        std::uint32_t punto = n == 1 ? primo : primo & (0x7FU >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(riga[i + k]);
            if ((b & 0xC0U) != 0x80) {
                return "UTF-8 non valido alla posizione " + std::to_string(i);
            }
            punto = (punto << 6U) | (b & 0x3FU);
        }
        constexpr std::uint32_t minimi[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (punto < minimi[n] || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF)) {
            return "UTF-8 non valido alla posizione " + std::to_string(i);
        }
        if (punto < 0x20 || (punto >= 0x7F && punto <= 0x9F)) {
            return "carattere di controllo alla posizione " + std::to_string(i);
        }
        i += n;
    }
    return "";
}

struct previsione {
    int stato;
    std::string uscita;
    std::string inizio_errore;  // vuoto se non si attende un errore
};

previsione Prevedi(std::string_view ingresso) {
    std::size_t pos = 0;
    std::int64_t numeri[2] = {};
    const char* nomi[2] = {"giorni: prima data: ", "giorni: seconda data: "};
    std::string uscita = prima_domanda;
    for (int d = 0; d < 2; ++d) {
        std::int64_t campi[3] = {};
        for (std::int64_t& campo : campi) {
            const letto l = Prossimo(ingresso, pos);
            if (l.tipo != pezzo::numero) {
                return {1, uscita, nomi[d]};
            }
            campo = l.valore;
        }
        if (campi[1] < 1 || campi[1] > 12) {
            return {1, uscita, nomi[d]};
        }
        numeri[d] = NumeroModello(campi[0], campi[1], campi[2]);
        if (numeri[d] < minimo || numeri[d] > massimo) {
            return {1, uscita, nomi[d]};
        }
        if (d == 0) {
            uscita += seconda_domanda;
        }
    }
    return {0, uscita + "Giorni di differenza = " + std::to_string(numeri[1] - numeri[0]) + "\n", ""};
}

}  // namespace

std::string ConfrontaConModello(std::string_view ingresso, int stato, const std::string& uscita,
                                const std::string& errori) {
    const previsione attesa = Prevedi(ingresso);
    std::ostringstream guasto;
    if (stato != attesa.stato) {
        guasto << "stato " << stato << " invece di " << attesa.stato << "; ";
    }
    if (uscita != attesa.uscita) {
        guasto << "uscita \"" << uscita << "\" invece di \"" << attesa.uscita << "\"; ";
    }
    if (attesa.inizio_errore.empty()) {
        if (!errori.empty()) {
            guasto << "errori inattesi \"" << errori << "\"; ";
        }
    } else if (!errori.starts_with(attesa.inizio_errore) || errori.find('\n') != errori.size() - 1) {
        guasto << "errore \"" << errori << "\" invece di una riga che inizia con \"" << attesa.inizio_errore << "\"; ";
    } else if (const std::string difetto = DifettoDellaRiga(errori); !difetto.empty()) {
        guasto << "errore \"" << errori << "\": " << difetto << "; ";
    }
    return guasto.str();
}

std::string ControllaContratto(std::string_view ingresso) {
    std::istringstream in{std::string(ingresso)};
    std::ostringstream uscita;
    std::ostringstream errori;
    const int stato = Dialogo(in, uscita, errori);
    return ConfrontaConModello(ingresso, stato, uscita.str(), errori.str());
}
