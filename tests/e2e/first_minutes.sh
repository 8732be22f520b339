#!/usr/bin/env bash
# What a new user meets before the first screen, from the command line: no display, a data
# folder that cannot be used, the folder a headless run leaves behind, a build's jobs setting.
# Each case names what it expected when it fails.
set -uo pipefail
app="$1"; source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# Runs the app (bounded: a run that never ends is a failure too) and keeps its exit code and
# its error output.
run() {
  timeout 60 "$@" >"$work/out" 2>"$work/err"
  code=$?
}

# No display: the window cannot open, and the app says so and exits, rather than drawing
# into an invisible window until it is killed.
run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$app" --documents "$work/nodisplay"
[ "$code" = 2 ] || fail "no display: exit code 2 expected, got $code"
grep -q "no display" "$work/err" && grep -q -- "--headless" "$work/err" ||
  fail "no display: the error names the missing display and --headless: $(cat "$work/err")"

# A --documents that cannot hold the data: a clear error at start, not a download's failure later.
echo "a file" >"$work/plain-file"
for documents in "$work/plain-file" "$work/plain-file/below" /proc/valdoria-data; do
  run "$app" --headless --documents "$documents"
  [ "$code" = 2 ] || fail "--documents $documents: exit code 2 expected, got $code"
  grep -q "cannot keep the app's data in $documents" "$work/err" ||
    fail "--documents $documents: the error names the folder: $(cat "$work/err")"
done

# A headless run without --documents: its fresh data folder goes at exit.
mkdir -p "$work/tmp"
run env TMPDIR="$work/tmp" "$app" --headless
[ "$code" = 0 ] || fail "headless run: exit code 0 expected, got $code: $(cat "$work/err")"
left=$(ls -A "$work/tmp")
[ -z "$left" ] || fail "headless run: left in the temporary folder: $left"

# The build script's jobs setting: a value that is no number of jobs is refused before any build.
for jobs in x 0 ""; do
  run "$source_dir/scripts/build" release --jobs "$jobs"
  [ "$code" = 2 ] && grep -q -- "--jobs takes a number" "$work/err" ||
    fail "scripts/build --jobs '$jobs': refused with code 2 expected, got $code: $(cat "$work/err")"
done

[ "$failures" = 0 ] && echo "first minutes: every case passed"
exit "$failures"
