// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Il programma vero su Windows, avviato come processo con lo standard
// input, l'uscita e gli errori su pipe. Su Windows l'a capo scritto è \r\n;
// il resto dei byte è quello di ogni altro sistema.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "dialogo.h"
#include "testi.h"

namespace {

const char* const programma = GIORNI_PROGRAMMA;

// Una riga d'errore del programma, con l'a capo di Windows.
std::string Riga(const std::string& messaggio) {
    return testi::programma + messaggio + "\r\n";
}

// La riga d'errore che il dialogo scrive per `ingresso` su flussi di
// memoria, con l'a capo di Windows: qui si prova come la porta il processo,
// non con quali parole, che prova dialogo_test.cpp.
std::string RigaDi(const std::string& ingresso) {
    std::istringstream in(ingresso);
    std::ostringstream uscita;
    std::ostringstream errori;
    Dialogo(in, uscita, errori);
    const std::string riga = errori.str();
    return riga.substr(0, riga.size() - 1) + "\r\n";
}

struct esecuzione {
    std::string uscita;
    std::string errori;
    DWORD stato;
};

std::string LeggiTutto(HANDLE pipe) {
    std::string letto;
    char buffer[256];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) != 0 && n > 0) {
        letto.append(buffer, n);
    }
    return letto;
}

// Una pipe di cui il processo figlio eredita solo il capo `figlio`.
struct pipe_figlio {
    HANDLE figlio;
    HANDLE nostro;
};

pipe_figlio CreaPipe(bool figlio_legge) {
    SECURITY_ATTRIBUTES ereditabile{sizeof ereditabile, nullptr, TRUE};
    HANDLE lettura = nullptr;
    HANDLE scrittura = nullptr;
    EXPECT_TRUE(CreatePipe(&lettura, &scrittura, &ereditabile, 0));
    const pipe_figlio p = figlio_legge ? pipe_figlio{lettura, scrittura} : pipe_figlio{scrittura, lettura};
    EXPECT_TRUE(SetHandleInformation(p.nostro, HANDLE_FLAG_INHERIT, 0));
    return p;
}

// Le uscite sono brevi: stanno nel buffer delle pipe, e si possono leggere
// una dopo l'altra dopo aver scritto tutto l'ingresso.
// Un flusso standard con cui il processo può partire senza handle (nullo).
enum class mancante : std::uint8_t { nessuno, ingresso, uscita };

// Con `da` lo standard input è quell'handle, ereditabile, e `ingresso` non si usa.
esecuzione Esegui(const std::string& ingresso, mancante senza = mancante::nessuno, HANDLE da = nullptr) {
    const pipe_figlio in = CreaPipe(true);
    const pipe_figlio out = CreaPipe(false);
    const pipe_figlio err = CreaPipe(false);
    STARTUPINFOA avvio{};
    avvio.cb = sizeof avvio;
    avvio.dwFlags = STARTF_USESTDHANDLES;
    avvio.hStdInput = da != nullptr ? da : in.figlio;
    if (senza == mancante::ingresso) {
        avvio.hStdInput = nullptr;
    }
    avvio.hStdOutput = senza == mancante::uscita ? nullptr : out.figlio;
    avvio.hStdError = err.figlio;
    PROCESS_INFORMATION processo{};
    std::string riga = std::string("\"") + programma + "\"";
    const BOOL avviato =
        CreateProcessA(nullptr, riga.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &avvio, &processo);
    EXPECT_TRUE(avviato) << "CreateProcess: errore " << GetLastError();
    CloseHandle(in.figlio);
    CloseHandle(out.figlio);
    CloseHandle(err.figlio);
    DWORD scritti = 0;
    // Un programma che esce prima di leggere tutto chiude la pipe: non è un errore.
    (void)WriteFile(in.nostro, ingresso.data(), static_cast<DWORD>(ingresso.size()), &scritti, nullptr);
    CloseHandle(in.nostro);
    esecuzione e{LeggiTutto(out.nostro), LeggiTutto(err.nostro), 0xFFFFFFFF};
    CloseHandle(out.nostro);
    CloseHandle(err.nostro);
    if (avviato != 0) {
        WaitForSingleObject(processo.hProcess, INFINITE);
        GetExitCodeProcess(processo.hProcess, &e.stato);
        CloseHandle(processo.hProcess);
        CloseHandle(processo.hThread);
    }
    return e;
}

