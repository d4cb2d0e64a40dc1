#!/usr/bin/env bash
# A "ciblé" player's whole game through the real program: the player set up in the record
# (multiplication up to 10, no clock), then played with real keys while the answer entry is read
# through the accessibility bus (practice_play.py): a miss shows the right result in the entry,
# read-only, then the missed fact comes back after 1 to 3 other problems.
#
#     practice_game.sh RUN_DIR ARTIFACT_DIR
source "$(dirname "$0")/lib.sh"

data=$(mktemp -d)
bus_pids=()
trap 'kill "${bus_pids[@]}" 2>/dev/null || true; cleanup; rm -rf -- "$data"' EXIT
export XDG_DATA_HOME=$data
record=$data/vostrel/vostrel.sqlite

start_xvfb
# The player, made by a first game of theirs, then set up as a parent sets a "ciblé" player.
start_game --joueur Léa
main=$(wait_window VOSTREL 60)
wait_focus "$main" "the main window"
click "$main" 305 10  # "Quitter"
wait_exit 60
python3 - "$record" <<'PY' || fail "the player could not be set up"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
with db:
    changed = db.execute("UPDATE players SET operation = 2, max_number = 10, clock_on = 0, max_errors = 20,"
                         " operations_to_win = 30, practice = 1 WHERE name = 'Léa'").rowcount
assert changed == 1, changed
PY

start_desktop_session bus_pids
start_game --joueur Léa
main=$(wait_window VOSTREL 60)
wait_focus "$main" "the main window"
/usr/bin/python3 "$(dirname "$0")/practice_play.py" "$artifacts" || fail "see above"
no_error_box
screenshot practice-game
click "$main" 305 10  # "Quitter"
wait_exit 60

python3 - "$record" <<'PY' || fail "the record is not as the game was played"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
wrong = db.execute("SELECT a, b FROM answers WHERE outcome = 'wrong'").fetchall()
assert len(wrong) == 1, wrong
games = db.execute("SELECT practice, operation FROM games ORDER BY id").fetchall()
targeted = [game for game in games if game[0] == 1]
assert targeted and all(game == (1, 2) for game in targeted), games
PY
echo "practice game: ok"
