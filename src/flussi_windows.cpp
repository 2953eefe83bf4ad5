#include "flussi_windows.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "flussi.h"
#include "utf8.h"

namespace {

constexpr wchar_t sostituto = 0xFFFD;
constexpr wchar_t ctrl_z = 0x1A;

void AggiungiUtf8(std::string& testo, std::uint32_t punto) {
    if (punto < 0x80) {
        testo += static_cast<char>(punto);
    } else if (punto < 0x800) {
        testo += static_cast<char>(0xC0 | (punto >> 6U));
        testo += static_cast<char>(0x80 | (punto & 0x3FU));
    } else if (punto < 0x10000) {
        testo += static_cast<char>(0xE0 | (punto >> 12U));
        testo += static_cast<char>(0x80 | ((punto >> 6U) & 0x3FU));
        testo += static_cast<char>(0x80 | (punto & 0x3FU));
    } else {
        testo += static_cast<char>(0xF0 | (punto >> 18U));
        testo += static_cast<char>(0x80 | ((punto >> 12U) & 0x3FU));
        testo += static_cast<char>(0x80 | ((punto >> 6U) & 0x3FU));
        testo += static_cast<char>(0x80 | (punto & 0x3FU));
    }
}

bool Alto(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool Basso(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Con l'a capo di Windows: \n diventa \r\n, in UTF-8 come in UTF-16.
template <typename testo>
testo ConRitorni(const testo& righe) {
    testo con_ritorni;
    for (const auto c : righe) {
        if (c == '\n') {
            con_ritorni += '\r';
        }
        con_ritorni += c;
    }
    return con_ritorni;
}

// Scrive tutto `testo` con `scrivi` (WriteFile o WriteConsoleW), anche in
// più chiamate se il sistema ne accetta solo una parte.
template <typename testo, typename scrittura>
bool ScriviTutto(const testo& dati, scrittura scrivi) {
    std::size_t fatti = 0;
    while (fatti < dati.size()) {
        DWORD n = 0;
        if (!scrivi(dati.data() + fatti, static_cast<DWORD>(dati.size() - fatti), n) || n == 0) {
            return false;
        }
        fatti += n;
    }
    return true;
}

std::ptrdiff_t ConsegnaFile(void* destinazione, std::string_view dati) {
    const bool scritto =
        ScriviTutto(ConRitorni(std::string(dati)), [destinazione](const char* da, DWORD n, DWORD& fatti) {
            return WriteFile(destinazione, da, n, &fatti, nullptr) != 0;
        });
    return scritto ? static_cast<std::ptrdiff_t>(dati.size()) : -1;
}

// Un carattere UTF-8 interrotto alla fine di `dati` non si converte: resta
// per la consegna seguente.
std::ptrdiff_t ConsegnaConsole(void* destinazione, std::string_view dati) {
    std::size_t usati = 0;
    const std::wstring larghi = Utf16(dati, usati);
    const bool scritto = ScriviTutto(ConRitorni(larghi), [destinazione](const wchar_t* da, DWORD n, DWORD& fatti) {
        return WriteConsoleW(destinazione, da, n, &fatti, nullptr) != 0;
    });
    return scritto ? static_cast<std::ptrdiff_t>(usati) : -1;
}

constexpr chiamate_console della_console{
    [](void* handle, wchar_t* larghi, unsigned long capienza, unsigned long& letti) {
        SetLastError(ERROR_SUCCESS);
        DWORD n = 0;
        const bool letto = ReadConsoleW(handle, larghi, capienza, &n, nullptr) != 0;
        letti = n;
        return letto;
    },
    [] { return static_cast<unsigned long>(GetLastError()); },
    [] { ExitProcess(STATUS_CONTROL_C_EXIT); },
};

// Ciò che si è battuto e non è stato letto non va a chi legge dopo.
void ScartaConsole(void* ingresso) {
    const auto& console = *static_cast<const console_ingresso*>(ingresso);
    (void)FlushConsoleInputBuffer(console.handle);
}

int ChiudiFile(void* destinazione) {
    return CloseHandle(destinazione) != 0 ? 0 : -1;
}

constexpr chiamate_file del_file{
    [](void* handle, char* blocco, unsigned long capienza, unsigned long& letti) {
        DWORD n = 0;
        const bool letto = ReadFile(handle, blocco, capienza, &n, nullptr) != 0;
        letti = n;
        return letto;
    },
    [] { return static_cast<unsigned long>(GetLastError()); },
    [](void* handle) { return PeekNamedPipe(handle, nullptr, 0, nullptr, nullptr, nullptr) != 0; },
};

bool Console(HANDLE handle) {
    DWORD modo = 0;
    return GetConsoleMode(handle, &modo) != 0;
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

// cppcheck-suppress constParameterCallback ; ha la forma di ogni prelievo (flussi.h)
std::ptrdiff_t PrelevaFile(void* sorgente, char* blocco, std::size_t capienza) {
    const file_ingresso& f = *static_cast<const file_ingresso*>(sorgente);
    while (true) {
        unsigned long letti = 0;
        if (!f.chiamate->leggi(f.handle, blocco, static_cast<unsigned long>(capienza), letti)) {
            // Chi scrive sulla pipe l'ha chiusa: è la fine, non un guasto.
            const unsigned long errore = f.chiamate->errore();
            return errore == ERROR_BROKEN_PIPE || errore == ERROR_HANDLE_EOF ? 0 : -1;
        }
        if (letti > 0 || !f.pipe || !f.chiamate->aperta(f.handle)) {
            return static_cast<std::ptrdiff_t>(letti);
        }
    }
}

std::string DallaConsole(std::wstring_view blocco, lettura_console& lettura) {
    std::string testo;
    for (const wchar_t c : blocco) {
        if (lettura.inizio_riga && c == ctrl_z) {
            lettura.finita = true;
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
    const auto quanti = static_cast<unsigned long>(std::min<std::size_t>(std::size(larghi), (capienza - 3) / 3));
    while (!console.lettura.finita) {
        unsigned long letti = 0;
        const bool letto = console.chiamate->leggi(console.handle, larghi, quanti, letti);
        if ((!letto || letti == 0) && console.chiamate->errore() == ERROR_OPERATION_ABORTED) {
            console.chiamate->interrotta();
            continue;
        }
        if (!letto) {
            return -1;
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
        const std::string testo = DallaConsole(std::wstring_view(larghi, letti), console.lettura);
        if (!testo.empty()) {
            std::char_traits<char>::copy(blocco, testo.data(), testo.size());
            return static_cast<std::ptrdiff_t>(testo.size());
        }
        // La riga con il Ctrl-Z, ripetuta e chiusa dall'Invio, ha riportato il cursore al margine.
        if (console.lettura.finita && console.schermo != nullptr) {
            console.schermo->dove = cursore::al_margine;
        }
    }
    return 0;
}

bool ConsoleSoltantoSua(elenco_processi processi) {
    unsigned long elenco[2] = {};
    return processi(elenco, 2) == 1;
}

void AttendiInvio(console_ingresso& console, std::ptrdiff_t (*scrivi)(void* uscita, std::string_view dati),
                  void* uscita) {
    if (scrivi(uscita, "Premere Invio per chiudere.") < 0) {
        return;
    }
    char blocco[64];
    std::ptrdiff_t letti = 0;
    while ((letti = PrelevaDallaConsole(&console, blocco, sizeof blocco)) > 0) {
        if (std::string_view(blocco, static_cast<std::size_t>(letti)).find('\n') != std::string_view::npos) {
            return;
        }
    }
}

int DialogoStandard() {
    const HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errori = GetStdHandle(STD_ERROR_HANDLE);
    margine schermo;
    margine* const terminale = Console(errori) ? &schermo : nullptr;
    console_ingresso console{ingresso, &della_console, terminale, {true, 0, false}};
    file_ingresso file{ingresso, &del_file, GetFileType(ingresso) == FILE_TYPE_PIPE};
    const bool da_console = Console(ingresso);
    const bool su_console = Console(uscita);
    const flussi_standard flussi{
        da_console ? PrelevaDallaConsole : PrelevaFile,
        da_console ? static_cast<void*>(&console) : static_cast<void*>(&file),
        su_console ? ConsegnaConsole : ConsegnaFile,
        uscita,
        terminale != nullptr ? ConsegnaConsole : ConsegnaFile,
        errori,
        terminale,
        da_console,
        su_console,
        su_console ? nullptr : ChiudiFile,
        da_console ? ScartaConsole : nullptr,
    };
    const int stato = DialogoSu(flussi);
    if (da_console && su_console &&
        ConsoleSoltantoSua([](unsigned long* elenco, unsigned long capienza) -> unsigned long {
            return GetConsoleProcessList(elenco, capienza);
        })) {
        AttendiInvio(console, ConsegnaConsole, uscita);
    }
    return stato;
}
