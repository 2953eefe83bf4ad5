# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Ciò che i pacchetti del rilascio portano collegato staticamente, letto da
# strumenti/rilascio.sh (source): le righe «collegato» della registrazione,
# l'avviso quando Debian ne ha una versione più nuova e la distinta SPDX di
# ogni pacchetto, fatta da quelle righe.

# La licenza del codice di ogni libreria, come la dice cmake/avvisi.cmake
# per il componente che la contiene.
licenza_collegata() {
  case $1 in
    libc.a) echo LGPL-2.1-or-later ;;
    libstdc++.a | libgcc.a) echo "GPL-3.0-or-later WITH GCC-exception-3.1" ;;
    libmingwex.a) echo ZPL-2.1 ;;
  esac
}

# collegati NOME COMPILATORE: una riga per libreria che COMPILATORE
# collega, «collegato NOME LIBRERIA PACCHETTO VERSIONE ARCHITETTURA
# FONTE=VERSIONE [CODICE=VERSIONE]»: il pacchetto Debian che la dà, la sua
# fonte e, per un pacchetto incrociato (cross-toolchain-base,
# gcc-12-cross), la fonte del codice come la nomina il suo Built-Using.
collegati() {
  local nome=$1 compilatore=$2 libreria percorso vero pacchetto campi codice
  for libreria in libc.a libstdc++.a libgcc.a libmingwex.a; do
    percorso=$("$compilatore" -print-file-name="$libreria")
    # Un nome senza percorso: quel compilatore non ha la libreria.
    [[ $percorso == /* ]] || continue
    vero=$(realpath -- "$percorso") || return 1
    pacchetto=$({ dpkg-query -S "$vero" 2>/dev/null || dpkg-query -S "${vero#/usr}"; } | sed 's/:.*//; s/, .*//') || return 1
    case $libreria in
      libc.a) codice=glibc ;;
      libmingwex.a) codice=mingw-w64 ;;
      *) codice='gcc-[0-9]+' ;;
    esac
    # shellcheck disable=SC2016 # il formato è di dpkg-query
    campi=$(dpkg-query -W -f '${Version} ${Architecture} ${source:Package}=${source:Version}|${Built-Using}' "$pacchetto") || return 1
    awk -v testa="collegato $nome $libreria $pacchetto" -v codice="^($codice)\$" '{
      split($0, parti, "|")
      riga = testa " " parti[1]
      split(parti[1], campi, " ")
      split(campi[3], fonte, "=")
      if (fonte[1] !~ codice) {
        n = split(parti[2], usati, ",")
        for (i = 1; i <= n; i++)
          if (match(usati[i], /[^ (]+ \(= [^)]+\)/)) {
            voce = substr(usati[i], RSTART, RLENGTH)
            split(voce, pezzi, " ")
            sub(/\)$/, "", pezzi[3])
            if (pezzi[1] ~ codice) { riga = riga " " pezzi[1] "=" pezzi[3]; break }
          }
      }
      print riga
    }' <<<"$campi"
  done
}

# piu_nuova INSTALLATA CANDIDATA: vero se CANDIDATA, la versione che apt
# installerebbe, viene dopo INSTALLATA per dpkg; «(none)» non conta.
piu_nuova() {
  [[ $1 != "(none)" && $2 != "(none)" ]] && dpkg --compare-versions "$2" gt "$1"
}

# aggiornamenti: dalle righe «collegato» dello standard input, un avviso per
# ogni pacchetto collegato di cui Debian conosce una versione più nuova
# (apt-cache policy): i pacchetti porterebbero il codice vecchio.
aggiornamenti() {
  local pacchetto politica installata candidata
  while read -r pacchetto; do
    politica=$(apt-cache policy -- "$pacchetto" 2>/dev/null) || continue
    installata=$(sed -n 's/^  Installed: //p' <<<"$politica")
    candidata=$(sed -n 's/^  Candidate: //p' <<<"$politica")
    if piu_nuova "$installata" "$candidata"; then
      echo "rilascio.sh: attenzione: i pacchetti collegano $pacchetto $installata, e Debian ne ha $candidata (apt-cache policy $pacchetto): se è un aggiornamento di sicurezza, installarlo e preparare una versione nuova (SECURITY.md)"
    fi
  done < <(awk '$1 == "collegato" { print $4 }' | sort -u)
}

