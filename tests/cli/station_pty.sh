#!/usr/bin/env bash
# launchwise station against a stand-in station on socat pty pairs: found on the right port, readings
# decoded, a silent port, a garbled reply, a garbled reading, a station unplugged mid-read.
#   station_pty.sh LAUNCHWISE FAKE_STATION
set -u
LW=$1
FAKE=$2
T=$(mktemp -d)
HOME_DIR=$T/home
mkdir -p "$HOME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A pty pair: $T/NAME for the program, $T/NAME.peer for the station.
pty() {
  socat pty,raw,echo=0,link="$T/$1" pty,raw,echo=0,link="$T/$1.peer" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$T/$1" ] && [ -e "$T/$1.peer" ] && return 0; sleep 0.05; done
  fail "socat made no pty $1"
}
station() { # NAME ARGS...
  local name=$1; shift
  "$FAKE" "$T/$name.peer" "$@" &
  pids+=($!)
}
run() { timeout 30 "$LW" --home "$HOME_DIR" station "$@"; }

# Found on the right port: the search starts at COM 3, which is silent, passes COM 4 (no device) and
# finds the station on COM 5.
pty com3; station com3 --silent
pty com5; station com5
export LW_COM_MAP="3=$T/com3,4=$T/com4,5=$T/com5"
out=$(run --port 3 --once --wind --timeout 300 2>"$T/err") || fail "search: $(cat "$T/err")"
grep -q "Com Port 5" <<<"$out" || fail "search: not found on COM 5: $out"
grep -q "Weather Station found on Com Port 5, not Com Port 3" "$T/err" || fail "search: no port notice"
grep -q "True Barometer     29.92 in." <<<"$out" || fail "decode: barometer: $out"
grep -q "Air Temp.          69.9 F" <<<"$out" || fail "decode: temperature: $out"
grep -q "Relative Humidity  60%" <<<"$out" || fail "decode: humidity: $out"
grep -q "Wind Vane          110" <<<"$out" || fail "decode: vane: $out"

# JSON on a named device, with an elevation.
out=$(run --port "$T/com5" --once --json --elev 1000 2>"$T/err") || fail "json: $(cat "$T/err")"
grep -q '"stationBaro":29.91' <<<"$out" || fail "json: $out"
grep -q '"vane":null' <<<"$out" || fail "json without wind: $out"

# A silent port: every try times out, and the search gives up with the message.
start=$(date +%s)
run --port "$T/com3" --once --timeout 100 >/dev/null 2>"$T/err" && fail "silent: success reported"
grep -q "Weather device not found on Coms 1 - 8" "$T/err" || fail "silent: $(cat "$T/err")"
[ $(( $(date +%s) - start )) -lt 10 ] || fail "silent: took too long"

# A garbled reply is named and skipped; the next good one is read.
pty com6; station com6 --garble-first
out=$(run --port "$T/com6" --once --timeout 300 2>"$T/err") || fail "garbled: $(cat "$T/err")"
grep -q "garbled reply" "$T/err" || fail "garbled: not reported: $(cat "$T/err")"
grep -q "True Barometer     29.92 in." <<<"$out" || fail "garbled: reading: $out"

# An all-zero reply passes the count check but is no weather: named, retried, never printed as a reading.
pty com8; station com8 --zero-first
out=$(run --port "$T/com8" --once --timeout 300 2>"$T/err") || fail "zero: $(cat "$T/err")"
grep -q "gave a garbled reading (barometer -1.45 inHg, not 15 to 35 inHg)" "$T/err" || fail "zero: not named: $(cat "$T/err")"
grep -q "True Barometer     29.92 in." <<<"$out" || fail "zero: reading: $out"
[ "$(grep -c 'True Barometer' <<<"$out")" -eq 1 ] || fail "zero: readings: $out"

# A station that sends nothing but such replies gives no reading at all.
pty com9; station com9 --counts 0,0,0,0
out=$(run --port "$T/com9" --once --json --timeout 300 2>"$T/err")
rc=$?
[ $rc -eq 1 ] || fail "all zero: exit $rc"
[ -z "$out" ] || fail "all zero: a reading was printed: $out"
grep -q "Weather device not found on Coms 1 - 8.  Com Port 1 gave a garbled reading" "$T/err" || fail "all zero: $(cat "$T/err")"

# Unplugged mid-read: two readings, then the station goes; the command ends with a message.
pty com7; station com7 --replies 2
out=$(run --port "$T/com7" --timeout 200 2>"$T/err")
rc=$?
[ $rc -eq 1 ] || fail "unplugged: exit $rc"
[ "$(grep -c 'True Barometer' <<<"$out")" -eq 2 ] || fail "unplugged: readings: $out"
grep -q "Weather Station stopped answering on Com Port 1." "$T/err" || fail "unplugged: $(cat "$T/err")"
echo "station over pty: all cases passed"
