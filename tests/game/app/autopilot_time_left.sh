#!/usr/bin/env bash
# Runs the autopilot on one level with one truck and checks that it finishes with at least the
# given share of the level's time limit left (0 accepts any finish). Prints the result line
# and the share left, one row of the table of all levels and trucks.
set -euo pipefail
hauler=$1
level=$2
truck=$3
need=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
line=$("$hauler" --headless --autopilot --level "$level" --truck "$truck" --data-dir "$dir" 2>/dev/null | tail -n 1)
echo "$line"
grep -q "^result level=$level truck=$truck outcome=complete " <<<"$line" || { echo "did not finish"; exit 1; }
left=$(sed -E 's/.* time_left=([0-9.]+).*/\1/' <<<"$line")
limit=$(sed -E 's/.* limit=([0-9.]+).*/\1/' <<<"$line")
awk -v l="$left" -v t="$limit" -v n="$need" 'BEGIN {
  share = t > 0 ? l / t : 0
  printf "time left %.1f of %.0f s (%.0f %%)\n", l, t, share * 100
  if (share < n) { printf "less than %.0f %% of the time limit left\n", n * 100; exit 1 }
}'
