#!/usr/bin/env bash
# A child's game and what the parents then see of it: "vostrel --joueur NOM" played with real
# keys (one wrong answer, then a game won), the player's export written by "vostrel-parents
# --exporter" with no window, and "Espace parents" read through the accessibility bus of a
# private session and driven with the keyboard (parents_view.py); then, once a parents' code is
# set, the code asked first and the program left when it is not given.
source "$(dirname "$0")/lib.sh"

data=$(mktemp -d)
bus_pids=()
trap 'kill "${bus_pids[@]}" 2>/dev/null || true; cleanup; rm -rf -- "$data"' EXIT
export XDG_DATA_HOME=$data
name="Zoé \"Zaza\"; 100 % -x"

start_xvfb
start_desktop_session bus_pids

start_game --joueur "$name"
main=$(wait_window VOSTREL)
wait_focus "$main" "the main window"
settings_every_answer_zero "$main"
answer "$main" 1  # wrong: every answer is 0
answer "$main" 0
answer "$main" 0
dialog=$(wait_play_again)
no_error_box
click "$dialog" 173 68  # "NON"
wait_exit

# The export, with no window: the three answers, oldest first, the name protected.
(cd / && DISPLAY= "$run_dir/vostrel-parents" --exporter "$data/bilan.csv" --joueur "$name") ||
    fail "the export ended with status $?"
python3 - "$data/bilan.csv" "$name" <<'PY' || fail "the export is not as the game was played"
import csv, re, sys
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f, delimiter=";"))
assert rows[0] == "date;joueur;operation;a;b;reponse;resultat;duree_ms".split(";"), rows[0]
body = rows[1:]
assert [r[5:7] for r in body] == [["1", "faux"], ["0", "juste"], ["0", "juste"]], body
for r in body:
    assert re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", r[0]), r
    assert r[1] == sys.argv[2] and r[2] == "multiplication", r
    assert r[3] in ("0", "1") and r[4] in ("0", "1") and r[7].isdigit(), r
PY

(cd "$run_dir" && QT_QPA_PLATFORM=xcb exec ./vostrel-parents) &
game_pid=$!
wait_window "Espace parents" >/dev/null
/usr/bin/python3 "$(dirname "$0")/parents_view.py" "$artifacts" "$name" || fail "see above"
wait_exit

# With a parents' code, the code is asked before anything of the record shows; "Annuler"
# (Escape) leaves the program with status 0, its window never shown.
printf '2468\n2468\n' | (cd / && DISPLAY= "$run_dir/vostrel-parents" --code-parents) ||
    fail "--code-parents ended with status $?"
(cd "$run_dir" && QT_QPA_PLATFORM=xcb exec ./vostrel-parents) &
game_pid=$!
asked=$(wait_window "Espace parents")
wait_focus "$asked" "the parents' code's question"
read -r _ _ width _ < <(geometry "$asked")
[ "$width" -lt 700 ] || fail "a window $width pixels wide showed before the code"
key Escape
wait_exit
[ -z "$(find_window "Espace parents")" ] || fail "a window stayed after the code was refused"
echo "parents view: ok"
