// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// I byte del fuzzer sono un copione per lo strato dei flussi: come si
// dividono letture e scritture, dove un segnale le interrompe, dove un
// descrittore non è pronto o si guasta, e l'ingresso del dialogo. Lo stesso
// ingresso, comunque diviso, deve dare lo stesso risultato (prova_flussi.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "prova_flussi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* byte, std::size_t quanti) {
    const std::string guasto = ControllaFlussi(std::string_view(reinterpret_cast<const char*>(byte), quanti));
    if (!guasto.empty()) {
        (void)std::fprintf(stderr, "flussi: %s\n", guasto.c_str());
        std::abort();
    }
    return 0;
}
