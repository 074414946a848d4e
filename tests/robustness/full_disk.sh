#!/usr/bin/env bash
# Fills a small disk in the middle of a stage: the player is told, the game refuses to start while the disk is full,
# and the clear arrives once there is room. Skipped where a private mount is not allowed.
# Usage: full_disk.sh PATH/TO/tumbleroo-drive
set -euo pipefail
drive=$1
if [[ $# == 1 ]]; then
  disk=$(mktemp -d)
  trap 'rmdir "$disk"' EXIT
  unshare --map-root-user --mount mount -t tmpfs tmpfs "$disk" || exit 77
  unshare --map-root-user --mount "$0" "$drive" "$disk"
  exit
fi
disk=$2
mount -t tmpfs -o size=16m tmpfs "$disk"

expect() { [[ $2 == *"$1"* ]] || { echo "expected '$1' in: $2"; exit 1; }; }
ask() { echo "$1" >&"${game[1]}" && read -r answer <&"${game[0]}"; }

coproc game { "$drive" --home "$disk/home"; }
player=$game_PID
ask 'stage 2'
cat /dev/zero >"$disk/filler" 2>/dev/null || true
ask autoplay # It ends at the message, without a result.
ask ui
expect 'storage is full' "$answer"
eval "exec ${game[1]}>&-"
wait "$player" || true

expect 'is full' "$("$drive" --home "$disk/home" 2>&1 </dev/null)"

rm "$disk/filler"
expect '"InGame_Result_SuccessFlag":1' "$(<"$disk/home/settings.json")"
answer=$(printf 'login\nui\n' | "$drive" --home "$disk/home")
expect '"InGame_Result_SuccessFlag":0' "$(<"$disk/home/settings.json")"
expect '"text":"1/2"' "$answer" # The cottage counts the stage's gold medal.
