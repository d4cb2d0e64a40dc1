#!/usr/bin/env bash
# A real won game: the reward window grows to 474 x 305 and the dialog asks
# "Veux-tu recommencer ?"; "NON" ends the process with exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
main=$(wait_window VOSTREL)
sleep 0.5
no_error_box
dialog=$(win_game "$main")
reward=$(wait_window BRAVO)
sleep 3.5  # the zoom starts 2.5 s after the reward window comes up
read -r x y w h < <(geometry "$reward")
[ "$w $h" = "474 305" ] || fail "reward window is ${w}x$h instead of 474x305"
[ "$x $y" = "202 104" ] || fail "reward window at $x,$y instead of 202,104"
no_error_box
screenshot won-game
click "$dialog" 173 68  # "NON"
wait_exit
echo "won game: ok"
