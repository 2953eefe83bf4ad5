#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 gli autori di giorni
# Prepara in DIR i file di una versione, tutti da un clone senza modifiche.
# La versione è quella di CMakeLists.txt se HEAD porta l'etichetta annotata
# vVERSIONE; da un altro commit VERSIONE~gitN.COMMIT prima dell'etichetta e
# VERSIONE+gitN.COMMIT dopo (strumenti/versione.sh), che dpkg e rpm
# ordinano come i commit. In DIR:
# - giorni-V.tar.gz, i sorgenti (git archive, con la cartella giorni-V/ in
#   cima e senza .git);
# - per ogni processore di pacchetto/processori i pacchetti .deb e .rpm, o
#   per Windows lo ZIP giorni-V-NOME-RPM.zip;
# - PKGBUILD, la ricetta di makepkg per quei sorgenti (la ricetta RPM è
#   dentro, in cima: rpmbuild -ta giorni-V.tar.gz);
# - giorni-V-compilazione.txt, il commit, la data e ogni pacchetto Debian
#   (con la versione) che ha compilato i file, con tutto ciò da cui
#   dipendono, come un .buildinfo: chi ricompila sa che cosa installare per
#   avere gli stessi byte;
# - SHA256SUMS, nel formato di sha256sum, con i soli nomi dei file:
#   cd DIR && sha256sum -c SHA256SUMS;
# - con GIORNI_CHIAVE (una chiave di GnuPG): SHA256SUMS.asc e
#   giorni-V.tar.gz.asc, le firme staccate, e giorni-chiave.asc, la chiave
#   pubblica. I pacchetti non si firmano dentro: la firma di un .rpm porta
#   la sua ora. SHA256SUMS non elenca le firme né la chiave.
# Ogni pacchetto porta gli avvisi di ciò che vi è collegato staticamente,
# con i testi interi delle licenze: se per un compilatore un avviso non si
# trova (cmake/avvisi.cmake), non si fa nulla.
# Ogni pacchetto si compila dai sorgenti dell'archivio, non dal clone, con
# le sole opzioni del progetto: CFLAGS, CXXFLAGS, CPPFLAGS e LDFLAGS
# dell'ambiente si ignorano, e lo si dice. Ogni data è quella del commit, o
# SOURCE_DATE_EPOCH se è impostata. Due esecuzioni sullo stesso commit
# danno gli stessi file, byte per byte, qualunque siano l'utente, la umask,
# il fuso, la lingua e la cartella; le firme a parte.
# Prima di cominciare controlla che ci sia tutto ciò che serve; compila in
# una cartella di lavoro e sposta i file in DIR solo quando ci sono tutti:
# DIR non esiste o è vuota, e resta com'era se qualcosa manca o non riesce.
# GIORNI_MANUTENTORE («Nome <indirizzo>») e GIORNI_SITO vanno nei pacchetti
# al posto degli indirizzi segnaposto.
# Uso: strumenti/rilascio.sh DIR
set -euo pipefail
# I permessi dei file nei pacchetti non dipendono da chi li prepara.
umask 022

