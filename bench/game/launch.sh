#!/usr/bin/env bash
# Launch time and memory of the real game binary.
#
#   bench/game/launch.sh [BUILD_DIR] [RUNS]      (default: build, 7 runs; QUALITY=0..5, default 3)
#
# Launch: the wall time of `nightlatch --headless --frames 1` and of the windowed `nightlatch --frames 1`,
# from the exec to the exit after the first menu frame was drawn (building the runtime, loading the
# house, building the navigation mesh and the first frame, plus the process's start and exit), median
# and range of RUNS runs each. Memory: the peak resident size (VmHWM) of a headless run and of a
# windowed run of 120 frames, sampled from /proc while they run, with what the GL driver's code takes.
# Beside the windowed launches, in the same loop, a bare SDL2 + GL 3.3 window of our own
# (bench/window/bare_window.cpp: window, context, one clear, one swap, exit) is timed, and both runs'
# peak resident size is read by /usr/bin/time; the ratios game / bare are printed (memory judged on the
# 120-frame run, which draws the house; the first menu frame draws only the menu over its fade). With
# NIGHTLATCH_LAUNCH_MARKS set, the game prints when its loading card (the first frame of any kind) and
# its first menu frame were shown, and the bare window when its one frame was: both are counted from
# the moment this script started the program, and their ratios to the bare window are printed too.
#
# Every run starts as a returning player (the first-launch quality calibration done, graphics quality
# $QUALITY, "Good" by default: on a software GL driver the quality sets most of a drawn frame). Windowed
# runs use SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise, with LP_NUM_THREADS=2.
set -euo pipefail

build=${1:-build}
runs=${2:-7}
source "$(dirname "$0")/common.sh"
bench_setup launch.sh "$build"

# A fresh preference folder per run, holding what a returning player's has.
fresh_prefs() {
  local dir="$work/prefs-$1"
  rm -rf "$dir"
  returning_prefs "$dir"
  echo "$dir"
}

now_ns() { date +%s%N; }

