#!/usr/bin/env bash
# Submits 2,000 engines (half GET, half POST) to nginx on loopback with `lodestar-cli submit -j 20`,
# and sends the same 2,000 requests with `curl --parallel --parallel-max 20`, best of five each.
set -euo pipefail
build="$1"
engines="${2:-2000}"
work="$(mktemp -d)"
trap 'nginx -p "$work" -c nginx.conf -s stop 2>/dev/null || true; rm -rf "$work"' EXIT

port=$((20000 + RANDOM % 20000))
mkdir -p "$work/logs"
cat > "$work/nginx.conf" <<CONF
worker_processes 2;
error_log $work/logs/error.log;
pid $work/nginx.pid;
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    server {
        listen 127.0.0.1:$port;
        location / { return 200 "ok\n"; }
    }
}
CONF
nginx -p "$work" -c nginx.conf
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; done

"$build/bench/lodestar-bench-home" "$work/home" "$engines" "http://127.0.0.1:$port" "$work/curl.cfg"
cp -r "$work/home/Projects" "$work/pristine"

seconds() { date +%s.%N; }
best() { printf '%s\n' "$@" | sort -g | head -1; }

ours=(); theirs=()
for _ in 1 2 3 4 5; do
    rm -rf "$work/home/Projects" && cp -r "$work/pristine" "$work/home/Projects"
    start=$(seconds)
    summary=$("$build/src/cli/lodestar-cli" --home "$work/home" submit Bench -j 20 2>/dev/null)
    ours+=("$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')")
    start=$(seconds)
    curl --silent --show-error --parallel --parallel-max 20 --config "$work/curl.cfg" 2>"$work/curl.err" ||
        { cat "$work/curl.err" >&2; exit 1; }
    theirs+=("$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')")
done
[ "$summary" = "$engines passed, 0 failed, 0 refused" ] || { echo "unexpected run result: $summary" >&2; exit 1; }
o=$(best "${ours[@]}"); c=$(best "${theirs[@]}")
ratio=$(awk -v o="$o" -v c="$c" 'BEGIN { printf "%.2f", o / c }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.3) ? 1 : 0 }')
printf '\n%s engines on loopback nginx, 20 at a time (best of 5)\n' "$engines"
printf '  lodestar-cli submit -j 20: %.3f s   curl --parallel-max 20: %.3f s   ratio %s (target <= 1.3) %s\n' \
    "$o" "$c" "$ratio" "$([ "$verdict" = 1 ] && echo ok || echo MISSED)"
[ "$verdict" = 1 ]
