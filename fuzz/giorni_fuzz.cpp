// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// I byte del fuzzer sono lo standard input del dialogo; ogni esecuzione
// deve rispettare il contratto, non soltanto non andare in crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "contratto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* byte, std::size_t quanti) {
    const std::string_view ingresso(reinterpret_cast<const char*>(byte), quanti);
    const std::string guasto = ControllaContratto(ingresso);
    if (!guasto.empty()) {
        (void)std::fprintf(stderr, "contratto violato: %s\n", guasto.c_str());
        std::abort();
    }
    return 0;
}
