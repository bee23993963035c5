#!/usr/bin/env bash
# A long fuzz campaign: CASES cases per reader, going on past a case that kills the process (a crash or a
# sanitizer report), whose input is kept in OUTDIR. Prints the figures per reader at the end.
#   tests/fuzz/campaign.sh BUILD/tests/fuzz/lw_fuzz CASES OUTDIR [READER...]
# LW_FUZZ_ARGS adds options to every lw_fuzz call (another --seed, a --time-limit-ms).
set -uo pipefail
fuzz=$1 cases=$2 out=$3
shift 3
readers=("$@")
[ ${#readers[@]} -eq 0 ] && readers=(cells calc startup help list)
mkdir -p "$out"
for r in "${readers[@]}"; do
  first=0 deaths=0 start=$(date +%s)
  : >"$out/$r.log"
  while :; do
    # shellcheck disable=SC2086
    "$fuzz" ${LW_FUZZ_ARGS:-} --reader "$r" --cases "$cases" --first "$first" --save "$out/saved" \
      >>"$out/$r.log" 2>"$out/$r.err"
    rc=$?
    if [ $rc -le 1 ]; then break; fi
    k=$(grep -oE "(died in|after [0-9]+ ms:) $r case [0-9]+" "$out/$r.err" | grep -oE "[0-9]+$" | tail -1)
    [ -z "$k" ] && { echo "$r: died outside a case (exit $rc)"; cat "$out/$r.err"; break; }
    deaths=$((deaths + 1))
    cat "$out/$r.err" >>"$out/$r.deaths"
    # shellcheck disable=SC2086
    "$fuzz" ${LW_FUZZ_ARGS:-} --reader "$r" --case "$k" --emit "$out/$r-died-case-$k" >>"$out/$r.deaths"
    first=$((k + 1))
  done
  awk -v r="$r" -v d="$deaths" -v s="$(( $(date +%s) - start ))" '
    /^[a-z]+: [0-9]+ cases/ { n += $2; ref += substr($4, 2) }
    /^FAIL/ { f++ } /: time limit:/ { t++ } /: absurd success:/ { a++ } /: silent refusal:/ { q++ }
    END { printf "%s: %d cases run, %d refused, %d crashes or sanitizer reports, %d failures (%d time limit, %d absurd success, %d silent refusal) in %d s\n", r, n + d, ref, d, f, t, a, q, s }' \
    "$out/$r.log"
done
