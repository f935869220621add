#!/usr/bin/env bash
# Translation quality on the development set: for every direction, the
# chrF2 of the engine's translation, the chrF2 of copying the source (the
# floor a translation has to beat) and the speed, as one line each.
#
#   bench/translation_quality.sh [--installation DIR] [--data DIR] [--keep DIR] [DIR-ECTION ...]
#
# --installation  the installation to translate with (default: build/demo,
#                 the one ./run.sh builds with the real dictionaries)
# --data          the development set (default: ../shared/data/parallel-dev
#                 beside the checkout), with its score.sh
# --keep          a folder that keeps each direction's source, output and
#                 reference, to look at the worst sentences
# Directions are written like eng-spa; without any, all 30 are run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
installation="$root/build/demo"
data="$root/../shared/data/parallel-dev"
keep=""
directions=()
while [ $# -gt 0 ]; do
  case "$1" in
    --installation) installation="$2"; shift 2 ;;
    --data) data="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) awk 'NR>1 && /^#/ {sub(/^# ?/, ""); print; next} NR>1 {exit}' "$0"; exit 0 ;;
    *) directions+=("$1"); shift ;;
  esac
done
translate="$installation/translate"
[ -x "$translate" ] || { echo "no translate program in $installation: build it first (./run.sh)" >&2; exit 2; }
[ -x "$data/score.sh" ] || { echo "no development set in $data (give --data DIR)" >&2; exit 2; }
if [ ${#directions[@]} -eq 0 ]; then
  languages=(eng deu fra ita por spa)
  for source in "${languages[@]}"; do
    for target in "${languages[@]}"; do
      [ "$source" = "$target" ] || directions+=("$source-$target")
    done
  done
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chrf() { "$data/score.sh" "$1" "$2" | awk '{print $NF}'; }

printf '%-8s %7s %7s %9s %10s\n' direction chrF2 floor sent/s words/s
for direction in "${directions[@]}"; do
  "$data/score.sh" --source "$direction" > "$work/source.txt"
  lines=$(wc -l < "$work/source.txt")
  words=$(wc -w < "$work/source.txt")
  # CPU seconds of the whole run, start-up included.
  TIMEFORMAT="%U %S"
  cpu=$( { time "$translate" --from "${direction%-*}" --to "${direction#*-}" \
             --installation "$installation" < "$work/source.txt" > "$work/output.txt" \
             2> "$work/errors.txt"; } 2>&1 ) || {
    printf '%-8s failed: %s\n' "$direction" "$(head -1 "$work/errors.txt")"
    continue
  }
  seconds=$(echo "$cpu" | awk '{s = $1 + $2; if (s < 0.001) s = 0.001; print s}')
  score=$(chrf "$direction" "$work/output.txt")
  floor=$(chrf "$direction" "$work/source.txt")
  printf '%-8s %7s %7s %9.0f %10.0f\n' "$direction" "$score" "$floor" \
    "$(echo "$lines $seconds" | awk '{print $1 / $2}')" \
    "$(echo "$words $seconds" | awk '{print $1 / $2}')"
  if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$work/source.txt" "$keep/$direction.source.txt"
    cp "$work/output.txt" "$keep/$direction.output.txt"
    "$data/score.sh" --reference "$direction" > "$keep/$direction.reference.txt"
  fi
done
