// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "flussi.h"

#include <algorithm>
#include <string>

namespace {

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

// Ciò che porta al margine da `dove`.
std::string_view AlMargine(cursore dove, bool elaborato) {
    if (dove == cursore::sotto) {
        return "\r";
    }
    return elaborato ? "\n" : "\r\n";
}

// Senza elaborazione dell'uscita un \n scende soltanto: ogni riga che il
// programma chiude torna anche alla prima colonna.
std::string ConIlRitorno(std::string_view testo) {
    std::string con;
    con.reserve(testo.size() + 2);
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\n' && (i == 0 || testo[i - 1] != '\r')) {
            con += '\r';
        }
        con += testo[i];
    }
    return con;
}

// Gli spazi che separano le voci, come quelli della localizzazione classica.
bool Spazio(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Delle voci battute dopo una domanda se ne tengono al più tanti byte: una
// data ne ha poche, e un ingresso senza fine non fa crescere la memoria.
constexpr std::size_t voci_tenute = 256;

}  // namespace

scrittore::scrittore(consegna con, void* verso) : scrivi(con), destinazione(verso) {
    setp(blocco, blocco + sizeof blocco);
}

int scrittore::sync() {
    std::string_view dati(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (dati.empty()) {
        return 0;
    }
    std::string sullo;
    if (sullo_schermo != nullptr) {
        if (da_vuotare != nullptr) {
            da_vuotare->VuotaLAttesa();
        }
        DopoLaCoda(*sullo_schermo);
        // La riga della domanda continua solo se nulla l'ha chiusa, come
        // l'eco di un Invio.
        if (sullo_schermo->dove != cursore::dopo_uscita) {
            riga.clear();
        }
        if (VaACapo(prima, sullo_schermo->dove)) {
            sullo.append(AlMargine(sullo_schermo->dove, sullo_schermo->elaborato));
        }
        sullo.append(dati);
        if (!sullo_schermo->elaborato) {
            sullo = ConIlRitorno(sullo);
        }
        dati = sullo;
    }
    const std::ptrdiff_t consegnati = scrivi(destinazione, dati);
    if (consegnati < 0) {
        return -1;
    }
    const auto usati = static_cast<std::size_t>(consegnati);
    if (sullo_schermo != nullptr && usati > 0) {
        const std::string_view consegnati_ora = dati.substr(0, usati);
        DopoLUscita(*sullo_schermo, consegnati_ora);
        const std::size_t a_capo = consegnati_ora.find_last_of("\r\n");
        if (a_capo == std::string_view::npos) {
            riga.append(consegnati_ora);
        } else {
            riga.assign(consegnati_ora.substr(a_capo + 1));
        }
        if (risposte != nullptr) {
            risposte->DopoLaDomanda();
        }
    }
    // Un carattere interrotto (al più 3 byte) resta e parte con la consegna seguente.
    const std::size_t resto = dati.size() - usati;
    traits_type::move(blocco, pptr() - resto, resto);
    setp(blocco, blocco + sizeof blocco);
    pbump(static_cast<int>(resto));
    return 0;
}

void scrittore::RiscriviLaDomanda(std::string_view voci) {
    if (sullo_schermo == nullptr || riga.empty()) {
        return;
    }
    const std::string domanda = riga;
    // Le voci mostrate di nuovo non sono una domanda nuova: si contano ancora.
    lettore* const chi_risponde = risposte;
    risposte = nullptr;
    DopoLaRipresa(*sullo_schermo);
    const std::string di_nuovo = "\r" + domanda + std::string(voci);
    sputn(di_nuovo.data(), static_cast<std::streamsize>(di_nuovo.size()));
    pubsync();
    risposte = chi_risponde;
    // cppcheck-suppress redundantAssignment ; sync, chiamato da pubsync, ha messo in riga anche le voci
    riga = domanda;
}

void scrittore::ChiudiLaRiga() const {
    if (sullo_schermo == nullptr) {
        return;
    }
    DopoLaCoda(*sullo_schermo);
    if (sullo_schermo->dove == cursore::al_margine) {
        return;
    }
    const std::string_view margine = AlMargine(sullo_schermo->dove, sullo_schermo->elaborato);
    if (scrivi(destinazione, margine) == static_cast<std::ptrdiff_t>(margine.size())) {
        DopoLUscita(*sullo_schermo, margine);
    }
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

lettore::lettore(prelievo con, void* da) : leggi(con), sorgente(da) {}

std::size_t lettore::NonLetti() const {
    return static_cast<std::size_t>(egptr() - gptr());
}

void lettore::DopoLaDomanda() {
    dalla_domanda.clear();
    inizio_risposta = static_cast<std::size_t>(gptr() - eback());
}

std::string lettore::VociBattute() const {
    std::string voci;
    bool spazio = false;
    for (const char c : dalla_domanda) {
        if (Spazio(c)) {
            spazio = !voci.empty();
        } else {
            if (spazio) {
                voci += ' ';
            }
            voci += c;
            spazio = false;
        }
    }
    if (spazio) {
        voci += ' ';
    }
    return voci;
}

void lettore::VuotaLAttesa() const {
    // Dopo la fine dell'ingresso o una lettura non riuscita non si legge più.
    const bool finito = flusso != nullptr && (flusso->rdstate() & (std::ios_base::badbit | std::ios_base::eofbit)) != 0;
    if (sullo_schermo == nullptr || sullo_schermo->in_attesa == nullptr || finito) {
        return;
    }
    char vuotati[256];
    std::size_t attesa = sullo_schermo->in_attesa(sullo_schermo->sorgente);
    while (attesa > 0) {
        const std::ptrdiff_t letti = leggi(sorgente, vuotati, std::min(attesa, sizeof vuotati));
        if (letti <= 0) {
            if (letti < 0 && letti != ripreso && flusso != nullptr) {
                flusso->setstate(std::ios_base::badbit);
            }
            return;
        }
        DopoLaLettura(*sullo_schermo, std::string_view(vuotati, static_cast<std::size_t>(letti)));
        attesa -= std::min(attesa, static_cast<std::size_t>(letti));
    }
}

lettore::int_type lettore::underflow() {
    // Ciò che resta del blocco è stato letto: dopo una domanda, sono voci.
    if (domanda != nullptr && eback() != nullptr && dalla_domanda.size() < voci_tenute) {
        dalla_domanda.append(eback() + inizio_risposta, egptr());
    }
    inizio_risposta = 0;
    std::ptrdiff_t letti = 0;
    while ((letti = leggi(sorgente, blocco, per_prelievo)) == ripreso) {
        if (sullo_schermo != nullptr && sullo_schermo->rileggi != nullptr) {
            sullo_schermo->rileggi(*sullo_schermo);
            per_prelievo = sullo_schermo->canonico ? 1 : sizeof blocco;
        }
        if (domanda != nullptr) {
            domanda->RiscriviLaDomanda(VociBattute());
        }
    }
    if (letti <= 0) {
        if (letti < 0 && flusso != nullptr) {
            flusso->setstate(std::ios_base::badbit);
        }
        return traits_type::eof();
    }
    if (sullo_schermo != nullptr) {
        DopoLaLettura(*sullo_schermo, std::string_view(blocco, static_cast<std::size_t>(letti)));
    }
    setg(blocco, blocco, blocco + letti);
    return traits_type::to_int_type(blocco[0]);
}
