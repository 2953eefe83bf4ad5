#include "dialogo.h"

#include <algorithm>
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
enum class campo : std::uint8_t { giorno, mese, anno };
constexpr campo campi[3] = {campo::giorno, campo::mese, campo::anno};

struct nome_campo {
    const char* soggetto;     // "il mese deve …"
    const char* complemento;  // "prima del mese"
};
constexpr nome_campo nomi_campi[3] = {
    {"il giorno", "del giorno"},
    {"il mese", "del mese"},
    {"l'anno", "dell'anno"},
};

const nome_campo& Nome(campo c) {
    return nomi_campi[static_cast<std::size_t>(c)];
}

constexpr const char* errore_lettura = "impossibile leggere lo standard input";
constexpr const char* errore_scrittura = "impossibile scrivere sullo standard output";
constexpr const char* finito = "l'ingresso è finito prima ";
constexpr const char* non_intero = " deve essere un numero intero, non «";
constexpr const char* fuori_da_32_bit = " deve essere tra -2147483648 e 2147483647, non ";
constexpr const char* mese_fuori = "il mese deve essere tra 1 e 12, non ";
constexpr const char* anno_lontano = " è troppo lontano dal 1900: le date ammesse sono ";
constexpr const char* data_lontana = " non è ";
constexpr const char* si_scrive = ": si scrive ";
// La data più lunga in un'altra forma che ComeSiScrive riconosce: 2016-01-01.
constexpr std::size_t altra_forma_massima = 10;
// Le due date, come le nomina un messaggio.
constexpr const char* prima_data = "prima data: ";
constexpr const char* seconda_data = "seconda data: ";

// La riga d'errore più lunga possibile, pezzo per pezzo: deve stare in
// `riga_errore_massima`, che il buffer degli errori contiene per intero.
constexpr std::size_t Lunghezza(const char* testo) {
    return std::char_traits<char>::length(testo);
}
constexpr std::size_t int32_scritto = 11;  // "-2147483648"
// Un numero che non sta in 32 bit è di soli segno e cifre: un byte per carattere.
constexpr std::size_t numero_mostrato_massimo = mostrati + Lunghezza("…");
constexpr std::size_t soggetto_massimo =
    std::max({Lunghezza(nomi_campi[0].soggetto), Lunghezza(nomi_campi[1].soggetto), Lunghezza(nomi_campi[2].soggetto)});
constexpr std::size_t complemento_massimo = std::max(
    {Lunghezza(nomi_campi[0].complemento), Lunghezza(nomi_campi[1].complemento), Lunghezza(nomi_campi[2].complemento)});
constexpr std::size_t messaggio_massimo = std::max({
    Lunghezza(errore_lettura),
    Lunghezza(errore_scrittura),
    Lunghezza(finito) + complemento_massimo,
    soggetto_massimo + Lunghezza(non_intero) + mostrato_massimo + Lunghezza("»"),
    soggetto_massimo + Lunghezza(non_intero) + altra_forma_massima + Lunghezza("»") + Lunghezza(si_scrive) +
        altra_forma_massima,
    soggetto_massimo + Lunghezza(fuori_da_32_bit) + numero_mostrato_massimo,
    Lunghezza(mese_fuori) + numero_mostrato_massimo,
    Lunghezza("l'anno ") + numero_mostrato_massimo + Lunghezza(anno_lontano) + Lunghezza(ammesse),
    Lunghezza(mese_fuori) + int32_scritto,
    3 * int32_scritto + 2 + Lunghezza(data_lontana) + Lunghezza(ammesse),
});
static_assert(Lunghezza("giorni: ") + std::max(Lunghezza(prima_data), Lunghezza(seconda_data)) + messaggio_massimo +
                  1 <=
              riga_errore_massima);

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
std::string FuoriDa32Bit(campo c, const std::string& cifre) {
    switch (c) {
        case campo::giorno:
            return Nome(c).soggetto + (fuori_da_32_bit + Mostra(cifre));
        case campo::mese:
            return mese_fuori + Mostra(cifre);
        case campo::anno:
            break;
    }
    return "l'anno " + Mostra(cifre) + anno_lontano + ammesse;
}

// Un gruppo di cifre senza gli zeri iniziali, salvo l'ultima cifra.
std::string_view SenzaZeri(std::string_view cifre) {
    return cifre.substr(std::min(cifre.find_first_not_of('0'), cifre.size() - 1));
}