# distinta REGISTRO ARTEFATTO NOME LICENZA: la distinta SPDX 2.3 (tag-value)
# del pacchetto ARTEFATTO, compilato per il processore NOME con la licenza
# LICENZA: giorni, i suoi sorgenti e ciò che vi è collegato staticamente,
# dalle righe «collegato» di REGISTRO, la registrazione del rilascio. La
# data è SOURCE_DATE_EPOCH del registro: la distinta non cambia da un
# rilascio all'altro dello stesso commit.
distinta() {
  local registro=$1 artefatto=$2 nome=$3 licenza=$4 versione manutentore sito data somma sorgenti
  versione=$(sed -n 's/^giorni //p' "$registro")
  manutentore=$(sed -n 's/^GIORNI_MANUTENTORE //p' "$registro")
  sito=$(sed -n 's/^GIORNI_SITO //p' "$registro")
  data=$(date -u -d "@$(sed -n 's/^SOURCE_DATE_EPOCH //p' "$registro")" +%Y-%m-%dT%H:%M:%SZ) || return 1
  somma=$(sha256sum <"$artefatto") || return 1
  sorgenti=$(sha256sum <"$(dirname -- "$artefatto")/giorni-$versione.tar.gz") || return 1
  local file=${artefatto##*/}
  # «Nome (indirizzo)»: la forma di SPDX per una persona.
  local persona=$manutentore
  [[ ! $manutentore =~ ^(.*[^[:space:]])[[:space:]]*\<(.*)\>$ ]] || persona="${BASH_REMATCH[1]} (${BASH_REMATCH[2]})"
  cat <<FINE
SPDXVersion: SPDX-2.3
DataLicense: CC0-1.0
SPDXID: SPDXRef-DOCUMENT
DocumentName: $file
DocumentNamespace: ${sito}spdx/$file-${somma%% *}
Creator: Person: $persona
Creator: Tool: giorni-rilascio-$versione
Created: $data
DocumentComment: <text>Ciò che $file contiene e ciò che vi è collegato staticamente, dalla registrazione giorni-$versione-compilazione.txt.</text>

PackageName: giorni
SPDXID: SPDXRef-giorni
PackageVersion: $versione
PackageFileName: $file
PackageSupplier: Person: $persona
PackageDownloadLocation: ${sito}$file
FilesAnalyzed: false
PackageChecksum: SHA256: ${somma%% *}
PackageLicenseConcluded: NOASSERTION
PackageLicenseDeclared: $licenza
PackageCopyrightText: <text>2026 gli autori di giorni, elencati in AUTHORS</text>
PrimaryPackagePurpose: APPLICATION

PackageName: giorni-sorgenti
SPDXID: SPDXRef-sorgenti
PackageVersion: $versione
PackageFileName: giorni-$versione.tar.gz
PackageSupplier: Person: $persona
PackageDownloadLocation: ${sito}giorni-$versione.tar.gz
FilesAnalyzed: false
PackageChecksum: SHA256: ${sorgenti%% *}
PackageLicenseConcluded: NOASSERTION
PackageLicenseDeclared: $licenza
PackageCopyrightText: <text>2026 gli autori di giorni, elencati in AUTHORS</text>
PrimaryPackagePurpose: SOURCE
FINE
  local relazioni="Relationship: SPDXRef-DOCUMENT DESCRIBES SPDXRef-giorni
Relationship: SPDXRef-giorni GENERATED_FROM SPDXRef-sorgenti"
  local _ libreria pacchetto versione_pacchetto architettura fonte codice id
  while read -r _ _ libreria pacchetto versione_pacchetto architettura fonte codice; do
    codice=${codice:-$fonte}
    id=SPDXRef-${libreria//+/x}
    cat <<FINE

PackageName: ${codice%%=*}
SPDXID: $id
PackageVersion: ${codice#*=}
PackageSupplier: Organization: Debian
PackageDownloadLocation: NOASSERTION
FilesAnalyzed: false
PackageSourceInfo: $libreria dal pacchetto Debian $pacchetto $versione_pacchetto ($architettura), della fonte ${fonte%%=*} ${fonte#*=}, con il codice della fonte ${codice%%=*} ${codice#*=}
PackageLicenseConcluded: NOASSERTION
PackageLicenseDeclared: $(licenza_collegata "$libreria")
PackageCopyrightText: NOASSERTION
PrimaryPackagePurpose: LIBRARY
ExternalRef: PACKAGE-MANAGER purl pkg:deb/debian/$pacchetto@$versione_pacchetto?arch=$architettura
ExternalRef: PACKAGE-MANAGER purl pkg:deb/debian/${codice%%=*}@${codice#*=}?arch=source
FINE
    relazioni+=$'\n'"Relationship: SPDXRef-giorni STATIC_LINK $id"
  done < <(awk -v nome="$nome" '$1 == "collegato" && $2 == nome' "$registro")
  printf '\n%s\n' "$relazioni"
}
