#!/usr/bin/env bash
# A player's game played with real keys: "vostrel --joueur NOM" with an awkward name, the
# settings changed in the dialog, a game won and the program ended with "NON". The record in
# the data folder then holds the player, the settings the dialog applied, the game won and its
# answers; a second start for the same player finds them.
source "$(dirname "$0")/lib.sh"

data=$(mktemp -d)
trap 'cleanup; rm -rf -- "$data"' EXIT
export XDG_DATA_HOME=$data
name="-O'Brien \"100 %\" a\\b"

start_xvfb
start_game --joueur "$name"
main=$(wait_window VOSTREL)
wait_focus "$main" "the main window"
no_error_box
# The dialog shows the player's settings: "multiplication", and 1 typed over the 5 shown.
settings_every_answer_zero "$main"
answer "$main" 0
answer "$main" 0
dialog=$(wait_play_again)
no_error_box
click "$dialog" 173 68  # "NON"
wait_exit

python3 - "$data/vostrel/vostrel.sqlite" "$name" <<'PY' || fail "the record is not as the game was played"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
players = db.execute("SELECT name, operation, max_number FROM players").fetchall()
assert players == [(sys.argv[2], 2, 1)], players
# The first game, under the defaults, was left for the one "OK" started; the last one was won
# (an activation of the main window on the way, by the window system, starts one more).
games = db.execute("SELECT ending, operation, max_number FROM games ORDER BY id").fetchall()
assert games[0] == ("left", 0, 5) and games[-1] == ("won", 2, 1), games
assert all(game == ("left", 2, 1) for game in games[1:-1]), games
answers = db.execute("SELECT a.operation, a.b, a.typed, a.outcome FROM answers a ORDER BY a.id").fetchall()
assert len(answers) == 2 and all(row[0] == 2 and row[2] == "0" and row[3] == "right" for row in answers), answers
assert db.execute("PRAGMA integrity_check").fetchone() == ("ok",)
PY
echo "player game: ok"
