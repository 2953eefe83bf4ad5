// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "dialogo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "contratto.h"
#include "volte.h"

namespace {

using namespace std::string_literals;

constexpr const char* prima_domanda = "Prima data (gg mm aaaa): ";
constexpr const char* domande = "Prima data (gg mm aaaa): Seconda data (gg mm aaaa): ";
constexpr const char* ammesse = " non è tra 15 3 -5877590 e 17 10 5881389";
constexpr const char* lontano = " è troppo lontano dal 1900: le date ammesse sono tra 15 3 -5877590 e 17 10 5881389";
// I byte che Dialogo tiene di una voce: 32 caratteri di quattro byte e uno in più.
constexpr std::size_t tenuti_in_prova = std::size_t{4} * 33;
constexpr const char* in_ordine =
    ": si scrivono giorno, mese (da 1 a 12) e anno per intero, in quest'ordine, separati da spazi";

void Controlla(const std::string& ingresso, const std::string& uscita_attesa, const std::string& errori_attesi,
               int stato_atteso) {
    std::istringstream in(ingresso);
    std::ostringstream uscita;
    std::ostringstream errori;
    const int stato = Dialogo(in, uscita, errori);
    // L'ingresso si mostra con escape: può contenere sequenze per il terminale.
    const std::string mostrato = testing::PrintToString(ingresso);
    EXPECT_EQ(uscita.str(), uscita_attesa) << "ingresso: " << mostrato;
    EXPECT_EQ(errori.str(), errori_attesi) << "ingresso: " << mostrato;
    EXPECT_EQ(stato, stato_atteso) << "ingresso: " << mostrato;
}

struct caso {
    std::string ingresso;
    std::string atteso;  // la differenza, o il messaggio d'errore dopo il nome della data
};

void ControllaPrimaRifiutata(const caso& c) {
    Controlla(c.ingresso, prima_domanda, "giorni: prima data: " + c.atteso + "\n", 1);
}

TEST(Dialogo, DateAccettate) {
    const std::string zeri(40, '0');
    const caso casi[] = {
        {"1 1 2016\n1 1 2017\n", "366"},
        {"1 1 2017\n1 1 2016\n", "-366"},
        {"25 12 2016\n25 12 2016\n", "0"},
        {"31 12 1900\n1 1 1901\n", "0"},
        {"28 2 2100\n1 3 2100\n", "2"},
        {"05 03 2017\n06 03 2017\n", "1"},
        {"08 08 2017\n09 09 2017\n", "32"},  // base dieci anche con lo zero iniziale
        {"1 1 2016 1 1 2017", "366"},        // tutto alla prima domanda, senza a capo finale
        {"\t 1\n\n  1 \t 2016\n\n\n1\t1\n2017\n", "366"},
        {"+1 +1 +2016 -0 1 2017", "365"},
        {"1 1 -4 1 3 -4", "60"},
        {"1 1 -1 1 3 -1", "59"},
        {"0 4 2017 31 3 2017", "0"},
        {"1 1 2016 1 1 2017 e poi basta", "366"},  // ciò che segue la sesta voce non si legge
        {"1 1 2016\r\n1 1 2017\r\n", "366"},
        {"1\v1\f2016 1 1 2017", "366"},
        // Gli zeri iniziali, anche molti, non cambiano il valore né lo portano oltre 32 bit.
        {zeri + "1 " + zeri + "1 " + zeri + "2016 1 1 2017", "366"},
        {"-" + zeri + "2147483648 1 1900 " + zeri + "2147483647 1 1900", "4294967295"},
        // Le due date più lontane: la differenza supera int32 ed è esatta.
        {"15 3 -5877590 17 10 5881389", "4294967295"},
        {"17 10 5881389 15 3 -5877590", "-4294967295"},
    };
    for (const caso& c : casi) {
        Controlla(c.ingresso, std::string(domande) + "Giorni di differenza = " + c.atteso + "\n", "", 0);
    }
}

TEST(Dialogo, PrimaDataRifiutata) {
    const auto anno_breve = [](const std::string& giorno_e_mese, const std::string& anno, const std::string& valore) {
        return ": si scrive " + giorno_e_mese + " e l'anno per intero, perché " + anno + " è l'anno " + valore;
    };
    const caso casi[] = {
        {"", "l'ingresso è finito prima del giorno"},
        {" \n\t\n", "l'ingresso è finito prima del giorno"},
        {"1", "l'ingresso è finito prima del mese"},
        {"1 1\n", "l'ingresso è finito prima dell'anno"},
        // Il mese fuori da 1-12 si dice appena letto, prima di ciò che è dell'anno.
        {"1 13", "il mese deve essere tra 1 e 12, non 13"s + in_ordine},
        {"13 0\n", "il mese deve essere tra 1 e 12, non 0"},
        {"1 13 x", "il mese deve essere tra 1 e 12, non 13"s + in_ordine},
        {"1 13 99999999999", "il mese deve essere tra 1 e 12, non 13"s + in_ordine},
        // Una voce è tutto ciò che sta tra due spazi: un numero con del testo attaccato non è un numero.
        // Una data intera in un'altra forma comune: il messaggio dice come si scrive.
        {"1/1/2017\n", "il giorno deve essere un numero intero, non «1/1/2017»: si scrive 1 1 2017"},
        {"2016-01-01 2017-01-01\n", "il giorno deve essere un numero intero, non «2016-01-01»: si scrive 1 1 2016"},
        {"01/01/2016", "il giorno deve essere un numero intero, non «01/01/2016»: si scrive 1 1 2016"},
        {"1.1.2016", "il giorno deve essere un numero intero, non «1.1.2016»: si scrive 1 1 2016"},
        {"2016/12/00", "il giorno deve essere un numero intero, non «2016/12/00»: si scrive 0 12 2016"},
        {"0016-01-01", "il giorno deve essere un numero intero, non «0016-01-01»: si scrive 1 1 16"},
        {"12/12/2016", "il giorno deve essere un numero intero, non «12/12/2016»: si scrive 12 12 2016"},
        // L'anno di cinque cifre o più, anche con gli zeri iniziali.
        {"25/12/10000", "il giorno deve essere un numero intero, non «25/12/10000»: si scrive 25 12 10000"},
        {"1/1/10000", "il giorno deve essere un numero intero, non «1/1/10000»: si scrive 1 1 10000"},
        {"25.12.02016", "il giorno deve essere un numero intero, non «25.12.02016»: si scrive 25 12 2016"},
        {"10000-12-25", "il giorno deve essere un numero intero, non «10000-12-25»: si scrive 25 12 10000"},
        {"17/10/5881389", "il giorno deve essere un numero intero, non «17/10/5881389»: si scrive 17 10 5881389"},
        {"1/1/" + std::string(24, '0') + "2016",
         "il giorno deve essere un numero intero, non «1/1/" + std::string(24, '0') + "2016»: si scrive 1 1 2016"},
        // Riscritta sarebbe un altro anno: si dice che l'anno è preso com'è scritto.
        {"25.12.16", "il giorno deve essere un numero intero, non «25.12.16»" + anno_breve("25 12", "16", "16")},
        {"1/1/16", "il giorno deve essere un numero intero, non «1/1/16»" + anno_breve("1 1", "16", "16")},
        {"31.12.99", "il giorno deve essere un numero intero, non «31.12.99»" + anno_breve("31 12", "99", "99")},
        {"01/02/016", "il giorno deve essere un numero intero, non «01/02/016»" + anno_breve("1 2", "016", "16")},
        // Riscritta sarebbe rifiutata (il mese prima del giorno), o un'altra data (il giorno oltre 31, o con
        // «-» un anno breve che può essere il primo): si dice l'ordine, con l'anno per intero.
        {"12/25/2016", "il giorno deve essere un numero intero, non «12/25/2016»"s + in_ordine},
        {"32/13/2016", "il giorno deve essere un numero intero, non «32/13/2016»"s + in_ordine},
        {"1/0/2016", "il giorno deve essere un numero intero, non «1/0/2016»"s + in_ordine},
        {"2016-13-01", "il giorno deve essere un numero intero, non «2016-13-01»"s + in_ordine},
        {"12/25/16", "il giorno deve essere un numero intero, non «12/25/16»"s + in_ordine},
        {"32.12.2016", "il giorno deve essere un numero intero, non «32.12.2016»"s + in_ordine},
        {"99-12-31", "il giorno deve essere un numero intero, non «99-12-31»"s + in_ordine},
        {"16-12-25", "il giorno deve essere un numero intero, non «16-12-25»"s + in_ordine},
        {"1-1-0", "il giorno deve essere un numero intero, non «1-1-0»"s + in_ordine},
        // Nell'ordine giusto, ma riscritta sarebbe fuori dall'intervallo: si dice l'intervallo.
        {"18/10/5881389", "il giorno deve essere un numero intero, non «18/10/5881389»: 18 10 5881389"s + ammesse},
        {"1/1/5881390", "il giorno deve essere un numero intero, non «1/1/5881390»: 1 1 5881390"s + ammesse},
        {"1/1/99999999999",
         "il giorno deve essere un numero intero, non «1/1/99999999999»: 1 1 99999999999"s + ammesse},
        {"14.3.-05877590", "il giorno deve essere un numero intero, non «14.3.-05877590»: 14 3 -5877590"s + ammesse},
        {"02147483648-1-1", "il giorno deve essere un numero intero, non «02147483648-1-1»: 1 1 2147483648"s + ammesse},
        // Con i segni, gli stessi suggerimenti: il - resta, il + no.
        {"-1/1/2016", "il giorno deve essere un numero intero, non «-1/1/2016»: si scrive -1 1 2016"},
        {"+1/+1/+2016", "il giorno deve essere un numero intero, non «+1/+1/+2016»: si scrive 1 1 2016"},
        {"-0.+01.-2016", "il giorno deve essere un numero intero, non «-0.+01.-2016»: si scrive 0 1 -2016"},
        {"+2016-+12-+25", "il giorno deve essere un numero intero, non «+2016-+12-+25»: si scrive 25 12 2016"},
        {"1/1/-5", "il giorno deve essere un numero intero, non «1/1/-5»" + anno_breve("1 1", "-5", "-5")},
        {"1/1/-00", "il giorno deve essere un numero intero, non «1/1/-00»" + anno_breve("1 1", "-00", "0")},
        {"-1/13/2016", "il giorno deve essere un numero intero, non «-1/13/2016»"s + in_ordine},
        {"1/-1/2016", "il giorno deve essere un numero intero, non «1/-1/2016»"s + in_ordine},
        {"-32/1/2016", "il giorno deve essere un numero intero, non «-32/1/2016»"s + in_ordine},
        // Con «-» per separatore, un - all'inizio di un gruppo ne è il segno.
        {"-2016-01-01", "il giorno deve essere un numero intero, non «-2016-01-01»: si scrive 1 1 -2016"},
        {"-1-1-2016", "il giorno deve essere un numero intero, non «-1-1-2016»: si scrive -1 1 2016"},
        {"2016-01--1", "il giorno deve essere un numero intero, non «2016-01--1»: si scrive -1 1 2016"},
        {"1--1-2016", "il giorno deve essere un numero intero, non «1--1-2016»"s + in_ordine},
        {"-16-12-25", "il giorno deve essere un numero intero, non «-16-12-25»"s + in_ordine},
        // Solo mezza data, o un'altra cosa: nessun suggerimento.
        {"1/2", "il giorno deve essere un numero intero, non «1/2»"},
        {"2016-", "il giorno deve essere un numero intero, non «2016-»"},
        {"1/1.2016", "il giorno deve essere un numero intero, non «1/1.2016»"},
        {"1/1/2016/", "il giorno deve essere un numero intero, non «1/1/2016/»"},
        {"1//2016", "il giorno deve essere un numero intero, non «1//2016»"},
        {"--1-1-2016", "il giorno deve essere un numero intero, non «--1-1-2016»"},
        {"1-1---2016", "il giorno deve essere un numero intero, non «1-1---2016»"},
        {"1/+-1/2016", "il giorno deve essere un numero intero, non «1/+-1/2016»"},
        {"1/1+/2016", "il giorno deve essere un numero intero, non «1/1+/2016»"},
        {"1/-/2016", "il giorno deve essere un numero intero, non «1/-/2016»"},
        {"123/1/2016", "il giorno deve essere un numero intero, non «123/1/2016»"},
        {"1/1/" + std::string(25, '0') + "2016",
         "il giorno deve essere un numero intero, non «1/1/" + std::string(25, '0') + "201…»"},  // non si mostra intera
        {"2016-01-001", "il giorno deve essere un numero intero, non «2016-01-001»"},
        {"1,1,2016", "il giorno deve essere un numero intero, non «1,1,2016»"},
        {"1 1/1/2016", "il mese deve essere un numero intero, non «1/1/2016»"},
        {"1,1,2016 1 1 2017", "il giorno deve essere un numero intero, non «1,1,2016»"},
        {"1 1 2O16 1 1 2017", "l'anno deve essere un numero intero, non «2O16»"},
        {"1 1 2016abc 1 1 2017", "l'anno deve essere un numero intero, non «2016abc»"},
        {"1 1 2016. 1 1 2017", "l'anno deve essere un numero intero, non «2016.»"},
        {"1 0x10 2016", "il mese deve essere un numero intero, non «0x10»"},
        {"1 1 1e3", "l'anno deve essere un numero intero, non «1e3»"},
        {"1 1 2016+", "l'anno deve essere un numero intero, non «2016+»"},
        {"1 1 99999999999x", "l'anno deve essere un numero intero, non «99999999999x»"},
        // Una voce che non è un numero si legge fino al primo spazio, nella localizzazione "C".
        {"1 1 \xe2\x81\xa0"
         "2016",
         "l'anno deve essere un numero intero, non «\\u20602016»"},
        {"1 1\xc2\xa0"
         "2016",
         "il mese deve essere un numero intero, non «1\\u00a02016»"},
        {"x 1 2017", "il giorno deve essere un numero intero, non «x»"},
        {"abc", "il giorno deve essere un numero intero, non «abc»"},
        {"- 1 2017", "il giorno deve essere un numero intero, non «-»"},
        {"-x1 1 2017", "il giorno deve essere un numero intero, non «-x1»"},
        {"1 1 +", "l'anno deve essere un numero intero, non «+»"},
        {"1 1 ++2016", "l'anno deve essere un numero intero, non «++2016»"},
        {"2147483648 1 2016", "il giorno deve essere tra -2147483648 e 2147483647, non 2147483648"},
        {"-2147483649 1 2016", "il giorno deve essere tra -2147483648 e 2147483647, non -2147483649"},
        {"000002147483648 1 2016", "il giorno deve essere tra -2147483648 e 2147483647, non 000002147483648"},
        {"1 99999999999999999999 2016", "il mese deve essere tra 1 e 12, non 99999999999999999999"},
        {"1 1 -3000000000", "l'anno -3000000000"s + lontano},
        {"1 0 2016 1 1 2017", "il mese deve essere tra 1 e 12, non 0"},
        {"13 13 2016 1 1 2017", "il mese deve essere tra 1 e 12, non 13"},
        {"-1 13 2016 1 1 2017", "il mese deve essere tra 1 e 12, non 13"},
        {"0 +025 2016", "il mese deve essere tra 1 e 12, non 25"},
        // Un mese oltre 12 dopo un giorno che può essere un mese: l'ordine dei campi.
        {"12 25 2016", "il mese deve essere tra 1 e 12, non 25"s + in_ordine},
        {"1 +013 2016", "il mese deve essere tra 1 e 12, non 13"s + in_ordine},
        {"1 2147483647 2016", "il mese deve essere tra 1 e 12, non 2147483647"s + in_ordine},
        // Una data fuori dall'intervallo è colpa della data, non di un campo.
        {"1 1 5881390 1 1 2017", "1 1 5881390"s + ammesse},
        {"18 10 5881389 1 1 2017", "18 10 5881389"s + ammesse},
        {"1 3 -5877590 1 1 2017", "1 3 -5877590"s + ammesse},
    };
    for (const caso& c : casi) {
        ControllaPrimaRifiutata(c);
    }
}

// Il giudizio di una voce già letta: i limiti di int32 esatti e un passo
// oltre, per ogni campo il suo messaggio, e il suggerimento solo per il giorno.
TEST(Dialogo, GiudizioDiUnaVoce) {
    // Una voce di un segno facoltativo e cifre, senza zeri iniziali.
    const auto numero = [](const std::string& testo, std::int64_t valore) {
        const std::size_t segno = testo.find_first_not_of("+-");
        const std::size_t cifre = segno == std::string::npos ? 0 : testo.size() - segno;
        return voce{testo, true, valore < 0, cifre, cifre, valore < 0 ? -valore : valore, testo};
    };
    const auto parola = [](const std::string& testo) { return voce{testo, false, false, 0, 0, 0, {}}; };
    const std::string oltre = " deve essere tra -2147483648 e 2147483647, non ";
    const struct {
        voce letta;
        campo quale;
        std::int32_t valore;
        std::string guasto;
    } casi[] = {
        {numero("2147483647", 2147483647), campo::giorno, 2147483647, ""},
        {numero("-2147483648", -2147483648LL), campo::anno, -2147483647 - 1, ""},
        {numero("+0", 0), campo::mese, 0, ""},
        {numero("2147483648", 2147483648LL), campo::giorno, 0, "il giorno" + oltre + "2147483648"},
        {numero("-2147483649", -2147483649LL), campo::mese, 0, "il mese deve essere tra 1 e 12, non -2147483649"},
        {numero("2147483648", 2147483648LL), campo::anno, 0, "l'anno 2147483648" + std::string(lontano)},
        {numero("-", 0), campo::giorno, 0, "il giorno deve essere un numero intero, non «-»"},
        {parola("2O17"), campo::anno, 0, "l'anno deve essere un numero intero, non «2O17»"},
        {parola("01/01/2016"), campo::giorno, 0,
         "il giorno deve essere un numero intero, non «01/01/2016»: si scrive 1 1 2016"},
        {parola("01/01/2016"), campo::mese, 0, "il mese deve essere un numero intero, non «01/01/2016»"},
    };
    for (const auto& c : casi) {
        const campo_letto giudizio = Giudica(c.letta, "prima data: ", c.quale);
        EXPECT_EQ(giudizio.guasto, c.guasto.empty() ? "" : "prima data: " + c.guasto) << c.letta.testo;
        EXPECT_EQ(giudizio.valore, c.valore) << c.letta.testo;
    }
}

// Ciò che Dialogo scrive su `ingresso`: lo stato, l'uscita e gli errori.
struct esecuzione {
    int stato;
    std::string uscita;
    std::string errori;
};

esecuzione Esegui(const std::string& ingresso) {
    std::istringstream in(ingresso);
    std::ostringstream uscita;
    std::ostringstream errori;
    const int stato = Dialogo(in, uscita, errori);
    return {stato, uscita.str(), errori.str()};
}

// Un file che comincia con un segno dell'ordine dei byte (UTF-8 con BOM,
// UTF-16 come lo scrive Windows PowerShell 5.1) si rifiuta dicendo che
// cos'è e come salvarlo; il BOM di UTF-8 all'inizio di una voce seguente
// viene da un altro file (cat a.txt b.txt), e lo si dice con il campo.
TEST(Dialogo, UnIngressoCheCominciaConUnSegnoDellOrdineDeiByte) {
    const std::string salva = ": si legge solo UTF-8 senza BOM (nel Blocco note: Salva con nome, Codifica UTF-8)\n";
    const std::string utf8 = "giorni: lo standard input comincia con il BOM di UTF-8" + salva;
    const std::string le = "giorni: lo standard input è in UTF-16 LE" + salva;
    const std::string be = "giorni: lo standard input è in UTF-16 BE" + salva;
    const std::string date = "1 1 2016 1 1 2017\r\n";
    std::string utf16le = "\xff\xfe";
    std::string utf16be = "\xfe\xff";
    for (const char c : date) {
        utf16le += {c, '\0'};
        utf16be += {'\0', c};
    }
    const struct {
        std::string ingresso;
        std::string errori;
    } casi[] = {
        {"\xef\xbb\xbf" + date, utf8},
        {"\xef\xbb\xbf 1 1 2016 1 1 2017", utf8},
        {utf16le, le},
        {utf16be, be},
        {"\xff\xfe", le},
        {" \xfe\xff", be},
        {"1 1 2016\r\n\xef\xbb\xbf"
         "1 1 2017",
         "giorni: seconda data: il giorno comincia con il BOM di UTF-8" + salva},
        {"1 1 \xef\xbb\xbf", "giorni: prima data: l'anno comincia con il BOM di UTF-8" + salva},
        {"1 1 2016 1 \xef\xbb\xbf\xef\xbb\xbf", "giorni: seconda data: il mese comincia con il BOM di UTF-8" + salva},
        // Più avanti nella voce U+FEFF è un carattere come un altro.
        {"1 1 2016 1\xef\xbb\xbf", "giorni: seconda data: il giorno deve essere un numero intero, non «1\\ufeff»\n"},
        {"\xff"
         "1 1 2016",
         "giorni: prima data: il giorno deve essere un numero intero, non «\\xff1»\n"},
    };
    for (const auto& c : casi) {
        const esecuzione e = Esegui(c.ingresso);
        EXPECT_EQ(e.stato, 1) << testing::PrintToString(c.ingresso);
        EXPECT_EQ(e.errori, c.errori) << testing::PrintToString(c.ingresso);
        EXPECT_EQ(ControllaContratto(c.ingresso), "") << testing::PrintToString(c.ingresso);
    }
}

// Una data scritta in una forma che i suggerimenti conoscono, e la data che
// quella forma intende.
struct scritta {
    std::string testo;
    std::int64_t giorno, mese, anno;
    bool ambigua;  // l'ordine dei campi non si ricava: il mese prima, o con «-» un anno breve
};

// Ogni suggerimento, ribattuto com'è scritto, dà la data che la forma
// intendeva; se il messaggio dice l'intervallo, è quella data, e scritta
// come si deve è rifiutata; se dice l'ordine dei campi, la forma è ambigua
// o scritta come si deve sarebbe rifiutata per il mese. Con i segni, lo
// stesso.
TEST(Dialogo, OgniSuggerimentoRibattutoDaLaDataIntesa) {
    const std::string riferimento = "1 1 2000 ";
    const std::string nome = "giorni: seconda data: ";
    const std::string intero = nome + "il giorno deve essere un numero intero, non «";
    const std::string breve = " e l'anno per intero, perché ";
    const std::int64_t giorni[] = {0, 1, 9, 10, 12, 13, 29, 31};
    const std::int64_t mesi[] = {1, 2, 9, 10, 12};
    const std::int64_t anni[] = {1,    16,    99,    100,     999,     1000,       1900,       2016,
                                 9999, 10000, 99999, 5881389, 5881390, 2147483647, 99999999999};
    const auto due = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    std::size_t suggerite = 0;
    std::size_t in_ordine_date = 0;
    std::size_t lontane = 0;
    for (const std::int64_t g : giorni) {
        for (const std::int64_t m : mesi) {
            for (const std::int64_t a : anni) {
                const std::string anno = std::to_string(a);
                const bool anno_breve = anno.size() < 4;
                std::vector<scritta> forme;
                for (const char s : {'/', '.', '-'}) {
                    for (const std::string& y : {anno, "0" + anno}) {
                        const bool ambigua = s == '-' && y.size() < 4;
                        forme.push_back({std::to_string(g) + s + std::to_string(m) + s + y, g, m, a, ambigua});
                        forme.push_back({due(g) + s + due(m) + s + y, g, m, a, ambigua});
                    }
                    // L'anno primo, di quattro cifre o più.
                    const std::string lungo = std::string(anno_breve ? 4 - anno.size() : 0, '0') + anno;
                    forme.push_back({lungo + s + due(m) + s + due(g), g, m, a, false});
                    if (g > 12) {  // il mese prima del giorno: si riconosce solo se il giorno passa 12
                        forme.push_back({std::to_string(m) + s + std::to_string(g) + s + anno, g, m, a, true});
                    }
                    // I segni, che non sono il separatore: il + non cambia nulla, il - il valore.
                    forme.push_back(
                        {"+" + std::to_string(g) + s + "+" + due(m) + s + "+" + anno, g, m, a, s == '-' && anno_breve});
                    if (s != '-') {
                        forme.push_back({"-" + std::to_string(g) + s + std::to_string(m) + s + anno, -g, m, a, false});
                        forme.push_back({due(g) + s + due(m) + s + "-" + anno, g, m, -a, false});
                        forme.push_back(
                            {"-" + std::string(anno_breve ? 4 - anno.size() : 0, '0') + anno + s + due(m) + s + due(g),
                             g, m, -a, false});
                    }
                }
                for (const scritta& f : forme) {
                    const esecuzione e = Esegui(riferimento + f.testo);
                    const std::string visto = f.testo + ": " + e.errori;
                    EXPECT_EQ(ControllaContratto(riferimento + f.testo), "") << visto;
                    const std::string inizio = intero + f.testo + "»";
                    ASSERT_EQ(e.errori.rfind(inizio, 0), 0U) << visto;
                    const std::string detto = e.errori.substr(inizio.size());
                    const std::string intesa =
                        std::to_string(f.giorno) + " " + std::to_string(f.mese) + " " + std::to_string(f.anno);
                    const esecuzione attesa = Esegui(riferimento + intesa);
                    if (detto == in_ordine + "\n"s) {
                        EXPECT_TRUE(f.ambigua || attesa.stato != 0) << visto;
                        ++in_ordine_date;
                        continue;
                    }
                    EXPECT_FALSE(f.ambigua) << visto;
                    if (detto.ends_with(ammesse + "\n"s)) {
                        EXPECT_EQ(detto, ": " + intesa + ammesse + "\n") << visto;
                        EXPECT_EQ(attesa.stato, 1) << visto;
                        ++lontane;
                        continue;
                    }
                    const std::string si_scrive = ": si scrive ";
                    ASSERT_EQ(detto.rfind(si_scrive, 0), 0U) << visto;
                    std::string ribattuta = detto.substr(si_scrive.size(), detto.size() - si_scrive.size() - 1);
                    // Con l'anno breve: giorno e mese, poi l'anno che il messaggio dice preso com'è scritto.
                    if (const std::size_t b = ribattuta.find(breve); b != std::string::npos) {
                        ribattuta.replace(b, ribattuta.rfind(' ') + 1 - b, " ");
                    }
                    const esecuzione ribattuto = Esegui(riferimento + ribattuta);
                    EXPECT_EQ(ribattuto.stato, 0) << visto;
                    EXPECT_EQ(ribattuto.uscita, attesa.uscita) << visto << "ribattuto: " << ribattuta;
                    ++suggerite;
                }
            }
        }
    }
    // Ogni ramo conta: un cambiamento che ne toglie uno non passa in silenzio.
    EXPECT_GT(suggerite, 1000U);
    EXPECT_GT(in_ordine_date, 1000U);
    EXPECT_GT(lontane, 100U);
}

// Una data con il mese prima del giorno, separata da spazi: se il mese
// oltre 12 può essere un giorno e il giorno un mese, l'ordine dei campi.
TEST(Dialogo, IlMesePrimaDelGiornoConGliSpazi) {
    for (std::int64_t g = -1; g <= 32; ++g) {
        for (const std::int64_t m : {0, 1, 12, 13, 25, 31, 32, 99}) {
            const std::string ingresso = std::to_string(g) + " " + std::to_string(m) + " 2016";
            const esecuzione e = Esegui(ingresso + " 1 1 2016");
            EXPECT_EQ(ControllaContratto(ingresso), "") << ingresso;
            if (m >= 1 && m <= 12) {
                EXPECT_EQ(e.stato, 0) << ingresso;
                continue;
            }
            const std::string mese = "giorni: prima data: il mese deve essere tra 1 e 12, non " + std::to_string(m);
            const bool scambiati = m > 12 && g >= 1 && g <= 12;
            EXPECT_EQ(e.errori, mese + (scambiati ? in_ordine : "") + "\n") << ingresso;
        }
    }
}

TEST(Dialogo, SecondaDataRifiutata) {
    const caso casi[] = {
        {"1 1 2016\n", "l'ingresso è finito prima del giorno"},
        {"1 1 2016 1 1", "l'ingresso è finito prima dell'anno"},
        {"1 1 2016 1/1/2017", "il giorno deve essere un numero intero, non «1/1/2017»: si scrive 1 1 2017"},
        {"1 1 2016 1 1 2O17", "l'anno deve essere un numero intero, non «2O17»"},
        {"1 1 2016 1 1 2017abc", "l'anno deve essere un numero intero, non «2017abc»"},
        {"1 1 2016 1 1 2017.5\n", "l'anno deve essere un numero intero, non «2017.5»"},
        {"1 1 2016 1 1 2147483648", "l'anno 2147483648"s + lontano},
        {"1 1 2016 1 -1 2017", "il mese deve essere tra 1 e 12, non -1"},
        {"1 1 2016 14 3 -5877590", "14 3 -5877590"s + ammesse},
        {"1 1 2016 -17 4 -5877590", "-17 4 -5877590"s + ammesse},
    };
    for (const caso& c : casi) {
        Controlla(c.ingresso, domande, "giorni: seconda data: " + c.atteso + "\n", 1);
    }
}

// Ciò che si mostra di un testo letto non può comandare il terminale, e resta breve.
TEST(Dialogo, IlTestoLettoEMostratoSenzaPericoloEBreve) {
    const std::string intero = "il giorno deve essere un numero intero, non ";
    const std::string fuori = "il giorno deve essere tra -2147483648 e 2147483647, non ";
    const std::string a32(32, 'a');
    const std::string e40 = Volte("è", 40);  // 40 caratteri, 80 byte
    const caso casi[] = {
        {"\x1b[2J 1 2016", intero + "«\\x1b[2J»"},  // sequenza di escape
        {std::string("\0 1 2016", 8), intero + "«\\x00»"},
        {"\a\x7f 1 2016", intero + "«\\x07\\x7f»"},
        {"\xc2\x9b"
         "31m 1 2016",
         intero + "«\\xc2\\x9b31m»"},  // CSI di C1, in UTF-8
        {"x\xff\xfe 1 2016", intero + "«x\\xff\\xfe»"},
        {"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80 1 2016", intero + "«\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80»"},
        {"x\xe2\x82", intero + "«x\\xe2\\x82»"},  // sequenza interrotta dalla fine
        {"\\1 1 2016", intero + "«\\\\1»"},
        {"è€😀 1 2016", intero + "«è€😀»"},  // UTF-8 stampabile com'è
        {a32 + " 1 2016", intero + "«" + a32 + "»"},
        {a32 + "a 1 2016", intero + "«" + a32 + "…»"},
        {std::string(5000, 'a'), intero + "«" + a32 + "…»"},
        {e40, intero + "«" + e40.substr(0, 64) + "…»"},  // si contano i caratteri, non i byte
        // Di una voce si tengono abbastanza byte per 32 caratteri di quattro byte e il «…».
        {Volte("\U0001f600", 33), intero + "«" + Volte("\U0001f600", 32) + "…»"},
        {Volte("\U0001f600", 32), intero + "«" + Volte("\U0001f600", 32) + "»"},
        {Volte("\U000e0041", 40), intero + "«" + Volte("\\U000e0041", 32) + "…»"},
        {std::string(40, '\x1b'), intero + "«" + Volte("\\x1b", 32) + "…»"},
        {std::string(5000, '9'), fuori + std::string(32, '9') + "…"},
    };
    for (const caso& c : casi) {
        ControllaPrimaRifiutata(c);
    }
}

// Per ogni forma della riga d'errore, la voce che la fa più lunga: nella
// seconda data (il nome più lungo), nel campo con i testi più lunghi, con
// il testo più lungo che si mostra. La riga è lunga quanto il limite della
// sua forma: un limite troppo piccolo o troppo grande non passa, e così
// il massimo di tutte, che il buffer degli errori deve contenere.
TEST(Dialogo, LaRigaPiuLungaDiOgniForma) {
    const std::string seconda = "giorni: seconda data: ";
    const std::string intero = seconda + "il giorno deve essere un numero intero, non «";
    const std::string altra_lunga = "-31/12/-" + std::string(17, '0') + "5877590";
    const std::string lontana_lunga = "1/1/" + std::string(28, '9');
    const std::string ordine_lungo = "12/25/" + std::string(22, '0') + "2016";
    const struct {
        forma_errore forma;
        std::string ingresso;
        std::string riga;
    } casi[] = {
        {forma_errore::finito, "1 1 2016 ", seconda + "l'ingresso è finito prima del giorno\n"},
        {forma_errore::voce_con_bom, "1 1 2016 \xef\xbb\xbf",
         seconda + "il giorno comincia con il BOM di UTF-8" +
             ": si legge solo UTF-8 senza BOM (nel Blocco note: Salva con nome, Codifica UTF-8)\n"},
        // Ogni carattere mostrato come \UXXXXXXXX, e il «…».
        {forma_errore::non_intero, "1 1 2016 " + Volte("\U000e0041", 33), intero + Volte("\\U000e0041", 32) + "…»\n"},
        // Le altre forme: 32 caratteri, e l'anno più lungo di una data accettata.
        {forma_errore::altra_forma, "1 1 2016 " + altra_lunga, intero + altra_lunga + "»: si scrive -31 12 -5877590\n"},
        {forma_errore::ordine, "1 1 2016 " + ordine_lungo, intero + ordine_lungo + "»" + in_ordine + "\n"},
        {forma_errore::anno_breve, "1 1 2016 -31/+12/-999",
         intero + "-31/+12/-999»: si scrive -31 12 e l'anno per intero, perché -999 è l'anno -999\n"},
        {forma_errore::altra_lontana, "1 1 2016 " + lontana_lunga,
         intero + lontana_lunga + "»: 1 1 " + std::string(28, '9') + ammesse + "\n"},
        {forma_errore::mese_fuori, "1 1 2016 1 2147483647 1",
         seconda + "il mese deve essere tra 1 e 12, non 2147483647" + in_ordine + "\n"},
        {forma_errore::lontana, "1 1 2016 -2147483648 12 -2147483648",
         seconda + "-2147483648 12 -2147483648" + ammesse + "\n"},
    };
    std::size_t piu_lunga = 0;
    for (const auto& c : casi) {
        Controlla(c.ingresso, domande, c.riga, 1);
        EXPECT_EQ(ControllaContratto(c.ingresso), "") << c.ingresso;
        EXPECT_EQ(c.riga.size(), RigaMassima(c.forma)) << c.riga;
        piu_lunga = std::max(piu_lunga, c.riga.size());
    }
    // Un numero fuori da int32, con il segno, tagliato, e con più zeri
    // iniziali di quanti un test ne può battere: la voce va a Giudica com'è
    // dopo averli contati tutti.
    const std::string n32(32, '9');
    const voce zeri_senza_fine{std::string(tenuti_in_prova, '0'), true, true, SIZE_MAX, 33, 99999999999, "-" + n32};
    const std::string fuori = "giorni: " + Giudica(zeri_senza_fine, "seconda data: ", campo::anno).guasto + "\n";
    EXPECT_EQ(fuori, seconda + "l'anno -" + n32.substr(1) + "… (dopo " + std::to_string(SIZE_MAX - 33) + " zeri)" +
                         lontano + "\n");
    EXPECT_EQ(fuori.size(), RigaMassima(forma_errore::fuori));
    piu_lunga = std::max(piu_lunga, fuori.size());
    // Le righe che non nominano una data: l'ingresso comincia con un BOM, non si legge, l'uscita non si scrive.
    const std::string bom =
        "giorni: lo standard input comincia con il BOM di UTF-8: si legge solo UTF-8 senza BOM (nel Blocco note: "
        "Salva con nome, Codifica UTF-8)\n";
    Controlla("\xef\xbb\xbf", prima_domanda, bom, 1);
    EXPECT_EQ(bom.size(), RigaMassima(forma_errore::codifica));
    const std::string lettura = "giorni: impossibile leggere lo standard input\n";
    std::istringstream non_leggibile("1 1 2016 1 1 2017");
    non_leggibile.setstate(std::ios_base::badbit);
    std::ostringstream errori;
    std::ostringstream uscita;
    EXPECT_EQ(Dialogo(non_leggibile, uscita, errori), 1);
    EXPECT_EQ(errori.str(), lettura);
    EXPECT_EQ(lettura.size(), RigaMassima(forma_errore::lettura));
    const std::string scrittura = "giorni: impossibile scrivere sullo standard output\n";
    std::ostringstream errori_scrittura;
    EXPECT_EQ(UscitaNonScritta(errori_scrittura), 1);
    EXPECT_EQ(errori_scrittura.str(), scrittura);
    EXPECT_EQ(scrittura.size(), RigaMassima(forma_errore::scrittura));
    EXPECT_EQ(std::max({piu_lunga, bom.size(), lettura.size(), scrittura.size()}), riga_errore_massima);
}

// Un ingresso di cifre quasi senza fine, dopo un inizio dato: conta i blocchi dati.
struct cifre_senza_fine : std::streambuf {
    std::string inizio;
    std::string blocco = std::string(4096, '9');
    int blocchi = 0;

