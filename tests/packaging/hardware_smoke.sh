#!/usr/bin/env bash
# scripts/hardware-smoke against the simulated board: a vn4820-cli that is
# given --simulate stands in for the installed one with a real board.
set -euo pipefail
root="$1"
cli="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
printf '#!/bin/sh\nexec "%s" --simulate "$@"\n' "$cli" >"$scratch/vn4820-cli"
chmod +x "$scratch/vn4820-cli"
cd "$scratch"
VN4820_CLI="$scratch/vn4820-cli" "$root/scripts/hardware-smoke" "$scratch/report.txt" || {
  cat "$scratch/report.txt"
  exit 1
}
for expected in '^doctor: board ready$' '^> 01 51 ' '^verdict: PASS$'; do
  grep -q "$expected" "$scratch/report.txt" || { echo "no line $expected in the report"; cat "$scratch/report.txt"; exit 1; }
done
echo "hardware-smoke report complete"
