#!/usr/bin/env bash
# A child's game and what the parents then see of it: "vostrel --joueur NOM" played with real
# keys (one wrong answer, then a game won), the player's export written by "vostrel-parents
# --exporter" with no window, and "Espace parents" read through the accessibility bus of a
# private session and driven with the keyboard (parents_view.py).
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
echo "parents view: ok"
