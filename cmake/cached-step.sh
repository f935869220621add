#!/usr/bin/env bash
# Runs one data step of the build (a tool writing a dictionary, a rule
# base, a table) through a cache of its results, so that a build from
# scratch whose step has run before with the very same inputs copies the
# files it wrote instead of running it again. The compiler cache keeps the
# programs; the data steps took most of a rebuild's time without this.
#
# A result is found only under its key, the hash of
#   - every word of the step's commands (the paths of its files included),
#   - the content of every file its commands name (the tools' programs too)
#     and of every further input the build names (--input),
# so that a changed tool, input or argument can never meet an old result.
#
# Usage: cached-step.sh <cache folder>
#          (--output <file> | --parts <file> | --input <file>)...
#          --run <command...> [--then <command...>]...
# --parts is an output whose numbered further parts (<name>2.<ext>, ...)
# the step may write beside it and remove. The commands run one after the
# other, as the build would run them, each only if the one before
# succeeded; a failed step stores nothing.
set -uo pipefail

cache="$1"
shift
outputs=()
parts=()
inputs=()
while [ $# -gt 0 ] && [ "$1" != "--run" ]; do
  case "$1" in
    --output) outputs+=("$2") ;;
    --parts) outputs+=("$2"); parts+=("$2") ;;
    --input) inputs+=("$2") ;;
    *) echo "cached-step: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
if [ $# -eq 0 ]; then
  echo "cached-step: no command after --run" >&2
  exit 2
fi
shift
commands=("$@")

# The tools run in the same locale whatever the caller's: one the system
# lacks made Apertium's lt-proc warn and fall back to plain ASCII. (The
# build without the cache gives its commands the same.)
export LC_ALL=C.UTF-8

# Runs the commands, split at each --then.
run_commands() {
  local command=()
  local word
  for word in "${commands[@]}" --then; do
    if [ "$word" = "--then" ]; then
      "${command[@]}" || return $?
      command=()
    else
      command+=("$word")
    fi
  done
}

# The numbered further parts of an output that exist: name2.ext, name3.ext...
further_parts() {
  local path="$1" stem extension
  stem="${path%.*}"
  extension="${path##*.}"
  [ "$stem" = "$path" ] && extension="" || extension=".$extension"
  local number=2
  while [ -e "$stem$number$extension" ]; do
    echo "$stem$number$extension"
    number=$((number + 1))
  done
}

key_text() {
  echo "cached-step 1"
  local word
  for word in "${commands[@]}"; do
    printf 'word %s\n' "$word"
  done
  # The outputs of an earlier run of the step are no inputs.
  local -A written=()
  for word in "${outputs[@]}"; do
    written["$word"]=1
  done
  local files=()
  for word in "${commands[@]}" "${inputs[@]}"; do
    if [ -f "$word" ] && [ -z "${written[$word]:-}" ]; then
      files+=("$word")
    fi
  done
  # One run of sha256sum for all of them: "<hash>  <file>" a line.
  if [ ${#files[@]} -gt 0 ]; then
    sha256sum -- "${files[@]}" || return 1
  fi
  for word in "${outputs[@]}"; do
    printf 'output %s\n' "$word"
  done
}

if ! key="$(key_text | sha256sum | cut -d' ' -f1)" || [ ${#key} -ne 64 ]; then
  run_commands
  exit $?
fi
entry="$cache/$key"

# Whether an output may have numbered further parts.
has_parts() {
  local part
  for part in "${parts[@]}"; do
    [ "$part" = "$1" ] && return 0
  done
  return 1
}

# A result found: its files replace the outputs (and their parts).
if [ -f "$entry/done" ]; then
  restored=1
  for i in "${!outputs[@]}"; do
    output="${outputs[$i]}"
    mkdir -p "$(dirname "$output")"
    if has_parts "$output"; then
      mapfile -t old < <(further_parts "$output")
      rm -f "${old[@]}"
      for part in "$entry/$i".part*; do
        [ -e "$part" ] || continue
        cp "$part" "${output%.*}${part##*.part}.${output##*.}" || restored=0
      done
    fi
    cp "$entry/$i" "$output.cached-step" && mv "$output.cached-step" "$output" || restored=0
  done
  if [ "$restored" -eq 1 ]; then
    touch "$entry"
    exit 0
  fi
fi

# The parts an earlier run left are not this run's: only those the step
# writes now may go into the cache.
for output in "${parts[@]}"; do
  mapfile -t old < <(further_parts "$output")
  rm -f "${old[@]}"
done
run_commands || exit $?

# The result is stored under a folder of its own, renamed into place once
# whole, so that a build beside this one never reads half of it.
mkdir -p "$cache" 2> /dev/null || exit 0
staging="$(mktemp -d "$cache/.staging.XXXXXX" 2> /dev/null)" || exit 0
for i in "${!outputs[@]}"; do
  output="${outputs[$i]}"
  if ! cp "$output" "$staging/$i"; then
    rm -rf "$staging"
    exit 0
  fi
  if has_parts "$output"; then
    mapfile -t further < <(further_parts "$output")
    for part in "${further[@]}"; do
      number="${part#"${output%.*}"}"
      number="${number%.*}"
      if ! cp "$part" "$staging/$i.part$number"; then
        rm -rf "$staging"
        exit 0
      fi
    done
  fi
done
touch "$staging/done"
mv -T "$staging" "$entry" 2> /dev/null || rm -rf "$staging"
exit 0