    int_type underflow() override {
        if (blocchi == 100) {
            return traits_type::eof();  // un lettore che non si ferma non blocca il test
        }
        std::string& dato = blocchi++ == 0 ? inizio : blocco;
        setg(dato.data(), dato.data(), dato.data() + dato.size());
        return traits_type::to_int_type(dato[0]);
    }
};

// Una voce di segno e cifre si legge finché segno e cifre significative
// non sono più di quanti caratteri se ne mostrano (32): da lì è fuori
// dall'intervallo, qualunque cosa segua, e anche cifre senza fine finiscono.
// Gli zeri iniziali non nascondono le cifre: se il numero com'è scritto non
// si mostra intero, si contano.
TEST(Dialogo, CifreSenzaFine) {
    const std::string fuori = "il giorno deve essere tra -2147483648 e 2147483647, non ";
    const std::string intero = "il giorno deve essere un numero intero, non ";
    const std::string n32(32, '9');
    const std::string n11(11, '9');
    const std::string zeri(40, '0');
    const caso limiti[] = {
        {n32 + "9x", fuori + n32 + "…"},                 // 33 cifre: fuori, la x non si legge
        {n32 + "x", intero + "«" + n32 + "…»"},          // 32 cifre, poi altro: non un numero
        {"+" + n32, fuori + "+" + n32.substr(1) + "…"},  // anche il segno è un carattere mostrato
        {zeri + n32 + "9x", fuori + n32 + "… (dopo 40 zeri)"},
        {zeri + n32 + "x", intero + "«" + std::string(32, '0') + "…»"},
        {zeri + n11, fuori + n11 + " (dopo 40 zeri)"},
        {"0" + n32, fuori + n32 + " (dopo 1 zero)"},
        // Com'è scritto se sta nei 32 caratteri mostrati, segno compreso.
        {std::string(21, '0') + n11, fuori + std::string(21, '0') + n11},
        {"-" + std::string(20, '0') + n11, fuori + "-" + std::string(20, '0') + n11},
        {"-" + std::string(21, '0') + n11, fuori + "-" + n11 + " (dopo 21 zeri)"},
        // Ogni campo.
        {"1 " + zeri + n11 + " 2016", "il mese deve essere tra 1 e 12, non " + n11 + " (dopo 40 zeri)"},
        {"1 1 -" + zeri + n11, "l'anno -" + n11 + " (dopo 40 zeri)" + lontano},
    };
    for (const caso& c : limiti) {
        ControllaPrimaRifiutata(c);
    }
    for (const std::string inizio : {"9", "-9", "00000000000000000000000000000000000000000001"}) {
        cifre_senza_fine senza_fine;
        senza_fine.inizio = inizio;
        std::istream ingresso(&senza_fine);
        std::ostringstream uscita;
        std::ostringstream errori;
        EXPECT_EQ(Dialogo(ingresso, uscita, errori), 1) << inizio;
        EXPECT_EQ(errori.str().rfind("giorni: prima data: " + fuori, 0), 0U) << errori.str();
        EXPECT_EQ(senza_fine.blocchi, 2) << inizio;
    }
}

// Un'uscita che consegna ciò che le si scrive solo quando è scaricata.
struct uscita_bufferizzata : std::streambuf {
    std::string consegnato;
    char blocco[256] = {};