struct caso {
    std::string ingresso;
    std::string uscita;
    std::string errori;
    DWORD stato;
};

// Dopo un errore l'uscita finisce la riga della domanda, con l'a capo di Windows.
TEST(Programma, AttraversoPipe) {
    const std::string prima = "Prima data (gg mm aaaa): ";
    const std::string domande = prima + "Seconda data (gg mm aaaa): ";
    const std::string prima_chiusa = prima + "\r\n";
    const caso casi[] = {
        {"1 1 2016\n1 1 2017\n", domande + "Giorni di differenza = 366\r\n", "", 0},
        {"1 1 2017 1 1 2016", domande + "Giorni di differenza = -366\r\n", "", 0},
        {"15 3 -5877590 17 10 5881389", domande + "Giorni di differenza = 4294967295\r\n", "", 0},
        {"", prima_chiusa, RigaDi(""), 1},
        {"1/1/2017\n", prima_chiusa, RigaDi("1/1/2017"), 1},
        {"1 1 2016 13 13 2017", domande + "\r\n", RigaDi("1 1 2016 13 13 2017"), 1},
        {"\x1b[2J 1 2016", prima_chiusa, RigaDi("\x1b[2J 1 2016"), 1},
    };
    for (const caso& c : casi) {
        const esecuzione e = Esegui(c.ingresso);
        EXPECT_EQ(e.uscita, c.uscita) << "ingresso: " << c.ingresso;
        EXPECT_EQ(e.errori, c.errori) << "ingresso: " << c.ingresso;
        EXPECT_EQ(e.stato, c.stato) << "ingresso: " << c.ingresso;
    }
}

// Una lettura o una scrittura non riuscite si segnalano, come su Linux; una
// lettura non riuscita non è la fine dell'ingresso.
TEST(Programma, SenzaStandardInputOOutput) {
    const esecuzione senza_ingresso = Esegui("", mancante::ingresso);
    EXPECT_EQ(senza_ingresso.uscita, "Prima data (gg mm aaaa): \r\n");
    EXPECT_EQ(senza_ingresso.errori, Riga(testi::errore_lettura));
    EXPECT_EQ(senza_ingresso.stato, 1U);
    const esecuzione senza_uscita = Esegui("1 1 2016 1 1 2017", mancante::uscita);
    EXPECT_EQ(senza_uscita.errori, Riga(testi::errore_scrittura));
    EXPECT_EQ(senza_uscita.stato, 1U);
}

// Da un file su disco la posizione resta subito dopo il byte che chiude
// l'ultima voce: l'esecuzione seguente, con lo stesso file, comincia da lì.
TEST(Programma, DaUnFileLaPosizioneRestaDopoLUltimaVoce) {
    char cartella[MAX_PATH];
    char percorso[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, cartella), 0U);
    ASSERT_NE(GetTempFileNameA(cartella, "gio", 0, percorso), 0U);
    SECURITY_ATTRIBUTES ereditabile{sizeof ereditabile, nullptr, TRUE};
    const HANDLE file = CreateFileA(percorso, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &ereditabile,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string coppie = "1 1 2016 1 1 2017\n1 1 2016\n1 1 2018 e poi\n";
    DWORD scritti = 0;
    ASSERT_TRUE(WriteFile(file, coppie.data(), static_cast<DWORD>(coppie.size()), &scritti, nullptr));
    const auto posizione = [file](LONGLONG nuova, DWORD da) {
        LARGE_INTEGER verso{};
        verso.QuadPart = nuova;
        LARGE_INTEGER ora{};
        SetFilePointerEx(file, verso, &ora, da);
        return ora.QuadPart;
    };
    posizione(0, FILE_BEGIN);
    const std::string risposta = "Prima data (gg mm aaaa): Seconda data (gg mm aaaa): Giorni di differenza = ";
    const esecuzione prima = Esegui("", mancante::nessuno, file);
    EXPECT_EQ(prima.uscita, risposta + "366\r\n");
    EXPECT_EQ(posizione(0, FILE_CURRENT), 18);
    const esecuzione seconda = Esegui("", mancante::nessuno, file);
    EXPECT_EQ(seconda.uscita, risposta + "731\r\n");
    EXPECT_EQ(posizione(0, FILE_CURRENT), 36);
    const esecuzione terza = Esegui("", mancante::nessuno, file);
    EXPECT_EQ(terza.stato, 1U) << terza.errori;
    CloseHandle(file);
}

}  // namespace
