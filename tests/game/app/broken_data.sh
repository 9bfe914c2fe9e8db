#!/usr/bin/env bash
# Broken data files, each made on a copy of the data folder: the headless game must stop at
# once with exit code 1 and an error naming the file and what is wrong, never crash, hang or
# play a half-built level.
set -euo pipefail
hauler=$1
source_data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run_case NAME PYTHON-EDIT EXPECTED-TEXT [hauler arguments...]
# PYTHON-EDIT runs in the copied data folder with `json`, `load(path)` and `save(path, doc)`.
run_case() {
  local name=$1 edit=$2 expect=$3
  shift 3
  local data="$work/$name"
  cp -r "$source_data" "$data"
  (cd "$data" && python3 -c "
import json
def load(p): return json.load(open(p))
def save(p, d): open(p, 'w').write(d if isinstance(d, str) else json.dumps(d))
$edit")
  local start=$SECONDS code=0
  timeout 60 "$hauler" --headless --assets "$data" --data-dir "$work/$name-player" "$@" >"$work/$name.out" 2>&1 ||
    code=$?
  if [ "$code" -ne 1 ] || ! grep -qF -- "$expect" "$work/$name.out" || [ $((SECONDS - start)) -gt 30 ]; then
    echo "FAIL $name: exit $code after $((SECONDS - start)) s, expected 1 and: $expect"
    tail -5 "$work/$name.out"
    failures=$((failures + 1))
  else
    echo "ok   $name: $(grep -F -- "$expect" "$work/$name.out" | head -1 | cut -c1-160)"
  fi
}

deep() { # a JSON value nested N lists deep
  echo "'[' * $1 + ']' * $1"
}

run_case many_truck_parts \
  "d = load('trucks/truck0.json'); d['parts'] = [d['parts'][0]] * 16400; save('trucks/truck0.json', d)" \
  "truck0.json: is larger than 1048576 bytes" --autopilot --level 1 --truck 1
run_case hundreds_of_truck_parts \
  "d = load('trucks/truck0.json'); d['parts'] = [d['parts'][0]] * 1000; save('trucks/truck0.json', d)" \
  "truck0.json: parts: holds more than 64 entries (1000)" --autopilot --level 1 --truck 1
run_case huge_part_size \
  "d = load('trucks/truck0.json'); d['parts'][0]['size'] = [1e39, 1, 1]; save('trucks/truck0.json', d)" \
  "truck0.json: parts[0].size[0]: must be a number within the range of a float" --autopilot --level 1 --truck 1
run_case number_too_large_in_scene \
  "t = open('scenes/InGame.json').read().replace('\"fieldOfView\": 60', '\"fieldOfView\": 1e400', 1); save('scenes/InGame.json', t)" \
  "scenes/InGame.json: not usable JSON: number overflow" --autopilot --level 1
run_case float_overflow_in_scene \
  "t = open('scenes/InGame.json').read().replace('\"fieldOfView\": 60', '\"fieldOfView\": 1e39', 1); save('scenes/InGame.json', t)" \
  "field 'Camera.fieldOfView': expected a number within the range of a float" --autopilot --level 1
run_case scene_children_deep \
  "d = load('scenes/InGame.json'); o = {'name': 'x'}
for _ in range(20000): o = {'name': 'x', 'children': [o]}
d['objects'].append(o); import sys; sys.setrecursionlimit(100000); save('scenes/InGame.json', json.dumps(d))" \
  "scenes/InGame.json: nests lists and objects deeper than" --autopilot --level 1
run_case prefab_children_deep \
  "d = load('prefabs/hud.json'); o = {'name': 'x'}
for _ in range(40): o = {'name': 'x', 'children': [o]}
d['objects'][0].setdefault('children', []).append(o); save('prefabs/hud.json', d)" \
  "prefabs/hud.json: nests lists and objects deeper than 64 levels" --autopilot --level 1
run_case level_name_deep \
  "d = load('levels/level01.json'); t = json.dumps(d).replace('\"name\": ' + json.dumps(d['name']), '\"name\": ' + $(deep 60000), 1); save('levels/level01.json', t)" \
  "level01.json: nests lists and objects deeper than" --autopilot --level 1
run_case layer_out_of_int_range \
  "t = open('scenes/InGame.json').read().replace('\"tag\": \"MainCamera\",', '\"tag\": \"MainCamera\", \"layer\": 4294967297,', 1); save('scenes/InGame.json', t)" \
  "field 'layer': expected a whole number from 0 to 31" --autopilot --level 1
run_case too_many_segments \
  "d = load('levels/level01.json'); d['route']['segments'] = [{'straight': 10}] * 5000; save('levels/level01.json', d)" \
  "level01.json: route.segments: holds more than 128 entries (5000)" --autopilot --level 1
run_case broken_level_in_a_script \
  "d = load('levels/level01.json'); d['reward'] = 3000000000; save('levels/level01.json', d); save('$work/s.txt', 'wait 1000')" \
  "level01.json: reward: must be between 0 and" --script "$work/s.txt" --level 1

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
