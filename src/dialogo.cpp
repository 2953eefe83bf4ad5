#include "dialogo.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "data.h"

namespace {

// Le date accettate sono quelle il cui numero del giorno sta in int32.
constexpr const char* ammesse = "le date ammesse vanno dal 15 3 -5877590 al 17 10 5881389";

// Di un testo letto un messaggio mostra al più tanti caratteri, poi «…».
constexpr std::size_t mostrati = 32;
// Se ne tengono tanti byte da poter mostrare `mostrati` caratteri e sapere
// se ne seguono altri: un carattere UTF-8 ha al più 4 byte.
constexpr std::size_t tenuti = 4 * (mostrati + 1);
// Con 11 cifre significative un intero è già fuori da int32: le cifre
// successive non cambiano l'esito dell'estrazione.
constexpr std::size_t cifre_giudicate = 11;

// Un messaggio con il valore letto in mezzo: prima + valore + dopo.
struct cornice {
    const char* prima;
    const char* dopo;
};

// I campi di una data, nell'ordine in cui si leggono.
struct nome_campo {
    const char* soggetto;     // "il mese deve …"
    const char* complemento;  // "prima del mese"
    cornice oltre_int32;      // che cosa è ammesso, se il valore non sta in 32 bit
};
constexpr nome_campo nomi_campi[3] = {
    {"il giorno", "del giorno", {"il giorno deve essere tra -2147483648 e 2147483647, non ", ""}},
    {"il mese", "del mese", {"il mese deve essere tra 1 e 12, non ", ""}},
    {"l'anno",
     "dell'anno",
     {"l'anno ", " è troppo lontano dal 1900: le date ammesse vanno dal 15 3 -5877590 al 17 10 5881389"}},
};

constexpr const char* errore_scrittura = "impossibile scrivere sullo standard output";

// Lunghezza della sequenza UTF-8 valida che inizia in `testo[i]`, o 0 se
// non ce n'è una (byte di continuazione isolato, forma troppo lunga,
// surrogato, oltre U+10FFFF, sequenza interrotta).
std::size_t SequenzaUtf8(std::string_view testo, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return i + k < testo.size() ? static_cast<unsigned char>(testo[i + k]) : 0U;
    };
    const unsigned primo = byte(0);
    std::size_t lunghezza = 0;
    unsigned basso = 0x80;  // limiti del secondo byte, più stretti per alcuni primi byte
    unsigned alto = 0xBF;
    if (primo < 0x80) {
        return 1;
    }
    if (primo >= 0xC2 && primo <= 0xDF) {
        lunghezza = 2;
    } else if (primo >= 0xE0 && primo <= 0xEF) {
        lunghezza = 3;
        basso = primo == 0xE0 ? 0xA0 : basso;
        alto = primo == 0xED ? 0x9F : alto;
    } else if (primo >= 0xF0 && primo <= 0xF4) {
        lunghezza = 4;
        basso = primo == 0xF0 ? 0x90 : basso;
        alto = primo == 0xF4 ? 0x8F : alto;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < lunghezza; ++k) {
        const unsigned b = byte(k);
        if (b < (k == 1 ? basso : 0x80) || b > (k == 1 ? alto : 0xBF)) {
            return 0;
        }
    }
    return lunghezza;
}

void AggiungiEsadecimale(std::string& mostrato, std::string_view byte) {
    constexpr const char* cifre = "0123456789abcdef";
    for (const char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        mostrato += "\\x";
        mostrato += cifre[b >> 4U];
        mostrato += cifre[b & 0xFU];
    }
}

// Il testo letto come si può mostrare su un terminale: i caratteri di
// controllo (C0, DEL, C1) e i byte che non sono UTF-8 valido diventano \xHH,
// la barra rovescia \\, e dopo `mostrati` caratteri il resto diventa «…».
std::string Mostra(std::string_view testo) {
    std::string mostrato;
    std::size_t caratteri = 0;
    for (std::size_t i = 0; i < testo.size(); ++caratteri) {
        if (caratteri == mostrati) {
            return mostrato + "…";
        }
        const std::size_t n = SequenzaUtf8(testo, i);
        const std::size_t lunghezza = n == 0 ? 1 : n;  // un byte non valido si mostra da solo
        const auto primo = static_cast<unsigned char>(testo[i]);
        const bool c1 = n == 2 && primo == 0xC2 && static_cast<unsigned char>(testo[i + 1]) < 0xA0;
        if (n == 0 || primo < 0x20 || primo == 0x7F || c1) {
            AggiungiEsadecimale(mostrato, testo.substr(i, lunghezza));
        } else if (primo == '\\') {
            mostrato += "\\\\";
        } else {
            mostrato += testo.substr(i, lunghezza);
        }
        i += lunghezza;
    }
    return mostrato;
}

// Un valore letto, o la descrizione di ciò che non va (vuota se nulla).
struct campo_letto {
    std::int32_t valore;
    std::string guasto;
};

struct data_letta {
    data valore;
    std::string guasto;
};

