#!/usr/bin/env bash
# Write faults of 'launchwise calc --history', run as a racer would: a file-size limit, a full disk (when a
# small tmpfs can be mounted without root), and kill -9 at random moments. Every time each file of the
# program folder is its old or its new complete self, a failure says what failed with exit 1, and the
# temporary files a killed run leaves are cleared at a later start.
#   write_faults.sh LAUNCHWISE VEHICLE [ROUNDS]
set -uo pipefail
lw=$1 vehicle=$2 rounds=${3:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Every file the runs write reads whole: the records and the working copy carry their magic and their last
# line end, the configuration has its full number of lines.
check_complete() {
  local home=$1 lines=$2 f
  for f in "$home"/LWHISTRY/* "$home/dpcurveh.kvn"; do
    [ -e "$f" ] || continue
    case $f in *.plt) continue ;; esac
    head -c 12 "$f" | grep -q '^LWP-KVN\*2.00' || fail "$f has no magic line"
    [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$f is cut short"
  done
  for f in "$home"/LWHISTRY/*.plt; do
    [ -e "$f" ] || continue
    [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$f is cut short"
  done
  if [ -e "$home/lwpcnfg.kvn" ]; then
    [ "$(wc -l <"$home/lwpcnfg.kvn")" -eq "$lines" ] || fail "lwpcnfg.kvn has $(wc -l <"$home/lwpcnfg.kvn") lines, not $lines"
  fi
}

# A program folder after one good run, and what its files hold.
home=$work/home
"$lw" --home "$home" calc "$vehicle" --history >/dev/null 2>&1 || fail "the first run failed"
config_lines=$(wc -l <"$home/lwpcnfg.kvn")
snapshot() { (cd "$1" && find . -type f ! -name '.*' ! -name launchwise.lock -exec md5sum {} + | sort); }

# 1. A file-size limit smaller than the configuration: the run is printed, the write failure is told, exit 1,
#    and every old file stays (no entry is listed whose files were not all written).
before=$(snapshot "$home")
out=$( (ulimit -f 8; exec "$lw" --home "$home" calc "$vehicle" --history) 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "file-size limit: exit $rc, not 1: $out"
grep -q "File too large" <<<"$out" || fail "file-size limit: the reason is not told: $out"
grep -q "different computer" <<<"$out" && fail "file-size limit: a message meant for another cause: $out"
after=$(snapshot "$home")
# The new record and graph file may be there (their number is listed nowhere); the listed files are not touched.
changed=$(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | grep -v 'LWHISTRY/2' || true)
[ -z "$changed" ] || fail "file-size limit changed old files: $changed"
check_complete "$home" "$config_lines"
echo "file-size limit: exit 1, told, old files kept"

# 2. A full disk, where a small tmpfs can be mounted without root (a user namespace).
disk=$work/disk
mkdir -p "$disk"
if unshare -rm true 2>/dev/null; then
  cp -a "$home" "$work/full-seed"
  size=$(( $(du -sk "$work/full-seed" | cut -f1) * 2 + 1024 ))
  out=$(unshare -rm bash -c '
    mount -t tmpfs -o size='"$size"'k tmpfs "$1" || exit 99
    cp -a "$2"/. "$1"/ || exit 99
    head -c '"$size"'k /dev/zero >"$1/filler" 2>/dev/null   # fills the disk
    "$3" --home "$1" calc "$4" --history; echo "rc=$?"
    echo "---"; cd "$1" && find . -type f ! -name filler ! -name ".*" ! -name launchwise.lock -exec md5sum {} + | sort
  ' _ "$disk" "$work/full-seed" "$lw" "$vehicle" 2>&1)
  if grep -q "^rc=" <<<"$out"; then
    grep -q "^rc=1$" <<<"$out" || fail "full disk: not exit 1: $out"
    grep -q "No space left on device" <<<"$out" || fail "full disk: the reason is not told: $out"
    grep -q "different computer" <<<"$out" && fail "full disk: a message meant for another cause: $out"
    after=$(sed -n '/^---$/,$p' <<<"$out" | tail -n +2)
    changed=$(diff <(snapshot "$work/full-seed") <(echo "$after") | grep '^[<>]' | grep -v 'LWHISTRY/2' || true)
    [ -z "$changed" ] || fail "full disk changed old files: $changed"
    echo "full disk: exit 1, told, old files kept"
  else
    echo "full disk: skipped (no tmpfs without root here)"
  fi
else
  echo "full disk: skipped (no user namespaces here)"
fi

# 3. kill -9 at random moments: every file old or new and complete after each round.
RANDOM=12
for ((i = 0; i < rounds; i++)); do
  "$lw" --home "$home" calc "$vehicle" --history >/dev/null 2>&1 &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  check_complete "$home" "$config_lines"
done
left=$(find "$home" -name '.*.tmp*' | wc -l)
echo "kill -9: $rounds rounds, every file complete, $left temporary files left behind"

# A later start clears what the killed runs left once it is older than a minute.
find "$home" -name '.*.tmp*' -exec touch -d '2 minutes ago' {} +
"$lw" --home "$home" calc "$vehicle" --history >/dev/null 2>&1 || fail "the run after the kills failed"
[ -z "$(find "$home" -name '.*.tmp*')" ] || fail "temporary files left: $(find "$home" -name '.*.tmp*')"
check_complete "$home" "$config_lines"
echo "start-up cleared the temporary files"
