#!/usr/bin/env bash
# Translation speed on distinct text: for every direction, the engine
# translates every sentence the development set holds in the source
# language (both columns of all its files, each sentence once, in the
# order first seen) on one core, and one line gives the lines and words,
# the CPU seconds (user + system) of the whole run and of start-up alone
# (the same command on empty input), the words per CPU-second with
# start-up and without, and the peak resident memory. Where Apertium has
# the direction, it translates the same text on the same core, and the
# line adds its words per CPU-second (start-up and its whole pipeline
# included), its peak memory and the ratio of ours to its speed.
#
#   bench/translation_speed.sh [--installation DIR] [--data DIR] [--core N] [--repeat K] [DIR-ECTION ...]
#
# --installation  the installation to translate with (default: build/demo,
#                 the one ./run.sh builds with the real dictionaries)
# --data          the development set (default: ../shared/data/parallel-dev
#                 beside the checkout)
# --core          the core every run is bound to (default: the last one
#                 this process may use)
# --repeat        runs of each command; the lowest CPU time is kept, and
#                 the highest peak memory (default 3)
# Directions are written like eng-spa; without any, all 30 are run.
# Needs /usr/bin/time (Debian's package "time") and taskset.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
installation="$root/build/demo"
data="$root/../shared/data/parallel-dev"
core=""
repeat=3
directions=()
while [ $# -gt 0 ]; do
  case "$1" in
    --installation) installation="$2"; shift 2 ;;
    --data) data="$2"; shift 2 ;;
    --core) core="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    -h|--help) awk 'NR>1 && /^#/ {sub(/^# ?/, ""); print; next} NR>1 {exit}' "$0"; exit 0 ;;
    *) directions+=("$1"); shift ;;
  esac
done
translate="$installation/translate"
[ -x "$translate" ] || { echo "no translate program in $installation: build it first (./run.sh)" >&2; exit 2; }
compgen -G "$data/*-*.tsv" > /dev/null || { echo "no development set in $data (give --data DIR)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time: install Debian's package \"time\"" >&2; exit 2; }
command -v taskset > /dev/null || { echo "no taskset: install Debian's package \"util-linux\"" >&2; exit 2; }
[[ "$repeat" =~ ^[1-9][0-9]*$ ]] || { echo "--repeat takes a count of runs, not \"$repeat\"" >&2; exit 2; }
if [ -z "$core" ]; then
  # The affinity list reads like "0-3,6,8-11": its last number is the last core.
  core=$(taskset -cp $$ | sed 's/.*: *//; s/.*[,-]//')
fi
if [ ${#directions[@]} -eq 0 ]; then
  languages=(eng deu fra ita por spa)
  for source in "${languages[@]}"; do
    for target in "${languages[@]}"; do
      [ "$source" = "$target" ] || directions+=("$source-$target")
    done
  done
fi

# Apertium's mode for a direction, or nothing where it has none.
apertium_mode() {
  case "$1" in
    eng-spa) echo eng-spa ;; spa-eng) echo spa-eng ;;
    fra-spa) echo fr-es ;;   spa-fra) echo es-fr ;;
    por-spa) echo pt-es ;;   spa-por) echo es-pt ;;
    spa-ita) echo spa-ita ;; ita-spa) echo ita-spa ;;
  esac
}
apertium_modes=""
command -v apertium > /dev/null && apertium_modes=" $(apertium -l 2>/dev/null | tr -s ' \n' ' ') "

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every sentence of one language in the development set, each once.
sentences() {
  awk -F'\t' -v language="$1" '
    $1 == language && !seen[$3]++ { print $3 }
    $2 == language && !seen[$4]++ { print $4 }' "$data"/*-*.tsv
}

