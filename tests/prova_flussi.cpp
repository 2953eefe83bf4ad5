// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "prova_flussi.h"

#include <poll.h>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "contratto.h"
#include "flussi.h"
#include "flussi_posix.h"
#include "programma.h"
#include "programma_posix.h"
#include "testi.h"
#include "utf8.h"

namespace {

// I byte del copione, uno alla volta; finiti, 0: da lì ogni chiamata
// riesce per intero.
struct copione {
    std::string_view dati;
    std::size_t pos;
};

unsigned Prossimo(copione& c) {
    return c.pos < c.dati.size() ? static_cast<unsigned char>(c.dati[c.pos++]) : 0U;
}

// ----- Il dialogo sopra chiamate POSIX finte -----

enum class guasto : std::uint8_t { nessuno, lettura, uscita, errori };

// Una prova del dialogo: la configurazione, il copione e ciò che si è visto.
// Il terminale degli errori, se c'è, è finto: sa in che colonna sta il
// cursore, dalle scritture del programma e dall'eco di ciò che si batte.
struct prova_posix {
    copione c;
    std::string ingresso;
    std::size_t battuti;  // i byte dell'ingresso che ci sono già (tutti, se non viene dal terminale)
    std::size_t letti;
    bool terminale;       // lo standard error è il terminale
    bool da_terminale;    // lo standard input è un terminale: il terminale, se c'è
    eco eco_dei_battuti;  // che cosa il terminale mostra di ciò che si batte
    bool uscita_sullo_schermo;
    bool elaborato;  // \n riporta alla colonna 0
    bool canonico;   // da un terminale una lettura dà una riga
    bool guasto_ammesso;
    guasto fatto;
    std::array<std::vector<std::string>, 3> consegne;
    std::array<std::string, 3> arrivati;  // i byte che le scritture hanno accettato
    std::size_t colonna;
    bool riga_vuota;            // sulla riga del cursore non c'è ancora nulla
    std::size_t continuazioni;  // i byte che mancano al carattere UTF-8 cominciato
    bool ultimo_del_programma;  // l'ultima cosa sullo schermo è del programma, non un'eco
    // La prossima scrittura è la prima di una consegna. Solo lì una
    // scrittura si guasta per sempre: dopo una parte già scritta, dove resti
    // il cursore non lo sa nemmeno il programma.
    bool inizio_consegna;
    // Il programma ha chiesto quanti byte attendono, e non ha consegnato
    // nulla dopo: una lettura ora vuota l'attesa prima della riga d'errore,
    // che è già decisa. Se è lei a guastarsi, la riga resta quella.
    bool chiesto_in_attesa;
    bool guasto_vuotando;
    std::string difetto;
};
prova_posix p;

ssize_t Errore(int e) {
    errno = e;
    return -1;
}

// C'è un terminale: quello degli errori, o quello su cui si battono le date
// e si leggono le domande, con gli errori altrove.
bool CEUnoSchermo() {
    return p.terminale || (p.uscita_sullo_schermo && p.da_terminale);
}

bool SulloSchermo(int fd) {
    return (fd == 2 && p.terminale) || (fd == 1 && p.uscita_sullo_schermo && CEUnoSchermo());
}

// Un byte sullo schermo, scritto dal programma o ripetuto dal terminale:
// senza elaborazione dell'uscita \n scende di una riga e basta; l'eco di un
// controllo (anche di \r) è ^X, come con ECHOCTL, che è il predefinito.
// L'Invio si legge \n anche fuori dal modo canonico, e va a capo.
void Mostra(char b, bool del_programma) {
    const bool a_capo = b == '\n';
    p.riga_vuota = a_capo || (p.riga_vuota && b == '\r' && del_programma);
    if (a_capo) {
        p.colonna = p.elaborato ? 0 : p.colonna;
    } else if (del_programma && b == '\r') {
        p.colonna = 0;
    } else if (!del_programma && static_cast<unsigned char>(b) < 0x20 && b != '\t') {
        p.colonna += 2;
    } else if (p.continuazioni > 0 && (static_cast<unsigned char>(b) & 0xC0U) == 0x80) {
        --p.continuazioni;  // dentro un carattere UTF-8
    } else {
        ++p.colonna;  // un carattere, o un byte non valido mostrato da solo
        const auto primo = static_cast<unsigned char>(b);
        p.continuazioni = 0;
        if (primo >= 0xF0) {
            p.continuazioni = 3;
        } else if (primo >= 0xE0) {
            p.continuazioni = 2;
        } else if (primo >= 0xC0) {
            p.continuazioni = 1;
        }
    }
    if (b == '\n' || b == '\r' || static_cast<unsigned char>(b) < 0x20) {
        p.continuazioni = 0;
    }
    p.ultimo_del_programma = del_programma;
}

// Come finisce ciò che si batte tutto insieme.
enum class battuta : std::uint8_t {
    // con un Invio, se ne contiene uno: il resto di una riga battuto dopo,
    // mentre il programma lavora, comparirebbe in un momento che il
    // programma non può sapere
    invio_se_c_e,
    solo_righe_intere
};

// Si battono altri `quanti` byte dell'ingresso: il terminale li ripete subito.
// Senza elaborazione dell'uscita, o senza modo canonico, si batte una riga
// alla volta: righe incollate insieme lasciano il cursore dove il programma
// non può saperlo, perché la coda dice quanti byte attendono, non quali.
// Senza modo canonico anche \r chiude una riga, come l'Invio senza icrnl.
void Battuti(std::size_t quanti, battuta come) {
    std::size_t fine = std::min(p.ingresso.size(), p.battuti + quanti);
    const std::string_view finora = std::string_view(p.ingresso).substr(0, fine);
    std::size_t invio = finora.find_first_of("\r\n", p.battuti);
    if (p.canonico) {
        invio = p.elaborato ? finora.rfind('\n') : finora.find('\n', p.battuti);
    }
    const bool righe = invio != std::string_view::npos && invio >= p.battuti;
    if (righe) {
        fine = invio + 1;
    } else if (come == battuta::solo_righe_intere) {
        fine = p.battuti;
    }
    for (; p.battuti < fine; ++p.battuti) {
        const char b = p.ingresso[p.battuti];
        const bool mostrato = p.eco_dei_battuti == eco::tutto || (p.eco_dei_battuti == eco::solo_a_capo && b == '\n');
        if (CEUnoSchermo() && mostrato) {
            Mostra(b, false);
        }
    }
}

// Un guasto definitivo, se il copione lo chiede e non ce n'è già stato uno.
bool Guasto(unsigned op, guasto quale) {
    if (op % 8 != 3 || !p.guasto_ammesso || p.fatto != guasto::nessuno) {
        return false;
    }
    p.fatto = quale;
    return true;
}

// Un'interruzione da un segnale o un descrittore non ancora pronto, se il
// copione li chiede: l'errno, o 0.
int Transitorio(unsigned op) {
    switch (op % 8) {
        case 1:
            return EINTR;
        case 2:
            return EAGAIN;
        default:
            return 0;
    }
}

// Il risultato è già consegnato per intero.
bool RisultatoScritto() {
    return p.arrivati[1].find("Giorni di differenza = ") != std::string::npos && p.arrivati[1].ends_with('\n');
}

ssize_t LeggiFinto(int /*fd*/, void* blocco, std::size_t capienza) {
    if (p.fatto == guasto::lettura) {
        return Errore(EIO);
    }
    const unsigned op = Prossimo(p.c);
    if (const int e = Transitorio(op); e != 0) {
        return Errore(e);
    }
    if (Guasto(op, guasto::lettura)) {
        // Anche dopo il risultato, mentre si legge il resto della riga della
        // sesta voce fino al suo Invio: l'esito è già deciso.
        p.guasto_vuotando = p.chiesto_in_attesa || RisultatoScritto();
        return Errore(EIO);
    }
    std::string_view pronti;
    // Dal terminale chi legge attende che si batta qualcosa: in modo
    // canonico una riga intera, o ciò che un Ctrl-D consegna senza Invio.
    while (true) {
        pronti = std::string_view(p.ingresso).substr(p.letti, p.battuti - p.letti);
        if (!p.da_terminale || p.battuti == p.ingresso.size()) {
            break;
        }
        if (!p.canonico && !pronti.empty()) {
            break;
        }
        if (p.canonico &&
            (pronti.find('\n') != std::string_view::npos || (!pronti.empty() && Prossimo(p.c) % 4 == 0))) {
            break;
        }
        Battuti(1 + Prossimo(p.c) % 24, battuta::invio_se_c_e);
    }
    // In modo canonico una riga per lettura; senza Invio, ciò che c'è.
    if (const std::size_t invio = pronti.find('\n'); p.da_terminale && p.canonico && invio != std::string_view::npos) {
        pronti = pronti.substr(0, invio + 1);
    }
    // Da una pipe o da un file una lettura può dare meno di quanto c'è; dal
    // terminale dà tutto ciò che è pronto.
    std::size_t n = std::min(capienza, pronti.size());
    if (!p.da_terminale && op / 8 != 0) {
        n = std::min<std::size_t>(n, op / 8);
    }
    std::memcpy(blocco, pronti.data(), n);
    p.letti += n;
    return static_cast<ssize_t>(n);
}

ssize_t ScriviFinto(int fd, const void* dati, std::size_t quanti) {
    if ((fd == 1 && p.fatto == guasto::uscita) || (fd == 2 && p.fatto == guasto::errori)) {
        return Errore(EIO);
    }
    const unsigned op = Prossimo(p.c);
    if (const int e = Transitorio(op); e != 0) {
        return Errore(e);
    }
    const bool inizio = p.inizio_consegna;
    p.inizio_consegna = false;
    if (inizio && Guasto(op, fd == 1 ? guasto::uscita : guasto::errori)) {
        return Errore(EIO);
    }
    const std::size_t n = op / 8 == 0 ? quanti : std::min<std::size_t>(quanti, op / 8);
    const std::string_view scritti(static_cast<const char*>(dati), n);
    p.arrivati.at(static_cast<std::size_t>(fd)) += scritti;
    if (SulloSchermo(fd)) {
        for (const char b : scritti) {
            Mostra(b, true);
        }
    }
    return static_cast<ssize_t>(n);
}

int AttendiFinto(pollfd* descrittori, nfds_t /*quanti*/, int /*millisecondi*/) {
    const unsigned op = Prossimo(p.c);
    if (op % 8 == 1) {
        return static_cast<int>(Errore(EINTR));
    }
    const int fd = descrittori[0].fd;
    if (fd == 0 && Guasto(op, guasto::lettura)) {
        p.guasto_vuotando = p.chiesto_in_attesa || RisultatoScritto();
        return static_cast<int>(Errore(ENOMEM));
    }
    // Finito il copione, il terminale si chiude: fuori dal modo canonico è
    // la sola fine dell'ingresso.
    const bool chiuso = fd == 0 && p.da_terminale && p.letti == p.ingresso.size();
    descrittori[0].revents = chiuso ? static_cast<short>(POLLHUP) : descrittori[0].events;
    return 1;
}

// L'attesa di chi legge anche la ripresa dopo uno stop, che qui non viene:
// come ogni altra attesa.
int AttendiSegnaliFinto(pollfd* descrittori, nfds_t quanti, const timespec* /*tempo*/, const sigset_t* /*maschera*/) {
    return AttendiFinto(descrittori, quanti, -1);
}

int InCodaFinta(int /*fd*/) {
    p.chiesto_in_attesa = true;
    const std::string_view pronti = std::string_view(p.ingresso).substr(p.letti, p.battuti - p.letti);
    if (!p.canonico) {
        return static_cast<int>(pronti.size());
    }
    const std::size_t riga = pronti.rfind('\n');
    return riga == std::string_view::npos ? 0 : static_cast<int>(riga + 1);
}

constexpr chiamate_posix finte{LeggiFinto,          ScriviFinto, AttendiFinto, [](int) { return 0; },
                               AttendiSegnaliFinto, InCodaFinta};

void Difetto(const std::string& quale) {
    if (p.difetto.empty()) {
        p.difetto = quale;
    }
}

// Ogni consegna si annota, e se riesce arriva per intero; sul terminale la
// riga d'errore comincia al margine, il risultato al margine o dopo il testo
// del programma, e nessuna consegna lascia una riga vuota prima di sé.
std::ptrdiff_t ConsegnaAnnotata(void* destinazione, std::string_view dati) {
    const int fd = static_cast<const descrittore*>(destinazione)->fd;
    p.consegne.at(static_cast<std::size_t>(fd)).emplace_back(dati);
    p.inizio_consegna = true;
    p.chiesto_in_attesa = false;
    if (SulloSchermo(fd)) {
        // Un a capo che lascia vuota la riga che scende, o un \r che torna su
        // una riga già scritta, non portano al margine: lo mancano.
        const std::string_view a_capo = p.elaborato ? "\n" : "\r\n";
        const bool scende = dati.starts_with(a_capo);
        const bool torna = !scende && dati.starts_with('\r');
        if (scende && p.riga_vuota) {
            Difetto("terminale: una riga vuota prima di «" + std::string(dati.substr(a_capo.size())) + "»");
        }
        if (torna && !p.riga_vuota) {
            Difetto("terminale: «" + std::string(dati.substr(1)) + "» scrive sopra una riga già scritta");
        }
        const bool errore = fd == 2;
        const bool risposta = dati.find("Giorni di differenza = ") != std::string_view::npos;
        if (!scende && !torna && p.colonna != 0 && (errore || (risposta && !p.ultimo_del_programma))) {
            Difetto("terminale: «" + std::string(dati) + "» non comincia al margine (colonna " +
                    std::to_string(p.colonna) + ")");
        }
    }
    const std::size_t prima = p.arrivati.at(static_cast<std::size_t>(fd)).size();
    const std::ptrdiff_t consegnati = Consegna(destinazione, dati);
    if (consegnati >= 0 && (static_cast<std::size_t>(consegnati) != dati.size() ||
                            p.arrivati.at(static_cast<std::size_t>(fd)).substr(prima) != dati)) {
        Difetto("la consegna riuscita di «" + std::string(dati) + "» è arrivata come «" +
                p.arrivati.at(static_cast<std::size_t>(fd)).substr(prima) + "»");
    }
    return consegnati;
}

struct esito {
    int stato;
    std::string uscita;  // le consegne, senza l'a capo messo per il margine
    std::string errori;
};

// Senza l'a capo messo per il margine prima di ogni consegna, e senza il
// \r che senza elaborazione dell'uscita precede ogni \n del programma.
std::string SenzaMargine(const std::vector<std::string>& consegne) {
    std::string testo;
    for (std::string_view c : consegne) {
        for (const std::string_view margine : {"\r\n", "\n", "\r"}) {
            if (c.starts_with(margine)) {
                c.remove_prefix(margine.size());
                break;
            }
        }
        for (std::size_t ritorno = c.find("\r\n"); ritorno != std::string_view::npos; ritorno = c.find("\r\n")) {
            testo.append(c.substr(0, ritorno));
            c.remove_prefix(ritorno + 1);
        }
        testo += c;
    }
    return testo;
}

esito Esegui(const prova_posix& prova) {
    p = prova;
    p.riga_vuota = true;
    p.battuti = p.da_terminale ? 0 : p.ingresso.size();
    // Battuto prima che il programma parta: righe intere, in modo canonico e
    // con l'uscita elaborata. Il resto di una riga, o in modo raw ogni byte,
    // si vede sullo schermo ma non si conta in attesa (FIONREAD); e senza
    // elaborazione anche una riga intera lascia il cursore dove il programma,
    // appena partito, non può saperlo.
    if (p.canonico && p.elaborato) {
        Battuti(Prossimo(p.c) % 32, battuta::solo_righe_intere);
    }
    // Come SulloSchermo vedrebbe i descrittori, e collegati come nel programma.
    const bool da_schermo = CEUnoSchermo() && p.da_terminale;
    const flussi_sullo_schermo visti{
        .c_e = CEUnoSchermo(),
        .errori = p.terminale,
        .ingresso = da_schermo,
        .uscita = CEUnoSchermo() && p.uscita_sullo_schermo,
        .terminale = p.da_terminale,
        .modi = {.elaborato = p.elaborato,
                 .eco_dei_battuti = da_schermo ? p.eco_dei_battuti : eco::nessuna,
                 .canonico = p.da_terminale && p.canonico},
    };
    descrittori_standard d{};
    flussi_standard flussi = FlussiPosix(d, visti, &finte);
    flussi.scrivi_uscita = ConsegnaAnnotata;
    flussi.scrivi_errori = ConsegnaAnnotata;
    // Il descrittore 0 del processo non è l'ingresso finto: non si sposta né si scarta.
    flussi.restituisci = nullptr;
    flussi.scarta_ingresso = nullptr;
    // I modi non si rileggono dal terminale vero del processo.
    flussi.rileggi = nullptr;
    const int stato = DialogoSu(flussi);
    // Ogni riga del programma finisce al margine, anche quella della domanda
    // lasciata quando la riga d'errore va altrove; salvo se è la scrittura a
    // guastarsi. Dopo un risultato scritto altrove il programma non scrive
    // più sullo schermo, e l'eco di ciò che si batte resta dov'è.
    if (CEUnoSchermo() && (stato != 0 || p.ultimo_del_programma) && p.colonna != 0 &&
        (p.fatto == guasto::nessuno || p.fatto == guasto::lettura)) {
        Difetto("terminale: alla fine il cursore è nella colonna " + std::to_string(p.colonna));
    }
    return {stato, SenzaMargine(p.consegne[1]), SenzaMargine(p.consegne[2])};
}

std::string ProvaPosix(copione& c) {
    const unsigned configurazione = Prossimo(c);
    const std::size_t lunghezza = Prossimo(c);
    prova_posix prova{};
    prova.ingresso = std::string(c.dati.substr(std::min(c.pos, c.dati.size()), lunghezza));
    c.pos += prova.ingresso.size();
    // Il riferimento: nessun terminale, ogni chiamata riesce per intero.
    prova.c = {{}, 0};
    prova.elaborato = true;
    prova.canonico = true;
    const esito atteso = Esegui(prova);
    // Dopo un errore l'uscita finisce la riga che ha cominciato.
    if (atteso.stato != 0 && !p.arrivati[1].ends_with('\n')) {
        return "in un pezzo solo l'uscita «" + p.arrivati[1] + "» non finisce la riga";
    }
    if (const std::string guasto = ConfrontaConModello(prova.ingresso, atteso.stato, atteso.uscita, atteso.errori);
        !guasto.empty()) {
        return "in un pezzo solo: " + guasto;
    }
    prova.c = c;
    prova.terminale = (configurazione & 1U) != 0;
    prova.da_terminale = (configurazione & 2U) != 0;
    prova.uscita_sullo_schermo = (configurazione & 4U) != 0;
    prova.elaborato = (configurazione & 8U) == 0;
    prova.canonico = (configurazione & 16U) == 0;
    prova.guasto_ammesso = (configurazione & 32U) != 0;
    // I modi ECHO (spento con 128) ed ECHONL (64), come li legge il programma.
    if ((configurazione & 128U) == 0) {
        prova.eco_dei_battuti = eco::tutto;
    } else if ((configurazione & 64U) != 0 && prova.canonico) {
        prova.eco_dei_battuti = eco::solo_a_capo;
    } else {
        prova.eco_dei_battuti = eco::nessuna;
    }
    const esito visto = Esegui(prova);
    const auto mostra = [&](const esito& e) {
        return "stato " + std::to_string(e.stato) + ", uscita «" + e.uscita + "», errori «" + e.errori + "»";
    };
    const std::string confronto = "; in un pezzo solo " + mostra(atteso) + ", a pezzi " + mostra(visto);
    // Se l'ingresso si guasta mentre attende ciò che si è battuto, dove ne
    // finisca l'eco non lo sa nemmeno il programma: lo schermo non si giudica.
    const bool eco_ignota = p.fatto == guasto::lettura && (p.guasto_vuotando || p.letti < p.battuti);
    if (!p.difetto.empty() && !eco_ignota) {
        return p.difetto + confronto;
    }
    const std::size_t righe_d_errore = p.consegne[2].size();
    switch (p.fatto) {
        case guasto::nessuno:
            if (visto.stato != atteso.stato || visto.uscita != atteso.uscita || visto.errori != atteso.errori) {
                return "diverso" + confronto;
            }
            if (righe_d_errore != (atteso.stato == 0 ? 0U : 1U)) {
                return std::to_string(righe_d_errore) + " consegne di errori" + confronto;
            }
            return "";
        case guasto::lettura:
            // Guasta mentre si legge ciò che attende, prima di una consegna:
            // se l'esito era già deciso resta quello; se no il dialogo lo
            // vede alla lettura seguente.
            if (p.guasto_vuotando && visto.stato == atteso.stato && visto.uscita == atteso.uscita &&
                visto.errori == atteso.errori) {
                return "";
            }
            [[fallthrough]];
        case guasto::uscita: {
            // Guasta l'ultima scrittura, l'a capo che chiude la domanda dopo
            // un errore già scritto: l'esito resta quello.
            if (p.fatto == guasto::uscita && atteso.stato != 0 && visto.stato == atteso.stato &&
                visto.uscita == atteso.uscita && visto.errori == atteso.errori) {
                return "";
            }
            const std::string riga =
                testi::programma +
                std::string(p.fatto == guasto::lettura ? testi::errore_lettura : testi::errore_scrittura) + "\n";
            if (visto.stato != 1 || visto.errori != riga || righe_d_errore != 1 ||
                !atteso.uscita.starts_with(visto.uscita)) {
                return "dopo un guasto definitivo" + confronto;
            }
            return "";
        }
        case guasto::errori:
            if (visto.stato != 1 || atteso.stato != 1 || visto.uscita != atteso.uscita) {
                return "dopo un guasto degli errori" + confronto;
            }
            return "";
    }
    return "";
}

// ----- Uno scrittore che consegna a una console di Windows -----

struct console_finta {
    std::string accettati;
    std::wstring larghi;
};
console_finta console;

// Come la console di Windows: converte in UTF-16 e lascia il carattere
// interrotto alla fine per la consegna seguente.
std::ptrdiff_t ConsegnaAllaConsole(void* /*destinazione*/, std::string_view dati) {
    std::size_t usati = 0;
    console.larghi += Utf16(dati, usati);
    console.accettati += dati.substr(0, usati);
    return static_cast<std::ptrdiff_t>(usati);
}

std::string ProvaScrittore(copione& c) {
    const std::size_t lunghezza = 1 + Prossimo(c);
    const std::string pezzo(c.dati.substr(std::min(c.pos, c.dati.size()), lunghezza));
    c.pos += pezzo.size();
    std::string testo;
    for (unsigned volte = 1 + Prossimo(c) % 16; volte > 0; --volte) {
        testo += pezzo;  // anche più di un buffer intero
    }
    console = {};
    scrittore fuori(ConsegnaAllaConsole, nullptr);
    std::ostream uscita(&fuori);
    for (std::size_t scritti = 0; scritti < testo.size();) {
        const unsigned op = Prossimo(c);
        if (op % 4 == 0) {
            uscita.flush();
        }
        const std::size_t n = std::min<std::size_t>(testo.size() - scritti, 1 + op);
        uscita.write(testo.data() + scritti, static_cast<std::streamsize>(n));
        scritti += n;
    }
    uscita.flush();
    std::size_t usati = 0;
    const std::wstring atteso = Utf16(testo, usati);
    if (!uscita.good() || console.accettati != testo.substr(0, usati) || console.larghi != atteso) {
        return "la console ha ricevuto " + std::to_string(console.accettati.size()) + " byte di " +
               std::to_string(usati) + ", o altri caratteri";
    }
    return "";
}

// ----- La lettura della console di Windows -----

struct lettura_finta {
    copione* c;
    std::wstring larghi;
    std::size_t dati;
    unsigned long errore;
    int interruzioni;
};
lettura_finta tastiera;

bool LeggiConsoleFinta(void* /*handle*/, wchar_t* larghi, unsigned long capienza, unsigned long& letti) {
    const unsigned op = Prossimo(*tastiera.c);
    tastiera.errore = 0;
    letti = 0;
    if (op % 8 == 1) {
        tastiera.errore = lettura_interrotta;  // un Ctrl-C: 0 caratteri
        return op % 16 == 1;
    }
    const std::size_t n = std::min({static_cast<std::size_t>(capienza), tastiera.larghi.size() - tastiera.dati,
                                    op / 8 == 0 ? tastiera.larghi.size() : static_cast<std::size_t>(op / 8)});
    std::wstring::traits_type::copy(larghi, tastiera.larghi.data() + tastiera.dati, n);
    tastiera.dati += n;
    letti = static_cast<unsigned long>(n);
    return true;
}

constexpr chiamate_console console_finte{
    LeggiConsoleFinta,
    [] { return tastiera.errore; },
    [] { ++tastiera.interruzioni; },
};

// I caratteri battuti come la lettura deve darli, contati qui senza il
// codice della console: una coppia di surrogati è un carattere, ogni
// surrogato isolato U+FFFD, e una riga che comincia con Ctrl-Z è la fine.
std::u32string Battuti(std::wstring_view larghi) {
    const auto surrogato = [](std::uint32_t c, std::uint32_t da) { return c >= da && c < da + 0x400; };
    std::u32string punti;
    bool inizio_riga = true;
    for (std::size_t i = 0; i < larghi.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(std::char_traits<wchar_t>::to_int_type(larghi[i]));
        if (inizio_riga && c == 0x1A) {
            break;
        }
        inizio_riga = c == '\n';
        const auto dopo = i + 1 < larghi.size()
                              ? static_cast<std::uint32_t>(std::char_traits<wchar_t>::to_int_type(larghi[i + 1]))
                              : 0U;
        if (surrogato(c, 0xD800) && surrogato(dopo, 0xDC00)) {
            punti += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10U) + (dopo - 0xDC00));
            ++i;
        } else {
            punti += surrogato(c, 0xD800) || surrogato(c, 0xDC00) ? U'\uFFFD' : static_cast<char32_t>(c);
        }
    }
    return punti;
}

