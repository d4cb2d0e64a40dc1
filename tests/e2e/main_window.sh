#!/usr/bin/env bash
# The game in a real X server: the main window appears centred at its size, a text that is
# not a number brings the error box captioned with the program's title, and "Quitter" ends
# the process with exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
main=$(wait_window VOSTREL)
# 340 x 523 with its frame, centred on 1024 x 768; without a window manager the window is its
# client area: 332 wide, 496 high.
wait_geometry "$main" "at 342 122 332 496" "the main window at 342 122, 332x496"
wait_focus "$main" "the main window"
screenshot main-window

type_text "$main" "abc"
key Return
box=$(wait_window vostrel)
screenshot error-box
xdotool windowfocus --sync "$box" 2>/dev/null || true
key Return
wait_gone vostrel

# "Quitter", the last command of the menu bar.
click "$main" 305 10
wait_exit
echo "main window: ok"
