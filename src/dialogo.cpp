// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "dialogo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <iterator>
#include <limits>
#include <locale>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "data.h"
#include "mostra.h"
#include "testi.h"

namespace {

using namespace testi;

constexpr campo campi[3] = {campo::giorno, campo::mese, campo::anno};

const testi_campo& Testi(campo c) {
    return testi_campi[static_cast<std::size_t>(c)];
}

// ----- La riga d'errore più lunga di ogni forma -----

// Di una voce si tengono tanti byte da poterne mostrare `mostrati`
// caratteri e sapere se ne seguono altri: un carattere UTF-8 ha al più 4 byte.
constexpr std::size_t tenuti = 4 * (mostrati + 1);
// Con 11 cifre significative un intero è già fuori da int32.
constexpr std::size_t cifre_contate = 11;
// Le cifre di giorno e mese in un'altra forma che ComeSiScrive riconosce,
// e quelle da cui un anno non è breve; la forma si riconosce solo se si
// mostra intera, in `mostrati` caratteri di un byte. Anche un mese
// accettato ha al più due cifre, e l'anno di una data accettata al più 7
// senza gli zeri iniziali (5881389).
constexpr std::size_t cifre_giorno = 2;
constexpr std::size_t cifre_mese = 2;
constexpr std::size_t cifre_anno = 4;
constexpr std::size_t cifre_anno_accettato = 7;
// Ogni gruppo può avere un segno: un carattere.
constexpr std::size_t con_segno = 1;
constexpr std::size_t int32_positivo_scritto = 10;  // "2147483647"

constexpr std::size_t Lunghezza(const char* testo) {
    return std::char_traits<char>::length(testo);
}
constexpr std::size_t int32_scritto = 11;  // "-2147483648"
// Un numero che non sta in 32 bit è di soli segno e cifre: un byte per
// carattere; dopo, forse, quanti zeri iniziali ha.
constexpr std::size_t numero_mostrato_massimo = mostrati + Lunghezza("…") + Lunghezza(dopo_gli_zeri) +
                                                std::numeric_limits<std::size_t>::digits10 + 1 +
                                                Lunghezza(zeri_contati[1]);
constexpr std::size_t nome_massimo = std::max(Lunghezza(testi_date[0].nome), Lunghezza(testi_date[1].nome));

// La riga di un messaggio che nomina la data.
constexpr std::size_t Riga(std::size_t messaggio) {
    return Lunghezza(programma) + nome_massimo + messaggio + 1;
}
// Il più lungo dei testi dei campi che `testo` sceglie.
template <typename Scelta>
constexpr std::size_t PiuLungo(Scelta testo) {
    std::size_t massimo = 0;
    for (const testi_campo& t : testi_campi) {
        massimo = std::max(massimo, Lunghezza(testo(t)));
    }
    return massimo;
}
// Un numero fuori da int32, con i testi del suo campo.
constexpr std::size_t FuoriMassimo() {
    std::size_t massimo = 0;
    for (const testi_campo& t : testi_campi) {
        massimo = std::max(massimo, Lunghezza(t.prima_del_valore) + Lunghezza(t.dopo_il_valore));
    }
    return massimo + numero_mostrato_massimo;
}
// Una voce che non è un numero, fino al «»» compreso, senza la voce; con un
// suggerimento la voce è del giorno.
constexpr std::size_t non_numero =
    PiuLungo([](const testi_campo& t) { return t.soggetto; }) + Lunghezza(non_intero) + Lunghezza("»");
constexpr std::size_t non_giorno = Lunghezza(testi_campi[0].soggetto) + Lunghezza(non_intero) + Lunghezza("»");
// Con l'anno di meno di quattro cifre la voce ne ha una di meno.
constexpr std::size_t cifre_anno_breve = cifre_anno - 1;
// Il più lungo dei testi di `testi`.
template <std::size_t n>
constexpr std::size_t PiuLungoDi(const char* const (&testi)[n]) {
    std::size_t massimo = 0;
    for (const char* t : testi) {
        massimo = std::max(massimo, Lunghezza(t));
    }
    return massimo;
}

// Nell'ordine di forma_errore.
constexpr std::size_t righe_massime[] = {
    Lunghezza(programma) + Lunghezza(errore_lettura) + 1,
    Lunghezza(programma) + Lunghezza(errore_scrittura) + 1,
    Lunghezza(programma) + PiuLungoDi(codifiche) + Lunghezza(salva_in_utf8) + 1,
    Riga(PiuLungo([](const testi_campo& t) { return t.soggetto; }) + Lunghezza(voce_con_bom) +
         Lunghezza(salva_in_utf8)),
    Riga(Lunghezza(finito) + PiuLungo([](const testi_campo& t) { return t.complemento; })),
    Riga(non_numero + mostrato_massimo),
    // Riscritta, del segno resta solo il -: di giorno e anno, perché il mese è da 1 a 12.
    Riga(non_giorno + mostrati + Lunghezza(si_scrive) + con_segno + cifre_giorno + 1 + cifre_mese + 1 + con_segno +
         cifre_anno_accettato),
    Riga(non_giorno + mostrati + Lunghezza(in_ordine)),
    Riga(non_giorno + con_segno + cifre_giorno + 1 + con_segno + cifre_mese + 1 + con_segno + cifre_anno_breve +
         Lunghezza(si_scrive) + con_segno + cifre_giorno + 1 + cifre_mese + Lunghezza(anno_intero) + con_segno +
         cifre_anno_breve + Lunghezza(e_l_anno) + con_segno + cifre_anno_breve),
    // Riscritta, la data non è più lunga di com'è scritta: spazi al posto dei separatori, senza + né zeri.
    Riga(non_giorno + mostrati + Lunghezza(riscritta) + mostrati + Lunghezza(data_lontana) + Lunghezza(ammesse)),
    Riga(FuoriMassimo()),
    // Con l'ordine dei campi il mese è oltre 12.
    Riga(Lunghezza(testi_campi[1].prima_del_valore) +
         std::max(int32_scritto, int32_positivo_scritto + Lunghezza(in_ordine))),
    Riga(int32_scritto + 1 + cifre_mese + 1 + int32_scritto + Lunghezza(data_lontana) + Lunghezza(ammesse)),
};
static_assert(std::size(righe_massime) == static_cast<std::size_t>(forma_errore::lontana) + 1);
static_assert(*std::max_element(std::begin(righe_massime), std::end(righe_massime)) == riga_errore_massima);

// ----- La lettura -----

struct data_letta {
    data valore;
    std::string guasto;
};

// Un gruppo di cifre senza gli zeri iniziali, salvo l'ultima cifra.
std::string_view SenzaZeri(std::string_view cifre) {
    return cifre.substr(std::min(cifre.find_first_not_of('0'), cifre.size() - 1));
}

// Un gruppo di una data in un'altra forma: un segno facoltativo e cifre.
struct gruppo {
    char segno = '\0';  // '+', '-' o nessuno
    std::string_view cifre;
};

// Giorno, mese e anno di una data scritta in un'altra forma comune, come
// sono scritti, e il segno che li separa.
struct altra_forma {
    gruppo giorno;
    gruppo mese;
    gruppo anno;
    char separatore = '\0';
};

// Se `testo` è un segno facoltativo e almeno una cifra, lo legge in `letto`.
bool LeggiGruppo(std::string_view testo, gruppo& letto) {
    letto = {};
    if (!testo.empty() && (testo[0] == '+' || testo[0] == '-')) {
        letto.segno = testo[0];
        testo.remove_prefix(1);
    }
    letto.cifre = testo;
    return !testo.empty() && testo.find_first_not_of("0123456789") == std::string_view::npos;
}

// Se `testo` è una data scritta in un'altra forma comune, la legge in
// `letta`. L'altra forma è di tre gruppi di cifre separati due volte dallo
// stesso segno tra '/', '.' e '-': giorno, mese e anno (01/01/2016,
// 1.1.2016), o anno, mese e giorno se il primo gruppo ha quattro cifre o
// più (2016-01-01). Ogni gruppo può avere un segno, come un numero
// (-1/1/2016, 1.1.-5), anche quando è il separatore: un - all'inizio di un
// gruppo è il suo segno (-2016-01-01). Giorno e mese hanno una o due
// cifre, l'anno almeno una. Tutto il testo si mostra nel messaggio.
bool LeggiAltraForma(std::string_view testo, altra_forma& letta) {
    constexpr auto npos = std::string_view::npos;
    if (testo.size() > mostrati) {
        return false;
    }
    // Al più un separatore dà tre gruppi: gli altri due vi sarebbero dentro, e non sono cifre.
    // Il separatore si cerca dopo il primo carattere di ogni gruppo, che può esserne il segno.
    for (const char separatore : {'/', '.', '-'}) {
        const std::size_t primo = testo.find(separatore, 1);
        const std::size_t secondo = primo == npos ? npos : testo.find(separatore, primo + 2);
        if (secondo == npos || testo.find(separatore, secondo + 2) != npos) {
            continue;
        }
        gruppo gruppi[3];
        if (!LeggiGruppo(testo.substr(0, primo), gruppi[0]) ||
            !LeggiGruppo(testo.substr(primo + 1, secondo - primo - 1), gruppi[1]) ||
            !LeggiGruppo(testo.substr(secondo + 1), gruppi[2])) {
            continue;
        }
        const bool anno_primo = gruppi[0].cifre.size() >= cifre_anno;
        letta = {gruppi[anno_primo ? 2 : 0], gruppi[1], gruppi[anno_primo ? 0 : 2], separatore};
        return letta.giorno.cifre.size() <= cifre_giorno && letta.mese.cifre.size() <= cifre_mese;
    }
    return false;
}

// Il valore di un gruppo di al più `cifre_anno_accettato` cifre
// significative.
std::int32_t Valore(const gruppo& g) {
    std::int32_t valore = 0;
    for (const char cifra : SenzaZeri(g.cifre)) {
        valore = valore * 10 + (cifra - '0');
    }
    return g.segno == '-' ? -valore : valore;
}

// Un gruppo riscritto come un numero: senza + né zeri iniziali.
std::string Riscritto(const gruppo& g) {
    const std::string_view cifre = SenzaZeri(g.cifre);
    std::string riscritto;
    if (g.segno == '-' && cifre != "0") {
        riscritto += '-';
    }
    return riscritto.append(cifre);
}

// Un gruppo com'è scritto.
std::string ComeScritto(const gruppo& g) {
    std::string scritto;
    if (g.segno != '\0') {
        scritto += g.segno;
    }
    return scritto.append(g.cifre);
}

// Se `testo` è una data scritta in un'altra forma comune, che cosa dire a
// chi l'ha scritta; altrimenti vuoto. Come si scrive, solo se così è la
// data che intende: con il mese fuori da 1-12 si dice invece l'ordine dei
// campi, con l'anno di meno di quattro cifre che l'anno è preso com'è
// scritto, e con la data fuori dall'intervallo quale intervallo. Il segno
// non cambia il giudizio, che si fa sulle cifre; la data riscritta lo porta.
std::string ComeSiScrive(std::string_view testo) {
    altra_forma letta;
    if (!LeggiAltraForma(testo, letta)) {
        return {};
    }
    // Giorno e mese hanno al più due cifre.
    const std::int32_t mese = Valore(letta.mese);
    const std::int32_t giorno = Valore(letta.giorno);
    const bool anno_breve = letta.anno.cifre.size() < cifre_anno;
    if (mese < 1 || mese > 12 || giorno > 31 || giorno < -31 || (anno_breve && letta.separatore == '-')) {
        return in_ordine;
    }
    const std::string giorno_e_mese = Riscritto(letta.giorno) + " " + std::to_string(mese);
    if (anno_breve) {
        return si_scrive + giorno_e_mese + anno_intero + ComeScritto(letta.anno) + e_l_anno + Riscritto(letta.anno);
    }
    const std::string intera = giorno_e_mese + " " + Riscritto(letta.anno);
    const bool accettata = SenzaZeri(letta.anno.cifre).size() <= cifre_anno_accettato &&
                           Verifica(data{giorno, mese, Valore(letta.anno)}) == esito::valida;
    if (!accettata) {
        return riscritta + intera + data_lontana + ammesse;
    }
    return si_scrive + intera;
}

// Il byte `letto`, che non è uno spazio, aggiunto a `v`.
void Aggiungi(voce& v, char letto) {
    if (v.testo.empty() && (letto == '+' || letto == '-')) {
        v.negativo = letto == '-';
        v.segno_e_cifre += letto;
    } else if (letto >= '0' && letto <= '9') {
        ++v.cifre;
        if (letto != '0' || v.significative > 0) {
            if (v.significative < cifre_contate) {
                v.assoluto = v.assoluto * 10 + (letto - '0');
            }
            ++v.significative;
            if (v.segno_e_cifre.size() <= mostrati) {
                v.segno_e_cifre += letto;
            }
        }
    } else {
        v.numero = false;
    }
}

// Legge una voce dal buffer fino al prossimo spazio o alla fine
// dell'ingresso; lo spazio che la chiude resta nell'ingresso. Di una voce
// che non è un numero si legge solo quanto basta a mostrarla, di un numero
// solo finché non è certamente fuori da int32. `finita` dice se la voce è
// finita con l'ingresso. Ciò che se ne tiene si aggiunge anche ad `aperta`,
// se non è nullo.
voce Scansiona(std::streambuf& flusso, const std::ctype<char>& tipi, bool& finita, domanda_aperta* aperta) {
    using tratti = std::char_traits<char>;
    voce v;
    tratti::int_type c = flusso.sgetc();
    for (; !tratti::eq_int_type(c, tratti::eof()); c = flusso.snextc()) {
        const char letto = tratti::to_char_type(c);
        if (tipi.is(std::ctype_base::space, letto)) {
            break;
        }
        Aggiungi(v, letto);
        if (v.testo.size() < tenuti) {
            v.testo += letto;
            if (aperta != nullptr) {
                aperta->in_lettura += letto;
            }
        } else if (!v.numero) {
            break;  // già abbastanza da mostrare: il resto non cambia il messaggio
        }
        // Segno e cifre significative più lunghi di quanto si mostra: il
        // numero è già fuori da int32, e anche da cifre senza fine si esce.
        if (v.numero && v.segno_e_cifre.size() > mostrati) {
            break;
        }
    }
    finita = tratti::eq_int_type(c, tratti::eof());
    return v;
}

// I segni dell'ordine dei byte, nell'ordine di `codifiche`.
constexpr std::string_view segni_dei_byte[3] = {"\xef\xbb\xbf", "\xff\xfe", "\xfe\xff"};

// Legge una voce intera, saltando gli spazi che la precedono, e la giudica.
// Un guasto della voce nomina la data (`nome`); uno della lettura no, né
// una prima voce dell'ingresso (`prima`) che comincia con un segno
// dell'ordine dei byte, che è dell'ingresso intero. Una voce seguente che
// comincia con il BOM di UTF-8 viene da un file salvato così: lo si dice
// come per il primo, con il campo. Una voce accettata
// passa da `aperta->in_lettura` ad `aperta->voci`.
campo_letto LeggiCampo(std::istream& ingresso, const std::ctype<char>& tipi, const char* nome, campo quale, bool prima,
                       domanda_aperta* aperta) {
    ingresso >> std::ws;
    if (ingresso.bad()) {
        return {0, errore_lettura};
    }
    if (ingresso.eof()) {
        return {0, nome + (finito + std::string(Testi(quale).complemento))};
    }
    bool finita = false;
    const voce letta = Scansiona(*ingresso.rdbuf(), tipi, finita, aperta);
    // Come l'estrazione: la fine dell'ingresso resta segnata, così la
    // lettura seguente non chiede altro a un terminale dopo un Ctrl-D.
    if (finita) {
        ingresso.setstate(std::ios_base::eofbit);
        if (ingresso.bad()) {
            return {0, errore_lettura};
        }
    }
    for (std::size_t k = 0; prima && k < std::size(segni_dei_byte); ++k) {
        if (letta.testo.starts_with(segni_dei_byte[k])) {
            return {0, codifiche[k] + std::string(salva_in_utf8)};
        }
    }
    if (!prima && letta.testo.starts_with(segni_dei_byte[0])) {
        return {0, nome + (Testi(quale).soggetto + std::string(voce_con_bom)) + salva_in_utf8};
    }
    campo_letto giudicato = Giudica(letta, nome, quale);
    if (aperta != nullptr && giudicato.guasto.empty()) {
        aperta->voci += Mostra(letta.testo) + " ";
        aperta->in_lettura.clear();
    }
    return giudicato;
}

// Legge giorno, mese e anno, e la data che in un guasto si chiama `nome`:
// il mese appena letto, senza attendere l'anno, poi la data appena
// completa. `prima` dice se è la prima data dell'ingresso.
data_letta LeggiData(std::istream& ingresso, const char* nome, bool prima, domanda_aperta* aperta) {
    const auto& tipi = std::use_facet<std::ctype<char>>(ingresso.getloc());
    std::int32_t valori[3] = {};
    for (const campo c : campi) {
        campo_letto letto = LeggiCampo(ingresso, tipi, nome, c, prima && c == campo::giorno, aperta);
        if (!letto.guasto.empty()) {
            return {data{}, letto.guasto};
        }
        valori[static_cast<std::size_t>(c)] = letto.valore;
        const std::int32_t mese = valori[static_cast<std::size_t>(campo::mese)];
        if (c == campo::mese && (mese < 1 || mese > 12)) {
            // Un mese oltre 12 dopo un giorno che può essere un mese: forse il mese è prima.
            const std::int32_t giorno = valori[static_cast<std::size_t>(campo::giorno)];
            const bool scambiati = mese > 12 && giorno >= 1 && giorno <= 12;
            return {data{},
                    nome + (Testi(campo::mese).prima_del_valore + std::to_string(mese)) + (scambiati ? in_ordine : "")};
        }
    }
    const data d{valori[0], valori[1], valori[2]};
    if (Verifica(d) == esito::valida) {
        return {d, {}};
    }
    return {d, nome + std::to_string(d.giorno) + " " + std::to_string(d.mese) + " " + std::to_string(d.anno) +
                   data_lontana + ammesse};
}

// Un numero fuori da int32 com'è scritto, se ci sta; altrimenti i suoi zeri
// iniziali, che nasconderebbero le cifre, si contano: 0…099999999999 è
// «99999999999 (dopo 40 zeri)».
std::string MostraNumero(const voce& letta) {
    const std::size_t zeri = letta.cifre - letta.significative;
    const std::size_t segno = letta.testo[0] == '+' || letta.testo[0] == '-' ? 1 : 0;
    if (zeri == 0 || segno + letta.cifre <= mostrati) {
        return Mostra(letta.testo);
    }
    return Mostra(letta.segno_e_cifre) + dopo_gli_zeri + std::to_string(zeri) + zeri_contati[zeri == 1 ? 0 : 1];
}

// La riga intera esce con una sola scrittura, così non si mescola a quelle
// di altri processi sullo stesso terminale o registro.
int Segnala(std::ostream& errori, const std::string& messaggio) {
    const std::string riga = programma + messaggio + "\n";
    errori.write(riga.data(), static_cast<std::streamsize>(riga.size()));
    errori.flush();
    return 1;
}

// Scarica subito: una domanda deve essere visibile prima della lettura.
bool Scrivi(std::ostream& uscita, const char* testo) {
    return static_cast<bool>(uscita << testo << std::flush);
}

}  // namespace

