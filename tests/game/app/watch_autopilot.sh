#!/usr/bin/env bash
# Watches the autopilot drive level 1 in a window with the automatic 3D resolution, and
# takes a picture after 3 s of game time; then plays the attempt's replay back.
set -euo pipefail
hauler=$1
display=${HAULER_TEST_DISPLAY:-${DISPLAY:-}}
[ -n "$display" ] || { echo "no display for window tests"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
DISPLAY=$display "$hauler" --autopilot --level 1 --data-dir "$dir/data" --screenshot "$dir/shot.png" --after 3 \
  --render-scale auto --frame-report >"$dir/out.txt" 2>&1 || { cat "$dir/out.txt"; exit 1; }
cat "$dir/out.txt"
grep -q "screenshot saved" "$dir/out.txt"
grep -q "3D resolution at the end" "$dir/out.txt"
[ -s "$dir/shot.png" ]
# The attempt was cut short by the screenshot; its replay plays it back headless, frame times
# and all, to the same result line.
replay=$(ls "$dir"/data/replays/*.replay)
"$hauler" --replay "$replay" 2>/dev/null || { echo "the window attempt's replay ended otherwise"; exit 1; }
