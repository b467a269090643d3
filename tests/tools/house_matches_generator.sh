#!/usr/bin/env bash
# The checked-in house, prefabs, UI layouts, bindings and baked navigation mesh are exactly what
# tools/house writes for the game just built: runs the generator into a temporary folder with that game's operation list and compares
# every file it writes, byte for byte, with assets/. Usage: house_matches_generator.sh GAME_BINARY
set -euo pipefail
game=$1
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/prefs"
"$game" --list-operations --prefs "$tmp/prefs" > "$tmp/operations.txt"
python3 tools/house/build_house.py --operations "$tmp/operations.txt" --baker "$game" --out "$tmp/assets" \
  2> "$tmp/generator.log" || {
  cat "$tmp/generator.log" >&2; exit 1; }

status=0
written=$(cd "$tmp/assets" && find . -type f | sed 's|^\./||' | sort)
[ -n "$written" ] || { echo "the generator wrote nothing"; exit 1; }
for f in $written; do
  if [ ! -f "assets/$f" ]; then
    echo "assets/$f is written by the generator but not checked in"; status=1
  elif ! cmp -s "$tmp/assets/$f" "assets/$f"; then
    echo "assets/$f differs from what the generator writes:"; diff "$tmp/assets/$f" "assets/$f" | head -5; status=1
  fi
done
# These folders hold generated files only: anything else in them is left over from an older generator.
for dir in levels/house levels/prefabs; do
  for f in $(cd assets && find "$dir" -type f | sort); do
    [ -f "$tmp/assets/$f" ] || { echo "assets/$f is no longer written by the generator"; status=1; }
  done
done
if [ $status -ne 0 ]; then
  echo "regenerate: make house (or python3 tools/house/build_house.py --game build/app/nightlatch)"
else
  echo "$(echo "$written" | wc -l) generated files match"
fi
exit $status
