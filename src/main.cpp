// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
#include "programma.h"

int main() {
    return DialogoStandard();
}
