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
# peak resident size is read by /usr/bin/time; the ratios game / bare are printed.
#
# Every run starts as a returning player (the first-launch quality calibration done, graphics quality
# $QUALITY, "Good" by default: on a software GL driver the quality sets most of a drawn frame). Windowed
# runs use SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise, with LP_NUM_THREADS=2.
set -euo pipefail

build=${1:-build}
runs=${2:-7}
quality=${QUALITY:-3}
if [[ ! "$quality" =~ ^[0-5]$ ]]; then
  echo "launch.sh: QUALITY must be a graphics quality level 0..5, got \"$quality\"" >&2
  exit 2
fi
game="$build/app/nightlatch"
if [[ ! -x "$game" ]]; then
  echo "launch.sh: no game binary at $game (build it first)" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/nightlatch-launch.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}  # no sound card needed; the device still opens
unset NIGHTLATCH_PREFS_DIR

# A fresh preference folder per run, holding what a returning player's has.
fresh_prefs() {
  local dir="$work/prefs-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cat >"$dir/prefs.json" <<'JSON'
{"int": {"orvik_QualityTested": 1, "orvik_qsLevel": QUALITY, "orvik_qsLevelMax": 5, "orvik_difficulty": 3,
         "orvik_firstTime": 1, "orvik_SoundEnabled": 1}, "float": {}, "string": {}}
JSON
  sed -i "s/QUALITY/$quality/" "$dir/prefs.json"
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

# One run of a program under /usr/bin/time: prints "wall_us peak_kB".
timed_run() {
  local t0 t1
  t0=$(now_ns)
  if ! /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>"$work/err"; then
    echo "launch.sh: \"$*\" failed:" >&2
    tail -5 "$work/err" >&2
    return 1
  fi
  t1=$(now_ns)
  echo "$(((t1 - t0) / 1000)) $(tail -1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
range() { sort -n | awk '{ v[NR] = $1 } END { print v[1], v[NR] }'; }

# The game's windowed launch to its first frame and the bare window, in one loop, the order alternating
# so neither side always runs on a machine the other has just warmed or loaded.
"$bare" >/dev/null 2>&1 || true
"$game" --frames 1 --prefs "$(fresh_prefs warm-window)" >/dev/null 2>&1 || true
: >"$work/game.txt"
: >"$work/bare.txt"
for ((i = 0; i < runs; ++i)); do
  if ((i % 2 == 0)); then
    timed_run "$bare" >>"$work/bare.txt"
    timed_run "$game" --frames 1 --prefs "$(fresh_prefs windowed-$i)" >>"$work/game.txt"
  else
    timed_run "$game" --frames 1 --prefs "$(fresh_prefs windowed-$i)" >>"$work/game.txt"
    timed_run "$bare" >>"$work/bare.txt"
  fi
done
game_ms=$(cut -d' ' -f1 "$work/game.txt" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare.txt" | median)
game_kb=$(cut -d' ' -f2 "$work/game.txt" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare.txt" | median)
read -r game_lo game_hi <<<"$(cut -d' ' -f1 "$work/game.txt" | range)"
read -r bare_lo bare_hi <<<"$(cut -d' ' -f1 "$work/bare.txt" | range)"
awk -v g="$game_ms" -v b="$bare_ms" -v gl="$game_lo" -v gh="$game_hi" -v bl="$bare_lo" -v bh="$bare_hi" -v n="$runs" 'BEGIN {
  printf "%-34s median %7.1f ms  (min %.1f, max %.1f, %d runs)\n", "launch, windowed, to first frame", g / 1000, gl / 1000, gh / 1000, n
  printf "%-34s median %7.1f ms  (min %.1f, max %.1f, %d runs)\n", "bare window, clear and swap once", b / 1000, bl / 1000, bh / 1000, n
  r = g / b
  printf "%-34s %.2fx  target <= 3x with a warm shader cache, <= 5x cold: %s\n", "launch ratio, game / bare", r,
         (r <= 3) ? "within both" : (r <= 5) ? "within the cold target only" : "OVER" }'
awk -v g="$game_kb" -v b="$bare_kb" 'BEGIN {
  printf "%-34s median %7.1f MB\n", "peak resident, game to first frame", g / 1024
  printf "%-34s median %7.1f MB\n", "peak resident, bare window", b / 1024
  r = g / b
  printf "%-34s %.2fx  target <= 2.2x: %s\n", "peak resident ratio, game / bare", r, (r <= 2.2) ? "within" : "OVER" }'

read -r hwm rss driver <<<"$(sample_memory memory --frames 120)"
awk -v h="$hwm" -v r="$rss" -v d="$driver" -v b="$bare_kb" 'BEGIN {
  printf "%-34s peak %7.1f MB  (last %.1f MB; GL driver code %.1f MB; %.2fx the bare window)\n",
         "memory, windowed, 120 frames", h / 1024, r / 1024, d / 1024, h / b }'
