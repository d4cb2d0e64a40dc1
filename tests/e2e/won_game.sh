#!/usr/bin/env bash
# A real won game: the reward window grows to 474 x 305 and the dialog asks
# "Veux-tu recommencer ?"; "NON" ends the process with exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
main=$(wait_window VOSTREL)
wait_focus "$main" "the main window"
no_error_box
dialog=$(win_game "$main")
reward=$(wait_window BRAVO)
# The zoom starts 2.5 s after the reward window comes up and takes seven steps.
wait_geometry "$reward" "at 202 104 474 305" "the reward window at 202 104, 474x305"
no_error_box
screenshot won-game
click "$dialog" 173 68  # "NON"
wait_exit
echo "won game: ok"
