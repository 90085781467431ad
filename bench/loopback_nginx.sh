# Sourced by the benchmark scripts: a scratch folder $work with nginx answering "ok" on
# 127.0.0.1:$port, both gone when the script ends, and the timing helpers they share.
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

seconds() { date +%s.%N; }
best() { printf '%s\n' "$@" | sort -g | head -1; }
