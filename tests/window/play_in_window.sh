#!/usr/bin/env bash
# Starts the real game in its window, accepts the terms and logs in as a guest with real clicks, and closes it.
# Usage, on a display at least 1400 pixels high: tests/window/play_in_window.sh build/release/bin/tumbleroo
set -euo pipefail

game=$1
patience=60 # seconds, for each step
work=$(mktemp -d)
pid=
trap '[[ -z $pid ]] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "$1" >&2
  tail -n 20 "$work/log" >&2
  exit 1
}

# The driver says where the buttons are, so that this test survives a new layout.
printf 'frames 420\nui\npress AgreePush\npress AgreeTerms\nframes 240\nui\n' |
  "$game-drive" --lang en >"$work/ui" 2>"$work/log" || fail "the driver did not reach the login buttons"

click() {
  local box x y width height
  box=$(grep -oP "\"name\":\"$1\",\"text\":\"[^\"]*\",\"rect\":\[\K[^]]*" "$work/ui" | tail -n 1) ||
    fail "there is no button $1"
  IFS=, read -r x y width height <<<"$box"
  xdotool mousemove --window "$window" $((x + width / 2)) $((y + height / 2)) click 1
}

# Clicks the buttons in turn, once a second, until the player's settings hold the key.
click_until_stored() {
  local key=$1 button
  shift
  for ((second = 0; second < patience; ++second)); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"
    if grep -qs "\"$key\"" "$work/home/settings.json"; then return; fi
    for button; do click "$button"; done
    sleep 1
  done
  fail "clicking $* did not store $key"
}

LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy "$game" --home "$work/home" 2>"$work/log" &
pid=$!
window=$(timeout "$patience" xdotool search --sync --onlyvisible --pid "$pid" | tail -n 1) || fail "no window opened"
xdotool windowsize --sync "$window" 720 1280

click_until_stored PolicyState AgreePush AgreeTerms
click_until_stored UID Guest

# The window takes this signal as a request to quit.
kill -TERM "$pid"
wait "$pid" || fail "the game ended with status $?"
pid=
if grep -q 'Exception' "$work/log"; then fail "the game reported an exception"; fi
echo "The window took real clicks and logged in."
