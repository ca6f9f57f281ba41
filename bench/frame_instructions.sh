#!/usr/bin/env bash
# Instructions per frame of the fullest yard on the software renderer, counted
# by callgrind around the frames alone (start-up and the yard's build excluded);
# with --popup, of the same yard with the popup over it.
# Usage: bench/frame_instructions.sh BUILD/bench/engine_bench [FRAMES] [--popup]
set -euo pipefail
bench=${1:?usage: $0 path/to/engine_bench [frames] [--popup]}
frames=${2:-20}
popup=${3:-}
command -v valgrind >/dev/null || { echo "valgrind is missing: run scripts/setup" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
  "$bench" --frames "$frames" $popup >/dev/null 2>&1
total=$(sed -n 's/^summary: //p' "$out")
echo "fullest-yard frame${popup:+ with the popup}: $((total / frames)) instructions ($frames frames, $total in all)"