// Legge un intero come l'estrazione formattata: spazi saltati, segno
// facoltativo, cifre fino al primo carattere che non può continuare il
// numero, che resta nell'ingresso. Quei caratteri si copiano prima di darli
// all'estrazione, che ne decide l'esito (valore, testo che non è un intero,
// valore oltre 32 bit saturato al limite), così un errore può mostrarli.
// `giudice` fa l'estrazione: ha i flag e la localizzazione di `ingresso`.
campo_letto LeggiCampo(std::istream& ingresso, std::istringstream& giudice, nome_campo nome) {
    ingresso >> std::ws;
    if (ingresso.eof()) {
        return {0, std::string("l'ingresso è finito prima ") + nome.complemento};
    }
    std::streambuf& flusso = *ingresso.rdbuf();
    using tratti = std::char_traits<char>;
    std::string testo;     // com'è scritto, al più `tenuti` byte
    std::string giudizio;  // segno e cifre significative: all'estrazione danno lo stesso esito
    std::size_t significative = 0;
    bool cifre = false;
    tratti::int_type c = flusso.sgetc();
    if (c == '+' || c == '-') {
        testo += tratti::to_char_type(c);
        giudizio += tratti::to_char_type(c);
        c = flusso.snextc();
    }
    for (; c >= '0' && c <= '9'; c = flusso.snextc()) {
        cifre = true;
        if (testo.size() < tenuti) {
            testo += tratti::to_char_type(c);
        }
        if (c != '0' || significative > 0) {
            if (significative < cifre_giudicate) {
                giudizio += tratti::to_char_type(c);
            }
            ++significative;
        }
    }
    if (cifre && significative == 0) {
        giudizio += '0';
    }
    // Come l'estrazione: la fine dell'ingresso resta segnata, così la
    // lettura seguente non chiede altro a un terminale dopo un Ctrl-D.
    if (tratti::eq_int_type(c, tratti::eof())) {
        ingresso.setstate(std::ios_base::eofbit);
    }
    giudice.clear();
    giudice.str(giudizio);
    std::int32_t valore = 0;
    if (giudice >> valore) {
        return {valore, {}};
    }
    const bool saturato =
        valore == std::numeric_limits<std::int32_t>::max() || valore == std::numeric_limits<std::int32_t>::min();
    if (saturato) {
        return {0, nome.oltre_int32.prima + Mostra(testo) + nome.oltre_int32.dopo};
    }
    // Non è un intero: si mostra la parola intera, fino al prossimo spazio.
    const std::locale luogo = ingresso.getloc();
    while (!tratti::eq_int_type(c, tratti::eof()) && testo.size() < tenuti) {
        const char letto = tratti::to_char_type(c);
        if (std::isspace(letto, luogo)) {
            break;
        }
        testo += letto;
        c = flusso.snextc();
    }
    return {0, std::string(nome.soggetto) + " deve essere un numero intero, non «" + Mostra(testo) + "»"};
}

// Che cosa non va in una data completa, con i valori letti; vuoto se nulla.
std::string GuastoData(data d) {
    const esito e = Verifica(d);
    if (e == esito::valida) {
        return {};
    }
    if (e == esito::mese_fuori) {
        return "il mese deve essere tra 1 e 12, non " + std::to_string(d.mese);
    }
    const char* colpa = e == esito::anno_lontano ? "l'anno" : "il giorno";
    return std::string(colpa) + " porta la data " + std::to_string(d.giorno) + " " + std::to_string(d.mese) + " " +
           std::to_string(d.anno) + " troppo lontano dal 1900: " + ammesse;
}

// Legge giorno, mese e anno, poi controlla la data appena completa.
data_letta LeggiData(std::istream& ingresso) {
    std::istringstream giudice;
    giudice.flags(ingresso.flags());
    giudice.imbue(ingresso.getloc());
    std::int32_t campi[3] = {};
    for (int i = 0; i < 3; ++i) {
        campo_letto campo = LeggiCampo(ingresso, giudice, nomi_campi[i]);
        if (!campo.guasto.empty()) {
            return {data{}, campo.guasto};
        }
        campi[i] = campo.valore;
    }
    const data d{campi[0], campi[1], campi[2]};
    return {d, GuastoData(d)};
}

int Segnala(std::ostream& errori, const std::string& messaggio) {
    errori << "giorni: " << messaggio << '\n' << std::flush;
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
    const data_letta prima = LeggiData(ingresso);
    if (!prima.guasto.empty()) {
        return Segnala(errori, "prima data: " + prima.guasto);
    }
    if (!Scrivi(uscita, "Seconda data (gg mm aaaa): ")) {
        return Segnala(errori, errore_scrittura);
    }
    const data_letta seconda = LeggiData(ingresso);
    if (!seconda.guasto.empty()) {
        return Segnala(errori, "seconda data: " + seconda.guasto);
    }
    // In 64 bit la differenza è esatta: due numeri int32 distano al più 2^32 - 1.
    const std::int64_t differenza = std::int64_t{Calcolo(seconda.valore)} - Calcolo(prima.valore);
    if (!(uscita << "Giorni di differenza = " << differenza << '\n' << std::flush)) {
        return Segnala(errori, errore_scrittura);
    }
    return 0;
}
