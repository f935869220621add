#!/usr/bin/env bash
# Runs translate many times at once on one installation and direction, as
# users and scripts do: every run must translate every line (exit 0) and
# give the output of a run on its own. The runs meet on the locks of the
# shared rule bases and dictionaries.
#   RunConcurrently.sh <translate> <installation> <input> <runs>
set -uo pipefail
tool="$1" installation="$2" input="$3" runs="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" --from eng --to spa --installation "$installation" < "$input" > "$work/alone" || exit 1
pids=()
for i in $(seq 1 "$runs"); do
  "$tool" --from eng --to spa --installation "$installation" < "$input" > "$work/out$i" 2> "$work/err$i" &
  pids+=("$!")
done
failed=0
for i in $(seq 1 "$runs"); do
  if ! wait "${pids[$((i - 1))]}"; then
    echo "run $i failed:"; cat "$work/err$i"; failed=1
  elif ! cmp -s "$work/alone" "$work/out$i"; then
    echo "run $i differs from a run alone:"; diff "$work/alone" "$work/out$i"; failed=1
  fi
done
exit "$failed"
