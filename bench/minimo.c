// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 gli autori di giorni
/* Il programma più economico che dia la stessa risposta: legge le stesse
   sei cifre con scanf, scrive le stesse tre parti della riga, scaricando
   ogni domanda prima di leggere. Metro di paragone, non controlla nulla. */
#include <stdio.h>

static const int trascorsi[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

static long numero(int g, int m, int a) {
    const long t = (long)a - 1900;
    return 365 * t + (t - 1) / 4 + trascorsi[m - 1] + g + (m > 2 && a % 4 == 0);
}

int main(void) {
    int g1, m1, a1, g2, m2, a2;
    fputs("Prima data (gg mm aaaa): ", stdout);
    fflush(stdout);
    if (scanf("%d%d%d", &g1, &m1, &a1) != 3 || m1 < 1 || m1 > 12)
        return 1;
    fputs("Seconda data (gg mm aaaa): ", stdout);
    fflush(stdout);
    if (scanf("%d%d%d", &g2, &m2, &a2) != 3 || m2 < 1 || m2 > 12)
        return 1;
    printf("Giorni di differenza = %ld\n", numero(g2, m2, a2) - numero(g1, m1, a1));
    return fflush(stdout) != 0;
}
