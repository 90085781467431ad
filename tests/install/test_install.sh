#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a new user would: the desktop files
# validate, a fresh home is made and seeded in $XDG_DATA_HOME, a second start keeps the user's
# changes, a portable copy uses its own folder, and the bash completion completes.
# usage: test_install.sh BUILD_DIR
set -uo pipefail
build=$1
tmp=$(mktemp -d /tmp/lodestar-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
passed=0
failed=0

check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what" >&2
    fi
}
same() { # same EXPECTED ACTUAL
    [ "$1" == "$2" ] || { printf 'expected: %s\nactual:   %s\n' "$1" "$2" >&2; return 1; }
}
# A user with no home of Lodestar yet: nothing but these variables points anywhere.
as_new_user() {
    env -u LODESTAR_HOME XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/user" "$@"
}

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
id=$(sed -n 's/^LODESTAR_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$id" ] || id=com.norvane.Lodestar
share=$prefix/share

for f in bin/lodestar-cli share/lodestar/DB.ini share/lodestar/Help.html share/lodestar/Templates/Regular_1.html \
    share/man/man1/lodestar-cli.1.gz share/bash-completion/completions/lodestar-cli share/doc/lodestar/copyright \
    share/doc/lodestar/changelog.gz; do
    check "installed $f" test -f "$prefix/$f"
done
version=$("$prefix/bin/lodestar-cli" --version | sed -n '1s/^lodestar-cli //p')
check "the changelog's newest entry is this version" same "lodestar ($version) unstable; urgency=medium" \
    "$(gzip -dc "$share/doc/lodestar/changelog.gz" | head -1)"
if [ -x "$prefix/bin/lodestar" ]; then
    check "icon" test -f "$share/icons/hicolor/scalable/apps/$id.svg"
    check "desktop-file-validate" desktop-file-validate "$share/applications/$id.desktop"
    check "appstreamcli validate" appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
    check "the desktop entry starts the installed program" grep -qx "Exec=lodestar" "$share/applications/$id.desktop"
    # The window answers --version and --help without a display, and refuses a wrong option.
    out=$(as_new_user "$prefix/bin/lodestar" --version)
    check "lodestar --version" same "$(printf 'lodestar %s\nhome: %s' "$version" "$tmp/xdg/lodestar")" "$out"
    check "lodestar --help" bash -c "'$prefix/bin/lodestar' --help | grep -q '^usage: lodestar'"
    QT_QPA_PLATFORM=offscreen "$prefix/bin/lodestar" --frobnicate >"$tmp/out" 2>"$tmp/err"
    check "lodestar --frobnicate exits 2" same 2 $?
    check "lodestar --frobnicate says so on stderr" grep -q 'unknown option "--frobnicate"' "$tmp/err"
    check "lodestar --frobnicate prints nothing on stdout" test ! -s "$tmp/out"
fi
if command -v man >/dev/null; then
    for page in "$share"/man/man1/*.1.gz; do
        check "man page ${page##*/} reads without warnings" bash -c "man --warnings -l '$page' 2>&1 >/dev/null | { ! grep .; }"
    done
fi

# First start: --version names the home without making it; db engines makes and seeds it.
out=$(as_new_user "$prefix/bin/lodestar-cli" --version)
check "--version names the XDG home" same "home: $tmp/xdg/lodestar" "$(sed -n 2p <<<"$out")"
check "--version makes no home" test ! -e "$tmp/xdg"
as_new_user "$prefix/bin/lodestar-cli" db engines >"$tmp/engines" 2>"$tmp/err"
check "db engines in a fresh home" same 0 $?
"$build/src/cli/lodestar-cli" --home "$build/home" db engines >"$tmp/expected-engines"
check "the seeded database lists the shipped engines" cmp -s "$tmp/expected-engines" "$tmp/engines"
home=$tmp/xdg/lodestar
for f in DB.ini Help.html Templates/Regular_1.html Templates/Compact_2.html; do
    check "seeded $f" cmp -s "$share/lodestar/$f" "$home/$f"
done
for d in Projects Templates "Engine DB"; do
    check "folder $d" test -d "$home/$d"
done

# Second start: the user's template stays, a file the user removed comes back.
echo "my own template" >"$home/Templates/Regular_1.html"
rm "$home/Help.html"
as_new_user "$prefix/bin/lodestar-cli" db engines >/dev/null
check "a second start keeps the user's template" same "my own template" "$(cat "$home/Templates/Regular_1.html")"
check "a second start restores a missing file" cmp -s "$share/lodestar/Help.html" "$home/Help.html"

# A portable copy: the program's folder holds DB.ini, so it is the home.
mkdir "$tmp/portable"
cp "$prefix/bin/lodestar-cli" "$share/lodestar/DB.ini" "$tmp/portable/"
out=$(as_new_user "$tmp/portable/lodestar-cli" --version)
check "a portable copy uses its own folder" same "home: $tmp/portable" "$(sed -n 2p <<<"$out")"
out=$(as_new_user LODESTAR_HOME="$tmp/elsewhere" "$tmp/portable/lodestar-cli" --version)
check "LODESTAR_HOME comes before the program's folder" same "home: $tmp/elsewhere" "$(sed -n 2p <<<"$out")"

# The bash completion completes commands, options and the home's projects.
mkdir -p "$home/Projects/My Shop" "$home/Projects/Blog"
complete_line() { # complete_line WORD... : the candidates for the last word
    as_new_user PATH="$prefix/bin:$PATH" bash -c '
        source "$0"
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _lodestar_cli
        printf "%s\n" "${COMPREPLY[@]}"' "$share/bash-completion/completions/lodestar-cli" "$@"
}
check "completes commands" same "submit" "$(complete_line lodestar-cli su)"
check "completes submit's options" same "$(printf -- '--json')" "$(complete_line lodestar-cli submit Blog --j)"
check "completes project names" same "$(printf 'Blog\nMy Shop')" "$(complete_line lodestar-cli submit '' | sort)"
check "completes engine names" same "Bing" "$(complete_line lodestar-cli request Blog Bi)"

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
