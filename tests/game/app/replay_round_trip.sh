#!/usr/bin/env bash
# Records attempts, plays each replay back and compares the result lines: a scripted attempt
# with a crash, a continue and a finish, and an autopilot drive. Then checks that a truncated
# file, a file of another build and a file that is no replay are refused with exit code 1.
set -euo pipefail
hauler=$1
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
strip() { sed -E 's/ wall_s=[0-9.]+//' <<<"$1"; }
fail() { echo "FAIL: $*"; exit 1; }

replay_matches() {  # $1: data folder of the recorded attempt; $2: what the attempt printed, if anything
  local file recorded replayed
  file=$(ls "$1"/replays/*.replay | tail -n 1)
  recorded=$(sed -n 's/^result //p' "$file")
  echo "recorded: $recorded"
  [ -z "$2" ] || [ "$(strip "$2")" = "$recorded" ] || fail "the replay file holds another line than the attempt printed"
  replayed=$("$hauler" --replay "$file" 2>"$dir/err") || { cat "$dir/err"; fail "the replay of $file failed"; }
  echo "replayed: $replayed"
  [ "$(strip "$replayed")" = "$recorded" ] || fail "the replay ended otherwise"
}

"$hauler" --headless --script "$here/replay_attempt.txt" --level 1 --truck 2 --data-dir "$dir/scripted" >"$dir/out"
grep -q "active Canvas/PreLevelFailPage true" "$dir/out" || fail "the scripted attempt did not crash"
grep -q "active Canvas/LevelCompletePage true" "$dir/out" || fail "the scripted attempt did not finish"
replay_matches "$dir/scripted" ""
grep -q "outcome=complete" <<<"$(sed -n 's/^result //p' "$dir"/scripted/replays/*.replay)" || fail "not complete"

line=$("$hauler" --headless --autopilot --level 2 --truck 3 --data-dir "$dir/auto" 2>/dev/null | tail -n 1)
replay_matches "$dir/auto" "$line"

file=$(ls "$dir"/auto/replays/*.replay)
expect_refused() {  # $1: file; $2: words the error must hold
  local status=0
  "$hauler" --replay "$1" >/dev/null 2>"$dir/err" || status=$?
  [ "$status" = 1 ] || fail "$1 gave exit code $status, not 1"
  grep -q "$2" "$dir/err" || { cat "$dir/err"; fail "the error for $1 does not say '$2'"; }
  echo "refused: $(cat "$dir/err")"
}
head -n 40 "$file" >"$dir/truncated.replay"
expect_refused "$dir/truncated.replay" "truncated"
sed '2s/.*/build 0000000000000000/' "$file" >"$dir/other-build.replay"
expect_refused "$dir/other-build.replay" "recorded by build 0000000000000000"
echo "not a replay" >"$dir/text.replay"
expect_refused "$dir/text.replay" "is not a replay"
echo "round trip ok"
