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
#
# Every run starts as a returning player (the first-launch quality calibration done, graphics quality
# $QUALITY, "Good" by default: on a software GL driver the quality sets most of a drawn frame). Without a
# DISPLAY, the windowed runs use a private Xvfb server if Xvfb is installed, else they are skipped.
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
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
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

if [[ -z "${DISPLAY:-}" ]]; then
  if command -v Xvfb >/dev/null 2>&1; then
    for n in $(seq 90 130); do
      [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
      Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$n ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
      if [[ -e /tmp/.X11-unix/X$n ]]; then export DISPLAY=":$n"; break; fi
      wait "$xvfb_pid" 2>/dev/null || true
      xvfb_pid=""
    done
  fi
fi
if [[ -z "${DISPLAY:-}" ]]; then
  echo "windowed runs skipped: no DISPLAY and no Xvfb"
  exit 0
fi
[[ -n "$xvfb_pid" ]] && echo "windowed runs on Xvfb $DISPLAY"

"$game" --frames 1 --prefs "$(fresh_prefs warm-window)" >/dev/null 2>&1 || true
report "launch, windowed, to first frame" 1000 "$(time_runs windowed --frames 1)"

read -r hwm rss driver <<<"$(sample_memory memory --frames 120)"
awk -v h="$hwm" -v r="$rss" -v d="$driver" 'BEGIN {
  printf "%-34s peak %7.1f MB  (last %.1f MB; GL driver code %.1f MB)  target < 150 MB: %s\n",
         "memory, windowed, resident", h / 1024, r / 1024, d / 1024, (h / 1024 < 150) ? "within" : "OVER" }'
