#!/usr/bin/env bash
# What a screen reader hears from the real game, read through the accessibility bus of a private
# session while a parent sets the game up and a child plays it with the keyboard alone:
# screen_reader.py does the listening and the keys.
source "$(dirname "$0")/lib.sh"

bus_pids=()
trap 'kill "${bus_pids[@]}" 2>/dev/null || true; cleanup' EXIT

start_xvfb
# A window manager hands the focus back to the main window when a dialog goes, as on a desktop.
start_desktop_session bus_pids

start_game
wait_window VOSTREL >/dev/null
/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$artifacts" || fail "see above"
wait_exit
