// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
// Calcolo a confronto con la conversione di std::chrono sulle stesse date
// casuali del calendario gregoriano, dal 1901 al 28 febbraio 2100.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "data.h"

namespace {

// Times two ways of turning a date into a day number, Calcolo and the std::chrono conversion, each
// summing over one shared sample of 4096 dates. Genera draws the sample and stores each date at
// the same index in both vectors, once per representation. Prova builds it once and hands it to
// both benchmarks, which report their cost per date through PerData.
struct date_prova {
    std::vector<data> date;
    std::vector<std::chrono::year_month_day> ymd;
};

date_prova Genera() {
    using namespace std::chrono;
    const int primo = sys_days{year{1901} / January / 1}.time_since_epoch().count();
    // Both bounds can be drawn. Between them each year divisible by 4 is a Gregorian leap year, so
    // both sides count the same days; 1 March 2100 would already differ by one.
    const int ultimo = sys_days{year{2100} / February / 28}.time_since_epoch().count();
    // Seme fisso: ogni esecuzione misura le stesse date.
    std::mt19937 generatore(20161225);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    std::uniform_int_distribution<int> scelta(primo, ultimo);
    date_prova prova;
    prova.date.reserve(4096);
    prova.ymd.reserve(4096);
    for (int i = 0; i < 4096; ++i) {
        const year_month_day ymd{sys_days{days{scelta(generatore)}}};
        prova.ymd.push_back(ymd);
        prova.date.push_back(data{static_cast<std::int32_t>(static_cast<unsigned>(ymd.day())),
                                  static_cast<std::int32_t>(static_cast<unsigned>(ymd.month())),
                                  static_cast<int>(ymd.year())});
    }
    return prova;
}

const date_prova& Prova() {
    // Built on the first call, which each benchmark makes before its timed loop, so generation is
    // not measured.
    static const date_prova prova = Genera();
    return prova;
}

void PerData(benchmark::State& stato, std::size_t quante) {
    // Inverting the rate gives seconds per date: 4096 dates in 8.192 µs per iteration show as 2
    // ns.
    stato.counters["per_data"] = benchmark::Counter(
        static_cast<double>(quante), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void MisuraCalcolo(benchmark::State& stato) {
    const std::vector<data>& date = Prova().date;
    for (auto _ : stato) {
        std::int64_t somma = 0;
        for (const data d : date) {
            somma += Calcolo(d);
        }
        // Without a use of the sum the compiler could drop the whole inner loop.
        benchmark::DoNotOptimize(somma);
    }
    PerData(stato, date.size());
}

void MisuraChrono(benchmark::State& stato) {
    const std::vector<std::chrono::year_month_day>& date = Prova().ymd;
    for (auto _ : stato) {
        std::int64_t somma = 0;
        for (const std::chrono::year_month_day ymd : date) {
            // Counts from 1970, so 1 January 1970 is 0 here and 25568 in Calcolo; the two sums are
            // not comparable.
            somma += std::chrono::sys_days{ymd}.time_since_epoch().count();
        }
        benchmark::DoNotOptimize(somma);
    }
    PerData(stato, date.size());
}

BENCHMARK(MisuraCalcolo);
BENCHMARK(MisuraChrono);

}  // namespace

BENCHMARK_MAIN();
