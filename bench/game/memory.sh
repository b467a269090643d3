#!/usr/bin/env bash
# The game's own heap: peak live heap bytes counted by a preloaded malloc counter
# (bench/heap/heap_counter.cpp) in runs of the real game binary. The counter tells the GL driver's
# allocations (made by Mesa or LLVM code) from the game's own (everything else: our code, SDL, SDL_ttf,
# FreeType, HarfBuzz, OpenAL, Bullet, Detour) by the first caller on each allocation's stack that is not
# a runtime library.
#
#   bench/game/memory.sh [BUILD_DIR]      (default: build; QUALITY=0..5, default 3; FRAMES, default 3600;
#                                          FRAMES_WINDOWED, default 120; BY_LIB=1 adds the windowed
#                                          run's heap by library at the game's peak)
#
# 1. Headless, a minute of the menu (FRAMES frames at 1/60 s), and one headless run of the automatic
#    player (a whole run of the house: the ghost, doors, hiding). No GL driver, window, font rasteriser
#    or sound device: the scene, the level's data, physics, the navigation mesh, animation.
# 2. Windowed (SDL's offscreen driver, llvmpipe with LP_NUM_THREADS=2), FRAMES_WINDOWED frames at the
#    quality: the game's own heap with everything a window adds on our side (font faces, CPU copies of
#    meshes and textures, OpenAL's context and its copies of the clips, the clips' samples), the GL
#    driver's heap beside it, and the whole process's. The target (40 MB) is for the game's own heap
#    with the window. Memory mapped directly with mmap (not through malloc) is counted by neither.
set -euo pipefail

build=${1:-build}
frames=${FRAMES:-3600}
frames_windowed=${FRAMES_WINDOWED:-120}
source "$(dirname "$0")/common.sh"
bench_setup memory.sh "$build"
counter="$build/bench/heap/heap_counter.so"
if [[ ! -e "$counter" ]]; then
  echo "memory.sh: $counter is missing (build with NL_BENCH on first)" >&2
  exit 1
fi
counter=$(realpath "$counter")

fresh_prefs() {  # a returning player's preference folder
  local dir="$work/prefs-$1"
  returning_prefs "$dir"
  echo "$dir"
}

target_mb=40
# label windowed(1/0) command...: runs it under the counter (through env, so /usr/bin/time is not
# counted), prints its lines. The automatic player exits with 1 when a run does not escape, so a run
# counts as good when the counter wrote its report, which it does at a normal exit only.
counted() {
  local label=$1 judge=$2  # 1 for the windowed run: the driver's figure too
  shift 2
  rm -f "$work/heap"
  /usr/bin/time -f %M -o "$work/rss" env NL_HEAP_REPORT="$work/heap" NL_HEAP_BY_LIB="${BY_LIB:-0}" LD_PRELOAD="$counter" \
    "$@" >"$work/out" 2>"$work/err" || true
  if [[ ! -s "$work/heap" ]]; then
    echo "memory.sh: \"$*\" failed:" >&2
    tail -5 "$work/err" >&2
    return 1
  fi
  read -r peak live count own_peak own_live driver_peak driver_live unattributed <"$work/heap"
  awk -v p="$peak" -v l="$live" -v c="$count" -v r="$(tail -1 "$work/rss")" -v lab="$label" -v j="$judge" \
      -v op="$own_peak" -v ol="$own_live" -v dp="$driver_peak" -v u="$unattributed" -v t="$target_mb" 'BEGIN {
    mb = op / 1048576
    printf "%-34s own peak %6.1f MB", lab, mb
    printf "  target <= %d MB: %s", t, (mb <= t) ? "within" : "OVER"
    printf "  (%.1f MB of it unattributed; at exit %.1f MB)\n", u / 1048576, ol / 1048576
    if (j == 1)
      printf "%-34s GL driver peak %.1f MB, whole heap peak %.1f MB (at exit %.1f MB), %.0f allocations, resident %.1f MB\n", "", dp / 1048576, p / 1048576, l / 1048576, c, r / 1024
    else
      printf "%-34s %.0f allocations, resident %.1f MB\n", "", c, r / 1024 }'
  if [[ "${BY_LIB:-0}" == 1 ]]; then
    awk '$1 == "lib" || $1 == "drv" { n = $3; for (i = 4; i <= NF; ++i) n = n " " $i
         printf "  %8.2f MB  %-28s %s\n", $2 / 1048576, n, ($1 == "lib") ? "game, at the game'"'"'s peak" : "GL driver, at its peak" }' \
      "$work/heap" | sort -rn
  fi
}

echo "nightlatch heap ($game, quality $quality, load $(cut -d' ' -f1 /proc/loadavg))"
counted "headless menu, ${frames} fr" 0 "$game" --headless --frames "$frames" --prefs "$(fresh_prefs menu)"
counted "headless autoplay run" 0 "$game" --headless --autoplay --runs 1 --prefs "$(fresh_prefs auto)"
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} LP_NUM_THREADS=${LP_NUM_THREADS:-2} \
  counted "windowed, ${frames_windowed} fr" 1 "$game" --frames "$frames_windowed" --prefs "$(fresh_prefs window)"