// Se `testo` è una data scritta in un'altra forma comune, come si scrive
// qui; altrimenti vuoto. L'altra forma è di tre gruppi di cifre separati
// due volte dallo stesso segno tra '/', '.' e '-': giorno, mese e anno
// (01/01/2016, 1.1.2016), o anno, mese e giorno se il primo gruppo ha
// quattro cifre (2016-01-01). Giorno e mese hanno una o due cifre, l'anno
// da una a quattro.
std::string ComeSiScrive(std::string_view testo) {
    constexpr auto npos = std::string_view::npos;
    const std::size_t primo = testo.find_first_of("/.-");
    if (primo == npos || testo.size() > altra_forma_massima) {
        return {};
    }
    const std::size_t secondo = testo.find(testo[primo], primo + 1);
    if (secondo == npos || testo.find(testo[primo], secondo + 1) != npos) {
        return {};
    }
    const std::string_view gruppi[3] = {testo.substr(0, primo), testo.substr(primo + 1, secondo - primo - 1),
                                        testo.substr(secondo + 1)};
    for (const std::string_view g : gruppi) {
        if (g.empty() || g.find_first_not_of("0123456789") != npos) {
            return {};
        }
    }
    const bool anno_primo = gruppi[0].size() == 4;
    const std::string_view giorno = gruppi[anno_primo ? 2 : 0];
    const std::string_view mese = gruppi[1];
    const std::string_view anno = gruppi[anno_primo ? 0 : 2];
    if (giorno.size() > 2 || mese.size() > 2 || anno.size() > 4) {
        return {};
    }
    return si_scrive + std::string(SenzaZeri(giorno)) + " " + std::string(SenzaZeri(mese)) + " " +
           std::string(SenzaZeri(anno));
}

// Legge una voce intera: salta gli spazi, poi prende i caratteri fino al
// prossimo spazio o alla fine dell'ingresso. Lo spazio che la chiude resta
// nell'ingresso. Di una voce che non è un numero si legge solo quanto basta
// a mostrarla. Un guasto della voce nomina la data (`nome`); uno della
// lettura no.
campo_letto LeggiCampo(std::istream& ingresso, const std::ctype<char>& tipi, const char* nome, campo quale) {
    ingresso >> std::ws;
    if (ingresso.bad()) {
        return {0, errore_lettura};
    }
    if (ingresso.eof()) {
        return {0, nome + (finito + std::string(Nome(quale).complemento))};
    }
    std::streambuf& flusso = *ingresso.rdbuf();
    using tratti = std::char_traits<char>;
    std::string testo;  // com'è scritta, al più `tenuti` byte
    bool numero = true;
    bool negativo = false;
    std::size_t cifre = 0;
    std::size_t significative = 0;
    std::int64_t assoluto = 0;  // valore assoluto delle prime `cifre_contate` cifre significative: < 10^11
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
                    assoluto = assoluto * 10 + (letto - '0');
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
        // Un numero già fuori da int32 e più lungo di quanto si mostra:
        // anche da cifre senza fine si esce.
        if (numero && significative >= cifre_contate && testo.size() > mostrati) {
            break;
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
        // Chi scrive una data in un'altra forma la scrive al posto del giorno.
        const std::string come = quale == campo::giorno ? ComeSiScrive(testo) : std::string();
        return {0, nome + (Nome(quale).soggetto + (non_intero + Mostra(testo))) + "»" + come};
    }
    const std::int64_t valore = negativo ? -assoluto : assoluto;
    if (valore < std::numeric_limits<std::int32_t>::min() || valore > std::numeric_limits<std::int32_t>::max()) {
        return {0, nome + FuoriDa32Bit(quale, testo)};
    }
    return {static_cast<std::int32_t>(valore), {}};
}

// Legge giorno, mese e anno, poi controlla la data appena completa, che
// in un guasto si chiama `nome`.
data_letta LeggiData(std::istream& ingresso, const char* nome) {
    const auto& tipi = std::use_facet<std::ctype<char>>(ingresso.getloc());
    std::int32_t valori[3] = {};
    for (const campo c : campi) {
        campo_letto letto = LeggiCampo(ingresso, tipi, nome, c);
        if (!letto.guasto.empty()) {
            return {data{}, letto.guasto};
        }
        valori[static_cast<std::size_t>(c)] = letto.valore;
    }
    const data d{valori[0], valori[1], valori[2]};
    switch (Verifica(d)) {
        case esito::valida:
            return {d, {}};
        case esito::mese_fuori:
            return {d, nome + (mese_fuori + std::to_string(d.mese))};
        case esito::lontana:
            break;
    }
    return {d, nome + std::to_string(d.giorno) + " " + std::to_string(d.mese) + " " + std::to_string(d.anno) +
                   data_lontana + ammesse};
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

int UscitaNonScritta(std::ostream& errori) {
    return Segnala(errori, errore_scrittura);
}

int Dialogo(std::istream& ingresso, std::ostream& uscita, std::ostream& errori) {
    if (!Scrivi(uscita, "Prima data (gg mm aaaa): ")) {
        return UscitaNonScritta(errori);
    }
    const data_letta prima = LeggiData(ingresso, prima_data);
    if (!prima.guasto.empty()) {
        return Segnala(errori, prima.guasto);
    }
    if (!Scrivi(uscita, "Seconda data (gg mm aaaa): ")) {
        return UscitaNonScritta(errori);
    }
    const data_letta seconda = LeggiData(ingresso, seconda_data);
    if (!seconda.guasto.empty()) {
        return Segnala(errori, seconda.guasto);
    }
    // In 64 bit la differenza è esatta: due numeri int32 distano al più 2^32 - 1.
    const std::int64_t differenza = std::int64_t{Calcolo(seconda.valore)} - Calcolo(prima.valore);
    if (!(uscita << "Giorni di differenza = " << differenza << '\n' << std::flush)) {
        return UscitaNonScritta(errori);
    }
    return 0;
}
