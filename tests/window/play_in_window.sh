#!/usr/bin/env bash
# Starts the real game in its window, goes through the first run into stage 1 with real clicks, and closes it.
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
printf '%s\n' 'frames 420' ui 'press AgreePush' 'press AgreeTerms' 'frames 240' ui 'press Guest' 'frames 900' ui \
  'press Skip' 'press Left' ui 'press Confirm' 'frames 200' ui |
  "$game-drive" --lang en >"$work/ui" 2>"$work/log" || fail "the driver did not get through the first run"

click() {
  local box x y width height
  box=$(grep -oP "\"name\":\"$1\",\"text\":\"[^\"]*\",\"rect\":\[\K[^]]*" "$work/ui" | tail -n 1) ||
    fail "there is no button $1"
  IFS=, read -r x y width height <<<"$box"
  xdotool mousemove --window "$window" $((x + width / 2)) $((y + height / 2)) click 1
}

# Clicks the buttons in turn, once a second, until the file holds the text.
click_until() {
  local file=$1 text=$2 button
  shift 2
  for ((second = 0; second < patience; ++second)); do
    kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"
    if grep -qsF "$text" "$file"; then return; fi
    for button; do click "$button"; done
    sleep 1
  done
  fail "clicking $* did not bring $text"
}

LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy TUMBLEROO_LOG=info "$game" --home "$work/home" 2>"$work/log" &
pid=$!
window=$(timeout "$patience" xdotool search --sync --onlyvisible --pid "$pid" | tail -n 1) || fail "no window opened"
xdotool windowsize --sync "$window" 720 1280

click_until "$work/home/settings.json" '"PolicyState"' AgreePush AgreeTerms
click_until "$work/home/settings.json" '"UID"' Guest
click_until "$work/log" 'Starter pick: 0' Skip Left Confirm
click_until "$work/log" 'Input blocker down for Game' Next
sleep 3 # The stage builds its board and opens.

# The window takes this signal as a request to quit.
kill -TERM "$pid"
wait "$pid" || fail "the game ended with status $?"
pid=
if grep -q 'Exception' "$work/log"; then fail "the game reported an exception"; fi
echo "The window took real clicks from the title into the first stage."
