// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Le conversioni tra UTF-8 e l'UTF-16 della console di Windows, la lettura
// della console attraverso chiamate finte e l'attesa dell'Invio: su ogni
// sistema.
#include "console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "schermo.h"
#ifndef _WIN32
#include "flussi_posix.h"
#endif

namespace {

constexpr unsigned long handle_non_valido = 6;  // ERROR_INVALID_HANDLE, un guasto qualsiasi

TEST(Utf16, CaratteriCompletiEInterrotti) {
    struct caso {
        std::string testo;
        std::wstring larghi;
        std::size_t usati;
    };
    const caso casi[] = {
        {"", L"", 0},
        {"366\n", L"366\n", 4},
        {"«perché»", L"\u00abperch\u00e9\u00bb", 11},
        {"٣ 日本", L"\u0663 \u65e5\u672c", 9},
        {"\xf0\x9f\x98\x80", std::wstring{0xD83D, 0xDE00}, 4},  // oltre U+FFFF: una coppia di surrogati
        {"\xf4\x8f\xbf\xbf", std::wstring{0xDBFF, 0xDFFF}, 4},  // U+10FFFF
        {"a\xc3", L"a", 1},                                     // interrotto dalla fine: resta
        {"a\xe2\x82", L"a", 1},
        {"a\xf0\x9f\x98", L"a", 1},
        {"\xff"
         "a",
         std::wstring{0xFFFD, L'a'}, 2},  // non valido: sostituito
        {"\xe2\x82"
         "a",
         std::wstring{0xFFFD, L'a'}, 3},                            // interrotto da un altro carattere
        {"\xed\xa0\x80", std::wstring{0xFFFD, 0xFFFD, 0xFFFD}, 3},  // surrogato in UTF-8
        {"\xc0\xaf", std::wstring{0xFFFD, 0xFFFD}, 2},              // forma troppo lunga
    };
    for (const caso& c : casi) {
        std::size_t usati = 99;
        EXPECT_EQ(Utf16(c.testo, usati), c.larghi) << c.testo;
        EXPECT_EQ(usati, c.usati) << c.testo;
    }
}

// Un carattere diviso tra due scritture si converte intero con la seconda.
TEST(Utf16, UnCarattereDivisoTraDueBlocchi) {
    const std::string testo = "non «perché» 😀";
    const std::wstring atteso = L"non \u00abperch\u00e9\u00bb " + std::wstring{0xD83D, 0xDE00};
    for (std::size_t taglio = 0; taglio <= testo.size(); ++taglio) {
        std::size_t usati = 0;
        std::wstring larghi = Utf16(testo.substr(0, taglio), usati);
        ASSERT_LE(taglio - usati, 3U);
        std::size_t resto = 0;
        larghi += Utf16(testo.substr(usati), resto);
        EXPECT_EQ(resto, testo.size() - usati);
        EXPECT_EQ(larghi, atteso) << taglio;
    }
}

std::string Leggi(const std::vector<std::wstring>& blocchi, lettura_console& lettura) {
    std::string testo;
    for (const std::wstring& b : blocchi) {
        if (lettura.finita) {
            break;
        }
        testo += DallaConsole(b, lettura);
    }
    return testo;
}

TEST(DallaConsole, TestoESurrogati) {
    struct caso {
        std::vector<std::wstring> blocchi;
        std::string testo;
    };
    const caso casi[] = {
        {{L"1 1 2016\r\n"}, "1 1 2016\r\n"},
        {{L"1 1 perch\u00e9\r\n"}, "1 1 perché\r\n"},
        {{L"\u0663 1 2016\r\n"}, "٣ 1 2016\r\n"},
        {{std::wstring{0xD83D, 0xDE00}}, "😀"},
        // I limiti di ogni lunghezza di UTF-8 e dei surrogati.
        {{std::wstring{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}}, "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
        {{std::wstring{0xD800, 0xDC00, 0xDBFF, 0xDFFF}}, "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
        {{std::wstring{0xD83D}, std::wstring{0xDE00, L'\r', L'\n'}}, "😀\r\n"},  // coppia divisa tra due blocchi
        {{std::wstring{0xDE00, L'a'}},
         "\xef\xbf\xbd"
         "a"},  // surrogato basso isolato
        {{std::wstring{0xD83D, L'a'}},
         "\xef\xbf\xbd"
         "a"},  // alto senza basso
    };
    for (const caso& c : casi) {
        lettura_console lettura;
        EXPECT_EQ(Leggi(c.blocchi, lettura), c.testo);
        EXPECT_FALSE(lettura.finita);
    }
}

// Ctrl-Z all'inizio di una riga è la fine dell'ingresso; altrove è un carattere.
TEST(DallaConsole, CtrlZ) {
    struct caso {
        std::vector<std::wstring> blocchi;
        std::string testo;
        bool finita;
    };
    const caso casi[] = {
        {{L"\x1a\r\n"}, "", true},
        {{L"1 1 2016\r\n", L"\x1a\r\n", L"1 1 2017\r\n"}, "1 1 2016\r\n", true},
        {{L"1 1 2016\r\n\x1a\r\n"}, "1 1 2016\r\n", true},
        {{L"\x1a"
          L"abc\r\n"},
         "",
         true},
        {{L"1\x1a 1 2016\r\n"}, "1\x1a 1 2016\r\n", false},
        {{L"1 1 20",
          L"\x1a"
          L"16\r\n"},
         "1 1 20\x1a"
         "16\r\n",
         false},  // a metà di una riga lunga
        {{L"1 1 2016\r\n", L" \x1a\r\n"}, "1 1 2016\r\n \x1a\r\n", false},
    };
    for (const caso& c : casi) {
        lettura_console lettura;
        EXPECT_EQ(Leggi(c.blocchi, lettura), c.testo);
        EXPECT_EQ(lettura.finita, c.finita);
    }
}

// Una console finta: ogni lettura dà la prossima risposta della lista.
struct risposta {
    bool riuscita;
    std::wstring testo;
    unsigned long errore;  // ciò che GetLastError direbbe dopo
};
std::vector<risposta> risposte;
std::size_t date = 0;
unsigned long ultimo_errore = 0;
int interruzioni = 0;

bool LeggiFinta(void* /*handle*/, wchar_t* larghi, unsigned long capienza, unsigned long& letti) {
    const risposta r = date < risposte.size() ? risposte[date] : risposta{true, L"", 0};
    ++date;
    letti = static_cast<unsigned long>(std::min<std::size_t>(r.testo.size(), capienza));
    std::wstring::traits_type::copy(larghi, r.testo.data(), letti);
    ultimo_errore = r.errore;
    return r.riuscita;
}

// I tasti che arrivano alla console finta, in millisecondi del suo
// orologio: `attendi` fa passare il tempo fino al primo che non è stato
// scartato, o per tutta l'attesa; `svuota` scarta quelli già arrivati.
std::vector<unsigned long long> arrivi;
std::size_t scartati = 0;
unsigned long long ora = 0;

bool AttendiFinta(void* /*handle*/, unsigned long millisecondi) {
    if (scartati < arrivi.size() && arrivi[scartati] <= ora + millisecondi) {
        ora = std::max(ora, arrivi[scartati]);
        return true;
    }
    ora += millisecondi;
    return false;
}

constexpr chiamate_console finte{
    LeggiFinta,
    [] { return ultimo_errore; },
    [] { ++interruzioni; },
    [](void* /*handle*/) {
        while (scartati < arrivi.size() && arrivi[scartati] <= ora) {
            ++scartati;
        }
    },
    AttendiFinta,
    [] { return ora; },
};

// Ciò che i prelievi danno fino alla fine o a un guasto, e come finiscono.
std::string PrelevaTutto(console_ingresso& console, std::ptrdiff_t& ultimo) {
    std::string letto;
    char blocco[64];
    while ((ultimo = PrelevaDallaConsole(&console, blocco, sizeof blocco)) > 0) {
        letto.append(blocco, static_cast<std::size_t>(ultimo));
    }
    return letto;
}

// Un Ctrl-C fa tornare ReadConsoleW con 0 caratteri e lettura_interrotta
// poco prima che il gestore della console termini il processo: non è la fine
// dell'ingresso, ma un'interruzione.
TEST(DallaConsole, CtrlCNonELaFine) {
    const struct {
        std::vector<risposta> risposte;
        std::string letto;
        std::ptrdiff_t fine;  // 0 la fine, -1 un guasto
        int interruzioni;
    } casi[] = {
        {{{true, L"", lettura_interrotta}, {true, L"1 1 2016\r\n", 0}}, "1 1 2016\r\n", 0, 1},
        {{{false, L"", lettura_interrotta}, {true, L"1 1\r\n", 0}}, "1 1\r\n", 0, 1},
        {{{true, L"1\r\n", 0}, {true, L"", lettura_interrotta}, {true, L"", lettura_interrotta}}, "1\r\n", 0, 2},
        {{{true, L"", 0}}, "", 0, 0},                    // 0 caratteri senza Ctrl-C: la fine
        {{{false, L"", handle_non_valido}}, "", -1, 0},  // un guasto
        {{{true, L"1 1 2016\r\n", 0}, {true, L"\x1a\r\n", 0}}, "1 1 2016\r\n", 0, 0},  // Ctrl-Z
    };
    for (const auto& c : casi) {
        risposte = c.risposte;
        date = 0;
        interruzioni = 0;
        console_ingresso console{.chiamate = &finte};
        std::ptrdiff_t fine = 1;
        EXPECT_EQ(PrelevaTutto(console, fine), c.letto) << c.letto;
        EXPECT_EQ(fine, c.fine) << c.letto;
        EXPECT_EQ(interruzioni, c.interruzioni) << c.letto;
    }
}

// La console dà una riga quando è finita: l'ha mostrata con il suo Invio, e
// il cursore è al margine, anche se ne dà solo un blocco o se è la riga del
// Ctrl-Z. Il seguito di una riga lunga, mostrato prima di ciò che il
// programma ha scritto dopo il primo blocco, e una lettura di nulla non lo
// spostano.
TEST(DallaConsole, DopoLaRigaIlCursoreEAlMargine) {
    const struct {
        std::wstring testo;
        bool seguito;  // il blocco prima non finiva la riga
        cursore dove;
    } casi[] = {
        {L"1 1 2016\r\n", false, cursore::al_margine},
        {L"1 1 20", false, cursore::al_margine},  // il primo blocco di una riga lunga
        {L"\x1a\r\n", false, cursore::al_margine},
        {L"16\r\n", true, cursore::dopo_uscita},
        {L"", false, cursore::dopo_uscita},
    };
    for (const auto& c : casi) {
        risposte = {{true, c.testo, 0}};
        date = 0;
        schermo lo_schermo;
        lo_schermo.dove = cursore::dopo_uscita;
        console_ingresso console{.chiamate = &finte, .sullo_schermo = &lo_schermo};
        console.lettura.inizio_riga = !c.seguito;
        char blocco[64];
        (void)PrelevaDallaConsole(&console, blocco, sizeof blocco);
        EXPECT_EQ(lo_schermo.dove, c.dove) << c.testo.size();
    }
}

// Un surrogato alto che nessun basso segue prima della fine non si perde:
// diventa U+FFFD, come ogni surrogato isolato, e l'errore lo mostra.
TEST(DallaConsole, SurrogatoAltoAllaFine) {
    const struct {
        std::vector<risposta> risposte;
        std::string letto;
    } casi[] = {
        {{{true, L"1 1 " + std::wstring{0xD83D}, 0}, {true, L"", 0}}, "1 1 \xef\xbf\xbd"},
        {{{true, std::wstring{0xD83D}, 0}, {true, L"", 0}}, "\xef\xbf\xbd"},
        {{{true, std::wstring{0xD83D}, 0}, {true, std::wstring{0xDE00}, 0}, {true, L"", 0}}, "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : casi) {
        risposte = c.risposte;
        date = 0;
        console_ingresso console{.chiamate = &finte};
        std::ptrdiff_t fine = 1;
        EXPECT_EQ(PrelevaTutto(console, fine), c.letto);
        EXPECT_EQ(fine, 0);
    }
}

// Un blocco di caratteri di tre byte non supera la capienza di chi preleva,
// anche piccola come quella dell'attesa dell'Invio.
TEST(DallaConsole, IlBloccoNonSuperaLaCapienza) {
    risposte = {{true, std::wstring(200, L'\u20ac'), 0}};
    date = 0;
    console_ingresso console{.chiamate = &finte};
    char blocco[64 + 16];
    std::fill(std::begin(blocco), std::end(blocco), '#');
    const std::ptrdiff_t letti = PrelevaDallaConsole(&console, blocco, 64);
    EXPECT_GT(letti, 0);
    EXPECT_LE(letti, 64);
    EXPECT_EQ(std::string(blocco + 64, 16), std::string(16, '#'));
}

// Una console che è solo del programma (aperta con un doppio clic) si
// chiude con lui: prima di uscire chiede un Invio, e legge fino a quello o
// alla fine dell'ingresso. Con un altro processo sulla console, no.
TEST(Console, SoltantoSua) {
    EXPECT_TRUE(ConsoleSoltantoSua([](unsigned long* elenco, unsigned long) -> unsigned long {
        elenco[0] = 7;
        return 1;
    }));
    EXPECT_FALSE(ConsoleSoltantoSua([](unsigned long* elenco, unsigned long) -> unsigned long {
        elenco[0] = 7;
        elenco[1] = 8;
        return 2;
    }));
    EXPECT_FALSE(ConsoleSoltantoSua([](unsigned long*, unsigned long) -> unsigned long { return 0; }));  // non riuscita
}

std::vector<std::string> consegne_console;

std::ptrdiff_t ConsegnaFinta(void* /*uscita*/, std::string_view dati) {
    consegne_console.emplace_back(dati);
    return static_cast<std::ptrdiff_t>(dati.size());
}

// Anche dopo la fine dell'ingresso del dialogo (Ctrl-Z) si attende un Invio nuovo.
TEST(Console, AttendiInvio) {
    const struct {
        std::vector<risposta> risposte;
        std::size_t letture;
        bool finita;  // il dialogo ha già letto la fine dell'ingresso
    } casi[] = {
        {{{true, L"\r\n", 0}, {true, L"altro\r\n", 0}}, 1, false},
        {{{true, L"x", 0}, {true, L"y\r\n", 0}, {true, L"altro\r\n", 0}}, 2, false},
        {{{true, L"", 0}}, 1, false},                                   // la fine dell'ingresso
        {{{true, L"\x1a\r\n", 0}, {true, L"altro\r\n", 0}}, 1, false},  // Ctrl-Z
        {{{true, L"\r\n", 0}, {true, L"altro\r\n", 0}}, 1, true},
        {{{true, L"x", 0}, {true, L"\r\n", 0}}, 2, true},
        {{{true, L"\x1a\r\n", 0}, {true, L"altro\r\n", 0}}, 1, true},
    };
    for (const auto& c : casi) {
        risposte = c.risposte;
        date = 0;
        consegne_console.clear();
        console_ingresso console{.chiamate = &finte};
        console.lettura.finita = c.finita;
        AttendiInvio(console, ConsegnaFinta, nullptr);
        EXPECT_EQ(consegne_console, std::vector<std::string>{"Premere Invio per chiudere."});
        EXPECT_EQ(date, c.letture);
    }
}

// Il resto della riga già data in parte, anche in molti blocchi (una riga
// più lunga di un blocco), si legge e si scarta fino al suo Invio; ciò che
// viene dopo resta. La riga del Ctrl-Z finisce anche lei.
TEST(Console, FinisciLaRiga) {
    const struct {
        std::vector<risposta> risposte;
        std::size_t letture;  // la prima è del prelievo del dialogo
    } casi[] = {
        {{{true, L"1 1 2017 xx", 0}, {true, L"xx", 0}, {true, L"x & echo AVANZO\r\n", 0}, {true, L"dir\r\n", 0}}, 3},
        {{{true, L"1 1 2017\r\n", 0}, {true, L"dir\r\n", 0}}, 1},
        {{{true, L"1 1 2017 xx", 0}, {true, L"", 0}, {true, L"dir\r\n", 0}}, 2},                    // la fine
        {{{true, L"1 1 2017 xx", 0}, {false, L"x", handle_non_valido}, {true, L"dir\r\n", 0}}, 2},  // un guasto
        {{{true, L"\x1axx", 0}, {true, L"x & echo AVANZO\r\n", 0}, {true, L"dir\r\n", 0}}, 2},
        {{{true, L"\x1a\r\n", 0}, {true, L"dir\r\n", 0}}, 1},
    };
    for (const auto& c : casi) {
        risposte = c.risposte;
        date = 0;
        console_ingresso console{.chiamate = &finte};
        char blocco[4096];
        (void)PrelevaDallaConsole(&console, blocco, sizeof blocco);
        FinisciLaRiga(console);
        EXPECT_EQ(date, c.letture) << c.risposte.front().testo.size();
    }
}

// Dopo un errore si scarta ciò che è arrivato e ciò che arriva ancora
// prima di una pausa, come batte chi ha fretta o come arriva un testo
// incollato; il primo tasto dopo la pausa resta a chi legge dopo. Chi batte
// senza sosta non tiene il programma oltre il limite.
TEST(Console, ScartaFinoAllaPausa) {
    constexpr unsigned long long pausa = pausa_scarto_console_ms;
    std::vector<unsigned long long> senza_sosta;
    for (unsigned long long t = 0; t < 10000; t += 100) {
        senza_sosta.push_back(t);
    }
    const struct {
        std::vector<unsigned long long> arrivi;  // dall'inizio dello scarto
        std::size_t scartati;
        unsigned long long durata;
    } casi[] = {
        {{}, 0, pausa},
        {{0, 0}, 2, pausa},
        {{20}, 1, 20 + pausa},
        {{20, 100, 100 + pausa - 10}, 3, 100 + pausa - 10 + pausa},
        {{20, 20 + pausa + 1}, 1, 20 + pausa},
        {senza_sosta, 32, 3100},  // il primo arrivato oltre scarto_massimo_console_ms
    };
    // Un orologio che non parte da 0: il limite conta dall'inizio dello scarto.
    constexpr unsigned long long inizio = 123456789;
    for (const auto& c : casi) {
        arrivi.clear();
        for (const unsigned long long t : c.arrivi) {
            arrivi.push_back(inizio + t);
        }
        scartati = 0;
        ora = inizio;
        ScartaFinoAllaPausa(console_ingresso{.chiamate = &finte});
        EXPECT_EQ(scartati, c.scartati) << c.arrivi.size();
        EXPECT_EQ(ora - inizio, c.durata) << c.arrivi.size();
    }
}

#ifndef _WIN32
// La console attende come un terminale POSIX.
static_assert(pausa_scarto_console_ms == pausa_scarto_ms && scarto_massimo_console_ms == scarto_massimo_ms);
#endif

}  // namespace
