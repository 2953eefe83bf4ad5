// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Un'esecuzione intera di giorni (avvio, due letture, una scrittura, uscita)
// a confronto con un programma C minimo che dà la stessa risposta,
// collegato come giorni nel rilascio (static-pie o statico), e per
// riferimento con lo stesso programma C statico semplice; poi giorni e il C
// collegati dinamicamente, come li dà una configurazione semplice: tempo
// reale (mediana, esecuzioni alternate) e istruzioni sotto callgrind.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double obiettivo_tempo = 1.15;
constexpr double obiettivo_istruzioni = 2.6;

// Avvia `argv` con lo standard input da `ingresso` e l'uscita e gli errori
// sui file indicati; restituisce lo stato di uscita, o -1.
int Esegui(const std::vector<std::string>& argv, const char* ingresso, const char* uscita, const char* errori) {
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 0, ingresso, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, uscita, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&azioni, 2, errori, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int errore = posix_spawnp(&pid, args[0], &azioni, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    int stato = 0;
    if (errore != 0 || waitpid(pid, &stato, 0) != pid || !WIFEXITED(stato)) {
        return -1;
    }
    return WEXITSTATUS(stato);
}

std::string Leggi(const std::string& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

double Microsecondi(const std::string& programma, const char* ingresso) {
    const auto inizio = std::chrono::steady_clock::now();
    if (Esegui({programma}, ingresso, "/dev/null", "/dev/null") != 0) {
        std::cerr << programma << " non è terminato con stato 0\n";
        std::exit(2);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inizio).count();
}

// Istruzioni eseguite secondo callgrind, uguali a ogni ripetizione.
long Istruzioni(const std::string& programma, const char* ingresso, const std::filesystem::path& cartella) {
    const std::string registro = cartella / "callgrind.txt";
    Esegui({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", programma}, ingresso, "/dev/null",
           registro.c_str());
    const std::string testo = Leggi(registro);
    const std::size_t pos = testo.find("Collected : ");
    if (pos == std::string::npos) {
        std::cerr << "callgrind non ha contato le istruzioni di " << programma << " (valgrind è installato?)\n";
        std::exit(2);
    }
    return std::strtol(testo.c_str() + pos + 12, nullptr, 10);
}

}  // namespace

int main(int argc, char** argv) {
    const int esecuzioni = argc == 8 ? static_cast<int>(std::strtol(argv[7], nullptr, 10)) : 2000;
    if ((argc != 7 && argc != 8) || esecuzioni < 1) {
        std::cerr << "uso: processo_bench GIORNI MINIMO MINIMO_STATICO GIORNI_DINAMICO MINIMO_DINAMICO INGRESSO "
                     "[ESECUZIONI]\n";
        return 2;
    }
    const char* ingresso = argv[6];
    std::string modello = std::filesystem::temp_directory_path() / "processo_bench.XXXXXX";
    if (mkdtemp(modello.data()) == nullptr) {
        std::cerr << "impossibile creare una cartella temporanea\n";
        return 2;
    }
    const std::filesystem::path cartella = modello;
    // Si misurano copie fatte allo stesso modo: un eseguibile appena scritto
    // dal linker parte fino al 20 % più lento o più veloce di una sua copia
    // (disposizione nella cache delle pagine), e il rapporto ne dipenderebbe.
    // Nell'ordine degli argomenti: giorni e il C come nel rilascio, il C
    // statico semplice, giorni e il C collegati dinamicamente.
    const std::vector<std::string> programmi{cartella / "giorni", cartella / "minimo", cartella / "minimo_statico",
                                             cartella / "giorni_dinamico", cartella / "minimo_dinamico"};
    for (std::size_t i = 0; i < programmi.size(); ++i) {
        std::filesystem::copy_file(argv[i + 1], programmi[i]);
        const std::string uscita = programmi[i] + ".txt";
        Esegui({programmi[i]}, ingresso, uscita.c_str(), "/dev/null");
        if (Leggi(uscita).empty() || Leggi(uscita) != Leggi(programmi[0] + ".txt")) {
            std::cerr << "i programmi non danno la stessa risposta\n";
            return 2;
        }
    }
    for (int i = 0; i < 50; ++i) {  // riscaldamento: cache delle pagine e del processore
        for (const std::string& programma : programmi) {
            Microsecondi(programma, ingresso);
        }
    }
    std::vector<std::vector<double>> tempi(programmi.size());
    for (int i = 0; i < esecuzioni; ++i) {
        // L'ordine ruota, così nessuno parte sempre per primo o per ultimo.
        for (std::size_t j = 0; j < programmi.size(); ++j) {
            const std::size_t quale = (j + static_cast<std::size_t>(i)) % programmi.size();
            tempi[quale].push_back(Microsecondi(programmi[quale], ingresso));
        }
    }
    std::vector<double> mediane;
    std::vector<long> istruzioni;
    for (std::size_t i = 0; i < programmi.size(); ++i) {
        mediane.push_back(Mediana(tempi[i]));
        istruzioni.push_back(Istruzioni(programmi[i], ingresso, cartella));
    }
    std::filesystem::remove_all(cartella);
    const auto rapporto = [](auto a, auto b) { return static_cast<double>(a) / static_cast<double>(b); };
    const double rapporto_tempo = rapporto(mediane[0], mediane[1]);
    const double rapporto_istruzioni = rapporto(istruzioni[0], istruzioni[1]);
    const bool rispettati = rapporto_tempo <= obiettivo_tempo && rapporto_istruzioni <= obiettivo_istruzioni;
    std::cout << std::fixed << "esecuzioni: " << esecuzioni << " per programma, alternate\n"
              << "come nel rilascio (statici):\n"
              << std::setprecision(1) << "tempo reale, mediana: giorni " << mediane[0] << " µs, C minimo " << mediane[1]
              << " µs, " << std::setprecision(3) << "rapporto " << rapporto_tempo
              << " (obiettivo <= " << obiettivo_tempo << ")\n"
              << std::setprecision(1) << "  C minimo statico semplice " << mediane[2] << " µs, " << std::setprecision(3)
              << "rapporto di giorni " << rapporto(mediane[0], mediane[2]) << '\n'
              << "istruzioni (callgrind): giorni " << istruzioni[0] << ", C minimo " << istruzioni[1] << ", rapporto "
              << rapporto_istruzioni << " (obiettivo <= " << obiettivo_istruzioni << ")\n"
              << "  C minimo statico semplice " << istruzioni[2] << '\n'
              << "come in una configurazione semplice (dinamici, senza obiettivo):\n"
              << std::setprecision(1) << "tempo reale, mediana: giorni " << mediane[3] << " µs, C minimo " << mediane[4]
              << " µs, " << std::setprecision(3) << "rapporto " << rapporto(mediane[3], mediane[4]) << '\n'
              << "istruzioni (callgrind): giorni " << istruzioni[3] << ", C minimo " << istruzioni[4] << ", rapporto "
              << rapporto(istruzioni[3], istruzioni[4]) << '\n'
              << (rispettati ? "obiettivi rispettati" : "OBIETTIVI NON RISPETTATI") << '\n';
    return rispettati ? 0 : 1;
}
