// Un'esecuzione intera di giorni (avvio, due letture, una scrittura, uscita)
// a confronto con un programma C statico minimo che dà la stessa risposta:
// tempo reale (mediana, esecuzioni alternate) e istruzioni sotto callgrind.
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

constexpr double obiettivo_tempo = 1.2;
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
    const int esecuzioni = argc == 5 ? static_cast<int>(std::strtol(argv[4], nullptr, 10)) : 2000;
    if ((argc != 4 && argc != 5) || esecuzioni < 1) {
        std::cerr << "uso: processo_bench GIORNI MINIMO INGRESSO [ESECUZIONI]\n";
        return 2;
    }
    const char* ingresso = argv[3];

    std::string modello = std::filesystem::temp_directory_path() / "processo_bench.XXXXXX";
    if (mkdtemp(modello.data()) == nullptr) {
        std::cerr << "impossibile creare una cartella temporanea\n";
        return 2;
    }
    const std::filesystem::path cartella = modello;
    // Si misurano copie fatte allo stesso modo: un eseguibile appena scritto
    // dal linker parte fino al 20 % più lento o più veloce di una sua copia
    // (disposizione nella cache delle pagine), e il rapporto ne dipenderebbe.
    const std::string giorni = cartella / "giorni";
    const std::string minimo = cartella / "minimo";
    std::filesystem::copy_file(argv[1], giorni);
    std::filesystem::copy_file(argv[2], minimo);
    const std::string uscita_giorni = cartella / "giorni.txt";
    const std::string uscita_minimo = cartella / "minimo.txt";
    Esegui({giorni}, ingresso, uscita_giorni.c_str(), "/dev/null");
    Esegui({minimo}, ingresso, uscita_minimo.c_str(), "/dev/null");
    if (Leggi(uscita_giorni).empty() || Leggi(uscita_giorni) != Leggi(uscita_minimo)) {
        std::cerr << "i due programmi non danno la stessa risposta\n";
        return 2;
    }

    for (int i = 0; i < 50; ++i) {  // riscaldamento: cache delle pagine e del processore
        Microsecondi(giorni, ingresso);
        Microsecondi(minimo, ingresso);
    }
    std::vector<double> tempi_giorni;
    std::vector<double> tempi_minimo;
    for (int i = 0; i < esecuzioni; ++i) {
        // L'ordine si alterna, così nessuno dei due parte sempre per secondo.
        if (i % 2 == 0) {
            tempi_giorni.push_back(Microsecondi(giorni, ingresso));
            tempi_minimo.push_back(Microsecondi(minimo, ingresso));
        } else {
            tempi_minimo.push_back(Microsecondi(minimo, ingresso));
            tempi_giorni.push_back(Microsecondi(giorni, ingresso));
        }
    }
    const double mediana_giorni = Mediana(tempi_giorni);
    const double mediana_minimo = Mediana(tempi_minimo);
    const double rapporto_tempo = mediana_giorni / mediana_minimo;

    const long istruzioni_giorni = Istruzioni(giorni, ingresso, cartella);
    const long istruzioni_minimo = Istruzioni(minimo, ingresso, cartella);
    const double rapporto_istruzioni = static_cast<double>(istruzioni_giorni) / static_cast<double>(istruzioni_minimo);
    std::filesystem::remove_all(cartella);

    const bool rispettati = rapporto_tempo <= obiettivo_tempo && rapporto_istruzioni <= obiettivo_istruzioni;
    std::cout << std::fixed << "esecuzioni: " << esecuzioni << " per programma, alternate\n"
              << std::setprecision(1) << "tempo reale, mediana: giorni " << mediana_giorni << " µs, C minimo "
              << mediana_minimo << " µs, " << std::setprecision(3) << "rapporto " << rapporto_tempo
              << " (obiettivo <= " << obiettivo_tempo << ")\n"
              << "istruzioni (callgrind): giorni " << istruzioni_giorni << ", C minimo " << istruzioni_minimo
              << ", rapporto " << rapporto_istruzioni << " (obiettivo <= " << obiettivo_istruzioni << ")\n"
              << (rispettati ? "obiettivi rispettati" : "OBIETTIVI NON RISPETTATI") << '\n';
    return rispettati ? 0 : 1;
}
