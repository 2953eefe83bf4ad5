#include "flussi.h"

#include <ostream>
#include <string>

scrittore::scrittore(consegna con, void* verso) : scrivi(con), destinazione(verso) {
    setp(blocco, blocco + sizeof blocco);
}

int scrittore::sync() {
    std::string_view dati(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (dati.empty()) {
        return 0;
    }
    // Dopo una domanda o un testo senza Invio, la riga va a capo prima.
    std::string dal_margine_sinistro;
    if (dal_margine && schermo != nullptr && !schermo->a_capo) {
        dal_margine_sinistro = "\n" + std::string(dati);
        dati = dal_margine_sinistro;
    }
    const std::ptrdiff_t consegnati = scrivi(destinazione, dati);
    if (consegnati < 0) {
        return -1;
    }
    const auto usati = static_cast<std::size_t>(consegnati);
    if (schermo != nullptr && usati > 0) {
        schermo->a_capo = dati[usati - 1] == '\n';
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
    // Il terminale ha ripetuto il testo: l'Invio, se c'è, è l'ultimo byte.
    if (schermo != nullptr) {
        schermo->a_capo = blocco[letti - 1] == '\n';
    }
    setg(blocco, blocco, blocco + letti);
    return traits_type::to_int_type(blocco[0]);
}

int DialogoSu(const flussi_standard& flussi) {
    lettore dentro(flussi.leggi, flussi.ingresso);
    scrittore fuori(flussi.scrivi_uscita, flussi.uscita);
    scrittore sbagli(flussi.scrivi_errori, flussi.errori);
    sbagli.schermo = flussi.schermo;
    sbagli.dal_margine = true;
    dentro.schermo = flussi.ingresso_sullo_schermo ? flussi.schermo : nullptr;
    fuori.schermo = flussi.uscita_sullo_schermo ? flussi.schermo : nullptr;
    std::istream ingresso(&dentro);
    dentro.flusso = &ingresso;
    std::ostream uscita(&fuori);
    std::ostream errori(&sbagli);
    return Dialogo(ingresso, uscita, errori);
}
