#!/usr/bin/env bash
# Drives the real workbench program on a copy of the demo installation, on
# the X display it is given (Xvfb under ctest), with simulated keys and
# clicks, in three runs of the program on the same copy:
#   1. the pair dialog, a search, the entry shown (read back through the
#      clipboard), a form of the word leading to the same entry under a
#      label that says so, a translation changed in the entry editor and stored,
#      and a clean end on a termination request;
#   2. the changed translation found again, a new word added (word class
#      and gender from the editor's drop-down lists, its inflection pattern
#      from the pattern dialog) and found, its deletion asked for, and a
#      termination request while the question is open, which cancels it
#      and ends the program at once;
#   3. the new word still there, then deleted and no longer found, the
#      inflection window of a German verb, and a clean end;
#   4. and 5. the interface in English (the installation's language
#      letter) and in Spanish (the shipped language.res, which chooses no
#      language, and a Spanish locale: the program's own choice when it is
#      started directly): the pair dialog's and the dictionary window's
#      titles, and the help window at the dictionary window's page, opened
#      with F1 in run 4 and with the toolbar's Help button in run 5, its
#      title in the interface language; the inflection window's F1 opening
#      its own page, Escape closing that window from its table, the help
#      of the attribute dialog (F6 in the editor) opened over the dialog
#      and closed with Escape while the dialog runs, a word of the
#      installation's dictionary added anew and refused with a message
#      that names that dictionary and says how to change the word, and a
#      new noun tabbed through without a gender refused and given up;
#   and before them, the program started without a display, which says
#   how to start it under xvfb-run, in the interface language, and ends
#   with status 1. Message boxes are known by their title, the
#   application's in the interface language.
# Screenshots of every window are kept as artifacts; a failure adds one of
# the whole screen, the focused window's name and the program's output.
#
# The keys are the accelerators of the dictionary window and the entry
# editor: Ctrl+Home selects the editor's first row, Tab and Shift+Tab move
# between controls and rows, F5 opens the inflection-pattern dialog, Alt+I
# accepts. Only the toolbar buttons and the search field have no key; they
# are clicked in their own windows, found by window id. Every step waits
# for what shows it is done (a window, a painted picture, the clipboard, the
# end of the program), with a deadline, and never for a fixed time.
#
# Usage: WorkbenchEndToEnd.sh <demo installation> <artifact directory>
set -uo pipefail