# Runs the game `runs` times with the given arguments; prints "median min max" in milliseconds.
time_runs() {
  local label=$1
  shift
  local times=()
  for ((i = 0; i < runs; ++i)); do
    local prefs
    prefs=$(fresh_prefs "$label-$i")
    local t0 t1
    t0=$(now_ns)
    if ! "$game" "$@" --prefs "$prefs" >"$work/out" 2>"$work/err"; then
      echo "launch.sh: \"$game $*\" failed:" >&2
      tail -5 "$work/err" >&2
      return 1
    fi
    t1=$(now_ns)
    times+=($(((t1 - t0) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
      printf "%.1f %.1f %.1f\n", v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000 }'
}

report() {  # label target_ms "median min max"
  read -r median min max <<<"$3"
  local verdict
  verdict=$(awk -v m="$median" -v t="$2" 'BEGIN { print (m < t) ? "within" : "OVER" }')
  printf '%-34s median %7.1f ms  (min %.1f, max %.1f, %d runs)  target < %d ms: %s\n' \
    "$1" "$median" "$min" "$max" "$runs" "$2" "$verdict"
}

# Memory: sample a run from /proc while it draws. Prints "peak_kB last_kB driver_kB", where driver_kB
# is what the software GL driver's own code maps (LLVM, Mesa), read in the middle of the run.
sample_memory() {
  local label=$1
  shift
  "$game" "$@" --prefs "$(fresh_prefs "$label")" >/dev/null 2>"$work/err" &
  local pid=$! hwm=0 rss=0 driver=0 n=0 status h r
  while kill -0 "$pid" 2>/dev/null; do
    if status=$(cat "/proc/$pid/status" 2>/dev/null); then
      h=$(awk '/^VmHWM:/ { print $2 }' <<<"$status")
      r=$(awk '/^VmRSS:/ { print $2 }' <<<"$status")
      [[ -n "$h" ]] && ((h > hwm)) && hwm=$h
      [[ -n "$r" ]] && rss=$r
      if ((++n % 20 == 0)); then
        d=$(awk '/^[0-9a-f]+-[0-9a-f]+ / { lib = ($6 ~ /libLLVM|_dri\.so|libgallium|libglapi/) }
                 lib && /^Rss:/ { s += $2 } END { print s + 0 }' "/proc/$pid/smaps" 2>/dev/null || echo 0)
        [[ -n "$d" ]] && ((d > driver)) && driver=$d
      fi
    fi
    sleep 0.05
  done
  if ! wait "$pid"; then
    echo "launch.sh: the $label memory run failed:" >&2
    tail -5 "$work/err" >&2
    return 1
  fi
  echo "$hwm $rss $driver"
}

echo "nightlatch launch and memory ($game, quality $quality, $(nproc) CPUs, load $(cut -d' ' -f1 /proc/loadavg))"

# One unmeasured run first, so every measured one finds the binary and the data files in the page cache.
"$game" --headless --frames 1 --prefs "$(fresh_prefs warm)" >/dev/null 2>&1 || true
report "launch, headless, to first frame" 300 "$(time_runs headless --headless --frames 1)"
read -r hwm rss driver <<<"$(sample_memory memory-headless --headless --frames 3600)"
awk -v h="$hwm" 'BEGIN { printf "%-34s peak %7.1f MB  (a minute of play: no window, GL or sound device)\n",
                         "memory, headless, resident", h / 1024 }'

# Windowed runs draw on SDL's offscreen driver (Mesa's llvmpipe, two threads), and so does the bare window.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
bare="$build/bench/window/bare_window"
if [[ ! -x "$bare" ]]; then
  echo "launch.sh: no bare window program at $bare (build with NL_BENCH on)" >&2
  exit 1
fi
echo "windowed runs on SDL's $SDL_VIDEODRIVER driver, LP_NUM_THREADS=$LP_NUM_THREADS"

# One run of a program under /usr/bin/time: prints "wall_us peak_kB card_us menu_us", the last two the
# launch marks (bench/window/bare_window prints one, its frame, given as both; "-" where none came).
timed_run() {
  local t0 t1
  t0=$(now_ns)
  if ! NIGHTLATCH_LAUNCH_MARKS=1 /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>"$work/err"; then
    echo "launch.sh: \"$*\" failed:" >&2
    tail -5 "$work/err" >&2
    return 1
  fi
  t1=$(now_ns)
  local marks
  marks=$(awk -v t0="$t0" '
      function at(line) { sub(/.*\(clock /, "", line); sub(/ ms\).*/, "", line); return int((line * 1e6 - t0) / 1000) }
      /^nightlatch: first frame at / { card = at($0) }
      /^nightlatch: first menu frame at / { menu = at($0) }
      /^bare_window: first frame / { card = menu = at($0) }
      END { print (card == "" ? "-" : card), (menu == "" ? "-" : menu) }' "$work/err")
  echo "$(((t1 - t0) / 1000)) $(tail -1 "$work/rss") $marks"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
range() { sort -n | awk '{ v[NR] = $1 } END { print v[1], v[NR] }'; }

# The game's windowed launch and the bare window, in one loop, the order turning so no kind always runs
# on a machine another has just warmed or loaded. Warm: a fresh preference folder holding the program
# cache an earlier start wrote, and Mesa's shader cache kept over the warm runs (a returning player);
# cold: a fresh preference folder and a fresh Mesa cache (the first start on a machine).
"$bare" >/dev/null 2>&1 || true
seed=$(fresh_prefs seed)
MESA_SHADER_CACHE_DIR="$work/mesa-warm" "$game" --frames 1 --prefs "$seed" >/dev/null 2>&1 || true
: >"$work/bare.txt"
: >"$work/game.txt"
: >"$work/cold.txt"
run_kind() {  # kind index
  case $1 in
    bare) timed_run "$bare" >>"$work/bare.txt" ;;
    warm)
      local prefs
      prefs=$(fresh_prefs "warm-$2")
      [[ -d "$seed/shader-cache" ]] && cp -r "$seed/shader-cache" "$prefs/"
      MESA_SHADER_CACHE_DIR="$work/mesa-warm" timed_run "$game" --frames 1 --prefs "$prefs" >>"$work/game.txt" ;;
    cold)
      rm -rf "$work/mesa-cold"
      MESA_SHADER_CACHE_DIR="$work/mesa-cold" timed_run "$game" --frames 1 --prefs "$(fresh_prefs "cold-$2")" \
        >>"$work/cold.txt" ;;
  esac
}
kinds=(bare warm cold)
for ((i = 0; i < runs; ++i)); do
  for ((k = 0; k < 3; ++k)); do run_kind "${kinds[$(((i + k) % 3))]}" "$i"; done
done
# The marks: the loading card and the first menu frame against the bare window's one frame.
bare_frame=$(cut -d' ' -f3 "$work/bare.txt" | median)
if grep -q -- - "$work/bare.txt" "$work/game.txt" "$work/cold.txt"; then
  echo "launch.sh: a run printed no launch marks (NIGHTLATCH_LAUNCH_MARKS)" >&2
  exit 1
fi
mark_line() {  # label file column target_text
  local m lo hi
  m=$(cut -d' ' -f"$3" "$2" | median)
  read -r lo hi <<<"$(cut -d' ' -f"$3" "$2" | range)"
  awk -v l="$1" -v m="$m" -v lo="$lo" -v hi="$hi" -v b="$bare_frame" -v n="$runs" -v t="$4" 'BEGIN {
    printf "%-34s median %7.1f ms  (min %.1f, max %.1f, %d runs)  %.2fx the bare window; target <= %sx: %s\n",
           l, m / 1000, lo / 1000, hi / 1000, n, m / b, t, (m / b <= t) ? "within" : "OVER" }'
}
awk -v b="$bare_frame" -v n="$runs" 'BEGIN { printf "%-34s median %7.1f ms  (%d runs)\n", "bare window, its one frame", b / 1000, n }'
mark_line "first frame (loading card), warm" "$work/game.txt" 3 3
mark_line "first frame (loading card), cold" "$work/cold.txt" 3 3
mark_line "first menu frame, warm caches" "$work/game.txt" 4 3
mark_line "first menu frame, cold caches" "$work/cold.txt" 4 5

