// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "data.h"

namespace {

constexpr std::int32_t massimo = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t minimo = std::numeric_limits<std::int32_t>::min();

struct valore_noto {
    data d;
    std::int32_t numero;
};

// Valori calcolati a mano dalla regola: 1900 e 2100 con il 29 febbraio, quoziente troncato.
constexpr valore_noto valori_noti[] = {
    {{1, 1, 1900}, 1},
    {{31, 12, 1899}, 0},
    {{1, 1, 1899}, -364},
    {{28, 2, 1900}, 59},
    {{29, 2, 1900}, 60},
    {{1, 3, 1900}, 61},
    {{31, 12, 1900}, 366},
    {{1, 1, 1901}, 366},
    {{1, 1, 2016}, 42369},
    {{25, 12, 2016}, 42728},
    {{1, 1, 2017}, 42735},
    {{28, 2, 2100}, 73108},
    {{29, 2, 2100}, 73109},
    {{1, 3, 2100}, 73110},
    {{1, 1, 1897}, -1095},
    {{1, 1, 1896}, -1460},
    {{1, 1, 0}, -693974},
    {{1, 1, -1}, -694339},
    {{1, 3, -1}, -694280},  // -1 non è bisestile: 59 giorni
    {{1, 1, -4}, -695435},
    {{1, 3, -4}, -695375},  // -4 è divisibile per 4: 60 giorni
    // 365·t esce da int32 ma il giorno riporta il totale dentro.
    {{minimo, 1, 7000000}, 408572376},
    {{massimo, 1, -7000000}, -409960328},
};

TEST(Calcolo, ValoriNoti) {
    for (const valore_noto& v : valori_noti) {
        EXPECT_EQ(Calcolo(v.d), v.numero) << v.d.giorno << "/" << v.d.mese << "/" << v.d.anno;
    }
}

TEST(Calcolo, IlGiornoNonEConfrontatoConIlMese) {
    struct coppia {
        data a;
        data b;
    };
    constexpr coppia coppie[] = {
        {{0, 4, 2017}, {31, 3, 2017}},  {{0, 4, 2016}, {31, 3, 2016}},  {{31, 4, 2017}, {1, 5, 2017}},
        {{29, 2, 2017}, {1, 3, 2017}},  {{29, 2, 1899}, {1, 3, 1899}},  {{0, 1, 2017}, {31, 12, 2016}},
        {{-1, 3, 2017}, {27, 2, 2017}}, {{-1, 3, 2016}, {28, 2, 2016}}, {{32, 12, 2016}, {1, 1, 2017}},
    };
    for (const coppia& c : coppie) {
        EXPECT_EQ(Calcolo(c.a), Calcolo(c.b)) << c.a.giorno << "/" << c.a.mese << "/" << c.a.anno;
    }
}

// Dal 1 gennaio 1901 al 28 febbraio 2100 il numero è il conto gregoriano
// dei giorni trascorsi dal 31 dicembre 1899.
TEST(Calcolo, CoincideConIlCalendarioGregoriano) {
    using namespace std::chrono;
    const sys_days origine = year{1899} / December / 31;
    const sys_days ultimo = year{2100} / February / 28;
    int visitati = 0;
    for (sys_days giorno = year{1901} / January / 1; giorno <= ultimo; giorno += days{1}) {
        const year_month_day ymd{giorno};
        const data d{static_cast<std::int32_t>(static_cast<unsigned>(ymd.day())),
                     static_cast<std::int32_t>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
        ASSERT_EQ(Calcolo(d), (giorno - origine).count()) << d.giorno << "/" << d.mese << "/" << d.anno;
        ++visitati;
    }
    EXPECT_EQ(visitati, 72743);
}

// La stessa regola per altra via: i giorni dei mesi precedenti da
// (367·m − 362) / 12, due in meno dopo febbraio, e gli anni bisestili
// contati dal 1901 in avanti o, all'indietro, per gruppi di quattro anni
// interi fino al 1900.
std::int64_t Oracolo(std::int64_t giorno, std::int64_t mese, std::int64_t anno) {
    const std::int64_t bisestili = anno >= 1901 ? (anno - 1) / 4 - 1900 / 4 : -((1901 - anno) / 4);
    const std::int64_t mesi = (367 * mese - 362) / 12 - (mese > 2 ? 2 : 0) + (mese > 2 && anno % 4 == 0 ? 1 : 0);
    return 365 * (anno - 1900) + bisestili + mesi + giorno;
}

// Ogni mese di ogni anno accettato, dal -5877590 al 5881389, con il giorno
// 1: il giorno si somma e basta, e i limiti esatti sono provati a parte.
TEST(Calcolo, OgniMeseDiOgniAnnoAccettato) {
    std::int64_t accettati = 0;
    std::int64_t lontani = 0;
    std::int64_t sbagliati = 0;
    data primo_sbagliato{};
    for (std::int32_t anno = -5877590; anno <= 5881389; ++anno) {
        for (std::int32_t mese = 1; mese <= 12; ++mese) {
            const data d{1, mese, anno};
            const std::int64_t atteso = Oracolo(1, mese, anno);
            const bool dentro = atteso >= minimo && atteso <= massimo;
            const bool giusto =
                dentro ? Verifica(d) == esito::valida && Calcolo(d) == atteso : Verifica(d) == esito::lontana;
            if (!giusto && sbagliati++ == 0) {
                primo_sbagliato = d;
            }
            ++(dentro ? accettati : lontani);
        }
    }
    EXPECT_EQ(sbagliati, 0) << "il primo: " << primo_sbagliato.giorno << "/" << primo_sbagliato.mese << "/"
                            << primo_sbagliato.anno;
    // 11758980 anni di 12 mesi; il primo giorno di gennaio, febbraio e marzo
    // del -5877590 e di novembre e dicembre del 5881389 sono fuori.
    EXPECT_EQ(accettati, 141107755);
    EXPECT_EQ(lontani, 5);
    EXPECT_EQ(Oracolo(15, 3, -5877590), minimo);
    EXPECT_EQ(Calcolo(data{15, 3, -5877590}), minimo);
    EXPECT_EQ(Oracolo(17, 10, 5881389), massimo);
    EXPECT_EQ(Calcolo(data{17, 10, 5881389}), massimo);
}

struct limite {
    data d;
    esito atteso;
};

// Ogni limite, con l'ultimo valore accettato e il primo rifiutato.
constexpr limite limiti[] = {
    {{1, 0, 2016}, esito::mese_fuori},
    {{1, 1, 2016}, esito::valida},
    {{1, 12, 2016}, esito::valida},
    {{1, 13, 2016}, esito::mese_fuori},
    {{1, minimo, 2016}, esito::mese_fuori},
    {{1, massimo, 2016}, esito::mese_fuori},
    {{massimo, 1, 1900}, esito::valida},  // numero 2147483647
    {{massimo - 31, 2, 1900}, esito::valida},
    {{massimo - 30, 2, 1900}, esito::lontana},
    {{minimo, 1, 1900}, esito::valida},  // numero -2147483648
    {{minimo, 1, 1899}, esito::lontana},
    {{17, 10, 5881389}, esito::valida},  // ultima data del calendario accettata
    {{18, 10, 5881389}, esito::lontana},
    {{1, 11, 5881389}, esito::lontana},
    {{1, 1, 5881389}, esito::valida},
    {{1, 1, 5881390}, esito::lontana},
    {{15, 3, -5877590}, esito::valida},  // prima data del calendario accettata
    {{14, 3, -5877590}, esito::lontana},
    {{-16, 4, -5877590}, esito::valida},
    {{-17, 4, -5877590}, esito::lontana},
    {{1, 1, -5877589}, esito::valida},
    {{1, 1, massimo}, esito::lontana},
    {{1, 1, minimo}, esito::lontana},
    {{massimo, 12, massimo}, esito::lontana},
    {{minimo, 1, minimo}, esito::lontana},
};

TEST(Verifica, LimitiEsatti) {
    for (const limite& l : limiti) {
        EXPECT_EQ(Verifica(l.d), l.atteso) << l.d.giorno << "/" << l.d.mese << "/" << l.d.anno;
    }
}

TEST(Verifica, AgliEstremiIlNumeroEEsatto) {
    EXPECT_EQ(Calcolo(data{massimo, 1, 1900}), massimo);
    EXPECT_EQ(Calcolo(data{minimo, 1, 1900}), minimo);
    EXPECT_EQ(Calcolo(data{17, 10, 5881389}), massimo);
    EXPECT_EQ(Calcolo(data{15, 3, -5877590}), minimo);
    EXPECT_EQ(Calcolo(data{-16, 4, -5877590}), minimo);
}

}  // namespace
