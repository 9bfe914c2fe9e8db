#!/usr/bin/env bash
# When the game must not start, it says why and stops at once: a second copy on a data
# folder that one copy is already playing on (exit 1), a window with no display to show it
# on (exit 2). A driver asked for on purpose (SDL_VIDEODRIVER=offscreen) still runs.
set -euo pipefail
hauler=$1
work=$(mktemp -d)
first=
cleanup() {
  [ -z "$first" ] || kill "$first" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # check NAME EXPECTED-CODE EXPECTED-TEXT CODE OUTPUT-FILE
  if [ "$4" -ne "$2" ] || ! grep -qF -- "$3" "$5"; then
    echo "FAIL $1: exit $4, expected $2 and: $3"
    tail -5 "$5"
    failures=$((failures + 1))
  else
    echo "ok   $1: $(grep -F -- "$3" "$5" | head -1)"
  fi
}

# A first copy plays a long script on the folder...
echo "frames 6000000" >"$work/long.txt"
"$hauler" --headless --script "$work/long.txt" --data-dir "$work/data" >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 100); do
  grep -q "scene loaded" "$work/data/hauler.log" 2>/dev/null && break
  sleep 0.2
done
# ...so a second one refuses it, in a window or not, and leaves the first one's log alone.
code=0
timeout 30 "$hauler" --headless --autopilot --level 1 --data-dir "$work/data" >"$work/second.out" 2>&1 || code=$?
check second_copy 1 "another copy of the game is running on the data folder $work/data" "$code" "$work/second.out"
kill -0 "$first" || { echo "FAIL the first copy stopped"; failures=$((failures + 1)); }
kill -KILL "$first"
wait "$first" 2>/dev/null || true
first=
# A copy that was killed leaves nothing that keeps the folder locked.
echo "wait 0.5" >"$work/short.txt"
code=0
timeout 60 "$hauler" --headless --script "$work/short.txt" --data-dir "$work/data" >"$work/third.out" 2>&1 || code=$?
check after_a_kill 0 "scene loaded" "$code" "$work/third.out"

code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$hauler" --data-dir "$work/nodisplay" \
  >"$work/nodisplay.out" 2>&1 || code=$?
check no_display 2 "no display to open a window on" "$code" "$work/nodisplay.out"

code=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 timeout 60 "$hauler" \
  --scene Demo --data-dir "$work/offscreen" --screenshot "$work/shot.png" >"$work/offscreen.out" 2>&1 || code=$?
check offscreen_asked_for 0 "screenshot saved" "$code" "$work/offscreen.out"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
