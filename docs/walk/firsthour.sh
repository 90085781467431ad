#!/usr/bin/env bash
# A new user's first hour, walked in the real program on a virtual X display (Xvfb, 1280x720) with
# openbox, driven by xdotool, its pictures taken with ImageMagick's `import -window root` into
# docs/walk/:
#   firsthour-verify-details.png  Verify Details, the IndexNow key row failing
#   firsthour-report.png          the Report page after a run against a web server on 127.0.0.1
#   firsthour-newkey-*.png        (walk newkey) Site Info's New Key asking before it replaces the
#                                 password, the new key, and Save key file... asking for the folder
# Last it closes the program and says how long the process lived after its last window had gone, after
# the run and again while a key file's host name is being looked up.
# Needs a build: cmake --build BUILD --target lodestar lodestar-cli lodestar_home
#   docs/walk/firsthour.sh [BUILD_DIR] [WALK...]
# WALK_DISPLAY (97) is the X display used, WALK_OUT (docs/walk) where the pictures go. The walks run
# in the order given (all of WALKS when none is named); each is a function walk_NAME below, built from
# the helpers, so a new one is a function and a word in WALKS.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
shift || true
display=:${WALK_DISPLAY:-97}
out=${WALK_OUT:-$repo/docs/walk}
WALKS=(run exit exitlookup)
# also: newkey
work=$(mktemp -d /tmp/lodestar-walk.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# ---- helpers -------------------------------------------------------------------------------------

x() { DISPLAY=$display "$@"; }
now_ms() { date +%s%3N; }

# A title as the windows have it: $1 (an extended regular expression), followed on X by the
# application's name.
title() { echo "^$1( [^ ]+ Lodestar Professional)?\$"; }

# The id of the visible window titled $1, waiting up to 30 s for it.
window() {
    local id
    for _ in $(seq 150); do
        id=$(x xdotool search --onlyvisible --name "$(title "$1")" 2>/dev/null | tail -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return
        fi
        sleep 0.2
    done
    echo "no window \"$1\"" >&2
    return 1
}

# Waits up to 60 s until no visible window is titled $1.
gone() {
    for _ in $(seq 300); do
        x xdotool search --onlyvisible --name "$(title "$1")" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    echo "window \"$1\" stays" >&2
    return 1
}

# Keys to the window titled $1 (made active first), e.g. keys Lodestar ctrl+o.
keys() {
    local id
    id=$(window "$1")
    shift
    x xdotool windowactivate --sync "$id" key --clearmodifiers "$@"
}

# A left click at X,Y within the window titled $1; negative coordinates count from the right or bottom.
click() {
    local id w h px py
    id=$(window "$1")
    eval "$(x xdotool getwindowgeometry --shell "$id")"
    w=$WIDTH h=$HEIGHT
    px=$2 py=$3
    if [ "$px" -lt 0 ]; then px=$((w + px)); fi
    if [ "$py" -lt 0 ]; then py=$((h + py)); fi
    x xdotool windowactivate --sync "$id" mousemove --window "$id" "$px" "$py" click 1
}

shot() {
    sleep "${2:-0.5}" # the last paint after the step
    x import -window root "$out/$1.png"
    echo "$out/$1.png"
}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# ---- the stage -----------------------------------------------------------------------------------

start_display() {
    if [ -e "/tmp/.X${display#:}-lock" ]; then
        echo "display $display is taken; set WALK_DISPLAY" >&2
        exit 1
    fi
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do x xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    x openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
}

# A web server on 127.0.0.1 standing in for the engines: ok.html passes, repeat.html says the site was
# sent before, any other page is "404 File not found"; $closed is a port nobody listens on.
start_server() {
    mkdir -p "$work/site"
    echo '<html><body>Thank you for your submission.</body></html>' >"$work/site/ok.html"
    echo '<html><body>Repeat URL: this site is listed already.</body></html>' >"$work/site/repeat.html"
    port=$(free_port)
    closed=$(free_port)
    python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/ok.html" && break; sleep 0.1; done
    site="http://127.0.0.1:$port"
}

# A home like a seeded one, its engines sending to the server, with a saved project "Bakery" that has
# them all ticked; its password is an IndexNow key the site does not serve.
make_home() {
    home=$work/home
    mkdir -p "$home/Projects" "$home/Templates" "$home/Engine DB"
    cp -r "$repo/assets/Templates/." "$home/Templates/"
    cp "$repo/assets/Help.html" "$home/"
    local names=("Open Web Directory" "Northern Lights Directory of Small Business Sites" "Closed Door Search"
        "Repeat Engine" "IndexNow Local")
    {
        printf '%s\n' "${names[@]}"
        printf '%s\n' '$END$' '$MANUAL$' '$END$' '$CAT SITES$' '$END$' '$VERSION$' 'WALK-1' '1.1.0.3'
        block() { printf '%s\n' "\$$1\$" "$site/" "$site/add" "$2" "url=\$URL\$" "${@:3}" "\$$1\$END\$"; }
        block "Open Web Directory" "$site/ok.html" '$GET$'
        block "Northern Lights Directory of Small Business Sites" "$site/gone" '$GET$'
        block "Closed Door Search" "http://127.0.0.1:$closed/add" '$GET$'
        block "Repeat Engine" "$site/repeat.html" '$GET$' '$FAILED$' 'Repeat URL' '$END$'
        block "IndexNow Local" "$site/indexnow" '$INDEXNOW$' '$GET$'
    } >"$work/engines.txt"
    "$build/src/cli/lodestar-cli" db encrypt "$work/engines.txt" "$home/DB.ini"
    echo "Sourdough, pastries and cakes baked every morning in Portland." >"$work/description.txt"
    "$build/src/cli/lodestar-cli" --home "$home" project new Bakery --url "$site/" \
        --url-title "Rosemary Lane Bakery - sourdough and cakes" --user rosemary --pass not-served-key-2026 \
        --key1 bakery --key2 sourdough --key3 cakes --key4 pastries --key5 bread --key6 portland --key7 cafe \
        --key8 coffee --key9 "wedding cakes" --key-a0 "gluten free" --key-a1 organic --key-a2 local \
        --company "Rosemary Lane Bakery Ltd" --first Ann --last Lee --email orders@rosemarylane-bakery.example \
        --street "12 Rosemary Lane" --city Portland --state-co OR --state Oregon --zip 97201 --site-type Business \
        --description-file "$work/description.txt" >/dev/null
    for name in "${names[@]}"; do "$build/src/cli/lodestar-cli" --home "$home" project set Bakery --tick "$name"; done
}

# The program on $home; $1, when given, is preloaded into it.
start_program() {
    env DISPLAY=$display LODESTAR_HOME="$home" QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox ${1:+LD_PRELOAD=$1} \
        "$build/src/app/lodestar" >"$work/lodestar.log" 2>&1 &
    program=$!
    pids+=("$program")
    window Lodestar >/dev/null
    sleep 2.5 # the splash closes itself after two seconds
}

# ---- the walks -----------------------------------------------------------------------------------

# Open the project, Start: Verify Details with its failing key row; Submit: the report after the run.
open_bakery() {
    keys Lodestar ctrl+o
    window "Open Project" >/dev/null
    x xdotool type --delay 20 Bakery
    keys "Open Project" Return
    window "Lodestar :: Project- Bakery" >/dev/null
}

walk_run() {
    open_bakery
    keys "Lodestar :: Project- Bakery" alt+s Return # Submission > Start
    window "Verify Details" >/dev/null
    shot firsthour-verify-details 2 # the key file is asked for after the window opens
    local saved
    saved=$(stat -c %.9Y "$home/Projects/Bakery/Bakery.ini")
    click "Verify Details" -40 -20 # Submit, bottom right
    # The end of the run saves the project.
    for _ in $(seq 300); do
        [ "$(stat -c %.9Y "$home/Projects/Bakery/Bakery.ini")" != "$saved" ] && break
        sleep 0.2
    done
    gone Submitting
    shot firsthour-report 1
}

# Site Info: New Key asks before it replaces the password, then shows the key; the arrow's
# Save key file... asks for the site's web root.
walk_newkey() {
    open_bakery
    local main="Lodestar :: Project- Bakery"
    click "$main" 37 190 # Site Info in the navigation
    click "$main" 360 255 # New Key
    shot firsthour-newkey-ask 1
    x xdotool key --clearmodifiers alt+y
    shot firsthour-newkey-made 1
    click "$main" 404 255 # the arrow beside it
    x xdotool key --clearmodifiers Down Return
    shot firsthour-newkey-save 1.5
    x xdotool key --clearmodifiers Escape
}

# Close the main window and time the process's end from the moment no window of it is left.
walk_exit() {
    local start end
    keys "Lodestar( :: .*)?" ctrl+q
    while x xdotool search --onlyvisible --pid "$program" >/dev/null 2>&1; do :; done
    start=$(now_ms)
    while kill -0 "$program" 2>/dev/null && [ "$(ps -o stat= -p "$program" | cut -c1)" != Z ]; do :; done
    end=$(now_ms)
    echo "${1:-after a run}: the process ended $((end - start)) ms after its last window closed"
}

# The same while Verify Details waits for the key file of a site whose name takes 3 s to look up (a
# resolver that does not answer, stood in for by a small preloaded getaddrinfo).
walk_exitlookup() {
    if kill -0 "$program" 2>/dev/null; then walk_exit >/dev/null; fi
    cat >"$work/slowlookup.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <string.h>
#include <unistd.h>
int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
    static int (*real)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    if (!real) real = dlsym(RTLD_NEXT, "getaddrinfo");
    const char* tail = ".slow.example";
    if (node && strlen(node) > strlen(tail) && strcmp(node + strlen(node) - strlen(tail), tail) == 0) {
        sleep(3);
        return EAI_AGAIN;
    }
    return real(node, service, hints, res);
}
C
    cc -shared -fPIC -o "$work/slowlookup.so" "$work/slowlookup.c" -ldl
    "$build/src/cli/lodestar-cli" --home "$home" project set Bakery --url http://bakery.slow.example/
    start_program "$work/slowlookup.so"
    open_bakery
    keys "Lodestar :: Project- Bakery" alt+s Return # Start: the key file is asked for
    window "Verify Details" >/dev/null
    sleep 0.5
    walk_exit "while a name is looked up"
}

mkdir -p "$out"
start_display
start_server
make_home
start_program
for walk in "${@:-${WALKS[@]}}"; do "walk_$walk"; done
