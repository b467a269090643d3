#!/usr/bin/env bash
# The game's own heap: peak live heap bytes counted by a preloaded malloc counter
# (bench/heap/heap_counter.cpp) in runs of the real game binary.
#
#   bench/game/memory.sh [BUILD_DIR]      (default: build; QUALITY=0..5, default 3; FRAMES, default 3600)
#
# 1. Headless, a minute of the menu (FRAMES frames at 1/60 s), and one headless run of the automatic
#    player (a whole run of the house: the ghost, doors, hiding). There is no GL driver, window, font
#    rasteriser or sound device in these processes, so everything counted is the game's and the engine's
#    own: the scene, the level's data, physics, the navigation mesh, animation, the clips' samples.
#    Not in it: what the windowed game adds on our side (font faces, CPU copies of meshes and textures
#    kept for the GPU, OpenAL's copies of the clips), which the next line bounds from above.
# 2. Windowed (SDL's offscreen driver, llvmpipe with LP_NUM_THREADS=2), FRAMES_WINDOWED frames (default
#    120): the whole process's heap, the GL driver's included (its render targets, shader compiler,
#    textures). The game's own heap lies between the two figures. Memory the driver maps directly
#    (mmap) is counted by neither.
set -euo pipefail

build=${1:-build}
quality=${QUALITY:-3}
frames=${FRAMES:-3600}
frames_windowed=${FRAMES_WINDOWED:-120}
if [[ ! "$quality" =~ ^[0-5]$ ]]; then
  echo "memory.sh: QUALITY must be a graphics quality level 0..5, got \"$quality\"" >&2
  exit 2
fi
game="$build/app/nightlatch"
counter="$build/bench/heap/heap_counter.so"
for f in "$game" "$counter"; do
  if [[ ! -e "$f" ]]; then
    echo "memory.sh: $f is missing (build with NL_BENCH on first)" >&2
    exit 1
  fi
done
counter=$(realpath "$counter")

work=$(mktemp -d "${TMPDIR:-/tmp}/nightlatch-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
unset NIGHTLATCH_PREFS_DIR

fresh_prefs() {  # a returning player's preference folder
  local dir="$work/prefs-$1"
  mkdir -p "$dir"
  printf '{"int": {"orvik_QualityTested": 1, "orvik_qsLevel": %s, "orvik_qsLevelMax": 5, "orvik_difficulty": 3,
         "orvik_firstTime": 1, "orvik_SoundEnabled": 1}, "float": {}, "string": {}}\n' "$quality" >"$dir/prefs.json"
  echo "$dir"
}

target_mb=40
# label target(1/0) command...: runs it under the counter (through env, so /usr/bin/time is not
# counted), prints one line. The automatic player exits with 1 when a run does not escape, so a run
# counts as good when the counter wrote its report, which it does at a normal exit only.
counted() {
  local label=$1 judge=$2
  shift 2
  rm -f "$work/heap"
  /usr/bin/time -f %M -o "$work/rss" env NL_HEAP_REPORT="$work/heap" LD_PRELOAD="$counter" \
    "$@" >"$work/out" 2>"$work/err" || true
  if [[ ! -s "$work/heap" ]]; then
    echo "memory.sh: \"$*\" failed:" >&2
    tail -5 "$work/err" >&2
    return 1
  fi
  read -r peak live count <"$work/heap"
  awk -v p="$peak" -v l="$live" -v c="$count" -v r="$(tail -1 "$work/rss")" -v lab="$label" -v j="$judge" \
      -v t="$target_mb" 'BEGIN {
    mb = p / 1048576
    printf "%-36s peak %7.1f MB  (at exit %.1f MB, %.0f allocations; resident %.1f MB)", lab, mb, l / 1048576, c, r / 1024
    if (j == 1) printf "  target <= %d MB: %s", t, (mb <= t) ? "within" : "OVER"
    printf "\n" }'
}

echo "nightlatch heap ($game, quality $quality, load $(cut -d' ' -f1 /proc/loadavg))"
counted "own heap, headless menu, ${frames} fr" 1 "$game" --headless --frames "$frames" --prefs "$(fresh_prefs menu)"
counted "own heap, headless autoplay run" 1 "$game" --headless --autoplay --runs 1 --prefs "$(fresh_prefs auto)"
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} LP_NUM_THREADS=${LP_NUM_THREADS:-2} \
  counted "whole heap, windowed, ${frames_windowed} fr" 0 "$game" --frames "$frames_windowed" --prefs "$(fresh_prefs window)"
echo "(the windowed line includes the GL driver's heap; the game's own heap lies between the headless and it)"
