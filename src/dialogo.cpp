#include "dialogo.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <streambuf>
#include <string>

#include "data.h"
#include "mostra.h"

namespace {

// Le date accettate sono quelle il cui numero del giorno sta in int32.
constexpr const char* ammesse = "tra 15 3 -5877590 e 17 10 5881389";

// Di una voce si tengono tanti byte da poterne mostrare `mostrati`
// caratteri e sapere se ne seguono altri: un carattere UTF-8 ha al più 4 byte.
constexpr std::size_t tenuti = 4 * (mostrati + 1);
// Con 11 cifre significative un intero è già fuori da int32.
constexpr std::size_t cifre_contate = 11;

// I campi di una data, nell'ordine in cui si leggono.
struct nome_campo {
    const char* soggetto;     // "il mese deve …"
    const char* complemento;  // "prima del mese"
};
constexpr nome_campo nomi_campi[3] = {
    {"il giorno", "del giorno"},
    {"il mese", "del mese"},
    {"l'anno", "dell'anno"},
};

constexpr const char* errore_lettura = "impossibile leggere lo standard input";
constexpr const char* errore_scrittura = "impossibile scrivere sullo standard output";

// Un valore letto, o la descrizione di ciò che non va (vuota se nulla).
struct campo_letto {
    std::int32_t valore;
    std::string guasto;
};

struct data_letta {
    data valore;
    std::string guasto;
};

// Che cosa non va in un numero che non sta in 32 bit, mostrato con le sue cifre.
std::string FuoriDa32Bit(int campo, const std::string& cifre) {
    if (campo == 2) {
        return "l'anno " + Mostra(cifre) + " è troppo lontano dal 1900: le date ammesse sono " + ammesse;
    }
    return std::string(nomi_campi[campo].soggetto) +
           (campo == 0 ? " deve essere tra -2147483648 e 2147483647, non " : " deve essere tra 1 e 12, non ") +
           Mostra(cifre);
}

// Legge una voce intera: salta gli spazi, poi prende i caratteri fino al
// prossimo spazio o alla fine dell'ingresso. Lo spazio che la chiude resta
// nell'ingresso. Di una voce che non è un numero si legge solo quanto basta
// a mostrarla. Un guasto della voce nomina la data (`nome`); uno della
// lettura no.
campo_letto LeggiCampo(std::istream& ingresso, const std::ctype<char>& tipi, const char* nome, int campo) {
    ingresso >> std::ws;
    if (ingresso.bad()) {
        return {0, errore_lettura};
    }
    if (ingresso.eof()) {
        return {0, nome + std::string("l'ingresso è finito prima ") + nomi_campi[campo].complemento};
    }
    std::streambuf& flusso = *ingresso.rdbuf();
    using tratti = std::char_traits<char>;
    std::string testo;  // com'è scritta, al più `tenuti` byte
    bool numero = true;
    bool negativo = false;
    std::size_t cifre = 0;
    std::size_t significative = 0;
    std::int64_t modulo = 0;  // delle prime `cifre_contate` cifre significative: < 10^11
    tratti::int_type c = flusso.sgetc();
    for (; !tratti::eq_int_type(c, tratti::eof()); c = flusso.snextc()) {
        const char letto = tratti::to_char_type(c);
        if (tipi.is(std::ctype_base::space, letto)) {
            break;
        }
        if (testo.empty() && (letto == '+' || letto == '-')) {
            negativo = letto == '-';
        } else if (letto >= '0' && letto <= '9') {
            ++cifre;
            if (letto != '0' || significative > 0) {
                if (significative < cifre_contate) {
                    modulo = modulo * 10 + (letto - '0');
                }
                ++significative;
            }
        } else {
            numero = false;
        }
        if (testo.size() < tenuti) {
            testo += letto;
        } else if (!numero) {
            break;  // già abbastanza da mostrare: il resto non cambia il messaggio
        }
    }
    // Come l'estrazione: la fine dell'ingresso resta segnata, così la
    // lettura seguente non chiede altro a un terminale dopo un Ctrl-D.
    if (tratti::eq_int_type(c, tratti::eof())) {
        ingresso.setstate(std::ios_base::eofbit);
        if (ingresso.bad()) {
            return {0, errore_lettura};
        }
    }
    if (!numero || cifre == 0) {
        return {0, nome + std::string(nomi_campi[campo].soggetto) + " deve essere un numero intero, non «" +
                       Mostra(testo) + "»"};
    }
    const std::int64_t valore = negativo ? -modulo : modulo;
    if (valore < std::numeric_limits<std::int32_t>::min() || valore > std::numeric_limits<std::int32_t>::max()) {
        return {0, nome + FuoriDa32Bit(campo, testo)};
    }
    return {static_cast<std::int32_t>(valore), {}};
}

// Legge giorno, mese e anno, poi controlla la data appena completa, che
// in un guasto si chiama `nome`.
data_letta LeggiData(std::istream& ingresso, const char* nome) {
    const auto& tipi = std::use_facet<std::ctype<char>>(ingresso.getloc());
    std::int32_t campi[3] = {};
    for (int i = 0; i < 3; ++i) {
        campo_letto campo = LeggiCampo(ingresso, tipi, nome, i);
        if (!campo.guasto.empty()) {
            return {data{}, campo.guasto};
        }
        campi[i] = campo.valore;
    }
    const data d{campi[0], campi[1], campi[2]};
    switch (Verifica(d)) {
        case esito::valida:
            return {d, {}};
        case esito::mese_fuori:
            return {d, nome + ("il mese deve essere tra 1 e 12, non " + std::to_string(d.mese))};
        case esito::lontana:
            break;
    }
    return {d, nome + std::to_string(d.giorno) + " " + std::to_string(d.mese) + " " + std::to_string(d.anno) +
                   " non è " + ammesse};
}

// La riga intera esce con una sola scrittura, così non si mescola a quelle
// di altri processi sullo stesso terminale o registro.
int Segnala(std::ostream& errori, const std::string& messaggio) {
    const std::string riga = "giorni: " + messaggio + "\n";
    errori.write(riga.data(), static_cast<std::streamsize>(riga.size()));
    errori.flush();
    return 1;
}

// Scarica subito: una domanda deve essere visibile prima della lettura.
bool Scrivi(std::ostream& uscita, const char* testo) {
    return static_cast<bool>(uscita << testo << std::flush);
}

}  // namespace

int Dialogo(std::istream& ingresso, std::ostream& uscita, std::ostream& errori) {
    if (!Scrivi(uscita, "Prima data (gg mm aaaa): ")) {
        return Segnala(errori, errore_scrittura);
    }
    const data_letta prima = LeggiData(ingresso, "prima data: ");
    if (!prima.guasto.empty()) {
        return Segnala(errori, prima.guasto);
    }
    if (!Scrivi(uscita, "Seconda data (gg mm aaaa): ")) {
        return Segnala(errori, errore_scrittura);
    }
    const data_letta seconda = LeggiData(ingresso, "seconda data: ");
    if (!seconda.guasto.empty()) {
        return Segnala(errori, seconda.guasto);
    }
    // In 64 bit la differenza è esatta: due numeri int32 distano al più 2^32 - 1.
    const std::int64_t differenza = std::int64_t{Calcolo(seconda.valore)} - Calcolo(prima.valore);
    if (!(uscita << "Giorni di differenza = " << differenza << '\n' << std::flush)) {
        return Segnala(errori, errore_scrittura);
    }
    return 0;
}
