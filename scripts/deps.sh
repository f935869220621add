#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says how to.
# Sourced by run.sh and test.sh.

WB_PACKAGES=(cmake ninja-build g++ pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev liblmdb-dev qt6-base-dev xvfb xauth hunspell hunspell-en-us hunspell-de-de hunspell-fr hunspell-es hunspell-it hunspell-pt-pt verbiste)

wb_install_missing() {
  local missing=()
  local pkg
  for pkg in "${WB_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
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

# Parallel jobs for the build.
wb_jobs() {
  nproc 2>/dev/null || echo 2
}