    uscita_bufferizzata() {
        setp(blocco, blocco + sizeof blocco);
    }

    int sync() override {
        consegnato.append(pbase(), pptr());
        setp(blocco, blocco + sizeof blocco);
        return 0;
    }
};

// Un ingresso che dà una riga a ogni lettura, come un terminale, e annota
// che cosa l'uscita aveva consegnato prima di ciascuna.
struct ingresso_a_righe : std::streambuf {
    std::vector<std::string> righe;
    const uscita_bufferizzata* uscita = nullptr;
    std::vector<std::string> visto_prima_di_leggere;
    std::string corrente;

    int_type underflow() override {
        if (visto_prima_di_leggere.size() == righe.size()) {
            return traits_type::eof();
        }
        visto_prima_di_leggere.push_back(uscita->consegnato);
        corrente = righe[visto_prima_di_leggere.size() - 1];
        setg(corrente.data(), corrente.data(), corrente.data() + corrente.size());
        return traits_type::to_int_type(corrente[0]);
    }
};

// Flussi non legati tra loro: solo lo svuotamento esplicito mette la domanda
// davanti a chi legge. Dopo la sesta voce non si chiede un'altra riga.
TEST(Dialogo, OgniDomandaEConsegnataPrimaDiLeggere) {
    uscita_bufferizzata buffer_uscita;
    ingresso_a_righe buffer_ingresso;
    buffer_ingresso.righe = {"1 1 2016\n", "1 1 2017\n", "1 1 2018\n"};
    buffer_ingresso.uscita = &buffer_uscita;
    std::istream ingresso(&buffer_ingresso);
    std::ostream uscita(&buffer_uscita);
    std::ostringstream errori;
    EXPECT_EQ(Dialogo(ingresso, uscita, errori), 0);
    EXPECT_EQ(buffer_ingresso.visto_prima_di_leggere, (std::vector<std::string>{prima_domanda, domande}));
    EXPECT_EQ(buffer_uscita.consegnato, std::string(domande) + "Giorni di differenza = 366\n");
    EXPECT_EQ(errori.str(), "");
}

// Una lettura non riuscita rende bad() l'ingresso: non è la fine dell'ingresso.
TEST(Dialogo, IngressoNonLeggibile) {
    for (const std::string testo : {"", "1 1", "1 1 2016 1 1 2017"}) {
        std::istringstream ingresso(testo);
        ingresso.setstate(std::ios_base::badbit);
        std::ostringstream uscita;
        std::ostringstream errori;
        EXPECT_EQ(Dialogo(ingresso, uscita, errori), 1) << testo;
        EXPECT_EQ(uscita.str(), prima_domanda) << testo;
        EXPECT_EQ(errori.str(), "giorni: impossibile leggere lo standard input\n") << testo;
    }
}

// Un ingresso che dà i suoi blocchi uno per lettura, poi una lettura non
// riuscita: l'ingresso diventa bad() come con i flussi del processo.
struct ingresso_che_si_guasta : std::streambuf {
    std::vector<std::string> blocchi;
    std::istream* flusso = nullptr;
    std::size_t dati = 0;
    std::string corrente;

