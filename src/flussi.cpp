// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "flussi.h"

#include <algorithm>
#include <string>

namespace {

// Gli spazi che chiudono una voce.
bool Spazio(char c) {
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// Dalla domanda aperta il dialogo ha preso un byte letto senza eco, dalla
// sua prima voce fino all'ultimo preso. Un byte nascosto letto per la
// domanda prima non conta; uno letto prima ma preso per lei sì.
bool PresiNascosti(const lettore& l) {
    const std::size_t presi = l.messi - l.NonLetti();
    return std::any_of(l.nascosti.begin(), l.nascosti.end(),
                       [&](const auto& n) { return std::max(n.first, l.inizio_voci) < std::min(n.second, presi); });
}

// `letti`, dal byte `da`: se la prima voce della domanda aperta comincia lì.
void CercaLInizioDelleVoci(lettore& l, std::size_t da, std::string_view letti) {
    for (std::size_t i = 0; i < letti.size() && l.inizio_voci == static_cast<std::size_t>(-1); ++i) {
        if (da + i >= l.inizio_domanda && !Spazio(letti[i])) {
            l.inizio_voci = da + i;
        }
    }
}

// Dopo uno stop: i modi del terminale di nuovo, il cursore dove la shell
// lo ha lasciato, e la domanda aperta com'era.
void DopoLoStop(lettore& l) {
    if (l.rileggi != nullptr) {
        l.rileggi(l.sorgente, *l.modi);
    }
    if (l.sullo_schermo == nullptr) {
        return;
    }
    DopoLaRipresa(*l.sullo_schermo);
    // Dopo la risposta nessuna domanda attende: nulla da mostrare di nuovo.
    if (l.aperta == nullptr || l.aperta->domanda.empty()) {
        return;
    }
    l.aperta->nascosta = PresiNascosti(l);
    const std::string di_nuovo = Ridisegno(*l.aperta);
    if (l.ridisegna(l.verso, di_nuovo) == static_cast<std::ptrdiff_t>(di_nuovo.size())) {
        DopoIlRidisegno(*l.sullo_schermo, *l.aperta, di_nuovo);
    }
}

// Una domanda nuova si è aperta: prima che il dialogo ne prenda un byte, il
// lettore preleva (la domanda si consegna, e la consegna legge l'attesa).
void SegueLaDomanda(lettore& l) {
    if (l.aperta == nullptr || l.aperta->domanda.data() == l.domanda_vista.data()) {
        return;
    }
    l.domanda_vista = l.aperta->domanda;
    l.inizio_domanda = l.messi - l.NonLetti();
    l.inizio_voci = static_cast<std::size_t>(-1);
    CercaLInizioDelleVoci(l, l.inizio_domanda, l.DaLeggere());
    std::erase_if(l.nascosti, [&](const auto& n) { return n.second <= l.inizio_domanda; });
}

// Si sono messi nel blocco `letti`, dallo schermo: la loro eco, quali lo
// schermo non ha mostrato, e dove comincia la prima voce.
void Mostrati(lettore& l, std::string_view letti) {
    const std::size_t da = l.messi;
    l.messi += letti.size();
    if (l.sullo_schermo == nullptr) {
        return;
    }
    CercaLInizioDelleVoci(l, da, letti);
    if (l.aperta != nullptr && l.sullo_schermo->modi.eco_dei_battuti != eco::tutto) {
        for (std::size_t i = 0; i < letti.size(); ++i) {
            if (!l.nascosti.empty() && l.nascosti.back().second == da + i) {
                l.nascosti.back().second = da + i + 1;
            } else {
                l.nascosti.emplace_back(da + i, da + i + 1);
            }
        }
    }
    DopoLaLettura(*l.sullo_schermo, letti);
}

// `c` chiude una riga battuta. Senza icrnl l'Invio arriva come \r, che in
// modo canonico non chiude la riga: il terminale la dà solo con \n (o con
// Ctrl-D, e allora senza nulla alla fine). In modo canonico con icrnl un \r
// è stato battuto prima, senza icrnl: chiude la riga di chi l'ha battuta.
bool Invio(const modi_terminale* modi, char c) {
    return c == '\n' || (c == '\r' && modi != nullptr && (!modi->canonico || modi->invio_a_capo));
}

}  // namespace

lettore::lettore(prelievo con, void* da) : leggi(con), sorgente(da) {}

std::size_t lettore::NonLetti() const {
    return static_cast<std::size_t>(egptr() - gptr());
}

std::string_view lettore::DaLeggere() const {
    return {gptr(), NonLetti()};
}

std::size_t lettore::LeggiLaRiga() {
    if (in_attesa == nullptr) {
        return 0;
    }
    if (eback() == nullptr) {
        setg(blocco, blocco, blocco);
    }
    SegueLaDomanda(*this);
    while (true) {
        const std::size_t restano = in_attesa(sorgente);
        if (restano == 0 || (egptr() > eback() && Invio(modi, egptr()[-1]))) {
            return restano;
        }
        // Il blocco è pieno: ciò che è già letto si lascia.
        if (egptr() == blocco + sizeof blocco) {
            const std::size_t non_letti = NonLetti();
            traits_type::move(blocco, gptr(), non_letti);
            setg(blocco, blocco, blocco + non_letti);
            if (non_letti == sizeof blocco) {
                return restano;
            }
        }
        // Un byte alla volta: fuori dal modo canonico una lettura andrebbe
        // oltre l'Invio, in ciò che è battuto per la shell.
        char* const fine = egptr();
        const std::ptrdiff_t letti = leggi(sorgente, fine, 1);
        if (letti == ripreso) {
            DopoLoStop(*this);
            continue;
        }
        if (letti <= 0) {
            return restano;
        }
        Mostrati(*this, std::string_view(fine, 1));
        setg(eback(), gptr(), fine + 1);
    }
}

void lettore::FinoAllInvio() {
    if (modi == nullptr || modi->canonico) {
        (void)LeggiLaRiga();
        // Uno stop può aver lasciato il modo canonico: il resto si batte un
        // byte alla volta.
        if (modi == nullptr || modi->canonico) {
            return;
        }
    }
    // Il byte che ha chiuso la sesta voce è l'ultimo prelevato; dopo, ciò che
    // si batte arriva un byte alla volta, e un prelievo lo attende.
    char battuto = egptr()[-1];
    while (!Invio(modi, battuto)) {
        const std::ptrdiff_t letti = leggi(sorgente, &battuto, 1);
        if (letti == ripreso) {
            DopoLoStop(*this);
            continue;
        }
        if (letti != 1) {
            return;
        }
        if (sullo_schermo != nullptr) {
            DopoLaLettura(*sullo_schermo, std::string_view(&battuto, 1));
        }
    }
}

std::size_t lettore::VuotaLAttesa() {
    if (in_attesa == nullptr) {
        return 0;
    }
    char vuotati[256];
    std::size_t restano = in_attesa(sorgente);
    while (restano > 0) {
        const std::ptrdiff_t letti = leggi(sorgente, vuotati, std::min(restano, sizeof vuotati));
        if (letti == ripreso) {
            DopoLoStop(*this);
            restano = in_attesa(sorgente);
            continue;
        }
        if (letti <= 0) {
            return restano;
        }
        if (sullo_schermo != nullptr) {
            DopoLaLettura(*sullo_schermo, std::string_view(vuotati, static_cast<std::size_t>(letti)));
        }
        restano -= std::min(restano, static_cast<std::size_t>(letti));
    }
    return 0;
}

lettore::int_type lettore::underflow() {
    SegueLaDomanda(*this);
    std::ptrdiff_t letti = 0;
    while ((letti = leggi(sorgente, blocco, per_prelievo)) == ripreso) {
        DopoLoStop(*this);
    }
    if (letti <= 0) {
        if (letti < 0 && flusso != nullptr) {
            flusso->setstate(std::ios_base::badbit);
        }
        return traits_type::eof();
    }
    Mostrati(*this, std::string_view(blocco, static_cast<std::size_t>(letti)));
    setg(blocco, blocco, blocco + letti);
    return traits_type::to_int_type(blocco[0]);
}

scrittore::scrittore(consegna con, void* verso) : scrivi(con), destinazione(verso) {
    setp(blocco, blocco + sizeof blocco);
}

namespace {

// Prima di una consegna sullo schermo: ciò che vi attende è già comparso.
void DopoLAttesa(const scrittore& s) {
    std::size_t restano = 0;
    if (s.dallo_schermo != nullptr) {
        restano = s.tutta_l_attesa ? s.dallo_schermo->VuotaLAttesa() : s.dallo_schermo->LeggiLaRiga();
    }
    DopoLaCoda(*s.sullo_schermo, restano);
}

}  // namespace

int scrittore::sync() {
    std::string_view dati(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (dati.empty() || (trattiene && pptr() != epptr())) {
        return 0;
    }
    if (chiude_prima != nullptr) {
        chiude_prima->ChiudiLaRiga();
    }
    std::string sullo;
    if (sullo_schermo != nullptr) {
        DopoLAttesa(*this);
        sullo = PerLoSchermo(*sullo_schermo, prima, dati);
        dati = sullo;
    }
    const std::ptrdiff_t consegnati = scrivi(destinazione, dati);
    if (consegnati < 0) {
        return -1;
    }
    const auto usati = static_cast<std::size_t>(consegnati);
    if (usati > 0) {
        riga_aperta = dati[usati - 1] != '\n';
        if (sullo_schermo != nullptr) {
            DopoLUscita(*sullo_schermo, dati.substr(0, usati));
        }
    }
    // Un carattere interrotto (al più 3 byte) resta e parte con la consegna seguente.
    const std::size_t resto = dati.size() - usati;
    traits_type::move(blocco, pptr() - resto, resto);
    setp(blocco, blocco + sizeof blocco);
    pbump(static_cast<int>(resto));
    return 0;
}

// È l'ultima consegna, dopo un errore che ha già deciso lo stato di uscita:
// dove resti il cursore non conta più, e un guasto non cambia nulla.
void scrittore::ChiudiLaRiga() const {
    if (sullo_schermo == nullptr) {
        if (riga_aperta) {
            (void)scrivi(destinazione, "\n");
        }
        return;
    }
    DopoLAttesa(*this);
    (void)scrivi(destinazione, Margine(*sullo_schermo));
}

scrittore::int_type scrittore::overflow(int_type c) {
    if (sync() != 0) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

void CollegaAlloSchermo(lettore& dentro, scrittore& fuori, scrittore& sbagli, schermo* lo_schermo, bool ingresso,
                        bool uscita, bool errori) {
    dentro.sullo_schermo = ingresso ? lo_schermo : nullptr;
    fuori.sullo_schermo = uscita ? lo_schermo : nullptr;
    fuori.prima = a_capo::dopo_battuto;
    sbagli.sullo_schermo = errori ? lo_schermo : nullptr;
    sbagli.prima = a_capo::sempre;
    sbagli.chiude_prima = fuori.sullo_schermo == nullptr ? &fuori : nullptr;
    if (dentro.sullo_schermo != nullptr) {
        fuori.dallo_schermo = fuori.sullo_schermo != nullptr ? &dentro : nullptr;
        sbagli.dallo_schermo = sbagli.sullo_schermo != nullptr ? &dentro : nullptr;
        sbagli.tutta_l_attesa = true;
        sbagli.trattiene = sbagli.sullo_schermo != nullptr;
    }
}
