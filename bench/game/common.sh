# Sourced by the launch, memory and shader-cache scripts: their shared set-up.
#   bench_setup NAME BUILD     checks $QUALITY and the game binary, makes $work (removed at exit)
#   returning_prefs DIR        writes a returning player's preferences at $quality into DIR
# Sets: quality, game, work.

bench_setup() {
  local name=$1
  quality=${QUALITY:-3}
  if [[ ! "$quality" =~ ^[0-5]$ ]]; then
    echo "$name: QUALITY must be a graphics quality level 0..5, got \"$quality\"" >&2
    exit 2
  fi
  game="$2/app/nightlatch"
  if [[ ! -x "$game" ]]; then
    echo "$name: no game binary at $game (build it first)" >&2
    exit 1
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/nightlatch-${name%.sh}.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}  # no sound card needed; the device still opens
  unset NIGHTLATCH_PREFS_DIR
}

# The first-launch quality calibration done, graphics quality $quality, difficulty "Hard".
returning_prefs() {
  mkdir -p "$1"
  printf '{"int": {"orvik_QualityTested": 1, "orvik_qsLevel": %d, "orvik_qsLevelMax": 5, "orvik_difficulty": 3, "orvik_firstTime": 1, "orvik_SoundEnabled": 1}, "float": {}, "string": {}}\n' \
    "$quality" >"$1/prefs.json"
}
