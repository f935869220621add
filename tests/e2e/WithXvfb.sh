#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) and ends the server with
# it; the command's status is the script's.
#
# The server chooses a free display number itself (-displayfd) and writes
# it only once it accepts connections, so that two runs started at once
# never pick the same number, and the command never starts before the
# server answers. xvfb-run guessed the number from the lock files in /tmp
# and, with another server starting beside it, could hand the command a
# display that was not its own. The display is then asked for its
# description until it gives one, with a deadline, before the command runs.
#
# Usage: WithXvfb.sh <screen, as 1280x1024x24> <command> [arguments...]
set -uo pipefail

screen="$1"
shift
for tool in Xvfb xdpyinfo; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed"
    exit 77
  fi
done

work="$(mktemp -d)"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2> /dev/null
    wait "$server_pid" 2> /dev/null
  fi
  server_pid=""
}
trap 'stop_server; rm -rf "$work"' EXIT

# Starts a server; on success sets DISPLAY and server_pid (status 0).
start_server() {
  local number_file="$work/display" deadline=$((SECONDS + 60))
  : > "$number_file"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$number_file" \
    > "$work/server.log" 2>&1 &
  server_pid=$!
  while [ $SECONDS -lt $deadline ]; do
    if grep -q '^[0-9][0-9]*$' "$number_file"; then
      export DISPLAY=":$(head -n 1 "$number_file")"
      break
    fi
    if ! kill -0 "$server_pid" 2> /dev/null; then
      wait "$server_pid" 2> /dev/null
      server_pid=""
      return 1
    fi
    # The poll interval until the server writes its display number.
    sleep 0.1
  done
  while [ $SECONDS -lt $deadline ]; do
    if xdpyinfo > /dev/null 2>&1; then
      return 0
    fi
    kill -0 "$server_pid" 2> /dev/null || break
    # The poll interval until the server answers.
    sleep 0.1
  done
  stop_server
  return 1
}

started=0
for attempt in 1 2 3; do
  if start_server; then
    started=1
    break
  fi
  echo "Xvfb did not start (attempt $attempt):"
  cat "$work/server.log"
done
if [ "$started" -ne 1 ]; then
  exit 1
fi

"$@"
status=$?
stop_server
exit "$status"
