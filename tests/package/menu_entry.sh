#!/usr/bin/env bash
# The staged menu entry: valid without a warning, its command a program of the package named
# by its full path, its icon in the package at every size of the icon theme and scalable.
# menu_entry.sh ENTRY STAGE
set -euo pipefail
entry=$1
stage=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
if grep -E 'error|warning' <<<"$report"; then fail "desktop-file-validate reports the lines above"; fi
[[ -n "$report" ]] && echo "$report"

value() { sed -n "s/^$1=//p" -- "$entry"; }
program=$(value Exec)
[[ "$program" == /* ]] || fail "Exec is not a full path: $program"
[[ -x "$stage$program" && -f "$stage$program" ]] || fail "Exec names $program, which the package does not hold"

icon=$(value Icon)
for size in 16 24 32 48 64 128 256; do
    [[ -f "$stage/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" ]] || fail "no $size x $size icon"
done
[[ -f "$stage/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "no scalable icon"
echo "menu entry: ok"
