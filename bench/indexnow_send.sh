#!/usr/bin/env bash
# `lodestar-cli submit` of a project whose one IndexNow engine is sent 1,000,000 pages (100 posts of
# 10,000) against nginx on loopback, beside `curl --parallel` posting the same 100 bodies from files
# prepared beforehand, best of three each; and the command line's peak memory.
# LODESTAR_CLI_BEFORE may name the lodestar-cli of an earlier build, measured beside it the same way.
set -euo pipefail
build="$1"
# shellcheck source=loopback_nginx.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback_nginx.sh"
pages=1000000
target=1.2

"$build/bench/lodestar-bench-indexnow" "$work/home" "http://127.0.0.1:$port" "$pages" "$work/curl" >/dev/null
cp -r "$work/home/Projects" "$work/pristine"

clis=(after "$build/src/cli/lodestar-cli")
[ -n "${LODESTAR_CLI_BEFORE:-}" ] && clis+=(before "$LODESTAR_CLI_BEFORE")
declare -A times peaks
theirs=()
for _ in 1 2 3; do
    for ((i = 0; i < ${#clis[@]}; i += 2)); do
        rm -rf "$work/home/Projects" && cp -r "$work/pristine" "$work/home/Projects"
        start=$(seconds)
        # nginx serves no key file: the key check is not what is measured.
        summary=$(/usr/bin/time -o "$work/peak" -f %M "${clis[i + 1]}" --home "$work/home" submit Bench \
            --no-key-check 2>"$work/err") || { cat "$work/err" >&2; exit 1; }
        times[${clis[i]}]+="$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }') "
        peaks[${clis[i]}]+="$(cat "$work/peak") "
        [ "$summary" = "1 passed, 0 failed, 0 refused" ] || { echo "unexpected run result: $summary" >&2; exit 1; }
        grep -q "IndexNow Bing: $pages URLs" "$work/home/Projects/Bench/Bench.ini" ||
            { echo "the run did not send every page" >&2; exit 1; }
    done
    start=$(seconds)
    curl --silent --show-error --parallel --parallel-max 20 --config "$work/curl/curl.cfg" 2>"$work/curl.err" ||
        { cat "$work/curl.err" >&2; exit 1; }
    theirs+=("$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')")
done

c=$(best "${theirs[@]}")
printf '\nOne IndexNow engine sent %s pages, 100 posts, on loopback nginx (best of 3)\n' "$pages"
printf '  curl --parallel-max 20 of the same bodies from files: %.3f s\n' "$c"
status=0
for ((i = 0; i < ${#clis[@]}; i += 2)); do
    name=${clis[i]}
    # shellcheck disable=SC2086
    o=$(best ${times[$name]})
    # shellcheck disable=SC2086
    peak=$(printf '%s\n' ${peaks[$name]} | sort -g | tail -1)
    ratio=$(awk -v o="$o" -v c="$c" 'BEGIN { printf "%.2f", o / c }')
    verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t) ? "ok" : "MISSED" }')
    printf '  lodestar-cli submit (%s): %.3f s, ratio %s (target <= %s) %s; peak memory %.1f MB\n' \
        "$name" "$o" "$ratio" "$target" "$verdict" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
    [ "$name" = before ] || [ "$verdict" = ok ] || status=1
done
exit $status
