#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
"""Esegue il benchmark di Calcolo e di std::chrono e ne riporta il rapporto.

Uso: calcolo.py CALCOLO_BENCH. Le ripetizioni dei due si alternano in
ordine casuale, così un disturbo della macchina non pesa su uno solo; il
rapporto usa il tempo migliore di ciascuno, il costo proprio del codice.
Esce con 1 se Calcolo è più lento.
"""
import json
import statistics
import subprocess
import sys
import tempfile


def main() -> int:
    with tempfile.NamedTemporaryFile(suffix=".json") as risultati:
        subprocess.run(
            [sys.argv[1], "--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
             "--benchmark_min_time=0.2", f"--benchmark_out={risultati.name}", "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL)
        with open(risultati.name, encoding="utf-8") as file:
            misure = json.load(file)["benchmarks"]
    tempi = {}
    for m in misure:
        if m.get("run_type") == "iteration":
            tempi.setdefault(m["run_name"], []).append(m["per_data"] * 1e9)
    for nome, valori in tempi.items():
        print(f"{nome}: migliore {min(valori):.2f} ns per data, mediana {statistics.median(valori):.2f} ns "
              f"({len(valori)} ripetizioni)")
    rapporto = min(tempi["MisuraCalcolo"]) / min(tempi["MisuraChrono"])
    print(f"rapporto Calcolo / std::chrono {rapporto:.3f} (obiettivo <= 1)")
    print("obiettivo rispettato" if rapporto <= 1 else "OBIETTIVO NON RISPETTATO")
    return 0 if rapporto <= 1 else 1


if __name__ == "__main__":
    sys.exit(main())
