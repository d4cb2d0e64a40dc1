#!/usr/bin/env bash
# What Orca, the desktop's screen reader, says of the real game while a parent sets it up and a
# child plays it with the keyboard alone, read from Orca's own record of its speech (its debug
# file; the speech goes to speech-dispatcher's silent output). orca_play.py does the keys and the
# reading. Skipped where Orca is not installed.
source "$(dirname "$0")/lib.sh"

[ -x /usr/bin/orca ] || { echo "orca is not installed"; exit 77; }

session_pids=()
session=$(mktemp -d)
trap 'kill "${session_pids[@]}" 2>/dev/null || true; rm -rf "$session"; cleanup' EXIT

# A home and a runtime folder of the test's own: Orca's settings, speech-dispatcher's socket.
export HOME=$session/home XDG_RUNTIME_DIR=$session/run
mkdir -p "$HOME/.config/speech-dispatcher" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF

start_xvfb
start_desktop_session session_pids

# Orca's words for roles and states in English, whatever the machine's language.
transcript=$artifacts/orca-debug.txt
rm -f "$transcript"
LC_ALL=C.UTF-8 /usr/bin/python3 "$(dirname "$0")/run_orca.py" "$transcript" >"$artifacts/orca-output.txt" 2>&1 &
session_pids+=($!)
orca_on() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$transcript" 2>/dev/null; }
wait_until 20 "Orca did not start" orca_on

start_game
wait_window VOSTREL >/dev/null
/usr/bin/python3 "$(dirname "$0")/orca_play.py" "$transcript" || fail "see above"
wait_exit
