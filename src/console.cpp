// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "console.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "schermo.h"
#include "utf8.h"

namespace {

// Converts text between UTF-8 and UTF-16 and reads a console through the function pointers in
// chiamate_console. PrelevaDallaConsole fetches wide characters and hands them to DallaConsole,
// which keeps the line start, a pending high surrogate and the end mark in lettura_console, so
// that block boundaries don't affect the text. FinisciLaRiga goes by the same line-start flag, and
// AttendiInvio resets that state before reading through PrelevaDallaConsole again.
constexpr wchar_t sostituto = 0xFFFD;
constexpr wchar_t ctrl_z = 0x1A;

bool Alto(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool Basso(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::wstring Utf16(std::string_view testo, std::size_t& usati) {
    std::wstring larghi;
    std::size_t i = 0;
    while (i < testo.size()) {
        const carattere c = Decodifica(testo, i);
        if (c.tipo == forma::interrotta) {
            break;  // si completa con i byte seguenti
        }
        if (c.tipo == forma::non_valida) {
            larghi += sostituto;
        } else if (c.punto >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten,
            // 0x200, give 0xDE00.
            larghi += static_cast<wchar_t>(0xD800 + ((c.punto - 0x10000) >> 10U));
            larghi += static_cast<wchar_t>(0xDC00 + ((c.punto - 0x10000) & 0x3FFU));
        } else {
            larghi += static_cast<wchar_t>(c.punto);
        }
        i += c.lunghezza;
    }
    usati = i;
    return larghi;
}

std::string DallaConsole(std::wstring_view blocco, lettura_console& lettura) {
    std::string testo;
    for (const wchar_t c : blocco) {
        // inizio_riga follows each character, so a Ctrl-Z after a line break inside the block
        // counts too: "ab\n" then Ctrl-Z returns "ab\n" and sets finita.
        if (lettura.inizio_riga && c == ctrl_z) {
            lettura.finita = true;
            // Il resto di una riga più lunga del blocco resta alla console.
            lettura.inizio_riga = blocco.back() == L'\n';
            break;
        }
        lettura.inizio_riga = c == L'\n';
        if (lettura.sospeso != 0) {
            const wchar_t alto = lettura.sospeso;
            lettura.sospeso = 0;
            if (Basso(c)) {
                AggiungiUtf8(testo, 0x10000 + ((static_cast<std::uint32_t>(alto) - 0xD800) << 10U) +
                                        (static_cast<std::uint32_t>(c) - 0xDC00));
                continue;
            }
            // The pending high surrogate is lost, but c is still handled below and may itself open
            // a pair: D83D D83D DE00 gives U+FFFD, then U+1F600.
            AggiungiUtf8(testo, sostituto);
        }
        if (Alto(c)) {
            lettura.sospeso = c;
        } else {
            AggiungiUtf8(testo, Basso(c) ? sostituto : static_cast<std::uint32_t>(c));
        }
    }
    return testo;
}

std::ptrdiff_t PrelevaDallaConsole(void* sorgente, char* blocco, std::size_t capienza) {
    auto& console = *static_cast<console_ingresso*>(sorgente);
    // Ogni carattere UTF-16 dà al più 3 byte, e un surrogato alto sospeso altri 3.
    wchar_t larghi[1024];
    // With capienza 64 this asks for 20 characters: at most 60 bytes, plus 3 for a pending
    // surrogate. Below 3 the unsigned subtraction would wrap.
    const auto quanti = static_cast<unsigned long>(std::min<std::size_t>(std::size(larghi), (capienza - 3) / 3));
    while (!console.lettura.finita) {
        unsigned long letti = 0;
        const bool letto = console.chiamate->leggi(console.handle, larghi, quanti, letti);
        // This comes before the tests on letto and letti, which would otherwise take the
        // interruption for a failure or the end of input.
        if ((!letto || letti == 0) && console.chiamate->errore() == lettura_interrotta) {
            console.chiamate->interrotta();
            continue;
        }
        if (!letto) {
            return -1;
        }
        // La console dà una riga solo quando è finita, e l'ha già mostrata
        // con il suo Invio: dopo il primo blocco il cursore è al margine. I
        // blocchi seguenti della stessa riga non lo spostano più.
        if (letti > 0 && console.lettura.inizio_riga && console.sullo_schermo != nullptr) {
            DopoLInvioDellaConsole(*console.sullo_schermo);
        }
        if (letti == 0) {
            lettura_console& lettura = console.lettura;
            if (lettura.sospeso == 0) {
                return 0;
            }
            // Un surrogato alto senza il basso, alla fine: come ogni surrogato isolato.
            lettura.sospeso = 0;
            std::string testo;
            AggiungiUtf8(testo, sostituto);
            std::char_traits<char>::copy(blocco, testo.data(), testo.size());
            return static_cast<std::ptrdiff_t>(testo.size());
        }
        // DallaConsole updates inizio_riga, so the screen check above must come first, while the
        // flag still describes the previous block.
        const std::string testo = DallaConsole(std::wstring_view(larghi, letti), console.lettura);
        // Returning 0 here would signal the end. After a lone high surrogate the loop reads on;
        // after Ctrl-Z finita stops it.
        if (!testo.empty()) {
            std::char_traits<char>::copy(blocco, testo.data(), testo.size());
            return static_cast<std::ptrdiff_t>(testo.size());
        }
    }
    return 0;
}

bool ConsoleSoltantoSua(elenco_processi processi) {
    // Two slots are enough: a larger count is still returned, and 0, a failure, doesn't pass for
    // being alone.
    unsigned long elenco[2] = {};
    return processi(elenco, 2) == 1;
}

void FinisciLaRiga(console_ingresso& console) {
    wchar_t larghi[1024];
    while (!console.lettura.inizio_riga) {
        unsigned long letti = 0;
        if (!console.chiamate->leggi(console.handle, larghi, std::size(larghi), letti) || letti == 0) {
            return;
        }
        console.lettura.inizio_riga = larghi[letti - 1] == L'\n';
    }
}

void ScartaConsole(const console_ingresso& console) {
    console.chiamate->svuota(console.handle);
}

void ScartaFinoAllaPausa(const console_ingresso& console) {
    const chiamate_console& sistema = *console.chiamate;
    const unsigned long long fine = sistema.adesso() + scarto_massimo_console_ms;
    sistema.svuota(console.handle);
    while (sistema.attendi(console.handle, pausa_scarto_console_ms)) {
        // Unread keys would make the next attendi return at once, so each arrival is discarded
        // before waiting for a new pause.
        sistema.svuota(console.handle);
        if (sistema.adesso() > fine) {
            return;
        }
    }
}

void AttendiInvio(console_ingresso& console, std::ptrdiff_t (*scrivi)(void* uscita, std::string_view dati),
                  void* uscita) {
    if (scrivi(uscita, "Premere Invio per chiudere.") < 0) {
        return;
    }
    // Una riga nuova: ciò che il dialogo ha letto, anche la fine, è passato.
    console.lettura = lettura_console{};
    char blocco[64];
    std::ptrdiff_t letti = 0;
    // Each pass reads at most 20 characters, so a longer line takes several. A new Ctrl-Z at the
    // line start or a failed read also ends the wait.
    while ((letti = PrelevaDallaConsole(&console, blocco, sizeof blocco)) > 0) {
        if (std::string_view(blocco, static_cast<std::size_t>(letti)).find('\n') != std::string_view::npos) {
            return;
        }
    }
}
