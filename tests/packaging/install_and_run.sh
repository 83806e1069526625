#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root and runs the packaged CLI
# on the simulated board from there.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb="$(ls "$scratch"/out/vn4820-tester_*.deb)"
info="$(dpkg-deb --info "$deb")"
grep -q "Depends:.*libhidapi" <<<"$info" || { echo "no dependency on hidapi declared"; exit 1; }
dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/vn4820-cli usr/lib/udev/rules.d/70-vn4820-board.rules usr/share/applications/vn4820-tester.desktop; do
  test -e "$scratch/root/$f" || { echo "missing $f"; exit 1; }
done
rule="$scratch/root/usr/lib/udev/rules.d/70-vn4820-board.rules"
# The board can rewrite the controller: the seat's user and one group, never every account.
if grep -v '^#' "$rule" | grep -q 'MODE="0*6[0-7]6"'; then echo "the udev rule opens the board to every account"; exit 1; fi
grep -v '^#' "$rule" | grep -q 'TAG+="uaccess"' || { echo "the udev rule gives the seat's user no access"; exit 1; }
grep -v '^#' "$rule" | grep -q 'GROUP="plugdev"' || { echo "the udev rule names no group"; exit 1; }
cd "$scratch"
output="$("$scratch/root/usr/bin/vn4820-cli" --simulate --workdir "$scratch" --sample-dir "$scratch/samples" test)"
[ "$(tail -n 1 <<<"$output")" = "verdict: PASS" ] || { echo "$output"; exit 1; }
echo "package installs and runs: $(basename "$deb")"
