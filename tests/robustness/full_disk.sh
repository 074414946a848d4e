#!/usr/bin/env bash
# Fills a small disk in the middle of a stage: the player is told, the game refuses to start while the disk is full,
# and the clear arrives once there is room. Then a first login on a full disk, against a server on another disk whose
# commits go through: the new account's only key is kept, or the player is told. Skipped where a private mount is not
# allowed.
# Usage: full_disk.sh PATH/TO/tumbleroo-drive PATH/TO/tumbleroo-server
set -euo pipefail
drive=$1 server=$2
if [[ -z ${FULL_DISK:-} ]]; then
  disk=$(mktemp -d)
  trap 'rmdir "$disk"' EXIT
  unshare --map-root-user --mount mount -t tmpfs tmpfs "$disk" || exit 77
  FULL_DISK=$disk unshare --map-root-user --mount "$0" "$@"
  exit
fi
disk=$FULL_DISK
mount -t tmpfs -o size=16m tmpfs "$disk"
accounts=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -rf "$accounts"' EXIT
"$server" --port 0 --db "$accounts/accounts.db" >"$accounts/listening" 2>/dev/null &
server_pid=$!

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

# A login that the embedded server cannot commit on the full disk is told once, and closing the message quits: it is
# not sent again.
coproc game { TUMBLEROO_LOG=info "$drive" --home "$disk/home" 2>"$accounts/login.log"; }
player=$game_PID
ask state
cat /dev/zero >"$disk/filler" 2>/dev/null || true
ask login || true
eval "exec ${game[1]}>&-"
wait "$player" || true
rm "$disk/filler"
expect '"quit":true' "$answer"
expect 'storage is full' "$answer"
sent=$(grep -c 'cs_lumio_login : http' "$accounts/login.log" || true)
[[ $sent == 1 ]] || { echo "the login was sent $sent times"; exit 1; }

# A first login on a full disk keeps the only key to the new account, or tells the player that it could not: once with
# the home's reserve, and once with the reserve already spent.
for _ in {1..600}; do
  url=$(grep -o 'http://[0-9.:]*' "$accounts/listening") && break
  sleep 0.1
done
[[ -n ${url:-} ]] || { echo "the server did not start: $(<"$accounts/listening")"; exit 1; }
for reserve in kept spent; do
  home=$disk/first-$reserve
  coproc game { "$drive" --home "$home" --server "$url"; }
  player=$game_PID
  ask state
  [[ $reserve == kept ]] || rm "$home/reserve"
  cat /dev/zero >"$disk/filler" 2>/dev/null || true
  ask login || true
  shown=$answer
  ask ui || true
  shown+=$answer
  eval "exec ${game[1]}>&-"
  wait "$player" || true
  rm "$disk/filler"
  account() { grep -so '"UID":[0-9]*' "$home/settings.json" || true; }
  first=$(account)
  printf 'login\n' | "$drive" --home "$home" --server "$url" >/dev/null
  # The driver's login closes a message that stands in its way, and this one quits the game as it closes.
  if [[ $shown != *'The disk is full'* && $shown != *'"quit":true'* ]]; then
    [[ -n $first && $(account) == "$first" ]] || { echo "$(account) in place of '$first', untold: $shown"; exit 1; }
  fi
done
