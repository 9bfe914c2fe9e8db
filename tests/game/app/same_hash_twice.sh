#!/usr/bin/env bash
# Runs the autopilot on one level twice and checks that both runs end in the same place:
# the result lines must match except for the wall-clock time.
set -euo pipefail
hauler=$1
level=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
first=$("$hauler" --headless --autopilot --level "$level" --truck 2 --data-dir "$dir/a" 2>/dev/null | tail -n 1)
second=$("$hauler" --headless --autopilot --level "$level" --truck 2 --data-dir "$dir/b" 2>/dev/null | tail -n 1)
strip() { sed -E 's/ wall_s=[0-9.]+//' <<<"$1"; }
echo "$first"
echo "$second"
[ "$(strip "$first")" = "$(strip "$second")" ] || { echo "the two runs differ"; exit 1; }
