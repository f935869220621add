#!/usr/bin/env bash
# Drives the real workbench program on a copy of the demo installation, on
# the X display it is given (Xvfb under ctest), with simulated keys and
# clicks, in three runs of the program on the same copy:
#   1. the pair dialog, a search, the entry shown (read back through the
#      clipboard), a translation changed in the entry editor and stored,
#      and a clean end on a termination request;
#   2. the changed translation found again, a new word added (word class
#      and gender from the editor's drop-down lists, its inflection pattern
#      from the pattern dialog) and found, its deletion asked for, and a
#      termination request while the question is open, which cancels it
#      and ends the program at once;
#   3. the new word still there, then deleted and no longer found, the
#      inflection window of a German verb, and a clean end.
# Screenshots of every window are kept as artifacts; a failure adds one of
# the whole screen, the focused window's name and the program's output.
#
# The keys are the accelerators of the dictionary window and the entry
# editor: Ctrl+Home selects the editor's first row, Tab and Shift+Tab move
# between controls and rows, F5 opens the inflection-pattern dialog, Alt+I
# accepts. Only the toolbar buttons and the search field have
# no key and are clicked.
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

pid=""
step="start"

focused_name() { xdotool getwindowfocus getwindowname 2> /dev/null || echo "(none)"; }

fail() {
  echo "FAILED at step '$step': $*"
  echo "focused window: $(focused_name)"
  import -window root "$artifacts/failure.png" 2> /dev/null
  [ -n "$pid" ] && kill -9 "$pid" 2> /dev/null
  echo "--- program output ---"
  cat "$work"/program*.log 2> /dev/null
  exit 1
}

# The id of the first visible window whose name matches the pattern (an
# extended regular expression), waiting up to 30 seconds for it.
wait_window() {
  local id=""
  for _ in $(seq 1 60); do
    id="$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

# Waits up to 10 seconds until no visible window's name matches.
wait_gone() {
  for _ in $(seq 1 20); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2> /dev/null)" ] && return 0
    sleep 0.5
  done
  return 1
}

# The visible message box, if one is open: its title is the program's
# name (as the window's UTF-8 name only, which search patterns do not
# match reliably, so the names are compared).
message_box() {
  local id
  for id in $(xdotool search --onlyvisible --name "" 2> /dev/null); do
    [ "$(xdotool getwindowname "$id" 2> /dev/null)" = "workbench" ] && { echo "$id"; return 0; }
  done
  return 1
}

wait_message_box() {
  for _ in $(seq 1 20); do
    message_box && return 0
    sleep 0.5
  done
  return 1
}

shot() { import -window "$1" "$artifacts/$2.png" || fail "no screenshot of $2"; }

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# Pixel positions in the dictionary window (its output area, no frame
# under Xvfb): the centres of the toolbar buttons, and a point inside the
# search field.
button_edit=(138 17)
button_add=(168 17)
button_delete=(191 17)
button_inflect=(78 17)
search_field=(100 69)
resting_place=(400 440)

# A click as the user makes it: the pointer comes to rest first, and
# leaves afterwards. A toolbar button keeps the mouse captured while the
# pointer is on it (for its tooltip) and lets go when the pointer leaves;
# a press that reaches the display before that is the captured button's.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.2
  xdotool mousemove --window "$window" "${resting_place[@]}"
  sleep "${3:-1}"
}

# Gives the dictionary window the keyboard focus again. Without a window
# manager the focus does not come back by itself when a dialog closes.
focus_window() {
  xdotool windowraise "$window"
  xdotool windowfocus --sync "$window"
  sleep 0.5
}

# Answers the message box that must be open (its title is the program's
# name) with a key, and waits until it is gone.
answer_box() {
  local box
  box="$(wait_message_box)" || fail "no message box to answer"
  xdotool windowfocus --sync "$box"
  sleep 0.3
  shot "$box" "$1"
  xdotool key "$2"
  for _ in $(seq 1 20); do
    message_box > /dev/null || break
    sleep 0.5
  done
  message_box > /dev/null && fail "the message box did not close"
  focus_window
}

# Looks a word up through the search field.
search_word() {
  click "${search_field[@]}" 0.3
  xdotool key ctrl+a
  xdotool type --delay 60 "$1"
  sleep 1.5
}

# The text the copy command copies: the entry's selected item (after a
# search its first translation; with "heading", the headword above it).
copied_text() {
  # Emptied first; xclip stays to serve the selection, away from our output.
  xclip -selection clipboard -i < /dev/null > /dev/null 2>&1
  xdotool key shift+Tab
  sleep 0.3
  [ "${1:-}" = "heading" ] && { xdotool key Up Up; sleep 0.3; }
  xdotool key ctrl+c
  sleep 0.5
  xclip -o -selection clipboard 2> /dev/null
}

# Starts the program on the copy and chooses German to English, the
# eighth of the 30 directions of the pair dialog.
start_program() {
  step="start of run $1"
  started="$(now)"
  "$work/inst/workbench" > "$work/program$1.log" 2>&1 &
  pid=$!
  dialog="$(wait_window "Übersetzer auswählen")" || fail "the pair dialog did not open"
  dialog_shown="$(now)"
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  [ "$1" = 1 ] && shot "$dialog" pair-dialog
  xdotool key Down Down Down Down Down Down Down
  sleep 0.3
  chosen="$(now)"
  xdotool key Return
  window="$(wait_window "Wörterbuch Deutsch / Englisch")" || fail "no German-English dictionary window"
  window_shown="$(now)"
  echo "start-up $1: $(elapsed "$started" "$dialog_shown") s to the pair dialog (engine start included)," \
    "$(elapsed "$chosen" "$window_shown") s from the choice to the dictionary window"
  xdotool windowfocus --sync "$window"
  sleep 1
}