uso="uso: strumenti/rilascio.sh DIR"
if (($# != 1)); then
  echo "$uso" >&2
  exit 2
fi
errore() {
  echo "rilascio.sh: $*" >&2
  exit 1
}
destinazione=$(realpath -m -- "$1")
cd "$(dirname "$0")/.."
# Il percorso vero, come lo dà git, anche per un clone raggiunto da un collegamento.
sorgente=$(pwd -P)

# I comandi che servono e i pacchetti Debian che li danno.
while read -r comando pacchetto; do
  command -v "$comando" >/dev/null || errore "manca $comando (pacchetto Debian $pacchetto)"
done <<'ELENCO'
git git
cmake cmake
cpack cmake
make make
x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
dpkg-deb dpkg
dpkg-query dpkg
rpm rpm
rpmbuild rpm
strip-nondeterminism strip-nondeterminism
gzip gzip
tar tar
sha256sum coreutils
ELENCO
# I compilatori dei processori del rilascio.
source strumenti/processori.sh
tabella=$(processori compilatore pacchetto deb nome toolchain)
[[ -n $tabella ]] || errore "pacchetto/processori non elenca alcun processore"
while read -r compilatore pacchetto _; do
  command -v "$compilatore" >/dev/null || errore "manca $compilatore (pacchetto Debian $pacchetto)"
done <<<"$tabella"
chiave=${GIORNI_CHIAVE:-}
if [[ -n $chiave ]]; then
  command -v gpg >/dev/null || errore "manca gpg (pacchetto Debian gnupg), che firma con GIORNI_CHIAVE"
  gpg --batch --list-secret-keys -- "$chiave" >/dev/null 2>&1 ||
    errore "GnuPG non ha la chiave segreta «$chiave» (GIORNI_CHIAVE)"
  # Firmare non deve chiedere nulla: si prova su un testo prima di compilare.
  echo prova | gpg --batch --pinentry-mode error --local-user "$chiave" --detach-sign >/dev/null 2>&1 ||
    errore "la chiave «$chiave» non firma senza chiedere la passphrase: darla prima a gpg-agent (per esempio firmando un file a mano), o usare una chiave che non la chiede"
fi
# rpmbuild non sa lavorare in una cartella con spazi nel nome.
if [[ ${TMPDIR:-/tmp} =~ [[:space:]] ]]; then
  errore "TMPDIR («$TMPDIR») ha uno spazio, e rpmbuild non vi lavora: sceglierne uno senza"
fi

if [[ $(git rev-parse --show-toplevel 2>/dev/null) != "$sorgente" ]]; then
  errore "$sorgente non è un clone di git: un rilascio si prepara da un clone (git clone), non dai sorgenti di un archivio"
fi
if [[ -n $(git status --porcelain) ]]; then
  errore "il clone ha modifiche non registrate: un rilascio viene solo da un commit"
fi
if [[ -e $destinazione && ! -d $destinazione ]]; then
  errore "$destinazione non è una cartella: DIR è una cartella vuota o che non esiste"
fi
if [[ -e $destinazione && -n $(ls -A -- "$destinazione") ]]; then
  errore "$destinazione non è vuota"
fi
progetto=$(sed -n 's/^project(giorni VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
test -n "$progetto" || errore "versione non trovata in CMakeLists.txt"
commit=$(git rev-parse HEAD)
versione=$(bash strumenti/versione.sh)
if [[ $versione != "$progetto" ]]; then
  echo "rilascio.sh: HEAD non porta l'etichetta annotata v$progetto: la versione è $versione"
fi
# Le date dei file: quella del commit, se SOURCE_DATE_EPOCH non dice altro.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct HEAD)}

opzioni_comuni=(-DGIORNI_TEST=OFF -DGIORNI_STATIC=ON -DGIORNI_AVVISI_OBBLIGATORI=ON -DGIORNI_VERSIONE_PACCHETTO="$versione")
segnaposto=()
for variabile in GIORNI_MANUTENTORE GIORNI_SITO; do
  if [[ -n ${!variabile:-} ]]; then
    opzioni_comuni+=("-D$variabile=${!variabile}")
  else
    segnaposto+=("$variabile")
  fi
done
if ((${#segnaposto[@]})); then
  echo "rilascio.sh: ${segnaposto[*]} non impostata: i pacchetti portano indirizzi segnaposto"
fi
# Le ricette vi aggiungono il nome dei sorgenti: ${url}giorni-V.tar.gz.
[[ -z ${GIORNI_SITO:-} || $GIORNI_SITO == */ ]] ||
  errore "GIORNI_SITO («$GIORNI_SITO») deve finire con /: le ricette vi aggiungono giorni-$versione.tar.gz"
for variabile in CFLAGS CXXFLAGS CPPFLAGS LDFLAGS; do
  if [[ -n ${!variabile+x} ]]; then
    echo "rilascio.sh: $variabile dell'ambiente ignorata: il rilascio compila con le opzioni del progetto"
    unset "$variabile"
  fi
done

# Lo stesso fuso e la stessa lingua per tutti: le date di uno ZIP sono
# nell'ora locale.
export TZ=UTC LC_ALL=C
lavoro=$(mktemp -d)
trap 'rm -rf --one-file-system "$lavoro"' EXIT

# I processori: per ciascuno il compilatore, ON se è per Windows (senza
# nome Debian), il nome della compilazione e il file di toolchain.
compilatori=$(while read -r compilatore _ deb nome toolchain; do
  echo "$compilatore $([[ $deb == - ]] && echo ON || echo OFF) $nome $toolchain"
done <<<"$tabella")

# Gli avvisi di ciò che ogni compilatore collega, prima di compilare.
while read -r compilatore windows _; do
  motivo=$(cmake -DGIORNI_COMPILATORE="$compilatore" -DGIORNI_WINDOWS="$windows" \
    -DGIORNI_CARTELLA="$lavoro/avvisi/$compilatore" -P cmake/avvisi.cmake 2>/dev/null) ||
    errore "${motivo:-il controllo degli avvisi di $compilatore non è riuscito}: senza gli avvisi nessun rilascio"
  echo "rilascio.sh: $motivo"
done <<<"$compilatori"

pronti=$lavoro/pronti
mkdir "$pronti"

# passo NOME COMANDO…: esegue il comando con l'uscita nel registro del
# passo; se non riesce, il registro resta fuori dalla cartella di lavoro.
passo() {
  local nome=$1 registro=$lavoro/$1.log
  shift
  echo "rilascio.sh: $nome"
  if ! "$@" >>"$registro" 2>&1; then
    local tenuto
    tenuto=$(mktemp "${TMPDIR:-/tmp}/giorni-rilascio-$nome.XXXXXX.log")
    cp "$registro" "$tenuto"
    errore "il passo $nome non è riuscito: il registro è in $tenuto"
  fi
}

# compila NOME FILE_DI_TOOLCHAIN|-: il programma, senza test, in una cartella propria.
compila() {
  local opzioni=(-S "$albero" -B "$lavoro/$1" "${opzioni_comuni[@]}")
  if [[ $2 != - ]]; then
    opzioni+=(-DCMAKE_TOOLCHAIN_FILE="$albero/cmake/$2")
  fi
  cmake "${opzioni[@]}" && cmake --build "$lavoro/$1" --parallel
}

# pacchetti NOME GENERATORE…: i pacchetti di una compilazione, pronti. Le
# voci di uno ZIP non portano l'utente e il gruppo di chi lo prepara.
pacchetti() {
  local nome=$1 generatore
  shift
  for generatore; do
    (cd "$lavoro/$nome" && cpack -G "$generatore") || return 1
  done
  find "$lavoro/$nome" -maxdepth 1 -name '*.zip' -exec strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" {} + ||
    return 1
  find "$lavoro/$nome" -maxdepth 1 \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \) -exec mv -t "$pronti" {} +
}

# sorgenti FILE: l'archivio dei sorgenti, con le date di SOURCE_DATE_EPOCH
# e senza utenti; tar.umask: cartelle e programmi 0755, gli altri file 0644.
# In cima va la ricetta RPM, pacchetto/ricetta-rpm con la versione e la
# cronologia (cmake/cronologia.cmake), con il nome che rpmbuild -ta cerca
# in un archivio. L'estensione è il nome che rpm dà alle sue ricette: quello
# della loro cartella (%_specdir, cioè SPECS), minuscolo e al singolare.
sorgenti() {
  local esportati=$lavoro/esportati cartella_ricette estensione
  cartella_ricette=$(rpm --define "_topdir /" --eval '%{_specdir}') || return 1
  estensione=${cartella_ricette##*/}
  estensione=${estensione,,}
  estensione=${estensione%s}
  [[ -n $estensione ]] || { echo "rpm non dice dove tiene le ricette (%_specdir)"; return 1; }
  local per_rpmbuild=giorni.$estensione
  mkdir "$esportati" &&
    git -c tar.umask=022 archive --format=tar --prefix="giorni-$versione/" HEAD | tar -x -C "$esportati" &&
    cmake -DGIORNI_RICETTA=pacchetto/ricetta-rpm -DGIORNI_USCITA="$esportati/giorni-$versione/$per_rpmbuild" \
      -DGIORNI_NOVITA=NOVITA.md \
      -DGIORNI_PROGETTO="$progetto" -DGIORNI_VERSIONE="$versione" -DGIORNI_DATA="$SOURCE_DATE_EPOCH" \
      -DGIORNI_MANUTENTORE="${GIORNI_MANUTENTORE:-}" -DGIORNI_SITO="${GIORNI_SITO:-}" -P cmake/cronologia.cmake &&
    tar -C "$esportati" --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
      --numeric-owner -c "giorni-$versione" | gzip -9 -n >"$1"
}

# ricetta_arch FILE: il PKGBUILD di makepkg con la versione e l'impronta dei
# sorgenti, e GIORNI_MANUTENTORE e GIORNI_SITO se ci sono. pacman non dà a
# «~» il senso che gli danno dpkg e rpm, e mette 1.0.0~git… dopo 1.0.0:
# pkgver è la versione senza «~» (1.0.0git…, che pacman mette prima), e
# dove la ricetta dice $pkgver, cioè i nomi dei sorgenti e la versione dei
# file, dice $_versione, la versione dei file.
ricetta_arch() {
  local impronta
  # shellcheck disable=SC2016 # $pkgver e $_versione sono della ricetta
  impronta=$(sha256sum <"$pronti/giorni-$versione.tar.gz") &&
    sed -e 's/\$pkgver\b/$_versione/g; s/\${pkgver}/${_versione}/g' \
      -e "s/^pkgver=.*/pkgver=${versione//\~/}\n_versione=$versione/" -e "s/^sha256sums=.*/sha256sums=('${impronta%% *}')/" \
      -e "s/qui l'impronta non c'è ancora (SKIP)/questa è quella di giorni-$versione.tar.gz/" pacchetto/PKGBUILD |
    awk -v manutentore="${GIORNI_MANUTENTORE:-}" -v sito="${GIORNI_SITO:-}" '
      manutentore != "" && /^# Maintainer: / { $0 = "# Maintainer: " manutentore }
      sito != "" && /^url=/ { $0 = "url='"'"'" sito "'"'"'" }
      { print }' >"$1"
}

# chiusura: dai nomi dei pacchetti sullo standard input, ciascuno con ciò
# da cui dipende, di pacchetto in pacchetto (Depends e Pre-Depends, anche
# attraverso i pacchetti virtuali che un installato fornisce), e i
# pacchetti essenziali, che nessuno nomina: come i pacchetti di un
# .buildinfo, risolti su ciò che è installato. Di un gruppo di alternative
# vale la prima che c'è; di un nome con più architetture installate,
# quella di chi lo chiede (o «all»; per chi è «all», quella della
# macchina). Una riga «pacchetto versione architettura» ciascuno, in ordine.
chiusura() {
  local nativa
  nativa=$(dpkg --print-architecture) || return 1
  # shellcheck disable=SC2016 # il formato è di dpkg-query
  awk -F '\t' -v nativa="$nativa" '
    function aggiungi(chiave) {
      if (!(chiave in scelti)) { scelti[chiave] = 1; coda[fine++] = chiave }
    }
    # risolvi(ATOMO, ARCHITETTURA): aggiunge i pacchetti che danno ATOMO a
    # chi ha ARCHITETTURA; 0 se nessuno lo dà.
    function risolvi(atomo, da,    n, i, k, trovati, preferiti, due_punti) {
      sub(/\(.*/, "", atomo)
      gsub(/[ \t]/, "", atomo)
      due_punti = index(atomo, ":")
      if (due_punti) {
        da = substr(atomo, due_punti + 1)
        atomo = substr(atomo, 1, due_punti - 1)
      }
      if (da == "all" || da == "native") da = nativa
      n = split(per_nome[atomo], trovati, " ")
      k = 0
      for (i = 1; i <= n; i++)
        if (da == "any" || architettura[trovati[i]] == "all" || architettura[trovati[i]] == da) preferiti[++k] = trovati[i]
      if (k == 0)
        for (i = 1; i <= n; i++) preferiti[++k] = trovati[i]
      for (i = 1; i <= k; i++) aggiungi(preferiti[i])
      return k
    }
    NR == FNR {
      if (substr($1, 2, 1) != "i") next
      chiave = $2 ":" $3
      versione[chiave] = $4
      architettura[chiave] = $3
      dipende[chiave] = $7
      per_nome[$2] = per_nome[$2] " " chiave
      reale[$2] = reale[$2] " " chiave
      n = split($6, forniti, ",")
      for (i = 1; i <= n; i++) {
        nome = forniti[i]
        sub(/\(.*/, "", nome)
        gsub(/[ \t]/, "", nome)
        if (nome != "") per_nome[nome] = per_nome[nome] " " chiave
      }
      if ($5 == "yes") aggiungi(chiave)
      next
    }
    {
      n = split(reale[$0], trovati, " ")
      for (i = 1; i <= n; i++) aggiungi(trovati[i])
    }
    END {
      for (inizio = 0; inizio < fine; inizio++) {
        chiave = coda[inizio]
        gruppi = split(dipende[chiave], gruppo, ",")
        for (g = 1; g <= gruppi; g++) {
          if (gruppo[g] ~ /^[ \t]*$/) continue
          alternative = split(gruppo[g], alternativa, "|")
          for (a = 1; a <= alternative; a++)
            if (risolvi(alternativa[a], architettura[chiave])) break
        }
      }
      for (chiave in scelti) print substr(chiave, 1, index(chiave, ":") - 1), versione[chiave], architettura[chiave]
    }' <(dpkg-query -W -f '${db:Status-Abbrev}\t${Package}\t${Architecture}\t${Version}\t${Essential}\t${Provides}\t${Depends}, ${Pre-Depends}\n') - |
    sort
}

# compilazione FILE: ciò che ha compilato i file, un pacchetto Debian per
# riga con la versione: i compilatori, le loro librerie e i loro linker, gli
# strumenti, e tutto ciò da cui dipendono (chiusura). Il pacchetto di un
# file si chiede a dpkg-query -S, con il percorso vero e, per i file
# registrati prima di /usr unito, senza /usr.
compilazione() {
  local compilatore windows _ percorsi=() comando libreria percorso
  while read -r compilatore windows _; do
    percorsi+=("$compilatore" "$("$compilatore" -print-prog-name=ld)")
    for libreria in libstdc++.a libgcc.a libc.a libmingwex.a; do
      percorsi+=("$("$compilatore" -print-file-name=$libreria)")
    done
  done <<<"$compilatori"
  for comando in cmake cpack make dpkg-deb rpm rpmbuild strip-nondeterminism gzip tar git sha256sum awk sed \
      x86_64-w64-mingw32-windres; do
    percorsi+=("$comando")
  done
  {
    echo "giorni $versione"
    echo "commit $commit"
    echo "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
    for percorso in "${percorsi[@]}"; do
      [[ $percorso == /* ]] || percorso=$(command -v "$percorso") || continue
      percorso=$(realpath "$percorso")
      dpkg-query -S "$percorso" 2>/dev/null || dpkg-query -S "${percorso#/usr}" 2>/dev/null || true
    done | sed 's/:.*//; s/, /\n/g' | sort -u | chiusura
  } >"$1"
}

passo sorgenti sorgenti "$pronti/giorni-$versione.tar.gz"
tar -xzf "$pronti/giorni-$versione.tar.gz" -C "$lavoro"
albero=$lavoro/giorni-$versione

while read -r _ windows nome toolchain; do
  passo "$nome" compila "$nome" "$toolchain"
  if [[ $windows == ON ]]; then
    passo "$nome" pacchetti "$nome" ZIP
  else
    passo "$nome" pacchetti "$nome" DEB RPM
  fi
done <<<"$compilatori"
passo compilazione compilazione "$pronti/giorni-$versione-compilazione.txt"
passo PKGBUILD ricetta_arch "$pronti/PKGBUILD"

(cd "$pronti" && sha256sum -- *) >"$lavoro/SHA256SUMS"
mv "$lavoro/SHA256SUMS" "$pronti/SHA256SUMS"
if [[ -n $chiave ]]; then
  for firmato in SHA256SUMS "giorni-$versione.tar.gz"; do
    passo firma gpg --batch --pinentry-mode error --yes --armor --local-user "$chiave" --detach-sign \
      --output "$pronti/$firmato.asc" "$pronti/$firmato"
  done
  passo chiave gpg --batch --armor --output "$pronti/giorni-chiave.asc" --export -- "$chiave"
else
  echo "rilascio.sh: GIORNI_CHIAVE non impostata: nulla è firmato"
fi

mkdir -p -- "$destinazione"
mv -- "$pronti"/* "$destinazione/"
echo "rilascio.sh: in $destinazione"
(cd "$destinazione" && cat SHA256SUMS)
