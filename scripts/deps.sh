#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says how to.
# Sourced by run.sh and test.sh.

WB_PACKAGES=(cmake ninja-build g++ mold pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev liblmdb-dev libjemalloc-dev zlib1g-dev libzip-dev qt6-base-dev xvfb x11-utils xauth xdotool imagemagick xclip hunspell hunspell-en-us hunspell-de-de hunspell-fr hunspell-es hunspell-it hunspell-pt-pt verbiste wordnet-base time)

# Prints those of the packages named that are not installed, one a line.
# One query for all of them: a query a package took a fifth of a second,
# over ten seconds for the lists below.
wb_missing_packages() {
  local -A installed=()
  local pkg state
  while read -r pkg state; do
    [ "$state" = "install ok installed" ] && installed["$pkg"]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null)
  for pkg in "$@"; do
    [ -n "${installed[$pkg]:-}" ] || echo "$pkg"
  done
}

wb_install_missing() {
  local missing=()
  mapfile -t missing < <(wb_missing_packages "${WB_PACKAGES[@]}")
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    return $?
  fi
  echo "These packages are missing. Install them, then run this again:"
  echo "  sudo apt-get install ${missing[*]}"
  return 1
}

# FreeDict's dictionaries for the 26 directions among the six languages
# that it has (the demo installation inverts the reverse direction for the
# other four). The demo installation needs them: without them every
# direction holds only its core dictionary of about a hundred entries.
WB_FREEDICT_PACKAGES=()
for wb_source in eng spa deu fra ita por; do
  for wb_target in eng spa deu fra ita por; do
    case "$wb_source-$wb_target" in
      eng-eng|spa-spa|deu-deu|fra-fra|ita-ita|por-por|ita-fra|por-ita|spa-fra|spa-ita) ;;
      *) WB_FREEDICT_PACKAGES+=("dict-freedict-$wb_source-$wb_target") ;;
    esac
  done
done
unset wb_source wb_target

# Apertium's language-pair packages: curated bilingual dictionaries, the
# first-ranked source of the eight directions that English-Spanish,
# Spanish-Portuguese, French-Spanish and Spanish-Italian cover, and routes
# through Catalan and Galician for the others. lttoolbox reads them
# (lt-proc is in lttoolbox; lt-print, in lttoolbox-dev, is what a test
# compares our own reader of the transducers with). The build goes on
# without them where they are absent.
WB_APERTIUM_PACKAGES=(lttoolbox lttoolbox-dev apertium-eng-spa apertium-es-pt apertium-fr-es
  apertium-spa-ita apertium-eng-cat apertium-fra-cat apertium-por-cat apertium-cat-ita
  apertium-spa-cat apertium-en-gl apertium-es-gl apertium-pt-gl)

# Installs the FreeDict and Apertium packages that are missing. Fails (status 1) with a
# message that says what failed and the command to run again when they
# cannot be installed, so that no build goes on with the core dictionaries
# alone by accident.
wb_install_freedict() {
  local missing=()
  mapfile -t missing < <(wb_missing_packages "${WB_FREEDICT_PACKAGES[@]}" "${WB_APERTIUM_PACKAGES[@]}")
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo="sudo "
  if [ "$(id -u)" -eq 0 ]; then
    sudo=""
    echo "Installing the FreeDict and Apertium dictionaries: ${missing[*]}"
    if DEBIAN_FRONTEND=noninteractive apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"; then
      return 0
    fi
  fi
  {
    echo
    echo "ERROR: the FreeDict and Apertium dictionary packages could not be installed"
    echo "(${#missing[@]} missing: ${missing[*]})."
    echo "The demo installation needs them for its dictionaries. Install them"
    echo "(another package manager may hold the lock: wait for it to finish), then run this again:"
    echo "    ${sudo}apt-get install ${missing[*]}"
    echo "To build the small demo with the core dictionaries alone on purpose:"
    echo "    ./run.sh --core-only      (or WB_CORE_ONLY=1 ./run.sh)"
  } >&2
  return 1
}

# Parallel jobs for the build.
wb_jobs() {
  nproc 2>/dev/null || echo 2
}