std::string ProvaConsole(copione& c) {
    // Caratteri scelti tra quelli che contano (surrogati, a capo, Ctrl-Z) o qualsiasi.
    constexpr wchar_t scelti[] = {L'\r', L'\n', 0x1A, L' ', L'1', L'a', 0xE9, 0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0xFFFD};
    tastiera = {&c, {}, 0, 0, 0};
    for (std::size_t n = Prossimo(c); n > 0; --n) {
        const unsigned b = Prossimo(c);
        tastiera.larghi +=
            b < 2 * std::size(scelti) ? scelti[b % std::size(scelti)] : static_cast<wchar_t>((b << 8U) | Prossimo(c));
    }
    lettura_console tutto;
    std::string atteso = DallaConsole(tastiera.larghi, tutto);
    if (!tutto.finita && tutto.sospeso != 0) {
        atteso += "\xef\xbf\xbd";
    }
    const std::size_t capienza = 6 + Prossimo(c) % 64;
    console_ingresso console_letta{.chiamate = &console_finte};
    std::string letto;
    std::vector<char> blocco(capienza);
    std::ptrdiff_t n = 0;
    int giri = 0;
    while ((n = PrelevaDallaConsole(&console_letta, blocco.data(), capienza)) > 0 && ++giri < 100000) {
        letto.append(blocco.data(), static_cast<std::size_t>(n));
    }
    if (n != 0 || letto != atteso) {
        return "dalla console " + std::to_string(letto.size()) + " byte invece di " + std::to_string(atteso.size());
    }
    // Decodificato, ciò che si è letto è ciò che si è battuto.
    std::u32string punti;
    for (std::size_t i = 0; i < letto.size();) {
        const carattere car = Decodifica(letto, i);
        if (car.tipo != forma::valida) {
            return "dalla console UTF-8 non valido alla posizione " + std::to_string(i);
        }
        punti += static_cast<char32_t>(car.punto);
        i += car.lunghezza;
    }
    if (punti != Battuti(tastiera.larghi)) {
        return "dalla console " + std::to_string(punti.size()) + " caratteri diversi dai " +
               std::to_string(Battuti(tastiera.larghi).size()) + " battuti";
    }
    return "";
}

}  // namespace

std::string ControllaFlussi(std::string_view dati) {
    copione c{dati, 0};
    switch (Prossimo(c) % 3) {
        case 0:
            return ProvaPosix(c);
        case 1:
            return ProvaScrittore(c);
        default:
            break;
    }
    return ProvaConsole(c);
}
