#!/usr/bin/env bash
# What a user waits for in the window (offscreen, the program's own windows) with a project of 50,000
# ticked engines: opening it until its report table is shown (target 0.2 s) and Start until Verify
# Details is shown (target 0.1 s), best of three; and the start-up with 6 and 50,000 engines beside a
# bare Qt window, best of five processes each.
set -euo pipefail
build="$1"
engines="${2:-50000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

seconds() { date +%s.%N; }
best() { printf '%s\n' "$@" | sort -g | head -1; }
# Best wall time of five runs of a command, its output kept out of the way.
timed() {
    local times=()
    for _ in 1 2 3 4 5; do
        local start
        start=$(seconds)
        "$@" >/dev/null 2>"$work/timed.err" || { cat "$work/timed.err" >&2; return 1; }
        times+=("$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')")
    done
    best "${times[@]}"
}
mark() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "ok" : "MISSED" }'; }

for n in 6 "$engines"; do
    "$build/bench/lodestar-bench-home" "$work/home$n" "$n" "http://127.0.0.1:9" "$work/curl$n.cfg" get
done

read -r open verify < <("$build/bench/lodestar-bench-window-open" "$work/home$engines" 3 2>"$work/open.err") ||
    { cat "$work/open.err" >&2; exit 1; }
bare=$(timed "$build/bench/lodestar-bench-bare-window")
small=$(timed "$build/bench/lodestar-bench-window-open" "$work/home6" show)
large=$(timed "$build/bench/lodestar-bench-window-open" "$work/home$engines" show)

printf '\nThe window with %s ticked engines (offscreen, best of 3)\n' "$engines"
printf '  opening the project until its report table is shown  %.3f s (target <= 0.2) %s\n' "$open" \
    "$(mark "$open" 0.2)"
printf '  Start until Verify Details is shown                  %.3f s (target <= 0.1) %s\n' "$verify" \
    "$(mark "$verify" 0.1)"
printf 'Start-up until the main window is shown (best of 5 processes)\n'
printf '  bare Qt window %.3f s, 6 engines %.3f s, %s engines %.3f s\n' "$bare" "$small" "$engines" "$large"
[ "$(mark "$open" 0.2)" = ok ] && [ "$(mark "$verify" 0.1)" = ok ]
