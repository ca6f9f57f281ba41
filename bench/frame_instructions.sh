#!/usr/bin/env bash
# Instructions per bare-yard frame on the software renderer, counted by
# callgrind around the frames alone (start-up and picture making excluded).
# Usage: bench/frame_instructions.sh BUILD/bench/engine_bench [FRAMES]
set -euo pipefail
bench=${1:?usage: $0 path/to/engine_bench [frames]}
frames=${2:-20}
command -v valgrind >/dev/null || { echo "valgrind is missing: run scripts/setup" >&2; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
  "$bench" --frames "$frames" >/dev/null 2>&1
total=$(sed -n 's/^summary: //p' "$out")
echo "bare-yard frame: $((total / frames)) instructions ($frames frames, $total in all)"