    int_type underflow() override {
        if (dati == blocchi.size()) {
            flusso->setstate(std::ios_base::badbit);
            return traits_type::eof();
        }
        corrente = blocchi[dati++];
        setg(corrente.data(), corrente.data(), corrente.data() + corrente.size());
        return traits_type::to_int_type(corrente[0]);
    }
};

// Una lettura che non riesce a metà di una voce non lascia passare la voce troncata.
TEST(Dialogo, IngressoCheSiGuastaAMetaDiUnaVoce) {
    const struct {
        std::vector<std::string> blocchi;
        const char* uscita;
    } casi[] = {
        {{"1 1 201"}, prima_domanda},
        {{"1 1 2016 1 1 201"}, domande},
        {{"1 1 2016 ", "1 1 20"}, domande},
        {{"1 1 2016\n1 1 2017"}, domande},  // anche all'ultima cifra
    };
    for (const auto& c : casi) {
        ingresso_che_si_guasta buffer;
        buffer.blocchi = c.blocchi;
        std::istream ingresso(&buffer);
        buffer.flusso = &ingresso;
        std::ostringstream uscita;
        std::ostringstream errori;
        EXPECT_EQ(Dialogo(ingresso, uscita, errori), 1) << c.blocchi.back();
        EXPECT_EQ(uscita.str(), c.uscita) << c.blocchi.back();
        EXPECT_EQ(errori.str(), "giorni: impossibile leggere lo standard input\n") << c.blocchi.back();
    }
}

// Un'uscita che accetta `accettati` byte, poi non scrive più.
struct uscita_che_si_riempie : std::streambuf {
    std::size_t accettati = 0;
    std::string scritto;

    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()) || scritto.size() == accettati) {
            return traits_type::eof();
        }
        scritto += traits_type::to_char_type(c);
        return c;
    }
};

