// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Confronta un'esecuzione del dialogo su `ingresso` con un modello scritto a
// parte: un lettore di interi proprio e un conto dei giorni per somma delle
// lunghezze dei mesi, senza usare Calcolo né Verifica. Si attende o stato 0,
// nessun errore e le due domande con il risultato esatto, o stato 1, una
// sola riga di errore che nomina la data e il campo sbagliati, mostra la
// voce letta (con escape, al più tagliata da «…») e nessun risultato; la
// riga è UTF-8 valido, senza caratteri di controllo né invisibili e di al
// più 400 byte.
// Restituisce la descrizione delle differenze, o una stringa vuota.
std::string ConfrontaConModello(std::string_view ingresso, int stato, const std::string& uscita,
                                const std::string& errori);

// Esegue il dialogo su `ingresso` e lo confronta con il modello.
std::string ControllaContratto(std::string_view ingresso);

// Il punto di codice `punto` in UTF-8, scritto a parte da quello del programma.
// Precondizione: punto <= 0x10FFFF.
std::string Utf8(std::uint32_t punto);
