#!/usr/bin/env bash
# The unpacked package's parents' program, started as its menu entry starts it, from another
# folder, under a language other than French and with an empty data folder:
#   - "--exporter FILE", with no screen at all, writes the export's header alone and ends with
#     exit code 0, saying nothing;
#   - for an unknown player, or a file that cannot be written, it ends with exit code 2 and one
#     line on standard error, and a file that was there is left as it was;
#   - without options its window "Espace parents" appears, of the window class its menu entry
#     names.
# staged_parents.sh ENTRY STAGE ARTIFACT_DIR
entry=$1
stage=$2
source "$(dirname "$0")/../e2e/lib.sh" "$stage" "$3"

program=$stage$(sed -n 's/^Exec=//p' -- "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' -- "$entry")
home=$(mktemp -d)
trap 'cleanup; rm -rf -- "$home"' EXIT
mkdir -- "$home/data" "$home/elsewhere"
header='date;joueur;operation;a;b;reponse;resultat;duree_ms'

# run ARGUMENTS...: the program with no screen, its exit code in `status`, what it wrote in
# $home/out and $home/err.
run() {
    status=0
    (cd "$home/elsewhere" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" \
        XDG_DATA_HOME="$home/data" LANG=C.UTF-8 "$program" "$@") >"$home/out" 2>"$home/err" || status=$?
}

# hex FILE: the file's bytes in hexadecimal.
hex() { od -An -tx1 -v -- "$1" | tr -d ' \n'; }

# header_alone FILE: the file holds the header and at most one end of line (a byte order mark
# before it, as spreadsheets like, is allowed).
header_alone() {
    local bytes want
    bytes=$(hex "$1")
    bytes=${bytes#efbbbf}
    want=$(printf '%s' "$header" | od -An -tx1 -v | tr -d ' \n')
    [[ "$bytes" == "$want" || "$bytes" == "${want}0a" || "$bytes" == "${want}0d0a" ]]
}

# one_line_failure WHAT: the run ended with exit code 2, one line on standard error, nothing on
# standard output.
one_line_failure() {
    [[ "$status" -eq 2 ]] || fail "$1: exit code $status, expected 2 ($(cat -- "$home/err"))"
    [[ "$(wc -l <"$home/err")" -eq 1 && -n "$(tr -d '\n' <"$home/err")" ]] ||
        fail "$1: standard error is not one line: $(cat -- "$home/err")"
    [[ ! -s "$home/out" ]] || fail "$1: it wrote on standard output: $(cat -- "$home/out")"
}

export_file=$home/elsewhere/bilan.csv
run --exporter "$export_file"
[[ "$status" -eq 0 ]] || fail "the export of an empty record ended with exit code $status: $(cat -- "$home/err")"
[[ ! -s "$home/err" && ! -s "$home/out" ]] || fail "the export said: $(cat -- "$home/out" "$home/err")"
[[ -f "$export_file" ]] || fail "the export wrote no file"
header_alone "$export_file" || fail "the export of an empty record holds: $(cat -A -- "$export_file")"

printf 'ancien bilan\n' >"$export_file"
before=$(hex "$export_file")
run --exporter "$export_file" --joueur Inconnu
one_line_failure "an unknown player's export"
[[ "$(hex "$export_file")" == "$before" ]] || fail "a failed export changed the file: $(cat -A -- "$export_file")"

# A folder where the file should be: not writable, even for root.
run --exporter "$home/elsewhere"
one_line_failure "an export into a folder's name"

start_xvfb
(cd "$home/elsewhere" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" \
    LANG=C.UTF-8 "$program") &
game_pid=$!
window=$(wait_window "Espace parents")
screenshot staged-parents-window
class=$(xprop -id "$window" WM_CLASS)
[[ "$class" == *"\"$wm_class\"" ]] || fail "the parents' window's class is $class, the menu entry names $wm_class"
kill -0 "$game_pid" 2>/dev/null || fail "the parents' program ended with its window open"
echo "staged parents' program: ok"
