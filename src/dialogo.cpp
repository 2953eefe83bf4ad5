#include "dialogo.h"

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

#include "data.h"

namespace {

// Le date accettate sono quelle il cui numero del giorno sta in int32.
constexpr const char* mese_fuori = "il mese deve essere tra 1 e 12";
constexpr const char* anno_lontano =
    "l'anno è troppo lontano dal 1900: le date ammesse vanno dal 15 3 -5877590 al 17 10 5881389";
constexpr const char* giorno_lontano =
    "il giorno porta la data troppo lontano dal 1900: le date ammesse vanno dal 15 3 -5877590 al 17 10 5881389";

// I campi di una data, nell'ordine in cui si leggono.
struct nome_campo {
    const char* soggetto;     // "il mese deve …"
    const char* complemento;  // "prima del mese"
    const char* oltre_int32;  // che cosa è ammesso, se il valore non sta in 32 bit
};
constexpr nome_campo nomi_campi[3] = {
    {"il giorno", "del giorno", "il giorno deve essere tra -2147483648 e 2147483647"},
    {"il mese", "del mese", mese_fuori},
    {"l'anno", "dell'anno", anno_lontano},
};

// Che cosa non va in una data letta, nell'ordine dei valori di `esito`.
constexpr const char* guasti_data[4] = {"", mese_fuori, anno_lontano, giorno_lontano};

constexpr const char* errore_scrittura = "impossibile scrivere sullo standard output";

// Un valore letto, o la descrizione di ciò che non va (vuota se nulla).
struct campo_letto {
    std::int32_t valore;
    std::string guasto;
};

struct data_letta {
    data valore;
    std::string guasto;
};

// Estrazione formattata di un intero, che distingue la fine dell'ingresso,
// un testo che non è un intero e un intero che non sta in 32 bit (in quel
// caso l'estrazione satura il valore al limite e segna il fallimento).
campo_letto LeggiCampo(std::istream& ingresso, nome_campo nome) {
    ingresso >> std::ws;
    if (ingresso.eof()) {
        return {0, std::string("l'ingresso è finito prima ") + nome.complemento};
    }
    std::int32_t valore = 0;
    if (ingresso >> valore) {
        return {valore, {}};
    }
    const bool saturato =
        valore == std::numeric_limits<std::int32_t>::max() || valore == std::numeric_limits<std::int32_t>::min();
    return {0, saturato ? nome.oltre_int32 : std::string(nome.soggetto) + " deve essere un numero intero"};
}

// Legge giorno, mese e anno, poi controlla la data appena completa.
data_letta LeggiData(std::istream& ingresso) {
    std::int32_t campi[3] = {};
    for (int i = 0; i < 3; ++i) {
        campo_letto campo = LeggiCampo(ingresso, nomi_campi[i]);
        if (!campo.guasto.empty()) {
            return {data{}, campo.guasto};
        }
        campi[i] = campo.valore;
    }
    const data d{campi[0], campi[1], campi[2]};
    return {d, guasti_data[static_cast<int>(Verifica(d))]};
}

int Segnala(std::ostream& errori, const std::string& messaggio) {
    errori << "giorni: " << messaggio << '\n' << std::flush;
    return 1;
}

// Scarica subito: una domanda deve essere visibile prima della lettura.
bool Scrivi(std::ostream& uscita, const char* testo) {
    return static_cast<bool>(uscita << testo << std::flush);
}

}  // namespace

int Dialogo(std::istream& ingresso, std::ostream& uscita, std::ostream& errori) {
    if (!Scrivi(uscita, "Prima data (gg mm aaaa): ")) {
        return Segnala(errori, errore_scrittura);
    }
    const data_letta prima = LeggiData(ingresso);
    if (!prima.guasto.empty()) {
        return Segnala(errori, "prima data: " + prima.guasto);
    }
    if (!Scrivi(uscita, "Seconda data (gg mm aaaa): ")) {
        return Segnala(errori, errore_scrittura);
    }
    const data_letta seconda = LeggiData(ingresso);
    if (!seconda.guasto.empty()) {
        return Segnala(errori, "seconda data: " + seconda.guasto);
    }
    // In 64 bit la differenza è esatta: due numeri int32 distano al più 2^32 - 1.
    const std::int64_t differenza = std::int64_t{Calcolo(seconda.valore)} - Calcolo(prima.valore);
    if (!(uscita << "Giorni di differenza = " << differenza << '\n' << std::flush)) {
        return Segnala(errori, errore_scrittura);
    }
    return 0;
}
