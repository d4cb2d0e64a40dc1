#!/usr/bin/env bash
# A whole session as a parent and a child play it: the parent sets multiplication with the
# largest number 1, the child wins with two answers of 0, plays again, loses with three wrong
# answers and stops.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
main=$(wait_window VOSTREL)
wait_focus "$main" "the main window"
dialog=$(win_game "$main")
wait_window BRAVO >/dev/null
wait_focus "$dialog" "the play-again dialog"
no_error_box
click "$dialog" 60 68  # "OUI"
wait_gone "  "
wait_gone BRAVO
wait_focus "$main" "the main window"
screenshot session-new-game
for _ in 1 2 3; do answer "$main" 7; done
dialog=$(wait_play_again)
wait_still "$main"  # the loss sequence plays behind the dialog
screenshot session-lost-game
no_error_box
click "$dialog" 173 68  # "NON"
wait_exit
echo "session: ok"
