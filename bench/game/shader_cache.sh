#!/usr/bin/env bash
# Windowed launch to the first frame with a cold and a warm program cache.
#
#   bench/game/shader_cache.sh [BUILD_DIR] [RUNS]     (default: build, 5 runs; QUALITY=0..5, default 3)
#
# Cold: a fresh preference folder (no "shader-cache" in it) per run, so every program is compiled from
# source and written. Warm: a fresh preference folder per run holding the cache an earlier start wrote,
# so every program is loaded. Both kinds run in one alternating loop on SDL's offscreen driver (no X
# server needed) with the same returning player's preferences, and Mesa's own shader cache gets a fresh
# folder per run too, so "cold" is a true first start (MESA_CACHE=keep: Mesa's cache is one folder kept
# over all runs, as on a returning player's machine). Prints medians, ranges and the warm/cold ratio.
set -euo pipefail

build=${1:-build}
runs=${2:-5}
source "$(dirname "$0")/common.sh"
bench_setup shader_cache.sh "$build"
export SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=${LP_NUM_THREADS:-2}

fresh_prefs() {  # dir: a returning player's preferences at $quality
  rm -rf "$1"
  returning_prefs "$1"
}

run_once() {  # prefs_dir: prints the wall time in microseconds
  local mesa="$work/mesa-cache"
  [[ "${MESA_CACHE:-fresh}" == keep ]] || rm -rf "$mesa"
  local t0 t1
  t0=$(date +%s%N)
  if ! MESA_SHADER_CACHE_DIR="$mesa" "$game" --frames 1 --prefs "$1" >"$work/out" 2>"$work/err"; then
    echo "shader_cache.sh: the game failed:" >&2
    tail -5 "$work/err" >&2
    exit 1
  fi
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}

# One start fills the cache every warm run copies; it also brings the binary into the page cache.
fresh_prefs "$work/seed"
run_once "$work/seed" >/dev/null
if [[ ! -d "$work/seed/shader-cache" ]] || [[ -z "$(ls -A "$work/seed/shader-cache")" ]]; then
  echo "shader_cache.sh: no program cache was written (the driver offers no program binaries?)" >&2
  exit 1
fi

cold=() warm=()
for ((i = 0; i < runs; ++i)); do
  fresh_prefs "$work/cold"
  cold+=("$(run_once "$work/cold")")
  fresh_prefs "$work/warm"
  cp -r "$work/seed/shader-cache" "$work/warm/"
  warm+=("$(run_once "$work/warm")")
done

stats() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
  printf "%.1f %.1f %.1f\n", v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000 }'; }
read -r cm cmin cmax <<<"$(stats "${cold[@]}")"
read -r wm wmin wmax <<<"$(stats "${warm[@]}")"
echo "nightlatch windowed launch to first frame, program cache ($game, quality $quality, SDL offscreen, LP_NUM_THREADS=$LP_NUM_THREADS, Mesa's cache ${MESA_CACHE:-fresh}, $runs runs each)"
printf '%-28s median %7.1f ms  (min %.1f, max %.1f)\n' "cold (compiled, written)" "$cm" "$cmin" "$cmax"
printf '%-28s median %7.1f ms  (min %.1f, max %.1f)\n' "warm (loaded)" "$wm" "$wmin" "$wmax"
awk -v c="$cm" -v w="$wm" 'BEGIN { printf "%-28s %.2f (saves %.1f ms)\n", "warm / cold", w / c, c - w }'
