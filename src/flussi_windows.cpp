// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "flussi_windows.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "console.h"

namespace {

// Carries bytes between Windows handles and callers that use UTF-8 with bare \n. Output has its
// line ends expanded, then is written in a loop until the system has taken it all: as UTF-16 to a
// console, as the same bytes to other handles. Reads from files and pipes go through a table of
// calls held by the source, and console reads have a table of their own.
static_assert(lettura_interrotta == ERROR_OPERATION_ABORTED);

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
        // Success with nothing written counts as failure, since repeating it might never advance.
        if (!scrivi(dati.data() + fatti, static_cast<DWORD>(dati.size() - fatti), n) || n == 0) {
            return false;
        }
        fatti += n;
    }
    return true;
}

}  // namespace

std::ptrdiff_t ConsegnaFile(void* destinazione, std::string_view dati) {
    const bool scritto =
        ScriviTutto(ConRitorni(std::string(dati)), [destinazione](const char* da, DWORD n, DWORD& fatti) {
            return WriteFile(destinazione, da, n, &fatti, nullptr) != 0;
        });
    // Counts the caller's bytes, not the added \r: "a\n" writes three bytes and returns 2.
    return scritto ? static_cast<std::ptrdiff_t>(dati.size()) : -1;
}

std::ptrdiff_t ConsegnaConsole(void* destinazione, std::string_view dati) {
    std::size_t usati = 0;
    const std::wstring larghi = Utf16(dati, usati);
    const bool scritto = ScriviTutto(ConRitorni(larghi), [destinazione](const wchar_t* da, DWORD n, DWORD& fatti) {
        return WriteConsoleW(destinazione, da, n, &fatti, nullptr) != 0;
    });
    // As with files, the result is measured in input bytes, here those Utf16 reports as used, not
    // in UTF-16 units written.
    return scritto ? static_cast<std::ptrdiff_t>(usati) : -1;
}

constexpr chiamate_console della_console{
    [](void* handle, wchar_t* larghi, unsigned long capienza, unsigned long& letti) {
        // When Ctrl-C interrupts it, ReadConsoleW can succeed with no characters and leave
        // ERROR_OPERATION_ABORTED; clearing first keeps an older error from being taken for that.
        SetLastError(ERROR_SUCCESS);
        DWORD n = 0;
        const bool letto = ReadConsoleW(handle, larghi, capienza, &n, nullptr) != 0;
        letti = n;
        return letto;
    },
    [] { return static_cast<unsigned long>(GetLastError()); },
    [] { ExitProcess(STATUS_CONTROL_C_EXIT); },
    [](void* handle) { (void)FlushConsoleInputBuffer(handle); },
    [](void* handle, unsigned long millisecondi) { return WaitForSingleObject(handle, millisecondi) == WAIT_OBJECT_0; },
    [] { return static_cast<unsigned long long>(GetTickCount64()); },
};

void RestituisciFile(const void* ingresso, std::size_t non_usati) {
    const file_ingresso& f = *static_cast<const file_ingresso*>(ingresso);
    LARGE_INTEGER indietro{};
    // Widened to signed before negating: a 32-bit size_t of 5 would otherwise wrap to 4294967291
    // and move forward.
    indietro.QuadPart = -static_cast<LONGLONG>(non_usati);
    (void)SetFilePointerEx(f.handle, indietro, nullptr, FILE_CURRENT);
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

// GetConsoleMode succeeds only on console handles, so its failure is the answer; the mode itself
// is unused.
bool Console(void* handle) {
    DWORD modo = 0;
    return GetConsoleMode(handle, &modo) != 0;
}

// If the list is too small, the result is the capacity needed and nothing is stored; 0 means
// failure.
unsigned long ProcessiDellaConsole(unsigned long* elenco, unsigned long capienza) {
    return GetConsoleProcessList(elenco, capienza);
}

// cppcheck-suppress [constParameterCallback, constParameterPointer] ; ha la forma di ogni prelievo (flussi.h)
std::ptrdiff_t PrelevaFile(void* sorgente, char* blocco, std::size_t capienza) {
    const file_ingresso& f = *static_cast<const file_ingresso*>(sorgente);
    while (true) {
        unsigned long letti = 0;
        if (!f.chiamate->leggi(f.handle, blocco, static_cast<unsigned long>(capienza), letti)) {
            // Chi scrive sulla pipe l'ha chiusa: è la fine, non un guasto.
            const unsigned long errore = f.chiamate->errore();
            return errore == ERROR_BROKEN_PIPE || errore == ERROR_HANDLE_EOF ? 0 : -1;
        }
        // A writer can send an empty message, so zero bytes from a pipe end the input only once
        // the peek fails too; from a file they are the end at once.
        if (letti > 0 || !f.pipe || !f.chiamate->aperta(f.handle)) {
            return static_cast<std::ptrdiff_t>(letti);
        }
    }
}
