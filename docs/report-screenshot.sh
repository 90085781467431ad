#!/usr/bin/env bash
# Renders the first page of an HTML report made from the default template into docs/report-page.png.
# Run by hand after changing assets/Templates/Regular_*.html; needs a build (./lodestar test) and
# the Debian package chromium.
#   docs/report-screenshot.sh [BUILD_DIR]
# PAGE (1), SIZE (1000,1200) and OUT (docs/report-page.png) choose another page, a phone-sized
# window or another file, e.g. PAGE=2 SIZE=390,900 OUT=/tmp/phone.png docs/report-screenshot.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
cli=$build/src/cli/lodestar-cli
home=$(mktemp -d)
profile=$(mktemp -d)
trap 'rm -rf "$home" "$profile"' EXIT

# A home with the shipped engine database and templates, and one saved project with a few results.
cp "$build/home/DB.ini" "$home/"
cp -r "$repo/assets/Templates" "$home/Templates"
mkdir -p "$home/Projects/Bakery"
crlf() { sed 's/$/\r/'; }
crlf > "$home/Projects/Bakery/Bakery.ini" <<'INI'
URLTitle=Rosemary Lane Bakery
URL=https://rosemarylane.example/
Company=Rosemary Lane Bakery Ltd
Lan=29
Country=221
SiteType=0
$Desc$
$END$
$Tree$
$END$
$Checked$
$END$
$DATELIST$
$END$
$NOTES$
$END$
$LOG$
$END$
3/2/2026
$REPORT$
RName=Ann Lee
RPTitle=Search engine report - Rosemary Lane Bakery
RHTitle=Search engine submissions
RSTitle=Sourdough, pastries and cakes in Portland
PerPage=5
$END$
INI
# ReportsList.ini: the size line, the column widths, then one line per non-empty cell, header included.
rows=("Engine|Date|Submitted|Failed|Error"
      "Bing|3/2/2026|4|0|"
      "IndexNow|3/2/2026|3|1|"
      "Naver|3/2/2026|0|2|422::Unprocessable Entity"
      "Seznam|3/2/2026|2|0|"
      "Yandex|3/2/2026|5|0|"
      "Yep|3/1/2026|1|1|404::Connection aborted on request")
{
    echo "5,${#rows[@]}"
    for c in 0 1 2 3 4; do echo "cw $c,115"; done
    for r in "${!rows[@]}"; do
        IFS='|' read -r -a cells <<<"${rows[$r]}|"
        for c in 0 1 2 3 4; do if [ -n "${cells[$c]}" ]; then echo "$c,$r,${cells[$c]}"; fi; done
    done
} | crlf > "$home/Projects/Bakery/ReportsList.ini"

page=$("$cli" --home "$home" report html Bakery | sed -n "${PAGE:-1}p")
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --user-data-dir="$profile" \
    --screenshot="${OUT:-$repo/docs/report-page.png}" --window-size="${SIZE:-1000,1200}" "file://$page"
