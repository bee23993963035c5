#!/usr/bin/env bash
# Black-box smoke test of the built program: started with a new program folder on a virtual display with a
# window manager and driven with keys as a racer would. It opens an example, calculates its performance,
# opens a spec calculator from its button and the centrifugal clutch screen, and prints the results to a PDF
# file; after each step it finds the expected window by its title. Usage: smoke.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
if [ -z "${LW_ON_DISPLAY:-}" ]; then
  exec "$(dirname "$0")/on_display.sh" "$0" "$program"
fi

work=$(mktemp -d)
home="$work/home"
pdf="$work/results.pdf"
"$program" --home "$home" >"$work/program.log" 2>&1 &
pid=$!
finish() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "smoke: FAILED: $*" >&2
  echo "smoke: windows on the screen:" >&2
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "  $(xdotool getwindowname "$w")" >&2
  done
  echo "smoke: the program said:" >&2
  sed 's/^/  /' "$work/program.log" >&2
  exit 1
}

# The id of the first visible window whose title matches, once there is one (at most 20 s).
window() {
  local w
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for '$1'"
    sleep 0.1
  done
  fail "no window '$1'"
}

count() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window '$1' did not close"
}

# Keys go to the window the racer has in front.
keys() {
  local w=$1
  shift
  xdotool windowactivate --sync "$w" >/dev/null 2>&1 || xdotool windowfocus --sync "$w"
  sleep 0.2
  xdotool key --delay 60 "$@"
}

typed() {
  xdotool type --delay 40 "$1"
}

step() { echo "smoke: $*"; }

step "start-up: the main screen and the start-up notice"
main=$(window 'Launchwise Pro v2\.0 .*V8AUTO')
notice=$(window '^Launchwise Pro$')
keys "$notice" Return
gone '^Launchwise Pro$'

step "File, Open: the example MUSCLE70"
keys "$main" ctrl+o
library=$(window '^Open Vehicle File$')
typed MUSCLE70
keys "$library" Return
gone '^Open Vehicle File$'
main=$(window 'Launchwise Pro v2\.0 .*MUSCLE70')

step "Calc ET: the results screen"
keys "$main" alt+c
for _ in $(seq 200); do
  [ "$(count 'MUSCLE70')" -ge 2 ] && break
  sleep 0.1
done
[ "$(count 'MUSCLE70')" -ge 2 ] || fail "no results screen after Calc ET"
results=$(xdotool search --onlyvisible --name 'MUSCLE70' | grep -v "^$main\$" | head -n 1)

step "Print, Print Report Using These Specs: the results in a PDF file"
keys "$results" alt+p
options=$(window '^Printout Options$')
keys "$options" Return
# A printed comment may be asked for first: the racer takes the one offered.
for _ in $(seq 100); do
  comment=$(xdotool search --onlyvisible --name '^Report Comment$' 2>/dev/null | head -n 1 || true)
  [ -n "$comment" ] && keys "$comment" Return
  xdotool search --onlyvisible --name '^Save as PDF$' >/dev/null 2>&1 && break
  sleep 0.1
done
save=$(window '^Save as PDF$')
typed "$pdf"
keys "$save" Return
for _ in $(seq 100); do
  [ -s "$pdf" ] && break
  sleep 0.1
done
[ -s "$pdf" ] || fail "no PDF file was written"
# The quarter-mile ET the command line gives for the same example is on the printed page.
et=$("$program" calc --home "$work/cli" "$home/LWPFiles/EXAMPLES/MUSCLE70" --json |
  sed -n 's/.*"et": *\([0-9.]*\).*/\1/p')
[ -n "$et" ] || fail "launchwise calc gave no ET for MUSCLE70"
pdftotext -layout "$pdf" "$work/results.txt"
[ -n "${LW_SMOKE_KEEP:-}" ] && cp "$pdf" "$work/results.txt" "$LW_SMOKE_KEEP/"
grep -q -F "$et" "$work/results.txt" || fail "the printout does not show the ET $et"
step "the printout shows the ET $et"
# The options screen closes when it loses the focus; on a loaded machine that can come late, and while it
# is open it keeps the results screen from closing: the racer closes it first.
if [ "$(count '^Printout Options$')" -gt 0 ]; then
  keys "$options" Escape || true
  gone '^Printout Options$'
fi
keys "$results" alt+F4
for _ in $(seq 100); do
  [ "$(count 'MUSCLE70')" -lt 2 ] && break
  sleep 0.1
done
[ "$(count 'MUSCLE70')" -lt 2 ] || fail "the results screen did not close"

step "Body & Axle, then the weight's calculator button"
keys "$main" Tab Tab space
body=$(window '^Body/Axle Specs$')
keys "$body" Tab space
calculator=$(window '^Calc Vehicle Weight$')
keys "$calculator" Escape
gone '^Calc Vehicle Weight$'
keys "$body" alt+F4
gone '^Body/Axle Specs$'

step "Transmission: a centrifugal clutch, then See Centrifugal Clutch Details"
keys "$main" shift+Tab space
transmission=$(window '^Transmission Specs$')
keys "$transmission" Tab
typed Cent
keys "$transmission" alt+d
clutch=$(window '^Centrifugal Clutch Specs$')
keys "$clutch" alt+F4
gone '^Centrifugal Clutch Specs$'
keys "$transmission" alt+F4
gone '^Transmission Specs$'

echo "smoke: all steps passed"
