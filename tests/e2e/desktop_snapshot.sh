#!/usr/bin/env bash
# Opens the demo in a real window under Xvfb, runs a flow there and checks the
# window's snapshot shows something: desktop-host flow snapshot check.
set -euo pipefail
app="$1"; check="$2"; flow="$3"; out="$4"
rm -rf "$out"
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" "$app" --flow "$flow" --snapshots "$out" --documents "$out/data"
"$check" "$out/desktop-second.png"
