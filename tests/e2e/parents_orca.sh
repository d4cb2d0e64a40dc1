#!/usr/bin/env bash
# What Orca says of "Espace parents" to a parent who uses the keyboard alone: a player added
# through the name's dialog is said once done, from the window's status line, as is a record
# erased after its question; Tab goes on from the facts' table to "À revoir". Read from Orca's
# own record of its speech, as orca.sh does. Skipped where Orca is not installed.
# The name is typed on a French keyboard, where "é" has its own key.
source "$(dirname "$0")/lib.sh"

[ -x /usr/bin/orca ] || { echo "orca is not installed"; exit 77; }

session_pids=()
session=$(mktemp -d)
trap 'kill "${session_pids[@]}" 2>/dev/null || true; rm -rf "$session"; cleanup' EXIT

export HOME=$session/home XDG_RUNTIME_DIR=$session/run XDG_DATA_HOME=$session/data
mkdir -p "$HOME/.config/speech-dispatcher" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF

start_xvfb
# "Léa" is typed with a key of its own for "é".
french_keyboard
start_desktop_session session_pids

transcript=$artifacts/parents-orca-debug.txt
rm -f "$transcript"
LC_ALL=C.UTF-8 /usr/bin/python3 "$(dirname "$0")/run_orca.py" "$transcript" >"$artifacts/parents-orca-output.txt" 2>&1 &
session_pids+=($!)
orca_on() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$transcript" 2>/dev/null; }
wait_until 20 "Orca did not start" orca_on

# On a loaded machine Orca answers Qt's key events late (Qt gives up waiting after a tenth of a
# second, says "QSpiApplication::keyEventError", and lets the key through) and takes seconds to
# say what a window does: each step waits long for what Orca says.

# The number of times Orca has said exactly this; and, when a step fails, the last few things
# it said instead.
said() { grep -cF "SPEECH OUTPUT: '$1'" "$transcript" 2>/dev/null || true; }
last_said() { grep -o "SPEECH OUTPUT: '.*'" "$transcript" 2>/dev/null | tail -n 4 | cut -c 16- | paste -sd '|'; }
said_once() { seen="said $(said "$1") times; last: $(last_said)"; [ "$(said "$1")" = 1 ]; }

(cd "$run_dir" && QT_QPA_PLATFORM=xcb exec ./vostrel-parents) &
game_pid=$!
window=$(wait_window "Espace parents")
wait_focus "$window" "Espace parents"
wait_until 20 "Orca never reached the window" said_once "Espace parents frame."

# The status line is typeset: a no-break space before ":" and ";" and inside « ».
nb=$'\xc2\xa0'

key alt+a
dialog=$(wait_window "Nouveau joueur — Espace parents")
wait_focus "$dialog" "the name's dialog"
type_text "$dialog" "Léa"
key Return
wait_until 60 "the player added was not said" said_once \
    "Nouveau joueur$nb: «${nb}Léa$nb», avec les réglages du début du jeu."

# The facts' table keeps no Tab: the next control, "À revoir", is said.
key alt+b alt+f
wait_until 60 "the facts' table was not reached" said_once "Table des faits."
key Tab
wait_until 60 "Tab did not go on to « À revoir »" said_once "À revoir."

key alt+c
question=$(wait_window "Effacer le bilan — Espace parents")
wait_focus "$question" "the erase's question"
key alt+o
wait_until 60 "the erased record was not said" said_once \
    "Le bilan de «${nb}Léa$nb» est effacé$nb; le joueur et ses réglages restent."

key ctrl+q
wait_exit
