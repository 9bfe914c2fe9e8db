#!/usr/bin/env bash
# Drives the pinned levels and trucks with the autopilot and compares each result line with
# golden_results.txt. With --update, rewrites the pinned lines instead.
set -euo pipefail
hauler=$1
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
pinned="$here/golden_results.txt"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
new=$(grep '^#' "$pinned")
while read -r line; do
  level=$(sed -E 's/.*level=([0-9]+).*/\1/' <<<"$line")
  truck=$(sed -E 's/.*truck=([0-9]+).*/\1/' <<<"$line")
  got=$("$hauler" --headless --autopilot --level "$level" --truck "$truck" --data-dir "$dir/$level-$truck" 2>/dev/null |
    tail -n 1 | sed -E 's/ wall_s=[0-9.]+//') || true
  new+=$'\n'"$got"
  if [ "$got" != "$line" ]; then
    echo "level $level truck $truck moved:"
    echo "  pinned: $line"
    echo "  now:    $got"
    status=1
  else
    echo "$got"
  fi
done < <(grep '^result' "$pinned")
if [ "$update" = "--update" ]; then
  echo "$new" > "$pinned"
  echo "updated $pinned"
  exit 0
fi
exit $status
