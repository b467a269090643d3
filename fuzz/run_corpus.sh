#!/usr/bin/env bash
# run_corpus.sh TARGET DIR...: runs a fuzz target (libFuzzer or the plain driver) once over every file
# in the folders; fails when any input crashes it.
set -euo pipefail
target=$1
shift
mapfile -t files < <(find "$@" -type f | sort)
[ ${#files[@]} -gt 0 ] || { echo "no inputs in $*" >&2; exit 1; }
"$target" "${files[@]}"
