// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Il cursore dello schermo: gli eventi di schermo.h, e le scritture che ne
// seguono.
#include "schermo.h"

#include <algorithm>
#include <string>

#include "mostra.h"

namespace {

// Soli Invio senza elaborazione: scendono, ma dal margine vi restano.
cursore DopoGliInvii(cursore dove) {
    return dove == cursore::al_margine ? cursore::al_margine : cursore::sotto;
}

// Ciò che lo schermo mostra di `letti`, i byte di una lettura.
std::string_view Mostrato(std::string_view letti, eco eco_dei_battuti) {
    switch (eco_dei_battuti) {
        case eco::nessuna:
            return {};
        case eco::solo_a_capo:
            // In modo canonico, e solo lì c'è ECHONL, l'Invio chiude la lettura.
            return letti.ends_with('\n') ? "\n" : "";
        case eco::tutto:
            break;
    }
    return letti;
}

// L'eco di `letti`. Quella di \r è ^M (ECHOCTL, il predefinito): solo \n va a capo.
void Eco(schermo& s, std::string_view letti) {
    const std::string_view visto = Mostrato(letti, s.modi.eco_dei_battuti);
    if (visto.empty()) {
        return;
    }
    if (!visto.ends_with('\n')) {
        s.dove = cursore::dopo_battuto;
    } else if (s.modi.elaborato) {
        s.dove = cursore::al_margine;
    } else if (visto.find_first_not_of('\n') == std::string_view::npos) {
        s.dove = DopoGliInvii(s.dove);
    } else {
        s.dove = cursore::sotto;
    }
}

bool VaACapo(a_capo prima, cursore dove) {
    switch (prima) {
        case a_capo::mai:
            return false;
        case a_capo::dopo_battuto:
            return dove == cursore::dopo_battuto || dove == cursore::sotto;
        case a_capo::sempre:
            break;
    }
    return dove != cursore::al_margine;
}

}  // namespace

void DopoLUscita(schermo& s, std::string_view consegnato) {
    if (consegnato.ends_with(s.modi.elaborato ? "\n" : "\r\n")) {
        s.dove = cursore::al_margine;
    } else {
        s.dove = consegnato.ends_with('\n') ? cursore::sotto : cursore::dopo_uscita;
    }
}

// L'eco di ciò che era già in attesa precede l'ultima uscita; il resto è
// comparso dopo, e l'Invio, se c'è, è l'ultimo byte.
void DopoLaLettura(schermo& s, std::string_view letti) {
    const std::size_t gia = std::min(letti.size(), s.gia_mostrati);
    s.gia_mostrati -= gia;
    Eco(s, letti.substr(gia));
}

// In modo canonico ciò che attende sono righe intere: se se n'è aggiunta
// qualcuna, il cursore è dopo il suo Invio, se lo schermo lo mostra.
void DopoLaCoda(schermo& s, std::size_t in_attesa) {
    if (s.modi.canonico && in_attesa > s.gia_mostrati && s.modi.eco_dei_battuti != eco::nessuna) {
        if (s.modi.elaborato) {
            s.dove = cursore::al_margine;
        } else {
            s.dove = s.modi.eco_dei_battuti == eco::solo_a_capo ? DopoGliInvii(s.dove) : cursore::sotto;
        }
    }
    s.gia_mostrati = in_attesa;
}

void DopoLaRipresa(schermo& s) {
    s.dove = cursore::al_margine;
    // Ctrl-Z ha svuotato la coda dell'ingresso (senza noflsh): nulla di
    // ciò che attendeva all'ultima uscita si leggerà.
    s.gia_mostrati = 0;
}

namespace {

// Il ridisegno mostra le voci battute: il cursore le segue, come la loro eco.
bool ConIBattuti(const domanda_aperta& aperta) {
    return !aperta.nascosta && !(aperta.voci.empty() && aperta.in_lettura.empty());
}

}  // namespace

void DopoIlRidisegno(schermo& s, const domanda_aperta& aperta, std::string_view consegnato) {
    DopoLUscita(s, consegnato);
    if (ConIBattuti(aperta)) {
        s.dove = cursore::dopo_battuto;
    }
}

void DopoLInvioDellaConsole(schermo& s) {
    s.dove = cursore::al_margine;
}

std::string_view Margine(const schermo& s) {
    switch (s.dove) {
        case cursore::al_margine:
            return {};
        case cursore::sotto:
            return "\r";
        case cursore::dopo_uscita:
        case cursore::dopo_battuto:
            break;
    }
    return s.modi.elaborato ? "\n" : "\r\n";
}

std::string PerLoSchermo(const schermo& s, a_capo prima, std::string_view dati) {
    std::string con;
    if (VaACapo(prima, s.dove)) {
        con = Margine(s);
    }
    if (s.modi.elaborato) {
        return con.append(dati);
    }
    con.reserve(con.size() + dati.size() + 2);
    for (std::size_t i = 0; i < dati.size(); ++i) {
        const bool dopo_un_ritorno = i > 0 ? dati[i - 1] == '\r' : con.ends_with('\r');
        if (dati[i] == '\n' && !dopo_un_ritorno) {
            con += '\r';
        }
        con += dati[i];
    }
    return con;
}

// Dal margine: dopo uno stop la shell ha scritto le sue righe, e la domanda
// non è più sullo schermo.
std::string Ridisegno(const domanda_aperta& aperta) {
    if (aperta.domanda.empty()) {
        return {};
    }
    std::string di_nuovo = "\r" + std::string(aperta.domanda);
    if (ConIBattuti(aperta)) {
        di_nuovo += aperta.voci + Mostra(aperta.in_lettura);
    }
    return di_nuovo;
}