campo_letto Giudica(const voce& letta, const char* nome, campo quale) {
    const testi_campo& del_campo = Testi(quale);
    if (!letta.numero || letta.cifre == 0) {
        // Chi scrive una data in un'altra forma la scrive al posto del giorno.
        const std::string come = quale == campo::giorno ? ComeSiScrive(letta.testo) : std::string();
        return {0, nome + (del_campo.soggetto + (non_intero + Mostra(letta.testo))) + "»" + come};
    }
    const std::int64_t valore = letta.negativo ? -letta.assoluto : letta.assoluto;
    if (valore < std::numeric_limits<std::int32_t>::min() || valore > std::numeric_limits<std::int32_t>::max()) {
        return {0, nome + (del_campo.prima_del_valore + MostraNumero(letta)) + del_campo.dopo_il_valore};
    }
    return {static_cast<std::int32_t>(valore), {}};
}

std::size_t RigaMassima(forma_errore forma) {
    return righe_massime[static_cast<std::size_t>(forma)];
}

int UscitaNonScritta(std::ostream& errori) {
    return Segnala(errori, errore_scrittura);
}

int Dialogo(std::istream& ingresso, std::ostream& uscita, std::ostream& errori, domanda_aperta* aperta) {
    data date[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        if (aperta != nullptr) {
            // Ciò che si è letto senza eco può essere della domanda seguente.
            *aperta = {testi_date[i].domanda, {}, {}, aperta->nascosta};
        }
        if (!Scrivi(uscita, testi_date[i].domanda)) {
            return UscitaNonScritta(errori);
        }
        const data_letta letta = LeggiData(ingresso, testi_date[i].nome, i == 0, aperta);
        if (!letta.guasto.empty()) {
            return Segnala(errori, letta.guasto);
        }
        date[i] = letta.valore;
    }
    // In 64 bit la differenza è esatta: due numeri int32 distano al più 2^32 - 1.
    const std::int64_t differenza = std::int64_t{Calcolo(date[1])} - Calcolo(date[0]);
    if (!(uscita << risposta << differenza << '\n' << std::flush)) {
        return UscitaNonScritta(errori);
    }
    // Dopo la risposta nessuna domanda attende: uno stop non ne ridisegna.
    if (aperta != nullptr) {
        *aperta = {};
    }
    return 0;
}
