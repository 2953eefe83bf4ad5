#include "flussi.h"

#include <algorithm>
#include <string>

namespace {

// Se dopo `testo`, scritto dal programma, il cursore è al margine: senza
// elaborazione dell'uscita un \n scende di una riga ma non torna alla
// prima colonna.
bool FinisceAlMargine(std::string_view testo, bool elaborato) {
    return testo.ends_with(elaborato ? "\n" : "\r\n");
}

// Lo stesso per `eco`, ripetuto dal terminale da `prima`: l'eco di \r è ^M
// (ECHOCTL, il predefinito), e senza elaborazione dell'uscita un'eco resta
// al margine solo se c'era e se è fatta soltanto di \n.
bool EcoAlMargine(std::string_view eco, bool elaborato, cursore prima) {
    if (elaborato) {
        return eco.ends_with('\n');
    }
    return prima == cursore::al_margine && eco.find_first_not_of('\n') == std::string_view::npos;
}

bool VaACapo(a_capo prima, cursore dove) {
    switch (prima) {
        case a_capo::mai:
            return false;
        case a_capo::dopo_battuto:
            return dove == cursore::dopo_battuto;
        case a_capo::sempre:
            break;
    }
    return dove != cursore::al_margine;
}

}  // namespace

scrittore::scrittore(consegna con, void* verso) : scrivi(con), destinazione(verso) {
    setp(blocco, blocco + sizeof blocco);
}

int scrittore::sync() {
    std::string_view dati(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (dati.empty()) {
        return 0;
    }
    std::string dal_margine;
    if (sullo_schermo != nullptr) {
        if (VaACapo(prima, sullo_schermo->dove)) {
            dal_margine = sullo_schermo->elaborato ? "\n" : "\r\n";
            dal_margine += dati;
            dati = dal_margine;
        }
        // Ciò che è già in attesa è stato ripetuto prima di questa consegna.
        if (sullo_schermo->in_attesa != nullptr) {
            sullo_schermo->gia_ripetuti = sullo_schermo->in_attesa(sullo_schermo->sorgente);
        }
    }
    const std::ptrdiff_t consegnati = scrivi(destinazione, dati);
    if (consegnati < 0) {
        return -1;
    }
    const auto usati = static_cast<std::size_t>(consegnati);
    if (sullo_schermo != nullptr && usati > 0) {
        sullo_schermo->dove = FinisceAlMargine(dati.substr(0, usati), sullo_schermo->elaborato) ? cursore::al_margine
                                                                                                : cursore::dopo_uscita;
    }
    // Un carattere interrotto (al più 3 byte) resta e parte con la consegna seguente.
    const std::size_t resto = dati.size() - usati;
    traits_type::move(blocco, pptr() - resto, resto);
    setp(blocco, blocco + sizeof blocco);
    pbump(static_cast<int>(resto));
    return 0;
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

lettore::int_type lettore::underflow() {
    const std::ptrdiff_t letti = leggi(sorgente, blocco, sizeof blocco);
    if (letti <= 0) {
        if (letti < 0 && flusso != nullptr) {
            flusso->setstate(std::ios_base::badbit);
        }
        return traits_type::eof();
    }
    // L'eco di ciò che era già in attesa precede l'ultima uscita; il resto
    // è comparso dopo, e l'Invio, se c'è, è l'ultimo byte.
    if (sullo_schermo != nullptr) {
        const std::string_view eco(blocco, static_cast<std::size_t>(letti));
        const std::size_t ripetuti = std::min(eco.size(), sullo_schermo->gia_ripetuti);
        sullo_schermo->gia_ripetuti -= ripetuti;
        if (ripetuti < eco.size()) {
            const std::string_view dopo = eco.substr(ripetuti);
            sullo_schermo->dove = EcoAlMargine(dopo, sullo_schermo->elaborato, sullo_schermo->dove)
                                      ? cursore::al_margine
                                      : cursore::dopo_battuto;
        }
    }
    setg(blocco, blocco, blocco + letti);
    return traits_type::to_int_type(blocco[0]);
}