# A termination request ends the program through its tear-down, which
# writes the window placement.
end_program() {
  step="end of run $1"
  rm -f "$work/inst/Lorin.cfg"
  kill -TERM "$pid"
  for _ in $(seq 1 40); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.25
  done
  kill -0 "$pid" 2> /dev/null && fail "the program did not end within 10 s of the termination request"
  wait "$pid"
  local status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  [ -s "$work/inst/Lorin.cfg" ] || fail "Lorin.cfg was not written at the end"
}

run_started="$(now)"

# ---- run 1 ----------------------------------------------------------------
start_program 1
shot "$window" dictionary-first

# Search a word; the entry's first translation is selected, and the copy
# command copies it.
step="search"
xdotool type --delay 60 "gehen"
sleep 1.5
shot "$window" dictionary-gehen
copied="$(copied_text)"
[ "$copied" = "go" ] || fail "the entry of 'gehen' shows '$copied' as its first translation, not 'go'"

# Edit the entry: the editor opens with the first translation (row 2) as
# its current row, without the focus. Ctrl+Home selects the headword row,
# and Tab twice leads over the word class to that translation, with the
# focus. Alt+I accepts and stores.
step="edit a translation"
click "${button_edit[@]}" 1.5
shot "$window" editor-gehen
xdotool key ctrl+Home
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool key Tab
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 60 "walk"
sleep 0.5
shot "$window" editor-edited
xdotool key alt+i
sleep 1.5
message_box > /dev/null && { answer_box refused-change Return; fail "accepting the changed translation showed a message (screenshot refused-change)"; }
shot "$window" editor-stored
end_program 1

# ---- run 2 ----------------------------------------------------------------
start_program 2
step="search the changed word"
xdotool type --delay 60 "gehen"
sleep 1.5
shot "$window" dictionary-after-restart
copied="$(copied_text)"
[ "$copied" = "walk" ] || fail "after the restart 'gehen' shows '$copied', not the stored 'walk'"

# Add a word: the headword row of a new entry has the focus; Tab moves on
# to the dictionary list, the word-class list (a noun) and the gender
# list, where Down steps to the third gender. F5 on that row chooses the
# inflection pattern (the dialog's first), then Tab leads to the
# translation row.
step="add a word"
new_word="Wulpenkraut"
new_translation="wulp herb"
click "${button_add[@]}" 1.5
xdotool type --delay 60 "$new_word"
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool key Tab
sleep 0.5
xdotool key Tab
sleep 0.3
xdotool key Down Down Down
sleep 0.5
shot "$window" editor-new-word-class
xdotool key F5
patterns="$(wait_window "Beugungen angeben")" || fail "F5 did not open the inflection-pattern dialog"
xdotool windowfocus --sync "$patterns"
sleep 0.5
shot "$patterns" pattern-dialog
xdotool key Return
wait_gone "Beugungen angeben" || fail "the inflection-pattern dialog did not close"
focus_window
xdotool key Tab
sleep 0.5
xdotool type --delay 60 "$new_translation"
sleep 0.3
shot "$window" editor-new-word
xdotool key alt+i
sleep 1.5
message_box > /dev/null && { answer_box refused-new-word Return; fail "accepting the new word showed a message (screenshot refused-new-word)"; }
shot "$window" added-word
# The Edit button ends the editing.
click "${button_edit[@]}" 1

step="search the added word"
search_word "$new_word"
shot "$window" dictionary-added-word
copied="$(copied_text)"
[ "$copied" = "$new_translation" ] || fail "the added '$new_word' shows '$copied', not '$new_translation'"

# A termination request while the delete question is open cancels the
# question: nothing is deleted, and the program ends through its
# tear-down at once instead of waiting for an answer.
step="end while the delete question is open"
click "${button_edit[@]}" 1.5
click "${button_delete[@]}" 0.5
box="$(wait_message_box)" || fail "the Delete button asked nothing"
shot "$box" delete-question-at-the-end
end_program 2

# ---- run 3 ----------------------------------------------------------------
start_program 3
step="search the word the cancelled question kept"
search_word "$new_word"
copied="$(copied_text)"
[ "$copied" = "$new_translation" ] || fail "after the cancelled delete '$new_word' shows '$copied', not '$new_translation'"

# Delete it: the Delete button works while editing; the question is
# answered yes (Return). The editor then shows a neighbouring headword.
step="delete the added word"
click "${button_edit[@]}" 1.5
click "${button_delete[@]}" 0.5
answer_box delete-question Return
sleep 1
shot "$window" after-delete
click "${button_edit[@]}" 1

step="search the deleted word"
search_word "$new_word"
shot "$window" dictionary-after-delete
copied="$(copied_text heading)"
[ -n "$copied" ] || fail "searching the deleted '$new_word' shows no entry"
[ "$copied" != "$new_word" ] || fail "the deleted '$new_word' is still found"
echo "after the delete, '$new_word' finds the neighbouring headword '$copied'"

# The inflection window of the verb, from the toolbar's third button.
step="inflection window"
search_word "gehen"
copied="$(copied_text)"
[ "$copied" = "walk" ] || fail "'gehen' shows '$copied', not 'walk'"
click "${button_inflect[@]}" 0.3
inflection="$(wait_window "Beugungen")" || fail "the inflection window did not open"
sleep 1
shot "$inflection" inflection-gehen

end_program 3
echo "end-to-end run passed in $(elapsed "$run_started" "$(now)") s; screenshots in $artifacts"
