#!/usr/bin/env bash
# `lodestar-cli submit -j 20` against `curl --parallel --parallel-max 20` sending the same requests to
# nginx on loopback, best of five each: 2,000 engines half GET and half POST, then 5,000 and 50,000
# GET engines. The 50,000-engine run also gives the command line's peak memory.
set -euo pipefail
build="$1"
# shellcheck source=loopback_nginx.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback_nginx.sh"

status=0

# compare ENGINES TARGET [get]
compare() {
    local engines="$1" target="$2" kind="${3:-}"
    local home="$work/home-$engines$kind"
    "$build/bench/lodestar-bench-home" "$home" "$engines" "http://127.0.0.1:$port" "$work/curl.cfg" $kind
    cp -r "$home/Projects" "$work/pristine"
    local ours=() theirs=() peak=0 summary
    for _ in 1 2 3 4 5; do
        rm -rf "$home/Projects" && cp -r "$work/pristine" "$home/Projects"
        local start
        start=$(seconds)
        # GNU time's %M: the peak resident set of the run, in KB.
        summary=$(/usr/bin/time -o "$work/peak" -f %M "$build/src/cli/lodestar-cli" --home "$home" submit Bench -j 20 2>/dev/null)
        ours+=("$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')")
        peak=$(( $(cat "$work/peak") > peak ? $(cat "$work/peak") : peak ))
        start=$(seconds)
        curl --silent --show-error --parallel --parallel-max 20 --config "$work/curl.cfg" 2>"$work/curl.err" ||
            { cat "$work/curl.err" >&2; exit 1; }
        theirs+=("$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')")
    done
    last_db_bytes=$(stat -c %s "$home/DB.ini")
    rm -rf "$work/pristine" "$home"
    [ "$summary" = "$engines passed, 0 failed, 0 refused" ] || { echo "unexpected run result: $summary" >&2; exit 1; }
    local o c ratio verdict
    o=$(best "${ours[@]}"); c=$(best "${theirs[@]}")
    ratio=$(awk -v o="$o" -v c="$c" 'BEGIN { printf "%.2f", o / c }')
    verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t) ? "ok" : "MISSED" }')
    printf '\n%s %s engines on loopback nginx, 20 at a time (best of 5)\n' "$engines" "${kind:+GET}"
    printf '  lodestar-cli submit -j 20: %.3f s   curl --parallel-max 20: %.3f s   ratio %s (target <= %s) %s\n' \
        "$o" "$c" "$ratio" "$target" "$verdict"
    printf '  peak memory of lodestar-cli: %.1f MB\n' "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
    [ "$verdict" = ok ] || status=1
    last_peak_kb=$peak
}

compare 2000 1.3
compare 5000 0.8 get
compare 50000 0.8 get
verdict=$(awk -v k="$last_peak_kb" 'BEGIN { print (k / 1024 <= 45) ? "ok" : "MISSED" }')
printf '  peak memory at 50,000 engines: %.1f MB (target <= 45) %s; DB.ini (%.1f MB) is read where it lies, not held\n' \
    "$(awk -v k="$last_peak_kb" 'BEGIN { print k / 1024 }')" "$verdict" "$(awk -v b="$last_db_bytes" 'BEGIN { print b / 1048576 }')"
[ "$verdict" = ok ] || status=1
exit $status
