// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Il cursore dello schermo come macchina: gli eventi di schermo.h si
// traducono in mosse, e la tabella `mosse` dice dove ciascuna lo porta.
#include "schermo.h"

#include <algorithm>
#include <cstdint>

namespace {

// Le mosse in cui si traduce ogni evento (schermo.h).
enum class mossa : std::uint8_t {
    a_capo,  // all'inizio di una riga nuova
    scende,  // su una riga nuova, ma nella colonna di prima
    scritto,
    battuto,
    invii,  // soli Invio senza elaborazione: scendono, ma dal margine vi restano
};

// Dove porta ogni mossa (le righe, nell'ordine di `mossa`) da ogni stato
// (le colonne, nell'ordine di `cursore`).
constexpr cursore al_margine = cursore::al_margine;
constexpr cursore sotto = cursore::sotto;
constexpr cursore mosse[][4] = {
    {al_margine, al_margine, al_margine, al_margine},
    {sotto, sotto, sotto, sotto},
    {cursore::dopo_uscita, cursore::dopo_uscita, cursore::dopo_uscita, cursore::dopo_uscita},
    {cursore::dopo_battuto, cursore::dopo_battuto, cursore::dopo_battuto, cursore::dopo_battuto},
    {al_margine, sotto, sotto, sotto},
};

void Muovi(schermo& s, mossa m) {
    s.dove = mosse[static_cast<std::size_t>(m)][static_cast<std::size_t>(s.dove)];
}

// La mossa dell'eco `visto`, non vuota: l'eco di \r è ^M (ECHOCTL, il
// predefinito), quindi solo \n va a capo.
mossa DellEco(std::string_view visto, bool elaborato) {
    if (!visto.ends_with('\n')) {
        return mossa::battuto;
    }
    if (elaborato) {
        return mossa::a_capo;
    }
    return visto.find_first_not_of('\n') == std::string_view::npos ? mossa::invii : mossa::scende;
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

// Fuori dal modo canonico anche \n è un carattere di controllo, e la sua
// eco è ^J: il cursore resta sulla riga.
void Eco(schermo& s, std::string_view letti) {
    std::string_view visto = Mostrato(letti, s.eco_dei_battuti);
    if (!s.canonico && visto.ends_with('\n')) {
        visto = "^J";
    }
    if (!visto.empty()) {
        Muovi(s, DellEco(visto, s.elaborato));
    }
}

}  // namespace

void DopoLUscita(schermo& s, std::string_view consegnato) {
    if (consegnato.ends_with(s.elaborato ? "\n" : "\r\n") || consegnato.ends_with('\r')) {
        Muovi(s, mossa::a_capo);
    } else {
        Muovi(s, consegnato.ends_with('\n') ? mossa::scende : mossa::scritto);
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
void DopoLaCoda(schermo& s) {
    if (s.in_attesa == nullptr) {
        return;
    }
    const std::size_t attesa = s.in_attesa(s.sorgente);
    if (s.canonico && attesa > s.gia_mostrati && s.eco_dei_battuti != eco::nessuna) {
        if (s.elaborato) {
            Muovi(s, mossa::a_capo);
        } else {
            Muovi(s, s.eco_dei_battuti == eco::solo_a_capo ? mossa::invii : mossa::scende);
        }
    }
    s.gia_mostrati = attesa;
}

void DopoLaRipresa(schermo& s) {
    Muovi(s, mossa::a_capo);
}

void DopoLInvioDellaConsole(schermo& s) {
    Muovi(s, mossa::a_capo);
}
