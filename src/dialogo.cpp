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

#include "data.h"
#include "mostra.h"

namespace {

// ----- I testi -----

// Le due date, nell'ordine in cui si chiedono: la domanda, e il nome con
// cui le chiama un messaggio.
struct testi_data {
    const char* domanda;
    const char* nome;
};
constexpr testi_data testi_date[2] = {
    {"Prima data (gg mm aaaa): ", "prima data: "},
    {"Seconda data (gg mm aaaa): ", "seconda data: "},
};
constexpr const char* risposta = "Giorni di differenza = ";

constexpr const char* errore_lettura = "impossibile leggere lo standard input";
constexpr const char* errore_scrittura = "impossibile scrivere sullo standard output";
constexpr const char* finito = "l'ingresso è finito prima ";
constexpr const char* non_intero = " deve essere un numero intero, non «";
constexpr const char* si_scrive = ": si scrive ";
// Per una data in un'altra forma che riscritta non sarebbe quella che si
// intende: il mese non è tra 1 e 12, come con il mese prima del giorno
// (12/25/2016), o il giorno passa 31, come con l'anno di due cifre prima
// (99-12-31), o con «-» l'anno ha meno di quattro cifre e può essere il
// primo (16-12-25). L'anno si scrive per intero: 16 sarebbe l'anno 16.
constexpr const char* in_ordine =
    ": si scrivono giorno, mese (da 1 a 12) e anno per intero, in quest'ordine, separati da spazi";
// Per un anno di meno di quattro cifre, dopo giorno e mese: riscritto com'è
// sarebbe un altro anno (16 è l'anno 16), e quale si intende non si sa.
constexpr const char* anno_intero = " e l'anno per intero, perché ";
constexpr const char* e_l_anno = " è l'anno ";
// Le date accettate sono quelle il cui numero del giorno sta in int32.
constexpr const char* data_lontana = " non è ";
constexpr const char* ammesse = "tra 15 3 -5877590 e 17 10 5881389";

// I testi di ogni campo, nell'ordine dei campi: chi è («il mese deve …»),
// prima di che cosa l'ingresso è finito («prima del mese»), e che cosa sta
// prima e dopo un valore fuori dal suo intervallo.
struct testi_campo {
    const char* soggetto;
    const char* complemento;
    const char* prima_del_valore;
    const char* dopo_il_valore;
};
constexpr testi_campo testi_campi[3] = {
    {"il giorno", "del giorno", "il giorno deve essere tra -2147483648 e 2147483647, non ", ""},
    {"il mese", "del mese", "il mese deve essere tra 1 e 12, non ", ""},
    {"l'anno", "dell'anno", "l'anno ",
     " è troppo lontano dal 1900: le date ammesse sono tra 15 3 -5877590 e 17 10 5881389"},
};
static_assert(std::string_view(testi_campi[2].dopo_il_valore).ends_with(ammesse));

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
// Le cifre di giorno, mese e anno in un'altra forma che ComeSiScrive
// riconosce, e la più lunga di queste forme: 2016-01-01. Anche un mese
// accettato ha al più due cifre.
constexpr std::size_t cifre_giorno = 2;
constexpr std::size_t cifre_mese = 2;
constexpr std::size_t cifre_anno = 4;
constexpr std::size_t altra_forma_massima = cifre_giorno + 1 + cifre_mese + 1 + cifre_anno;

constexpr std::size_t Lunghezza(const char* testo) {
    return std::char_traits<char>::length(testo);
}
constexpr const char* programma = "giorni: ";
constexpr std::size_t int32_scritto = 11;  // "-2147483648"
// Un numero che non sta in 32 bit è di soli segno e cifre: un byte per carattere.
constexpr std::size_t numero_mostrato_massimo = mostrati + Lunghezza("…");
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

// Nell'ordine di forma_errore.
constexpr std::size_t righe_massime[] = {
    Lunghezza(programma) + Lunghezza(errore_lettura) + 1,
    Lunghezza(programma) + Lunghezza(errore_scrittura) + 1,
    Riga(Lunghezza(finito) + PiuLungo([](const testi_campo& t) { return t.complemento; })),
    Riga(non_numero + mostrato_massimo),
    Riga(non_giorno + altra_forma_massima + Lunghezza(si_scrive) + altra_forma_massima),
    Riga(non_giorno + altra_forma_massima + Lunghezza(in_ordine)),
    Riga(non_giorno + cifre_giorno + 1 + cifre_mese + 1 + cifre_anno_breve + Lunghezza(si_scrive) + cifre_giorno + 1 +
         cifre_mese + Lunghezza(anno_intero) + cifre_anno_breve + Lunghezza(e_l_anno) + cifre_anno_breve),
    Riga(FuoriMassimo()),
    Riga(Lunghezza(testi_campi[1].prima_del_valore) + int32_scritto),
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

// Giorno, mese e anno di una data scritta in un'altra forma comune, come
// sono scritti.
struct altra_forma {
    std::string_view giorno;
    std::string_view mese;
    std::string_view anno;
};

// Se `testo` è una data scritta in un'altra forma comune, la legge in
// `letta`. L'altra forma è di tre gruppi di cifre separati due volte dallo
// stesso segno tra '/', '.' e '-': giorno, mese e anno (01/01/2016,
// 1.1.2016), o anno, mese e giorno se il primo gruppo ha quattro cifre
// (2016-01-01). Giorno e mese hanno una o due cifre, l'anno da una a quattro.
bool LeggiAltraForma(std::string_view testo, altra_forma& letta) {
    constexpr auto npos = std::string_view::npos;
    const std::size_t primo = testo.find_first_of("/.-");
    if (primo == npos || testo.size() > altra_forma_massima) {
        return false;
    }
    const std::size_t secondo = testo.find(testo[primo], primo + 1);
    if (secondo == npos || testo.find(testo[primo], secondo + 1) != npos) {
        return false;
    }
    const std::string_view gruppi[3] = {testo.substr(0, primo), testo.substr(primo + 1, secondo - primo - 1),
                                        testo.substr(secondo + 1)};
    for (const std::string_view g : gruppi) {
        if (g.empty() || g.find_first_not_of("0123456789") != npos) {
            return false;
        }
    }
    const bool anno_primo = gruppi[0].size() == cifre_anno;
    letta = {gruppi[anno_primo ? 2 : 0], gruppi[1], gruppi[anno_primo ? 0 : 2]};
    return letta.giorno.size() <= cifre_giorno && letta.mese.size() <= cifre_mese && letta.anno.size() <= cifre_anno;
}

// Se `testo` è una data scritta in un'altra forma comune, che cosa dire a
// chi l'ha scritta; altrimenti vuoto. Come si scrive, solo se così è la
// data che intende: con il mese fuori da 1-12 si dice invece l'ordine dei
// campi, e con l'anno di meno di quattro cifre che l'anno è preso com'è
// scritto.
std::string ComeSiScrive(std::string_view testo) {
    altra_forma letta;
    if (!LeggiAltraForma(testo, letta)) {
        return {};
    }
    int mese = 0;
    for (const char cifra : letta.mese) {
        mese = mese * 10 + (cifra - '0');
    }
    int giorno = 0;
    for (const char cifra : letta.giorno) {
        giorno = giorno * 10 + (cifra - '0');
    }
    const bool anno_breve = letta.anno.size() < cifre_anno;
    if (mese < 1 || mese > 12 || giorno > 31 || (anno_breve && testo.find('-') != std::string_view::npos)) {
        return in_ordine;
    }
    const std::string giorno_e_mese = si_scrive + std::string(SenzaZeri(letta.giorno)) + " " + std::to_string(mese);
    if (anno_breve) {
        return giorno_e_mese + anno_intero + std::string(letta.anno) + e_l_anno + std::string(SenzaZeri(letta.anno));
    }
    return giorno_e_mese + " " + std::string(SenzaZeri(letta.anno));
}

// Il byte `letto`, che non è uno spazio, aggiunto a `v`.
void Aggiungi(voce& v, char letto) {
    if (v.testo.empty() && (letto == '+' || letto == '-')) {
        v.negativo = letto == '-';
    } else if (letto >= '0' && letto <= '9') {
        ++v.cifre;
        if (letto != '0' || v.significative > 0) {
            if (v.significative < cifre_contate) {
                v.assoluto = v.assoluto * 10 + (letto - '0');
            }
            ++v.significative;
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
        // Un numero già fuori da int32 e più lungo di quanto si mostra:
        // anche da cifre senza fine si esce.
        if (v.numero && v.significative >= cifre_contate && v.testo.size() > mostrati) {
            break;
        }
    }
    finita = tratti::eq_int_type(c, tratti::eof());
    return v;
}

// Legge una voce intera, saltando gli spazi che la precedono, e la giudica.
// Un guasto della voce nomina la data (`nome`); uno della lettura no. Una
// voce accettata passa da `aperta->in_lettura` ad `aperta->voci`.
campo_letto LeggiCampo(std::istream& ingresso, const std::ctype<char>& tipi, const char* nome, campo quale,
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
    campo_letto giudicato = Giudica(letta, nome, quale);
    if (aperta != nullptr && giudicato.guasto.empty()) {
        aperta->voci += Mostra(letta.testo) + " ";
        aperta->in_lettura.clear();
    }
    return giudicato;
}

// Legge giorno, mese e anno, poi controlla la data appena completa, che
// in un guasto si chiama `nome`.
data_letta LeggiData(std::istream& ingresso, const char* nome, domanda_aperta* aperta) {
    const auto& tipi = std::use_facet<std::ctype<char>>(ingresso.getloc());
    std::int32_t valori[3] = {};
    for (const campo c : campi) {
        campo_letto letto = LeggiCampo(ingresso, tipi, nome, c, aperta);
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
            return {d, nome + (Testi(campo::mese).prima_del_valore + std::to_string(d.mese))};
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

campo_letto Giudica(const voce& letta, const char* nome, campo quale) {
    const testi_campo& testi = Testi(quale);
    if (!letta.numero || letta.cifre == 0) {
        // Chi scrive una data in un'altra forma la scrive al posto del giorno.
        const std::string come = quale == campo::giorno ? ComeSiScrive(letta.testo) : std::string();
        return {0, nome + (testi.soggetto + (non_intero + Mostra(letta.testo))) + "»" + come};
    }
    const std::int64_t valore = letta.negativo ? -letta.assoluto : letta.assoluto;
    if (valore < std::numeric_limits<std::int32_t>::min() || valore > std::numeric_limits<std::int32_t>::max()) {
        return {0, nome + (testi.prima_del_valore + Mostra(letta.testo)) + testi.dopo_il_valore};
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
        const data_letta letta = LeggiData(ingresso, testi_date[i].nome, aperta);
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