demo="$1"
artifacts="$2"
# The sources: the shipped resources and their translations.
repository="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in xdotool xwininfo import identify compare xclip python3 timeout; do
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
# The helpers the run starts end with it.
cleanup() {
  local helper
  for helper in "$offer_pid" "$probe_pid"; do
    [ -n "$helper" ] && kill "$helper" 2> /dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$demo" "$work/inst"
# Runs 1 to 3 read the German texts, whatever the locale the run has: the
# copy's letter says so, as a letter the user chose would.
printf 'String 15312 "G"\n' > "$work/inst/language.res"
# A placement file an older program left in the installation is not this
# run's.
rm -f "$work/inst/Lorin.cfg"
# An installation whose engine.cfg names a dictionary directory (as the one
# run.sh builds does) gets an empty one of its own for the copy, for the
# user dictionaries this run writes, so that no run sees another's edits;
# the copy reads its main dictionaries from itself.
if grep -q -- '-Q' "$work/inst/engine.cfg" 2> /dev/null; then
  mkdir "$work/dictionaries"
  printf -- '-Q "%s/"\n' "$work/dictionaries" > "$work/inst/engine.cfg"
fi
# The window placement goes to the user's configuration directory.
export XDG_CONFIG_HOME="$work/config"
placement="$XDG_CONFIG_HOME/tivorenza/Lorin.cfg"
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png

pid=""
offer_pid=""
probe_pid=""
step="start"
last_seen=""

focused_name() { xdotool getwindowfocus getwindowname 2> /dev/null || echo "(none)"; }

fail() {
  echo "FAILED at step '$step': $*"
  [ -n "$last_seen" ] && echo "last seen: $last_seen"
  echo "focused window: $(focused_name)"
  import -window root "$artifacts/failure.png" 2> /dev/null
  [ -n "$pid" ] && kill -9 "$pid" 2> /dev/null
  echo "--- program output ---"
  cat "$work"/program*.log 2> /dev/null
  exit 1
}

now() { date +%s.%N; }
now_ms() { date +%s%3N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# Every wait is for a condition, with a deadline: generous, as it costs
# nothing when the condition comes at once, and a slow machine only makes
# the run longer.
deadline=30

# wait_for <what> <seconds> <check command...>: runs the check until it
# succeeds; fails naming what did not appear. The check runs in this shell
# and may leave what it found in variables.
wait_for() {
  local what="$1" limit="$2"
  shift 2
  local end=$(($(now_ms) + limit * 1000))
  until "$@"; do
    [ "$(now_ms)" -lt "$end" ] || fail "$what did not appear within $limit s"
    # The poll interval between two checks of the condition.
    sleep 0.05
  done
}

# ---- Conditions ---------------------------------------------------------------
found=""

# A visible top-level window whose name matches the pattern (an extended
# regular expression); its id in $found. The names are compared as the
# window's UTF-8 name gives them, by the shell: xdotool's own --name
# converts them into the caller's locale first, and under a locale the
# system lacks (a caller's LANG passed over SSH) every letter outside
# ASCII became '?' and no translated title matched.
window_named() {
  local id name
  for id in $(xdotool search --maxdepth 1 --onlyvisible --name "" 2> /dev/null); do
    name="$(xdotool getwindowname "$id" 2> /dev/null)" || continue
    if [[ "$name" =~ $1 ]]; then
      found="$id"
      return 0
    fi
  done
  found=""
  return 1
}
no_window_named() { ! window_named "$1"; }

# A text of the interface language's resources (the shipped German ones
# for G, else the translation texts/<letter>.res), its first line, as a
# message box shows it.
translated_text() {
  local files=("$repository/data/workbench/texts/$1.res")
  [ "$1" = G ] && files=("$repository"/data/workbench/*.res)
  sed -n "s/^String $2 \"\(.*\)\"\$/\1/p" "${files[@]}" | head -1 | sed 's/\\n.*//; s/\\"/"/g'
}

# The interface language of the run (its letter), and the title its
# message boxes carry: the application's.
letter=G
box_title() { translated_text "$letter" 1301; }

# The visible message box: its title is the application's (the names are
# compared as window_named compares them); its id in $found.
message_box() {
  local id title
  title="$(box_title)"
  for id in $(xdotool search --maxdepth 1 --onlyvisible --name "" 2> /dev/null); do
    if [ "$(xdotool getwindowname "$id" 2> /dev/null)" = "$title" ]; then
      found="$id"
      return 0
    fi
  done
  return 1
}
no_message_box() { ! message_box; }

# The keyboard focus is on the window; asks for it again while it is not
# (a request may reach the display before the window can take it).
focus_on() {
  [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ] && return 0
  xdotool windowraise "$1" windowfocus "$1" 2> /dev/null
  return 1
}

# The window's picture, written to the file, once the window is painted: a
# window is mapped before its first paint, and shows only its background
# until then.
painted() {
  import -window "$1" "$2" 2> /dev/null || return 1
  [ "$(identify -format %k "$2" 2> /dev/null || echo 0)" -gt 2 ]
}

# The search field's label as a picture, in the file.
label_picture() { wait_for "a painted search label" "$deadline" painted "$search_label" "$1"; }

# The dark pixels of a picture: the writing in it.
ink() { convert "$1" -colorspace Gray -threshold 50% -format '%[fx:round(w*h*(1-mean))]' info: 2> /dev/null || echo 0; }

# The search label now holds more writing than the one in the file.
label_marks_form() {
  import -window "$search_label" "$work/label-now.png" 2> /dev/null || return 1
  [ "$(ink "$work/label-now.png")" -gt "$(ink "$1")" ]
}

# The window's picture differs from the one in the file.
picture_differs() {
  import -window "$1" "$work/now.png" 2> /dev/null || return 1
  [ "$(compare -metric AE "$2" "$work/now.png" null: 2>&1)" != "0" ]
}

# No window holds the pointer: a grab of it by another client succeeds. One
# helper process answers every question, as starting one per question
# costs seconds on a busy machine.
pointer_probe_source='
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                             ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(2)
root = x11.XDefaultRootWindow(display)
for line in sys.stdin:
    # Owner events off, no event mask, both modes asynchronous, current time.
    status = x11.XGrabPointer(display, root, 0, 0, 1, 1, 0, 0, 0)
    if status == 0:
        x11.XUngrabPointer(display, 0)
        x11.XSync(display, 0)
    print("free" if status == 0 else "held", flush=True)
'
coproc POINTER_PROBE { exec python3 -c "$pointer_probe_source"; }
probe_pid="$POINTER_PROBE_PID"
pointer_free() {
  local answer=""
  echo probe >&"${POINTER_PROBE[1]}" || fail "the pointer probe has ended"
  read -r -t "$deadline" answer <&"${POINTER_PROBE[0]}" || fail "the pointer probe did not answer"
  [ "$answer" = free ]
}

# The process is gone, or only waits to be reaped.
process_ended() {
  ! kill -0 "$1" 2> /dev/null || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2> /dev/null)" = Z ]
}

# ---- The clipboard -------------------------------------------------------------
# A text is offered by an xclip in the foreground; it ends when another
# client takes the clipboard, which shows that the program has copied.
clipboard_holds() { [ "$(timeout 10 xclip -o -selection clipboard 2> /dev/null)" = "$1" ]; }
offer() {
  printf '%s' "$1" | xclip -quiet -selection clipboard -i > /dev/null 2>&1 &
  offer_pid=$!
  wait_for "'$1' offered on the clipboard" "$deadline" clipboard_holds "$1"
}
taken_or_box() { process_ended "$offer_pid" || message_box; }

# copy_with <offered text> <keys...>: offers the text, presses the keys and
# waits until the program has taken the clipboard; what it copied is in
# $copied. A message box instead is a failure, and so is one that took the
# copy itself: a message box copies its own text with Ctrl+C, so a key
# that opened one (a refused store, say) would otherwise pass unseen.
copy_with() {
  offer "$1"
  shift
  xdotool key "$@"
  wait_for "a copy by the program" "$deadline" taken_or_box
  if ! process_ended "$offer_pid"; then
    kill "$offer_pid" 2> /dev/null
    shot "$found" unexpected-message
    fail "a message box opened instead (screenshot unexpected-message)"
  fi
  copied="$(timeout 10 xclip -o -selection clipboard 2> /dev/null)"
  if message_box; then
    shot "$found" unexpected-message
    fail "a message box opened and took the copy (screenshot unexpected-message): $copied"
  fi
}

# copies <expected> <keys...>: the program copies the expected text when
# the keys are pressed; what it copied instead goes into $last_seen.
copies() {
  local expected="$1"
  shift
  copy_with "(nothing copied yet)" "$@"
  [ "$copied" = "$expected" ] && { last_seen=""; return 0; }
  last_seen="'$copied' on the clipboard"
  return 1
}

# expect_copied <expected> <what> <keys...>: copies with the keys until the
# program copies the expected text (a search looks up once the typing
# pauses, so the first copies may still show the entry before it).
expect_copied() {
  local expected="$1" what="$2"
  shift 2
  wait_for "$what: the program copying '$expected'" "$deadline" copies "$expected" "$@"
}

shot() { wait_for "a painted picture of the window for $2" "$deadline" painted "$1" "$artifacts/$2.png"; }

# ---- The program's windows -------------------------------------------------------
# The program runs with a native window for every control, so that the
# controls without a key (the toolbar buttons and the search field) are
# found as windows of their own instead of at pixel positions.
export QT_USE_NATIVE_WINDOWS=1

# The dictionary window's controls in the order they are made: the eight
# toolbar buttons (Search, Switch, Inflect, Copy, Edit, Add, Delete, Help)
# come first, the search field is the first single-line control after (its
# label above it, as wide when it marks an inexact search, is one text
# line high).
toolbar=()
search_field=""
search_label=""
controls_found() {
  local id width height previous=""
  toolbar=()
  search_field=""
  search_label=""
  while read -r id width height; do
    if [ "${#toolbar[@]}" -lt 8 ]; then
      [ "$width" = 24 ] && [ "$height" = 24 ] || return 1
      toolbar+=("$id")
    elif [ -z "$search_field" ] && [ "$width" -gt 100 ] && [ "$height" -gt 20 ] && [ "$height" -lt 32 ]; then
      search_field="$id"
      search_label="$previous"
    fi
    previous="$id"
  done < <(xwininfo -children -id "$window" 2> /dev/null |
             sed -n 's/^ *\(0x[0-9a-f]*\) .* \([0-9]*\)x\([0-9]*\)[+-][0-9]*[+-][0-9]* .*/\1 \2 \3/p' |
             while read -r id width height; do echo "$((id)) $id $width $height"; done |
             sort -n | cut -d' ' -f2-)
  [ "${#toolbar[@]}" = 8 ] && [ -n "$search_field" ]
}
button_inflect=2
button_edit=4
button_add=5
button_delete=6
button_help=7
resting_place=(400 440)

# Gives the window the keyboard focus. Without a window manager the focus
# does not come back by itself when a dialog closes.
focus_window() { wait_for "the keyboard focus on window $1" "$deadline" focus_on "$1"; }

# A click as the user makes it: the pointer comes to the control's window,
# clicks and comes to rest outside the toolbar again. A toolbar button
# keeps the pointer while it is on it (for its tooltip) and lets go when it
# leaves; a press before that would be the holding button's, so the click
# waits until no window holds the pointer. A button whose click opened a
# message box still holds it when the box has gone, until the pointer
# moves again, as the user's pointer would.
pointer_let_go() {
  pointer_free && return 0
  rest_x=$((rest_x == 400 ? 401 : 400))
  xdotool mousemove --window "$window" "$rest_x" "${resting_place[1]}"
  return 1
}
rest_x=400
click_on() {
  wait_for "the pointer free of any window's hold" "$deadline" pointer_let_go
  xdotool mousemove --window "$1" "${2:-12}" "${3:-12}" click 1 \
    mousemove --window "$window" "${resting_place[@]}"
}

# Clicks a toolbar button and waits until the Edit button's picture has
# changed: the editor opened (latched) or closed (normal).
click_editing_button() {
  import -window "${toolbar[$button_edit]}" "$work/edit-button.png" 2> /dev/null ||
    fail "no picture of the Edit button"
  click_on "${toolbar[$1]}"
  wait_for "the Edit button's change of picture ($2)" "$deadline" \
    picture_differs "${toolbar[$button_edit]}" "$work/edit-button.png"
}

# Answers the message box that must be open with a key, and waits until it
# is gone.
answer_box() {
  wait_for "a message box to answer" "$deadline" message_box
  local box="$found"
  focus_window "$box"
  shot "$box" "$1"
  xdotool key "$2"
  wait_for "the end of the message box" "$deadline" no_message_box
  focus_window "$window"
}

# The search field holds the word, as the field copies it; retypes it when
# it does not (a key typed while the machine is busy can be lost, and the
# search would then find a neighbouring headword).
field_holds() {
  copies "$1" ctrl+a ctrl+c && return 0
  xdotool key ctrl+a
  xdotool type --delay 60 "$1"
  return 1
}

# Looks a word up by typing it into the search field.
search_word() {
  click_on "$search_field" 20 12
  xdotool key ctrl+a
  xdotool type --delay 60 "$1"
  wait_for "the typed '$1' in the search field" "$deadline" field_holds "$1"
}

# The entry's selected item as the copy command copies it: after a search
# its first translation (Shift+Tab leaves the search field for the entry).
expect_translation() {
  xdotool key shift+Tab
  expect_copied "$1" "$2" ctrl+c
}

# The titles the interface language gives the pair dialog and the German to
# English dictionary window (extended regular expressions).
dialog_title="Übersetzer auswählen"
window_title="Wörterbuch Deutsch / Englisch"

# Starts the program on the copy and chooses German to English, the
# eighth of the 30 directions of the pair dialog.
start_program() {
  step="start of run $1"
  started="$(now)"
  "$work/inst/workbench" > "$work/program$1.log" 2>&1 &
  pid=$!
  wait_for "the pair dialog" "$deadline" window_named "$dialog_title"
  dialog="$found"
  dialog_shown="$(now)"
  focus_window "$dialog"
  wait_for "the painted pair dialog" "$deadline" painted "$dialog" "$work/pair-dialog.png"
  [ "$1" = 1 ] && cp "$work/pair-dialog.png" "$artifacts/pair-dialog.png"
  chosen="$(now)"
  xdotool key Down Down Down Down Down Down Down Return
  wait_for "the German-English dictionary window" "$deadline" window_named "$window_title"
  window="$found"
  window_shown="$(now)"
  echo "start-up $1: $(elapsed "$started" "$dialog_shown") s to the pair dialog (engine start included)," \
    "$(elapsed "$chosen" "$window_shown") s from the choice to the dictionary window"
  focus_window "$window"
  wait_for "the toolbar buttons and the search field" "$deadline" controls_found
}

# A termination request ends the program through its tear-down, which
# writes the window placement.
end_program() {
  step="end of run $1"
  rm -f "$placement"
  kill -TERM "$pid"
  wait_for "the end of the program after the termination request" "$deadline" process_ended "$pid"
  wait "$pid"
  local status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  [ -s "$placement" ] || fail "Lorin.cfg was not written at the end"
  [ ! -e "$work/inst/Lorin.cfg" ] || fail "Lorin.cfg was written into the installation"
}

run_started="$(now)"

# ---- without a display ------------------------------------------------------
step="start without a display"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$work/inst/workbench" > "$work/no-display.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "without a display the program ended with status $status: $(cat "$work/no-display.log")"
grep -q "xvfb-run" "$work/no-display.log" ||
  fail "without a display the program did not say how to start it: $(cat "$work/no-display.log")"
# In the language of the installation (the copy's letter), not in English.
[ "$(head -1 "$work/no-display.log")" = "$(translated_text G 65005)" ] ||
  fail "without a display the program did not speak the installation's language: $(cat "$work/no-display.log")"

# ---- run 1 ----------------------------------------------------------------
start_program 1
shot "$window" dictionary-first

# Search a word; the entry's first translation is selected, and the copy
# command copies it. The word is typed after a click into the search field:
# under load the window can be shown before the program has put its focus
# there, and keys typed into another control are lost to the search.
step="search"
search_word "gehen"
expect_translation "go" "the entry of 'gehen'"
shot "$window" dictionary-gehen
label_picture "$work/label-gehen.png"

# A form of the word leads to the same entry, and the label over the
# search field says whose form it is: it holds more writing than the plain
# label of the headword.
step="search a form"
search_word "ging"
expect_translation "go" "the entry of 'gehen' found from 'ging'"
wait_for "the form label over the search field" "$deadline" label_marks_form "$work/label-gehen.png"
shot "$window" dictionary-ging

# Edit the entry: the editor opens with the first translation (row 2) as
# its current row, without the focus. Ctrl+Home selects the headword row,
# and Tab twice leads over the word class to that translation, with the
# focus. The row's text, selected and copied, shows the change. Alt+I
# accepts and stores; a copy after it shows that the program has handled
# it, without a message.
step="edit a translation"
click_editing_button "$button_edit" "the editor opened"
shot "$window" editor-gehen
xdotool key ctrl+Home Tab Tab ctrl+a
xdotool type --delay 60 "walk"
expect_copied "walk" "the edited translation row" ctrl+a ctrl+c
shot "$window" editor-edited
copy_with "(nothing copied yet)" alt+i ctrl+c
shot "$window" editor-stored
end_program 1

# ---- run 2 ----------------------------------------------------------------
start_program 2
step="search the changed word"
search_word "gehen"
expect_translation "walk" "after the restart, the entry of 'gehen'"
shot "$window" dictionary-after-restart

# Add a word: the headword row of a new entry has the focus; Tab moves on
# to the dictionary list, the word-class list (a noun) and the gender
# list, where Down steps to the third gender. F5 on that row chooses the
# inflection pattern (the dialog's first), then Tab leads to the
# translation row.
step="add a word"
new_word="Wulpenkraut"
new_translation="wulp herb"
click_editing_button "$button_add" "the editor opened for a new word"
xdotool type --delay 60 "$new_word"
xdotool key Tab Tab Tab Down Down Down F5
wait_for "the inflection-pattern dialog after F5" "$deadline" window_named "Beugungen angeben"
patterns="$found"
# The dialog shows that the keys before F5 were handled.
shot "$window" editor-new-word-class
focus_window "$patterns"
shot "$patterns" pattern-dialog
xdotool key Return
wait_for "the end of the inflection-pattern dialog" "$deadline" no_window_named "Beugungen angeben"
focus_window "$window"
xdotool key Tab
xdotool type --delay 60 "$new_translation"
expect_copied "$new_translation" "the new word's translation row" ctrl+a ctrl+c
shot "$window" editor-new-word
copy_with "(nothing copied yet)" alt+i ctrl+c
shot "$window" added-word
# The Edit button ends the editing.
click_editing_button "$button_edit" "the editor closed"

step="search the added word"
search_word "$new_word"
expect_translation "$new_translation" "the added '$new_word'"
shot "$window" dictionary-added-word

# A termination request while the delete question is open cancels the
# question: nothing is deleted, and the program ends through its
# tear-down at once instead of waiting for an answer.
step="end while the delete question is open"
click_editing_button "$button_edit" "the editor opened"
click_on "${toolbar[$button_delete]}"
wait_for "the question of the Delete button" "$deadline" message_box
shot "$found" delete-question-at-the-end
end_program 2

# ---- run 3 ----------------------------------------------------------------
start_program 3
step="search the word the cancelled question kept"
search_word "$new_word"
expect_translation "$new_translation" "after the cancelled delete, '$new_word'"

# Delete it: the Delete button works while editing; the question is
# answered yes (Return). The word is gone, and so is the editing of it:
# the editor closes by itself (the Edit button is no longer latched), and
# the picture is taken of the window as it is then.
step="delete the added word"
click_editing_button "$button_edit" "the editor opened"
click_on "${toolbar[$button_delete]}"
wait_for "the question of the Delete button" "$deadline" message_box
import -window "${toolbar[$button_edit]}" "$work/edit-button.png" 2> /dev/null ||
  fail "no picture of the Edit button"
answer_box delete-question Return
wait_for "the end of the editing after the delete" "$deadline" \
  picture_differs "${toolbar[$button_edit]}" "$work/edit-button.png"
shot "$window" after-delete

# A word pasted into the search field is looked up at once (no pause as
# after typing), so the entry shown is the deleted word's answer: the
# neighbouring headword, selected with Up from the first translation.
step="search the deleted word"
click_on "$search_field" 20 12
copy_with "$new_word" ctrl+v shift+Tab Up Up ctrl+c
shot "$window" dictionary-after-delete
[ -n "$copied" ] || fail "searching the deleted '$new_word' shows no entry"
[ "$copied" != "$new_word" ] || fail "the deleted '$new_word' is still found"
echo "after the delete, '$new_word' finds the neighbouring headword '$copied'"

# The inflection window of the verb, from the toolbar's third button.
step="inflection window"
search_word "gehen"
expect_translation "walk" "the entry of 'gehen'"
click_on "${toolbar[$button_inflect]}"
wait_for "the inflection window" "$deadline" window_named "Beugungen"
inflection="$found"
shot "$inflection" inflection-gehen

end_program 3

# ---- runs 4 and 5 ---------------------------------------------------------
# The installation's language letter chooses the interface language; the
# titles are found by their texts. The help window opens at the page of the
# dictionary window, titled in the same language; Escape closes it.

# The help window of the page, titled in the interface language: it opens
# with the keys (or a click on the window given), Escape closes it, and no
# message box opens on the way.
expect_help_page() {
  local title="$1" picture="$2"
  shift 2
  wait_for "the help window '$title'" "$deadline" window_named "$title"
  local help="$found"
  shot "$help" "$picture"
  focus_window "$help"
  xdotool key Escape
  wait_for "the end of the help window" "$deadline" no_window_named "$title"
  wait_for "no message box" "$deadline" no_message_box
}

# The text of the open message box, as its Ctrl+C copies it, in $copied;
# the box is then answered with the key.
box_text_then() {
  wait_for "a message box" "$deadline" message_box
  local box="$found"
  focus_window "$box"
  shot "$box" "$1"
  offer "(nothing copied yet)"
  xdotool key ctrl+c
  wait_for "the message box's copy" "$deadline" process_ended "$offer_pid"
  copied="$(timeout 10 xclip -o -selection clipboard 2> /dev/null)"
  xdotool key "$2"
  wait_for "the end of the message box" "$deadline" no_message_box
}

interface_run() {
  local run="$1" letter="$2" help_title="$5" open_help="$6" inflection_title="$7"
  local inflection_help="$8" attributes_title="$9" attributes_help_key="${10}" attributes_help="${11}"
  dialog_title="$3"
  window_title="$4"
  start_program "$run"
  shot "$window" "dictionary-$letter"
  step="the help window in run $run"
  if [ "$open_help" = key ]; then
    xdotool key F1
  else
    click_on "${toolbar[$button_help]}"
  fi
  expect_help_page "$help_title" "help-$letter"
  focus_window "$window"

  # The inflection window's F1 opens its own page of the help, in the
  # interface language; Escape closes the window also from its table of
  # forms, the last of its controls (Tab from the search field: the
  # headword list, the forms, the table).
  step="the inflection window's help in run $run"
  search_word "gehen"
  xdotool key shift+Tab
  click_on "${toolbar[$button_inflect]}"
  wait_for "the inflection window" "$deadline" window_named "$inflection_title"
  local inflection="$found"
  shot "$inflection" "inflection-$letter"
  focus_window "$inflection"
  xdotool key F1
  expect_help_page "$inflection_help" "inflection-help-$letter"
  step="Escape in the inflection window in run $run"
  focus_window "$inflection"
  xdotool key Tab Tab Tab Escape
  wait_for "the end of the inflection window after Escape" "$deadline" no_window_named "$inflection_title"
  focus_window "$window"

  # The attribute dialog (F6 on the editor's translation row) runs modally;
  # its Help button opens the help at the dialog's page over it, where
  # Escape closes the help, and then the dialog, which answers again.
  step="the attribute dialog's help in run $run"
  click_editing_button "$button_edit" "the editor opened"
  focus_window "$window"
  xdotool key F6
  wait_for "the attribute dialog" "$deadline" window_named "^$attributes_title\$"
  local attributes="$found"
  focus_window "$attributes"
  shot "$attributes" "attributes-$letter"
  xdotool key "$attributes_help_key"
  expect_help_page "$attributes_help" "attributes-help-$letter"
  step="Escape in the attribute dialog after its help in run $run"
  focus_window "$attributes"
  xdotool key Escape
  wait_for "the end of the attribute dialog" "$deadline" no_window_named "^$attributes_title\$"
  focus_window "$window"
  click_editing_button "$button_edit" "the editor closed"

  # A word of the installation's dictionary added anew is refused: the
  # message names the installation's dictionary, which holds the word, and
  # says how to change it instead (the user's dictionary does not hold it).
  # The word given up (Alt+S, the question answered yes) ends the editing.
  step="a word of the installation added anew in run $run"
  local exists_message installation_name hint_message
  exists_message="$(translated_text "$letter" 4314)"
  exists_message="${exists_message/\%/Haus}"
  installation_name="$(translated_text "$letter" 1321)"
  hint_message="$(translated_text "$letter" 4356)"
  [ -n "$exists_message" ] && [ -n "$installation_name" ] && [ -n "$hint_message" ] ||
    fail "no texts of the message for a word that exists in texts/$letter.res"
  click_editing_button "$button_add" "the editor opened for a new word"
  xdotool type --delay 60 "Haus"
  xdotool key Tab Tab Tab Down Down Down Tab
  xdotool type --delay 60 "house"
  expect_copied "house" "the added word's translation row" ctrl+a ctrl+c
  shot "$window" "editor-installed-word-$letter"
  xdotool key alt+i
  local refused=""
  for box in 1 2 3; do
    box_text_then "installed-word-$letter-$box" Return
    case "$copied" in
      *"$exists_message"*)
        case "$copied" in
          *"\"$installation_name\""*"$hint_message"*) refused=yes; break ;;
        esac
        ;;
    esac
    last_seen="a message box saying '$copied'"
  done
  [ -n "$refused" ] ||
    fail "adding the installation's 'Haus' did not name its dictionary and how to change the word"
  last_seen=""
  focus_window "$window"
  shot "$window" "installed-word-refused-$letter"
  import -window "${toolbar[$button_edit]}" "$work/edit-button.png" 2> /dev/null ||
    fail "no picture of the Edit button"
  xdotool key alt+s
  box_text_then "give-up-installed-word-$letter" Return
  wait_for "the end of the editing after the word was given up" "$deadline" \
    picture_differs "${toolbar[$button_edit]}" "$work/edit-button.png"
  focus_window "$window"

  # A new German noun tabbed through without a gender is refused: its
  # gender box starts with nothing chosen, and storing asks for one. The
  # word given up (Alt+S, the question answered yes) ends the editing.
  step="a new noun without a gender in run $run"
  local gender_message
  gender_message="$(translated_text "$letter" 4355)"
  [ -n "$gender_message" ] || fail "no text of the gender question in texts/$letter.res"
  click_editing_button "$button_add" "the editor opened for a new word"
  xdotool type --delay 60 "Wulpenmoos"
  xdotool key Tab Tab Tab Tab
  xdotool type --delay 60 "wulp moss"
  expect_copied "wulp moss" "the new noun's translation row" ctrl+a ctrl+c
  shot "$window" "editor-noun-without-gender-$letter"
  xdotool key alt+i
  local asked=""
  for box in 1 2 3; do
    box_text_then "refused-noun-$letter-$box" Return
    case "$copied" in
      *"$gender_message"*) asked=yes; break ;;
    esac
    last_seen="a message box saying '$copied'"
  done
  [ -n "$asked" ] || fail "storing a noun without a gender did not ask for one"
  last_seen=""
  focus_window "$window"
  import -window "${toolbar[$button_edit]}" "$work/edit-button.png" 2> /dev/null ||
    fail "no picture of the Edit button"
  xdotool key alt+s
  box_text_then "give-up-noun-$letter" Return
  wait_for "the end of the editing after the word was given up" "$deadline" \
    picture_differs "${toolbar[$button_edit]}" "$work/edit-button.png"
  step="the refused noun is not stored in run $run"
  search_word "Wulpenmoos"
  xdotool key shift+Tab
  copy_with "(nothing copied yet)" ctrl+c
  [ "$copied" != "wulp moss" ] || fail "the refused noun was stored"
  end_program "$run"
}
# Run 4 has its letter written into the installation, in a locale of
# another language; run 5 starts the program directly as on a fresh
# installation, with the shipped language.res (no language chosen) and a
# Spanish locale, from which the program takes its language.
printf 'String 15312 "E"\n' > "$work/inst/language.res"
export LC_ALL= LC_MESSAGES= LANG=fr_FR.UTF-8
interface_run 4 E "Choose translator" "Dictionary German / English" \
  "Workbench Help: The dictionary window" key "German / English Inflections" \
  "Workbench Help: The inflection window" Attributes alt+h "Workbench Help: Attributes"
cp "$repository/data/workbench/language.res" "$work/inst/language.res"
export LC_ALL= LC_MESSAGES= LANG=es_ES.UTF-8
interface_run 5 S "Elegir traductor" "Diccionario alemán / inglés" \
  "Ayuda del diccionario: La ventana del diccionario" button "alemán / inglés Flexiones" \
  "Ayuda del diccionario: La ventana de flexión" Atributos alt+y "Ayuda del diccionario: Atributos"

echo "end-to-end run passed in $(elapsed "$run_started" "$(now)") s; screenshots in $artifacts"
