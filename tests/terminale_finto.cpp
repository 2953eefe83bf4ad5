// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "terminale_finto.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace {

// I tasti di cui il terminale fa altro, e che qui non si seguono: Ctrl-C,
// Ctrl-\ (segnali), Ctrl-Q, Ctrl-S (flusso), Ctrl-R, Ctrl-U, Ctrl-V,
// Ctrl-W e Canc (modifica della riga).
constexpr std::string_view non_modellati = "\x03\x1c\x11\x13\x12\x15\x16\x17\x7f";

bool Controllo(char b) {
    return static_cast<unsigned char>(b) < 0x20 || b == '\x7f';
}

// Un byte verso chi guarda: con l'elaborazione \n esce come \r\n.
void Esce(terminale_finto& t, char b) {
    if (b == '\n' && t.modi.elaborato) {
        t.schermo += '\r';
    }
    t.schermo += b;
}

// L'eco di un tasto che non va a capo: un controllo come ^X, salvo il tab.
void EcoDi(terminale_finto& t, char b) {
    if (Controllo(b) && b != '\t') {
        t.schermo += '^';
        t.schermo += static_cast<char>(b ^ 0x40);
    } else {
        Esce(t, b);
    }
}

}  // namespace

bool Modellato(char tasto) {
    return non_modellati.find(tasto) == std::string_view::npos;
}

bool Batti(terminale_finto& t, char tasto) {
    if (tasto == tasto_stop) {
        t.coda.clear();
        t.chiusi = 0;
        if (t.modi.eco) {
            EcoDi(t, tasto);
        }
        return true;
    }
    const char b = tasto == '\r' && t.modi.invio_a_capo ? '\n' : tasto;
    if (t.modi.canonico && b == tasto_fine) {
        t.coda.push_back({'\0', true});
        t.chiusi = t.coda.size();
        return false;
    }
    const bool fine_riga = t.modi.canonico && b == '\n';
    t.coda.push_back({b, fine_riga});
    if (fine_riga) {
        t.chiusi = t.coda.size();
    }
    if (b == '\n' && (t.modi.eco || (fine_riga && t.modi.eco_a_capo))) {
        Esce(t, b);
    } else if (t.modi.eco) {
        EcoDi(t, b);
    }
    return false;
}

void Imposta(terminale_finto& t, const modi_finti& modi) {
    const bool cambia_canonico = modi.canonico != t.modi.canonico;
    t.modi = modi;
    if (!cambia_canonico) {
        return;
    }
    for (byte_in_coda& b : t.coda) {
        b.chiude = false;
    }
    t.chiusi = 0;
    if (modi.canonico && !t.coda.empty()) {
        t.coda.back().chiude = true;
        t.chiusi = t.coda.size();
    }
}

int InCoda(const terminale_finto& t) {
    if (t.chiuso) {
        return -1;
    }
    if (!t.modi.canonico) {
        return static_cast<int>(t.coda.size());
    }
    const auto chiusi = t.coda.begin() + static_cast<std::ptrdiff_t>(t.chiusi);
    const auto segni = std::count_if(t.coda.begin(), chiusi, [](byte_in_coda b) { return b.chiude && b.b == '\0'; });
    return static_cast<int>(t.chiusi) - static_cast<int>(segni);
}

bool Pronto(const terminale_finto& t) {
    if (t.chiuso) {
        return true;
    }
    if (t.modi.canonico) {
        return t.chiusi > 0;
    }
    // Con VMIN e senza VTIME, poll attende VMIN byte; una lettura no.
    const std::size_t basta = t.modi.decimi == 0 && t.modi.minimo > 0 ? t.modi.minimo : 1;
    return t.coda.size() >= basta;
}

lettura_finta Leggi(terminale_finto& t, std::size_t capienza) {
    lettura_finta l{};
    if (t.chiuso) {
        return l;
    }
    if (t.modi.canonico) {
        if (t.chiusi == 0) {
            l.attende = true;
            return l;
        }
        // Al più una riga, e al più `capienza` byte della coda. Il segno di
        // un Ctrl-D subito dopo l'ultimo byte preso si consuma con lui: una
        // riga senza Invio letta un byte alla volta non finisce con uno 0.
        std::size_t presi = 0;
        const std::size_t fino = std::min(capienza, t.chiusi);
        while (presi < fino && !t.coda[presi].chiude) {
            l.dati += t.coda[presi++].b;
        }
        const bool segno = presi < t.chiusi && t.coda[presi].chiude && t.coda[presi].b == '\0';
        if (presi < fino || segno) {
            if (!segno) {
                l.dati += t.coda[presi].b;
            }
            ++presi;
        }
        t.coda.erase(t.coda.begin(), t.coda.begin() + static_cast<std::ptrdiff_t>(presi));
        t.chiusi -= presi;
        return l;
    }
    const std::size_t presi = std::min(capienza, t.coda.size());
    for (std::size_t i = 0; i < presi; ++i) {
        l.dati += t.coda[i].b;
    }
    t.coda.erase(t.coda.begin(), t.coda.begin() + static_cast<std::ptrdiff_t>(presi));
    if (presi == capienza || presi >= t.modi.minimo) {
        // VMIN 0 e VTIME: senza nulla da leggere, 0 allo scadere.
        l.scaduta = presi == 0 && t.modi.decimi > 0;
        return l;
    }
    // Meno di VMIN byte: con VTIME, dopo il primo, la lettura finisce allo
    // scadere; senza, o prima del primo, attende.
    l.scaduta = presi > 0 && t.modi.decimi > 0;
    l.attende = !l.scaduta;
    return l;
}

void Svuota(terminale_finto& t) {
    t.coda.clear();
    t.chiusi = 0;
}

void Chiudi(terminale_finto& t) {
    t.chiuso = true;
    t.coda.clear();
    t.chiusi = 0;
}

void Scrivi(terminale_finto& t, std::string_view dati) {
    for (const char b : dati) {
        Esce(t, b);
    }
}
