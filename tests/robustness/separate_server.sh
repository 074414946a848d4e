#!/usr/bin/env bash
# The driver plays against a tumbleroo-server of its own on loopback: a stage that the account has not opened is
# refused, a clear reaches the server, and the next start of the game finds the next stage open there.
# Usage: separate_server.sh PATH/TO/tumbleroo-drive PATH/TO/tumbleroo-server
set -euo pipefail
drive=$1 server=$2
dir=$(mktemp -d)
coproc game_server { exec "$server" --port 0 --db "$dir/accounts.db"; }
trap 'kill "$game_server_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$dir"' EXIT
read -r line <&"${game_server[0]}"
url=${line#Listening on }
[[ $url == http://127.0.0.1:* ]] || { echo "unexpected: $line"; exit 1; }

expect() { [[ $2 == *"$1"* ]] || { echo "expected '$1' in: $2"; exit 1; }; }

answer=$(printf 'stage 9\nstage 2\nautoplay\n' | "$drive" --server "$url" --home "$dir/home" --seed 7 2>/dev/null || true)
expect '"error":"this account has opened the stages up to 2' "$answer"
[[ $answer == *'"result":"clear"'* ]] && won=1 || { expect '"result":"fail"' "$answer"; won=0; }

answer=$(printf 'stage 3\n' | "$drive" --server "$url" --home "$dir/home" --seed 7 2>/dev/null || true)
if ((won)); then expect '"stage":{"id":3,"state":"USER"' "$answer"; else expect 'opened the stages up to 2' "$answer"; fi