// Ogni scrittura è controllata: la prima domanda, la seconda e la risposta.
TEST(Dialogo, UscitaNonScrivibile) {
    const std::string seconda = domande;
    const std::string risposta = "Giorni di differenza = 366\n";
    // Byte accettati e ciò che resta da leggere: dopo una domanda non scritta non si legge la sua data.
    const struct {
        std::size_t accettati;
        const char* resto;
    } casi[] = {
        {0, "1 1 2016 1 1 2017\n"},
        {10, "1 1 2016 1 1 2017\n"},
        {seconda.size() - 1, " 1 1 2017\n"},
        {seconda.size(), "\n"},
        {seconda.size() + risposta.size() - 1, "\n"},
    };
    for (const auto& c : casi) {
        std::istringstream ingresso("1 1 2016 1 1 2017\n");
        uscita_che_si_riempie buffer;
        buffer.accettati = c.accettati;
        std::ostream uscita(&buffer);
        std::ostringstream errori;
        EXPECT_EQ(Dialogo(ingresso, uscita, errori), 1) << c.accettati;
        EXPECT_EQ(errori.str(), "giorni: impossibile scrivere sullo standard output\n") << c.accettati;
        EXPECT_EQ(buffer.scritto, (seconda + risposta).substr(0, c.accettati));
        const std::string resto{std::istreambuf_iterator<char>(ingresso), std::istreambuf_iterator<char>()};
        EXPECT_EQ(resto, c.resto) << c.accettati;
    }
    // La prima data non si legge senza averla chiesta.
    std::istringstream ingresso("1 1 2016 1 1 2017\n");
    std::ostream uscita(nullptr);  // senza buffer ogni scrittura fallisce
    std::ostringstream errori;
    EXPECT_EQ(Dialogo(ingresso, uscita, errori), 1);
    EXPECT_EQ(ingresso.tellg(), 0) << "non si legge una data senza averla chiesta";
}

}  // namespace
