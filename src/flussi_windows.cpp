#include "flussi_windows.h"

#include <windows.h>

#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

#include "dialogo.h"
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

// Legge a blocchi dallo standard input. Una console si legge in UTF-16 e
// si converte; una pipe o un file si leggono come sono, byte per byte. Una
// lettura non riuscita rende bad() il flusso `stato`.
struct lettore : std::streambuf {
    HANDLE handle = nullptr;
    bool console = false;
    lettura_console da_console{true, 0, false};
    std::ios* stato = nullptr;
    char blocco[4096] = {};
    std::string convertito;

    int_type Guasto() const {
        if (stato != nullptr) {
            stato->setstate(std::ios_base::badbit);
        }
        return traits_type::eof();
    }

    int_type underflow() override {
        DWORD letti = 0;
        if (!console) {
            if (ReadFile(handle, blocco, sizeof blocco, &letti, nullptr) == 0) {
                // Chi scrive sulla pipe l'ha chiusa: è la fine, non un guasto.
                const DWORD errore = GetLastError();
                return errore == ERROR_BROKEN_PIPE || errore == ERROR_HANDLE_EOF ? traits_type::eof() : Guasto();
            }
            if (letti == 0) {
                return traits_type::eof();
            }
            setg(blocco, blocco, blocco + letti);
            return traits_type::to_int_type(blocco[0]);
        }
        // Un blocco può dare solo un surrogato alto: allora si legge ancora.
        while (!da_console.finita) {
            wchar_t larghi[1024];
            if (ReadConsoleW(handle, larghi, 1024, &letti, nullptr) == 0) {
                return Guasto();
            }
            if (letti == 0) {
                return traits_type::eof();
            }
            convertito = DallaConsole(std::wstring_view(larghi, letti), da_console);
            if (!convertito.empty()) {
                setg(convertito.data(), convertito.data(), convertito.data() + convertito.size());
                return traits_type::to_int_type(convertito[0]);
            }
        }
        return traits_type::eof();
    }
};

// Tiene ciò che si scrive finché il flusso non è scaricato, poi lo scrive
// tutto insieme con l'a capo di Windows, \r\n. Su una console come UTF-16,
// senza mai dividere un carattere tra due scritture; altrimenti i byte.
struct scrittore : std::streambuf {
    HANDLE handle = nullptr;
    bool console = false;
    char blocco[1024] = {};

    scrittore() {
        setp(blocco, blocco + sizeof blocco);
    }

    bool ScriviConsole(std::string_view dati, std::size_t& usati) const {
        const std::wstring larghi = Utf16(dati, usati);
        std::wstring righe;
        for (const wchar_t c : larghi) {
            if (c == L'\n') {
                righe += L'\r';
            }
            righe += c;
        }
        std::size_t fatti = 0;
        while (fatti < righe.size()) {
            DWORD n = 0;
            if (WriteConsoleW(handle, righe.data() + fatti, static_cast<DWORD>(righe.size() - fatti), &n, nullptr) ==
                    0 ||
                n == 0) {
                return false;
            }
            fatti += n;
        }
        return true;
    }

    bool ScriviFile(std::string_view dati) const {
        std::string righe;
        for (const char c : dati) {
            if (c == '\n') {
                righe += '\r';
            }
            righe += c;
        }
        std::size_t fatti = 0;
        while (fatti < righe.size()) {
            DWORD n = 0;
            if (WriteFile(handle, righe.data() + fatti, static_cast<DWORD>(righe.size() - fatti), &n, nullptr) == 0 ||
                n == 0) {
                return false;
            }
            fatti += n;
        }
        return true;
    }

    int sync() override {
        const std::string_view dati(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        std::size_t usati = dati.size();
        if (!(console ? ScriviConsole(dati, usati) : ScriviFile(dati))) {
            return -1;
        }
        // Un carattere interrotto resta, e parte con la scrittura seguente.
        const std::size_t resto = dati.size() - usati;
        traits_type::move(blocco, pbase() + usati, resto);
        setp(blocco, blocco + sizeof blocco);
        pbump(static_cast<int>(resto));
        return 0;
    }

    int_type overflow(int_type c) override {
        if (sync() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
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

std::string DallaConsole(std::wstring_view blocco, lettura_console& stato) {
    std::string testo;
    for (const wchar_t c : blocco) {
        if (stato.inizio_riga && c == ctrl_z) {
            stato.finita = true;
            break;
        }
        stato.inizio_riga = c == L'\n';
        if (stato.sospeso != 0) {
            const wchar_t alto = stato.sospeso;
            stato.sospeso = 0;
            if (Basso(c)) {
                AggiungiUtf8(testo, 0x10000 + ((static_cast<std::uint32_t>(alto) - 0xD800) << 10U) +
                                        (static_cast<std::uint32_t>(c) - 0xDC00));
                continue;
            }
            AggiungiUtf8(testo, sostituto);
        }
        if (Alto(c)) {
            stato.sospeso = c;
        } else {
            AggiungiUtf8(testo, Basso(c) ? sostituto : static_cast<std::uint32_t>(c));
        }
    }
    return testo;
}

int DialogoStandard() {
    lettore dentro;
    dentro.handle = GetStdHandle(STD_INPUT_HANDLE);
    dentro.console = Console(dentro.handle);
    scrittore fuori;
    fuori.handle = GetStdHandle(STD_OUTPUT_HANDLE);
    fuori.console = Console(fuori.handle);
    scrittore sbagli;
    sbagli.handle = GetStdHandle(STD_ERROR_HANDLE);
    sbagli.console = Console(sbagli.handle);
    std::istream ingresso(&dentro);
    dentro.stato = &ingresso;
    std::ostream uscita(&fuori);
    std::ostream errori(&sbagli);
    return Dialogo(ingresso, uscita, errori);
}
