#!/usr/bin/env bash
# Tries the .deb of ./lodestar package as a user would, on this machine (as root): installs it with
# apt-get, runs lodestar-cli --version and the window from /usr/bin with a fresh home, takes a
# picture of the first start page into docs/first-start.png (Xvfb, openbox, ImageMagick), checks the
# installed desktop files and the scheduling units of docs/schedule, then removes the package and
# checks that nothing of it is left.
# usage: dist/linux/try-deb.sh [build/package/lodestar_VERSION_ARCH.deb] [DISPLAY NUMBER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
deb="${1:-$(ls "$root"/build/package/lodestar_*.deb | tail -1)}"
display="${2:-57}"
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
user="$(mktemp -d /tmp/lodestar-deb-user.XXXXXX)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$user"
}
trap cleanup EXIT
step() { echo "== $*"; }
# A new user: an empty home folder, no Lodestar variables.
as_user() { env -u LODESTAR_HOME -u XDG_DATA_HOME HOME="$user" "$@"; }

step "apt-get install $deb"
dpkg-deb --info "$deb" | sed -n 's/^ \(Package\|Version\|Installed-Size\|Depends\):/  \1:/p'
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
files="$(dpkg -L lodestar | sort)"
echo "$files" | grep -E '^/usr/(bin|share/(applications|icons|metainfo|man|bash-completion|lodestar|doc))/' | grep -v '/$' || true

step "lodestar-cli --version from /usr/bin"
[ "$(command -v lodestar-cli)" = /usr/bin/lodestar-cli ]
as_user lodestar-cli --version
as_user lodestar-cli db engines | head -3

step "desktop files"
desktop-file-validate /usr/share/applications/com.norvane.Lodestar.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.norvane.Lodestar.metainfo.xml
man -l --warnings /usr/share/man/man1/lodestar-cli.1.gz >/dev/null

step "the window, offscreen, from /usr/bin"
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox"
as_user QT_QPA_PLATFORM=offscreen timeout 8 /usr/bin/lodestar && status=0 || status=$?
[ "$status" -eq 124 ] || { echo "the window ended by itself with status $status" >&2; exit 1; }
echo "ran until stopped; home: $(ls "$user/.local/share/lodestar" | tr '\n' ' ')"

step "the first start page under Xvfb and openbox"
rm -rf "$user/.local"
Xvfb ":$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=":$display" openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
as_user DISPLAY=":$display" /usr/bin/lodestar >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    DISPLAY=":$display" xdotool search --name "Lodestar" >/dev/null 2>&1 && break
    sleep 0.2
done
sleep 3 # the splash closes itself after two seconds
window="$(DISPLAY=":$display" xdotool search --name "Lodestar" | tail -1)"
DISPLAY=":$display" import -window "$window" "$root/docs/first-start.png"
echo "docs/first-start.png: $(identify -format '%wx%h' "$root/docs/first-start.png")"

step "scheduling units"
if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify "$root/docs/schedule/lodestar-batch.service" "$root/docs/schedule/lodestar-batch.timer"
    echo "systemd-analyze verify: clean"
fi
# The crontab line as cron runs it: /bin/sh, a bare PATH, the user's HOME.
mkdir -p "$user/.local/share/lodestar"
printf '' >"$user/.local/share/lodestar/weekly.dat"
line="$(grep -v '^#' "$root/docs/schedule/crontab" | cut -d' ' -f6-)"
env -i HOME="$user" PATH=/usr/bin:/bin SHELL=/bin/sh /bin/sh -c "$line" && echo "crontab line: ran, exit 0"

step "apt-get remove"
for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
pids=()
sleep 1
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q lodestar >/dev/null
left=""
while read -r f; do
    [ -f "$f" ] && left+="$f "
done <<<"$files"
[ -z "$left" ] || { echo "left behind: $left" >&2; exit 1; }
dpkg-query -W -f='${Status}\n' lodestar 2>/dev/null || true
echo "removed; no file of the package is left"
