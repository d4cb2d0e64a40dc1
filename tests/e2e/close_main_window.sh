#!/usr/bin/env bash
# The main window closed through the window manager (openbox, as its close box does) ends the
# game with exit code 0, whatever else is open: the play-again question, the about box, an
# error box, the picture chooser, its file dialog or the help. No window is left behind.
source "$(dirname "$0")/lib.sh"

command -v openbox >/dev/null || { echo "openbox is not installed"; exit 77; }
command -v wmctrl >/dev/null || { echo "wmctrl is not installed"; exit 77; }
wm_pid=
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT

# Each way of opening something over the game, given the main window; prints the title of
# what it opened.
open_play_again() {
    win_game "$1" >/dev/null
    echo "  "
}
open_about() {
    click "$1" 214 10
    echo "A propos"
}
open_error_box() {
    answer "$1" abc
    echo vostrel
}
open_chooser() {
    click "$1" 117 10
    echo "Chargement image"
}
open_file_dialog() {
    local chooser
    click "$1" 117 10
    chooser=$(wait_window "Chargement image")
    wait_focus "$chooser" "the picture chooser"
    key Tab F4
    echo Ouvrir
}
open_help() {
    click "$1" 256 10
    echo "Aide de VOSTREL"
}

for opener in open_play_again open_about open_error_box open_chooser open_file_dialog open_help; do
    start_xvfb
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wait_wm
    start_game
    main=$(wait_window VOSTREL)
    wait_focus "$main" "the main window"
    title=$("$opener" "$main")
    wait_window "$title" >/dev/null
    screenshot "close-${opener#open_}"
    # The window manager asks the main window to close, as its close box does.
    wmctrl -i -c "$main"
    wait_exit 20
    stop wm_pid xvfb_pid
    echo "closed over ${opener#open_}: ok"
done
echo "close main window: ok"
