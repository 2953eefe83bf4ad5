# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# cmake -DORIGINE=FILE -DDESTINAZIONE=FILE -P crlf.cmake: ORIGINE con l'a
# capo di Windows (CRLF) in DESTINAZIONE, anche dove aveva già CRLF, e con
# un a capo alla fine.
file(READ "${ORIGINE}" testo)
string(REPLACE "\r\n" "\n" testo "${testo}")
if(NOT testo MATCHES "\n$")
  string(APPEND testo "\n")
endif()
string(REPLACE "\n" "\r\n" testo "${testo}")
file(WRITE "${DESTINAZIONE}" "${testo}")
