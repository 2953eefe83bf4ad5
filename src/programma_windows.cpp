// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include <windows.h>

#include "console.h"
#include "flussi_windows.h"
#include "programma.h"
#include "schermo.h"

namespace {

// Ctrl-C termina il processo con lo stato che Windows gli dà, anche dove il
// gestore predefinito del sistema ne dà un altro (wine: 0), e ovunque giri.
BOOL WINAPI AlCtrlC(DWORD /*evento*/) {
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

int DialogoStandard() {
    (void)SetConsoleCtrlHandler(AlCtrlC, TRUE);
    const HANDLE ingresso = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE uscita = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errori = GetStdHandle(STD_ERROR_HANDLE);
    schermo lo_schermo;
    const bool errori_su_console = Console(errori);
    const bool da_console = Console(ingresso);
    const bool su_console = Console(uscita);
    // Lo schermo è la console degli errori, o con gli errori altrove quella
    // su cui si battono le date e si leggono le domande.
    schermo* const sullo_schermo = errori_su_console || (da_console && su_console) ? &lo_schermo : nullptr;
    console_ingresso console{
        .handle = ingresso,
        .chiamate = &della_console,
        .sullo_schermo = sullo_schermo,
    };
    file_ingresso file{ingresso, &del_file, GetFileType(ingresso) == FILE_TYPE_PIPE};
    const int stato = DialogoSu({
        .leggi = da_console ? PrelevaDallaConsole : PrelevaFile,
        .ingresso = da_console ? static_cast<void*>(&console) : static_cast<void*>(&file),
        .scrivi_uscita = su_console ? ConsegnaConsole : ConsegnaFile,
        .uscita = uscita,
        .scrivi_errori = errori_su_console ? ConsegnaConsole : ConsegnaFile,
        .errori = errori,
        .lo_schermo = sullo_schermo,
        // L'eco di ciò che si batte la segue la console stessa (console_ingresso).
        .ingresso_sullo_schermo = false,
        .uscita_sullo_schermo = su_console,
        .errori_sullo_schermo = errori_su_console,
        .chiudi_uscita = su_console ? nullptr : ChiudiFile,
        .restituisci = GetFileType(ingresso) == FILE_TYPE_DISK ? RestituisciFile : nullptr,
    });
    if (!da_console) {
        return stato;
    }
    // La riga della sesta voce o dell'errore era tutta per il programma,
    // anche oltre il blocco letto: il prompt dei comandi non ne esegue il
    // resto. Dopo un errore nemmeno le righe battute dopo di lei, né ciò che
    // arriva ancora prima di una pausa; in una console sua, dove nessuno le
    // legge dopo, mai: non chiuderebbero la finestra al posto dell'Invio.
    FinisciLaRiga(console);
    const bool attende = su_console && ConsoleSoltantoSua(ProcessiDellaConsole);
    if (stato != 0) {
        ScartaFinoAllaPausa(console);
    } else if (attende) {
        ScartaConsole(console);
    }
    if (attende) {
        AttendiInvio(console, ConsegnaConsole, uscita);
    }
    return stato;
}
