#!/usr/bin/env bash
# The window's run (offscreen, the program's own windows, started through Start and Verify Details'
# Submit) of 5,000 GET engines against nginx on loopback, beside `lodestar-cli submit -j 20` of the
# same engines on the same home, best of five each, the project put back before every run.
set -euo pipefail
build="$1"
engines="${2:-5000}"
runs=5
# shellcheck source=loopback_nginx.sh
source "$(dirname "${BASH_SOURCE[0]}")/loopback_nginx.sh"

"$build/bench/lodestar-bench-home" "$work/home" "$engines" "http://127.0.0.1:$port" "$work/curl.cfg" get
cp -r "$work/home/Projects" "$work/pristine"

# The window's runs, in one program: the engine database is loaded once, as when a user runs again.
# The offscreen platform's notes on what it cannot do are kept out of the way unless the run fails.
window=$(QT_QPA_PLATFORM=offscreen "$build/bench/lodestar-bench-window" "$work/home" "$runs" 2>"$work/window.err") ||
    { cat "$work/window.err" >&2; exit 1; }

cli=()
for _ in $(seq "$runs"); do
    rm -rf "$work/home/Projects" && cp -r "$work/pristine" "$work/home/Projects"
    start=$(seconds)
    summary=$("$build/src/cli/lodestar-cli" --home "$work/home" submit Bench -j 20 2>/dev/null)
    cli+=("$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')")
    [ "$summary" = "$engines passed, 0 failed, 0 refused" ] || { echo "unexpected run result: $summary" >&2; exit 1; }
done
c=$(best "${cli[@]}")
ratio=$(awk -v w="$window" -v c="$c" 'BEGIN { printf "%.2f", w / c }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5) ? 1 : 0 }')
printf '\n%s GET engines on loopback nginx, 20 at a time (best of %s)\n' "$engines" "$runs"
printf '  window run %.3f s vs lodestar-cli %.3f s: ratio %s (target <= 1.5) %s\n' \
    "$window" "$c" "$ratio" "$([ "$verdict" = 1 ] && echo ok || echo MISSED)"
[ "$verdict" = 1 ]
