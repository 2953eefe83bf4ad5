// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "contratto.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>

#include "dialogo.h"
#include "testi.h"

namespace {

constexpr std::int64_t minimo = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t massimo = std::numeric_limits<std::int32_t>::max();

// I testi sono quelli del programma: il modello prova che cosa dice, non con quali parole.
using namespace testi;

enum class pezzo : std::uint8_t { numero, finito, non_intero, fuori };

struct letto {
    pezzo tipo;
    std::int64_t valore;
    std::string_view voce;  // com'è scritta
};

bool Spazio(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Una voce, cioè tutto ciò che sta tra spazi della localizzazione "C": è un
// intero se è per intero un segno facoltativo e almeno una cifra decimale.
letto Prossimo(std::string_view testo, std::size_t& pos) {
    while (pos < testo.size() && Spazio(testo[pos])) {
        ++pos;
    }
    if (pos == testo.size()) {
        return {pezzo::finito, 0, {}};
    }
    const std::size_t inizio = pos;
    while (pos < testo.size() && !Spazio(testo[pos])) {
        ++pos;
    }
    const std::string_view voce = testo.substr(inizio, pos - inizio);
    // Chi legge non attende la fine di cifre senza fine: un segno e più
    // cifre significative dei 32 caratteri mostrati sono fuori da int32
    // qualunque cosa segua.
    const std::size_t segno = voce[0] == '+' || voce[0] == '-' ? 1 : 0;
    std::size_t significative = 0;
    for (std::size_t k = segno; k < voce.size() && voce[k] >= '0' && voce[k] <= '9'; ++k) {
        significative += voce[k] != '0' || significative > 0 ? 1U : 0U;
        if (segno + significative > 32) {
            return {pezzo::fuori, 0, voce};
        }
    }
    const std::string_view cifre = voce.substr(segno);
    if (cifre.empty() || cifre.find_first_not_of("0123456789") != std::string_view::npos) {
        return {pezzo::non_intero, 0, voce};
    }
    std::int64_t valore = 0;
    for (const char c : cifre) {
        if (valore <= massimo + 1) {  // oltre, il valore è comunque fuori: non serve crescere
            valore = valore * 10 + (c - '0');
        }
    }
    valore = voce[0] == '-' ? -valore : valore;
    if (valore < minimo || valore > massimo) {
        return {pezzo::fuori, 0, voce};
    }
    return {pezzo::numero, valore, voce};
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

// I byte di un carattere UTF-8 secondo i bit alti del primo: 0 se non ne inizia alcuno.
std::size_t LunghezzaDalPrimoByte(unsigned primo) {
    if (primo < 0x80) {
        return 1;
    }
    for (const std::size_t n : {2U, 3U, 4U}) {
        if ((primo >> (7U - n)) == (0xFFU >> (7U - n)) - 1U) {  // 110xxxxx, 1110xxxx, 11110xxx
            return n;
        }
    }
    return 0;
}

// Una riga d'errore si può mostrare su un terminale: UTF-8 valido, senza
// caratteri di controllo (C0, DEL, C1) se non l'a capo finale, senza
// caratteri che non si vedono, e breve.
// Il limite che il programma dichiara, e che il suo buffer degli errori
// contiene: nessun ingresso lo supera.
constexpr std::size_t lunghezza_massima = riga_errore_massima;

std::string DifettoDellaRiga(std::string_view riga) {
    if (riga.size() > lunghezza_massima) {
        return "riga di " + std::to_string(riga.size()) + " byte";
    }
    riga.remove_suffix(riga.ends_with('\n') ? 1 : 0);
    for (std::size_t i = 0; i < riga.size();) {
        const auto primo = static_cast<unsigned char>(riga[i]);
        // Lunghezza e bit utili del primo byte; poi il punto di codice per intero.
        const std::size_t n = LunghezzaDalPrimoByte(primo);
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
        // Alcuni che non si vedono o rovesciano il testo: spazi speciali, controlli bidirezionali, BOM, uso
        // privato, riempitivi hangul, selettori di variante, non-caratteri, un punto non assegnato.
        const bool nascosto = punto == 0xA0 || punto == 0xAD || punto == 0x61C ||
                              (punto >= 0x200B && punto <= 0x200F) || (punto >= 0x2028 && punto <= 0x202E) ||
                              (punto >= 0x2066 && punto <= 0x2069) || punto == 0xFEFF ||
                              (punto >= 0xE000 && punto <= 0xF8FF) || punto >= 0xF0000 || punto == 0x34F ||
                              punto == 0x115F || punto == 0x1160 || punto == 0x3164 || punto == 0xFFA0 ||
                              (punto >= 0xFE00 && punto <= 0xFE0F) || (punto >= 0xE0100 && punto <= 0xE01EF) ||
                              (punto >= 0xFDD0 && punto <= 0xFDEF) || (punto & 0xFFFEU) == 0xFFFEU || punto == 0x378;
        if (nascosto) {
            return "carattere invisibile alla posizione " + std::to_string(i);
        }
        i += n;
    }
    return "";
}

// Il testo di un messaggio senza escape: \\, \xHH, \uXXXX e \UXXXXXXXX
// tornano i byte letti. Vuoto se il testo ha un escape malformato.
std::string SenzaEscape(std::string_view mostrato, bool& valido) {
    std::string testo;
    valido = true;
    for (std::size_t i = 0; i < mostrato.size(); ++i) {
        if (mostrato[i] != '\\') {
            testo += mostrato[i];
            continue;
        }
        const char tipo = i + 1 < mostrato.size() ? mostrato[i + 1] : '\0';
        if (tipo == '\\') {
            testo += '\\';
            ++i;
            continue;
        }
        std::size_t cifre = 0;
        switch (tipo) {
            case 'x':
                cifre = 2;
                break;
            case 'u':
                cifre = 4;
                break;
            case 'U':
                cifre = 8;
                break;
            default:
                break;
        }
        const std::string_view esadecimale = mostrato.substr(i + 2, cifre);
        if (cifre == 0 || esadecimale.size() != cifre ||
            esadecimale.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
            valido = false;
            return "";
        }
        const auto punto = static_cast<std::uint32_t>(std::stoul(std::string(esadecimale), nullptr, 16));
        testo += tipo == 'x' ? std::string(1, static_cast<char>(punto)) : Utf8(punto);
        i += 1 + cifre;
    }
    return testo;
}

// Dice se `mostrato` è la voce, con escape, intera o tagliata da «…».
bool MostraLaVoce(std::string_view mostrato, std::string_view voce) {
    bool valido = false;
    if (SenzaEscape(mostrato, valido) == voce && valido) {
        return true;
    }
    constexpr std::string_view puntini = "…";
    if (!mostrato.ends_with(puntini)) {
        return false;
    }
    const std::string inizio = SenzaEscape(mostrato.substr(0, mostrato.size() - puntini.size()), valido);
    return valido && inizio.size() < voce.size() && voce.starts_with(inizio);
}

// La riga d'errore attesa: `prima`, poi la voce mostrata (se `voce` non è
// vuota), poi `dopo`.
struct previsione {
    int stato;
    std::string uscita;
    std::string prima;  // vuoto se non si attende un errore
    std::string_view voce;
    std::string dopo;
};

// I primi 32 caratteri di `testo`, poi «…» se ce ne sono altri.
std::string Tagliato(std::string_view testo) {
    return testo.size() > 32 ? std::string(testo.substr(0, 32)) + "…" : std::string(testo);
}

// Un numero fuori da int32 com'è scritto fino alla prima non cifra, se ci
// sta nei 32 caratteri o non ha zeri iniziali; altrimenti il segno e le
// cifre dopo gli zeri, e quanti zeri erano.
std::string NumeroMostrato(std::string_view voce) {
    const std::size_t segno = voce[0] == '+' || voce[0] == '-' ? 1 : 0;
    const std::string_view scritto = voce.substr(0, std::min(voce.find_first_not_of("0123456789", segno), voce.size()));
    const std::size_t zeri = scritto.find_first_not_of('0', segno) - segno;
    if (zeri == 0 || scritto.size() <= 32) {
        return Tagliato(scritto);
    }
    return Tagliato(std::string(scritto.substr(0, segno)) + std::string(scritto.substr(segno + zeri))) + dopo_gli_zeri +
           std::to_string(zeri) + zeri_contati[zeri == 1 ? 0 : 1];
}

// Il suggerimento per un giorno che è una data intera in un'altra forma,
// di al più 32 caratteri: g/m/a, g.m.a, g-m-a, o a-m-g con l'anno di
// quattro cifre o più, con lo stesso separatore; ogni gruppo con un segno
// facoltativo, anche uguale al separatore: un - all'inizio di un gruppo ne
// è il segno (-2016-01-01). Il segno non cambia il giudizio: se
// riscritta sarebbe un'altra data o un altro anno, non la si riscrive; se
// sarebbe rifiutata, si dice l'intervallo.
std::string Suggerimento(std::string_view voce) {
    if (voce.size() > 32) {
        return "";
    }
    for (const char separatore : {'/', '.', '-'}) {
        std::string parti[3];
        char segni[3] = {};
        std::size_t n = 0;
        bool cifre = true;
        for (const char c : voce) {
            const bool segno = n < 3 && (c == '+' || c == '-') && parti[n].empty() && segni[n] == '\0';
            if (c == separatore && !segno) {
                ++n;
            } else if (segno) {
                segni[n] = c;
            } else if (n < 3 && c >= '0' && c <= '9') {
                parti[n] += c;
            } else {
                cifre = false;
            }
        }
        if (!cifre || n != 2 || parti[0].empty() || parti[1].empty() || parti[2].empty()) {
            continue;
        }
        const std::size_t g = parti[0].size() >= 4 ? 2 : 0;  // con l'anno primo, il giorno è l'ultimo
        const std::size_t a = 2 - g;
        if (parti[g].size() > 2 || parti[1].size() > 2) {
            return "";
        }
        const auto con_segno = [&](std::size_t k, std::int64_t valore) { return segni[k] == '-' ? -valore : valore; };
        const std::int64_t giorno = con_segno(g, std::stoi(parti[g]));
        const std::int64_t mese = con_segno(1, std::stoi(parti[1]));
        // Riscritta sarebbe un'altra data: il mese fuori da 1-12, il giorno
        // oltre 31, o con «-» un anno breve che può venire prima.
        if (mese < 1 || mese > 12 || giorno > 31 || giorno < -31 || (separatore == '-' && parti[a].size() < 4)) {
            return in_ordine;
        }
        const std::string anno = parti[a].substr(std::min(parti[a].find_first_not_of('0'), parti[a].size() - 1));
        const std::string anno_riscritto = (segni[a] == '-' && anno != "0" ? "-" : "") + anno;
        std::string detto = std::to_string(giorno);
        detto += ' ';
        detto += std::to_string(mese);
        if (parti[a].size() < 4) {  // riscritta, sarebbe un altro anno
            detto.insert(0, si_scrive);
            detto += anno_intero;
            if (segni[a] != '\0') {
                detto += segni[a];
            }
            detto += parti[a];
            detto += e_l_anno;
            return detto += anno_riscritto;
        }
        detto += ' ';
        detto += anno_riscritto;
        const std::int64_t numero =
            anno.size() <= 7 ? NumeroModello(giorno, mese, con_segno(a, std::stoi(anno))) : massimo + 1;
        if (numero < minimo || numero > massimo) {
            detto.insert(0, riscritta);
            detto += data_lontana;
            return detto += ammesse;
        }
        return detto.insert(0, si_scrive);
    }
    return "";
}

// Il segno dell'ordine dei byte con cui comincia `voce`, nell'ordine di
// `codifiche`, o -1.
int SegnoDeiByte(std::string_view voce) {
    const std::string_view segni[3] = {"\xef\xbb\xbf", "\xff\xfe", "\xfe\xff"};
    for (int k = 0; k < 3; ++k) {
        if (voce.starts_with(segni[k])) {
            return k;
        }
    }
    return -1;
}

previsione Prevedi(std::string_view ingresso) {
    std::size_t pos = 0;
    std::int64_t numeri[2] = {};
    std::string uscita = testi_date[0].domanda;
    for (int d = 0; d < 2; ++d) {
        const std::string nome = programma + std::string(testi_date[d].nome);
        std::int64_t campi[3] = {};
        for (int c = 0; c < 3; ++c) {
            const letto l = Prossimo(ingresso, pos);
            const testi_campo& n = testi_campi[c];
            // Un ingresso che comincia con un segno dell'ordine dei byte non è
            // colpa di una data.
            if (const int k = d == 0 && c == 0 ? SegnoDeiByte(l.voce) : -1; k >= 0) {
                return {1, uscita, programma + std::string(codifiche[k]) + salva_in_utf8 + "\n", {}, ""};
            }
            // Più avanti il BOM di UTF-8 viene da un altro file, salvato con BOM.
            if ((d > 0 || c > 0) && SegnoDeiByte(l.voce) == 0) {
                return {1, uscita, nome + n.soggetto + voce_con_bom + salva_in_utf8 + "\n", {}, ""};
            }
            switch (l.tipo) {
                case pezzo::numero:
                    campi[c] = l.valore;
                    break;
                case pezzo::finito:
                    return {1, uscita, nome + finito + n.complemento + "\n", {}, ""};
                case pezzo::non_intero:
                    return {1, uscita, nome + n.soggetto + non_intero, l.voce,
                            "»" + (c == 0 ? Suggerimento(l.voce) : "") + "\n"};
                case pezzo::fuori:
                    return {1,
                            uscita,
                            nome + n.prima_del_valore + NumeroMostrato(l.voce) + n.dopo_il_valore + "\n",
                            {},
                            ""};
            }
            // Il mese si giudica appena letto, senza l'anno.
            if (c == 1 && (campi[1] < 1 || campi[1] > 12)) {
                // Con un giorno che può essere un mese, forse i due sono scambiati.
                const bool scambiati = campi[1] > 12 && campi[0] >= 1 && campi[0] <= 12;
                return {1,
                        uscita,
                        nome + testi_campi[1].prima_del_valore + std::to_string(campi[1]) +
                            (scambiati ? in_ordine : "") + "\n",
                        {},
                        ""};
            }
        }
        numeri[d] = NumeroModello(campi[0], campi[1], campi[2]);
        if (numeri[d] < minimo || numeri[d] > massimo) {
            return {1,
                    uscita,
                    nome + std::to_string(campi[0]) + " " + std::to_string(campi[1]) + " " + std::to_string(campi[2]) +
                        data_lontana + ammesse + "\n",
                    {},
                    ""};
        }
        if (d == 0) {
            uscita += testi_date[1].domanda;
        }
    }
    return {0, uscita + risposta + std::to_string(numeri[1] - numeri[0]) + "\n", "", {}, ""};
}

// Che cosa non va nella riga d'errore, o vuoto.
std::string DifettoDellErrore(const previsione& attesa, std::string_view errori) {
    const bool forma = errori.size() >= attesa.prima.size() + attesa.dopo.size() && errori.starts_with(attesa.prima) &&
                       errori.ends_with(attesa.dopo);
    if (!forma) {
        return "non è «" + attesa.prima + "…" + attesa.dopo + "»";
    }
    const std::string_view mostrato =
        errori.substr(attesa.prima.size(), errori.size() - attesa.prima.size() - attesa.dopo.size());
    if (attesa.voce.empty() ? !mostrato.empty() : !MostraLaVoce(mostrato, attesa.voce)) {
        return "mostra «" + std::string(mostrato) + "» invece della voce «" + std::string(attesa.voce) + "»";
    }
    return DifettoDellaRiga(errori);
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
    if (attesa.prima.empty()) {
        if (!errori.empty()) {
            guasto << "errori inattesi \"" << errori << "\"; ";
        }
    } else if (const std::string difetto = DifettoDellErrore(attesa, errori); !difetto.empty()) {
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

std::string Utf8(std::uint32_t punto) {
    std::string s;
    if (punto < 0x80) {
        s += static_cast<char>(punto);
    } else if (punto < 0x800) {
        s += static_cast<char>(0xC0 | (punto >> 6U));
        s += static_cast<char>(0x80 | (punto & 0x3FU));
    } else if (punto < 0x10000) {
        s += static_cast<char>(0xE0 | (punto >> 12U));
        s += static_cast<char>(0x80 | ((punto >> 6U) & 0x3FU));
        s += static_cast<char>(0x80 | (punto & 0x3FU));
    } else {
        s += static_cast<char>(0xF0 | (punto >> 18U));
        s += static_cast<char>(0x80 | ((punto >> 12U) & 0x3FU));
        s += static_cast<char>(0x80 | ((punto >> 6U) & 0x3FU));
        s += static_cast<char>(0x80 | (punto & 0x3FU));
    }
    return s;
}