game_ms=$(cut -d' ' -f1 "$work/game.txt" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare.txt" | median)
game_kb=$(cut -d' ' -f2 "$work/game.txt" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare.txt" | median)
read -r game_lo game_hi <<<"$(cut -d' ' -f1 "$work/game.txt" | range)"
read -r bare_lo bare_hi <<<"$(cut -d' ' -f1 "$work/bare.txt" | range)"
awk -v g="$game_ms" -v b="$bare_ms" -v gl="$game_lo" -v gh="$game_hi" -v bl="$bare_lo" -v bh="$bare_hi" -v n="$runs" 'BEGIN {
  printf "%-34s median %7.1f ms  (min %.1f, max %.1f, %d runs)\n", "launch, windowed, to the exit", g / 1000, gl / 1000, gh / 1000, n
  printf "%-34s median %7.1f ms  (min %.1f, max %.1f, %d runs)\n", "bare window, to the exit", b / 1000, bl / 1000, bh / 1000, n
  r = g / b
  printf "%-34s %.2fx  (from the start to the exit after one frame)\n", "launch ratio, game / bare", r }'
awk -v g="$game_kb" -v b="$bare_kb" 'BEGIN {
  printf "%-34s median %7.1f MB  (%.2fx the bare window; the house is drawn from the second frame)\n",
         "peak resident, game to first frame", g / 1024, g / b
  printf "%-34s median %7.1f MB\n", "peak resident, bare window", b / 1024 }'

# The target is for the game as played: the menu drawing the house for a while, not only its first frame.
read -r hwm rss driver <<<"$(sample_memory memory --frames 120)"
awk -v h="$hwm" -v r="$rss" -v d="$driver" -v b="$bare_kb" 'BEGIN {
  printf "%-34s peak %7.1f MB  (last %.1f MB; GL driver code %.1f MB)\n",
         "memory, windowed, 120 frames", h / 1024, r / 1024, d / 1024
  printf "%-34s %.2fx  target <= 2.2x: %s\n", "peak resident ratio, game / bare", h / b, (h / b <= 2.2) ? "within" : "OVER" }'