# Runs a command K times on the core with INPUT on standard input and
# prints "cpu-seconds peak-kilobytes": the lowest CPU time, the highest
# peak. Exit statuses 0 and 1 (lines translated only in part) both count
# as a run; anything else fails.
measure() {
  local input="$1" run best="" peak=0 cpu kb status
  shift
  for ((run = 0; run < repeat; run++)); do
    status=0
    /usr/bin/time -f '%U %S %M' -o "$work/time.txt" taskset -c "$core" "$@" \
      < "$input" > "$work/output.txt" 2> "$work/errors.txt" || status=$?
    [ "$status" -le 1 ] || return 1
    read -r cpu kb < <(awk 'END {print $1 + $2, $3}' "$work/time.txt")
    best=$(awk -v a="$best" -v b="$cpu" 'BEGIN {print (a == "" || b < a) ? b : a}')
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $peak"
}

rate() { awk -v w="$1" -v s="$2" 'BEGIN {if (s < 0.001) s = 0.001; printf "%.0f", w / s}'; }
megabytes() { awk -v k="$1" 'BEGIN {printf "%.0f", k / 1024}'; }

printf '%-8s %5s %6s %6s %6s %7s %8s %5s | %7s %5s %6s\n' direction lines words cpu-s start-s \
  words/s w/s-run MB apert/s MB ratio
: > "$work/notes.txt"
: > "$work/summary.txt"
: > "$work/empty.txt"
for direction in "${directions[@]}"; do
  from="${direction%-*}" to="${direction#*-}"
  sentences "$from" > "$work/source.txt"
  lines=$(wc -l < "$work/source.txt")
  words=$(wc -w < "$work/source.txt")
  ours=("$translate" --from "$from" --to "$to" --installation "$installation")
  if ! whole=$(measure "$work/source.txt" "${ours[@]}") ||
     ! startup=$(measure "$work/empty.txt" "${ours[@]}"); then
    printf '%-8s failed: %s\n' "$direction" "$(head -1 "$work/errors.txt")"
    continue
  fi
  read -r cpu kb <<< "$whole"
  start=${startup%% *}
  speed=$(rate "$words" "$cpu")
  running=$(rate "$words" "$(awk -v a="$cpu" -v b="$start" 'BEGIN {print a - b}')")
  echo "ours $direction $speed" >> "$work/summary.txt"
  theirs="-" theirs_mb="-" ratio="-"
  mode=$(apertium_mode "$direction")
  if [ -n "$mode" ]; then
    if [[ "$apertium_modes" != *" $mode "* ]]; then
      echo "$direction: Apertium's mode $mode is not installed" >> "$work/notes.txt"
    elif ! apertium=$(measure "$work/source.txt" apertium -u "$mode"); then
      echo "$direction: Apertium's mode $mode failed: $(head -1 "$work/errors.txt")" >> "$work/notes.txt"
    else
      read -r their_cpu their_kb <<< "$apertium"
      theirs=$(rate "$words" "$their_cpu")
      theirs_mb=$(megabytes "$their_kb")
      ratio=$(awk -v a="$speed" -v b="$theirs" 'BEGIN {printf "%.2f", a / b}')
      echo "ratio $direction $ratio" >> "$work/summary.txt"
    fi
  fi
  printf '%-8s %5d %6d %6.2f %6.3f %7s %8s %5s | %7s %5s %6s\n' "$direction" "$lines" "$words" \
    "$cpu" "$start" "$speed" "$running" "$(megabytes "$kb")" "$theirs" "$theirs_mb" "$ratio"
done
cat "$work/notes.txt"
awk -v core="$core" '
  $1 == "ratio" && (low == "" || $3 < low) { low = $3; lowDirection = $2 }
  $1 == "ours" && (slow == "" || $3 < slow) { slow = $3; slowDirection = $2 }
  END {
    printf "core %s; lowest ratio to Apertium: %s; slowest of ours: %s\n", core,
      low == "" ? "-" : low " (" lowDirection ")",
      slow == "" ? "-" : slowDirection " (" slow " words/s)"
  }' "$work/summary.txt"
