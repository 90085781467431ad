#!/usr/bin/env bash
# `lodestar-cli pages import` of a sitemap index of 1,000,000 addresses (20 local gzip files of 50,000)
# beside one bare streaming parse of the same files with libxml2's reader (lodestar-bench-bare-sitemap),
# best of three each, taken in turns in the same run. The import's peak resident memory beyond the
# program's base (the same command importing a sitemap of one page) is given per distinct address kept.
# LODESTAR_CLI_BEFORE may name the lodestar-cli of an earlier build, measured beside it the same way.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=3
"$build/bench/lodestar-bench-sitemap" "$work/home" "$work/maps"
files=("$work/maps/index.xml" "$work/maps"/sitemap-*.xml.gz)

# run NAME COMMAND...: one run; appends its seconds to $work/NAME.s, its CPU seconds (user and system) to
# $work/NAME.cpu and its peak (KB) to $work/NAME.kb.
run() {
    local name="$1" start end kb user system
    shift
    rm -f "$work/home/Projects/Bench/Pages.txt"
    start=$(date +%s.%N)
    /usr/bin/time -f "%M %U %S" -o "$work/usage" "$@" >"$work/out" 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }' >>"$work/$name.s"
    read -r kb user system <"$work/usage"
    echo "$kb" >>"$work/$name.kb"
    awk -v u="$user" -v s="$system" 'BEGIN { print u + s }' >>"$work/$name.cpu"
}
best() { sort -g "$work/$1" | head -1; }
import() { run "$1" "$2" --home "$work/home" pages import Bench "$3"; }

clis=(after "$build/src/cli/lodestar-cli")
[ -n "${LODESTAR_CLI_BEFORE:-}" ] && clis+=(before "$LODESTAR_CLI_BEFORE")
for _ in $(seq "$runs"); do
    run bare "$build/bench/lodestar-bench-bare-sitemap" "${files[@]}"
    for ((i = 0; i < ${#clis[@]}; i += 2)); do
        import "${clis[i]}" "${clis[i + 1]}" "$work/maps/index.xml"
        [ "$(cat "$work/out")" = "1000000 pages imported, 1000000 in Pages.txt" ] ||
            { echo "unexpected import result: $(cat "$work/out")" >&2; exit 1; }
        import "${clis[i]}-base" "${clis[i + 1]}" "$work/maps/tiny.xml"
    done
done

bare=$(best bare.s)
printf '\nSitemap index of 1,000,000 addresses, 20 gzip files of 50,000 (best of %s)\n' "$runs"
printf '  bare libxml2 reader parse: %.3f s (CPU %.2f s), peak %.1f MB\n' "$bare" "$(best bare.cpu)" \
    "$(awk -v k="$(best bare.kb)" 'BEGIN { print k / 1024 }')"
status=0
for ((i = 0; i < ${#clis[@]}; i += 2)); do
    name="${clis[i]}"
    t=$(best "$name.s") peak=$(best "$name.kb") base=$(best "$name-base.kb")
    ratio=$(awk -v t="$t" -v b="$bare" 'BEGIN { printf "%.2f", t / b }')
    per=$(awk -v p="$peak" -v b="$base" 'BEGIN { printf "%.0f", (p - b) * 1024 / 1000000 }')
    verdict=$(awk -v r="$ratio" -v p="$per" 'BEGIN { print (r <= 1.5 && p <= 150) ? "ok" : "MISSED" }')
    cpu=$(awk -v t="$(best "$name.cpu")" -v b="$(best bare.cpu)" 'BEGIN { printf "%.2f s, ratio %.2f", t, t / b }')
    printf '  lodestar-cli pages import (%s): %.3f s (CPU %s), ratio %s (target <= 1.5); peak %.1f MB, base %.1f MB: %s bytes a page (target <= 150) %s\n' \
        "$name" "$t" "$cpu" "$ratio" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$(awk -v k="$base" 'BEGIN { print k / 1024 }')" \
        "$per" "$verdict"
    [ "$name" = before ] || [ "$verdict" = ok ] || status=1
done
exit $status
