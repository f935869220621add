#!/usr/bin/env bash
# Two installations made from the one the build wrote, each with its
# engine.cfg naming one shared folder of user dictionaries, as two
# checkouts built by run.sh share the user's data folder. In that folder
# lie the user's own dictionary (made by flatdict) and the links into the
# second installation that earlier builds left there. Each installation
# translates alone; once the second is removed, the first still
# translates, the user's dictionary included, and says nothing is missing.
#   StandAloneInstallations.sh <installation> <flatdict> <RemoveMainDictionaryLinks.cmake> <cmake>
set -uo pipefail
source "$(dirname "$0")/../scripts/Checks.sh"

installation="$1"
flatdict="$2"
remove_links="$3"
cmake="$4"
if [ ! -x "$installation/translate" ] || [ ! -f "$installation/ESGEN.IDD" ]; then
  echo "the installation is not built ($installation/translate or ESGEN.IDD is missing)"
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shared="$work/user dictionaries"
mkdir "$shared"

# An installation as the build writes one, holding the main dictionaries
# of English-Spanish alone (the others' pairs are then not installed),
# its engine.cfg naming the shared folder.
make_installation() {
  local copy="$1" file name
  mkdir "$copy"
  for file in "$installation"/*; do
    [ -f "$file" ] || continue
    name="$(basename "$file")"
    case "$name" in
      ESGEN*.I?? | SEGEN*.I??) ;;
      ??GEN*.I?? | Lorin.cfg) continue ;;
    esac
    cp "$file" "$copy/"
  done
  printf -- '-Q "%s/"\n' "$shared" > "$copy/engine.cfg"
}
make_installation "$work/first"
make_installation "$work/second"

# The user's own dictionary of English to Spanish, with a word no main
# dictionary holds.
printf '@languages E S\nzorblat\tNoun\tzorblato\t\t\t\t0\n' > "$work/mine.txt"
"$flatdict" "$work/mine.txt" "$shared/ESMINE.IDD" > /dev/null ||
  { echo "flatdict could not write the user's dictionary"; exit 1; }
# What earlier builds put there: links to the last-built installation's
# main dictionaries.
for main in "$work/second"/??GEN*.I??; do
  ln -s "$main" "$shared/"
done

# translate <installation> <text>: its output into $out, its exit status
# into $status, its error output into $work/err.
translate() {
  printf '%s\n' "$2" | "$1/translate" --from eng --to spa > "$work/out" 2> "$work/err"
  status=$?
  out="$(cat "$work/out")"
}

sentence="The dog sleeps in the house."
translate "$installation" "$sentence"
reference="$out"
check "the built installation translates" "$status" 0
[ -n "$reference" ] && [ "$reference" != "$sentence" ] ||
  check "the built installation's translation" "$reference" "a Spanish sentence"

for copy in first second; do
  translate "$work/$copy" "$sentence"
  check "the $copy installation translates as the built one" "$out" "$reference"
  check "the $copy installation's exit status" "$status" 0
  translate "$work/$copy" "zorblat"
  case "$out" in
    *zorblato*) check "the $copy installation reads the user's dictionary" yes yes ;;
    *) check "the $copy installation reads the user's dictionary" "$out" "zorblato" ;;
  esac
done

rm -rf "$work/second"
translate "$work/first" "$sentence"
check "the first installation translates once the second is gone" "$out" "$reference"
check "its exit status" "$status" 0
check "nothing is reported missing" "$(grep -c "missing" "$work/err")" 0
translate "$work/first" "zorblat"
case "$out" in
  *zorblato*) check "the user's dictionary still serves the first" yes yes ;;
  *) check "the user's dictionary still serves the first" "$out" "zorblato" ;;
esac
# The shared folder keeps the user's dictionary and gains nothing of an
# installation's.
check "the user's dictionary is kept" "$(ls "$shared" | grep -c '^ESMINE\.IDD$')" 1
check "no main dictionary was put in the user's folder" \
  "$(find "$shared" -name '??GEN*' ! -type l | wc -l)" 0
# The build's clean-up takes the links earlier builds left, and only them.
"$cmake" "-DDIRECTORY=$shared" -P "$remove_links" > /dev/null
check "the links earlier builds left are gone" "$(find "$shared" -type l | wc -l)" 0
check "the user's dictionary stays" "$(ls "$shared")" "ESMINE.IDD"
checks_end
