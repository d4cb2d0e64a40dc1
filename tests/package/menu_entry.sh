#!/usr/bin/env bash
# The staged menu entries, the game's and the parents' program's: each valid without a warning,
# its command a program of the package named by its full path, its icon in the package at every
# size of the icon theme and scalable; the game's entry opens the parents' program as its
# action "Espace parents", with the very command of the parents' program's own entry.
# menu_entry.sh STAGE GAME_ENTRY PARENTS_ENTRY
set -euo pipefail
stage=$1
game=$2
parents=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

# value ENTRY GROUP KEY: the key's value in that group of the entry.
value() {
    awk -v group="[$2]" -v key="$3" '
        /^\[/ { inside = ($0 == group); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# check_icon ICON: the icon at every size of the theme, and scalable.
check_icon() {
    local size
    for size in 16 24 32 48 64 128 256; do
        [[ -f "$stage/usr/share/icons/hicolor/${size}x$size/apps/$1.png" ]] || fail "no $size x $size icon $1"
    done
    [[ -f "$stage/usr/share/icons/hicolor/scalable/apps/$1.svg" ]] || fail "no scalable icon $1"
}

# check_command ENTRY GROUP: the group's command is a program of the package, by its full path.
check_command() {
    local program
    program=$(value "$1" "$2" Exec)
    [[ "$program" == /* ]] || fail "$1 [$2]: Exec is not a full path: $program"
    [[ -x "$stage$program" && -f "$stage$program" ]] || fail "$1 [$2]: Exec names $program, which the package does not hold"
}

for entry in "$game" "$parents"; do
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    if grep -E 'error|warning' <<<"$report"; then fail "desktop-file-validate reports the lines above"; fi
    [[ -n "$report" ]] && echo "$report"
    check_command "$entry" "Desktop Entry"
    check_icon "$(value "$entry" "Desktop Entry" Icon)"
    [[ -n "$(value "$entry" "Desktop Entry" StartupWMClass)" ]] || fail "$entry names no window class"
done

[[ "$(value "$parents" "Desktop Entry" Name)" == "VOSTREL – Espace parents" ]] ||
    fail "the parents' program's entry is named $(value "$parents" "Desktop Entry" Name)"
[[ "$(value "$game" "Desktop Entry" Actions)" == "parents;" ]] || fail "the game's entry has no action \"parents\""
action="Desktop Action parents"
[[ "$(value "$game" "$action" Name)" == "Espace parents" ]] || fail "the game's action is named $(value "$game" "$action" Name)"
check_command "$game" "$action"
[[ "$(value "$game" "$action" Exec)" == "$(value "$parents" "Desktop Entry" Exec)" ]] ||
    fail "the game's action starts $(value "$game" "$action" Exec), the parents' entry $(value "$parents" "Desktop Entry" Exec)"
check_icon "$(value "$game" "$action" Icon)"
echo "menu entries: ok"
