#!/usr/bin/env bash
# Drives the real workbench program on a copy of the demo installation, on
# the X display it is given (Xvfb under ctest), with simulated keys and
# clicks: the pair dialog, a search, the entry shown (read back through the
# clipboard), the inflection window of a German verb, and a clean end on a
# termination request. Screenshots of every window are kept as artifacts.
#
# Usage: WorkbenchEndToEnd.sh <demo installation> <artifact directory>
set -uo pipefail

demo="$1"
artifacts="$2"
for tool in xdotool import xclip; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed"
    exit 77
  fi
done
if [ ! -x "$demo/workbench" ]; then
  echo "no workbench program in $demo"
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$demo" "$work/inst"
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png

fail() {
  echo "FAILED: $*"
  import -window root "$artifacts/failure.png" 2> /dev/null
  [ -n "${pid:-}" ] && kill -9 "$pid" 2> /dev/null
  echo "--- program output ---"
  cat "$work/program.log"
  exit 1
}

# The id of the first window whose name contains the text, waiting up to
# 30 seconds for it.
wait_window() {
  local id=""
  for _ in $(seq 1 60); do
    id="$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

shot() { import -window "$1" "$artifacts/$2.png" || fail "no screenshot of $2"; }

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

started="$(now)"
"$work/inst/workbench" > "$work/program.log" 2>&1 &
pid=$!

# The pair dialog lists the 30 directions; German to English is the eighth.
dialog="$(wait_window "Übersetzer auswählen")" || fail "the pair dialog did not open"
dialog_shown="$(now)"
xdotool windowfocus --sync "$dialog"
sleep 0.5
shot "$dialog" pair-dialog
xdotool key Down Down Down Down Down Down Down
sleep 0.3
chosen="$(now)"
xdotool key Return

window="$(wait_window "Wörterbuch Deutsch / Englisch")" || fail "no German-English dictionary window"
window_shown="$(now)"
echo "start-up: $(elapsed "$started" "$dialog_shown") s to the pair dialog (engine start included)," \
  "$(elapsed "$chosen" "$window_shown") s from the choice to the dictionary window"
xdotool windowfocus --sync "$window"
sleep 1
shot "$window" dictionary-first

# Search a word; the entry's first translation is selected, and the copy
# command copies it.
xdotool type --delay 60 "gehen"
sleep 1.5
shot "$window" dictionary-gehen
xdotool key shift+Tab
sleep 0.3
xdotool key ctrl+c
sleep 0.5
copied="$(xclip -o -selection clipboard 2> /dev/null)"
[ "$copied" = "go" ] || fail "the entry of 'gehen' shows '$copied' as its first translation, not 'go'"

# The inflection window of the verb, from the toolbar's third button.
xdotool mousemove --window "$window" 72 16 click 1
inflection="$(wait_window "Beugungen")" || fail "the inflection window did not open"
sleep 1
shot "$inflection" inflection-gehen

# A termination request ends the program through its tear-down, which
# writes the window placement.
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -s "$work/inst/Lorin.cfg" ] || fail "Lorin.cfg was not written at the end"
echo "end-to-end run passed; screenshots in $artifacts"
