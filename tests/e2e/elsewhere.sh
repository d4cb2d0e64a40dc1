#!/usr/bin/env bash
# The game started from another folder than its own: from a folder without data, or whose
# "bitmap" folder is the user's own (empty, or other pictures), it reads its own files and a
# whole game is won without an error box; from a folder that holds a copy of the game's data,
# the game reads that one (here it lacks the reward picture).
source "$(dirname "$0")/lib.sh"

# start_game_in FOLDER: the game started with FOLDER as its current folder.
start_game_in() {
    (cd "$1" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$run_dir/vostrel") &
    game_pid=$!
}

elsewhere=$(mktemp -d)
trap 'cleanup; rm -rf -- "$elsewhere"' EXIT
start_xvfb

# won_from FOLDER: a whole game won from FOLDER without an error box.
won_from() {
    start_game_in "$1"
    main=$(wait_window VOSTREL)
    wait_focus "$main" "the main window"
    no_error_box
    dialog=$(win_game "$main")
    wait_window BRAVO >/dev/null
    no_error_box
    screenshot "elsewhere-won-game-$(basename "$1")"
    click "$dialog" 173 68  # "NON"
    wait_exit
}

mkdir -- "$elsewhere/empty"
won_from "$elsewhere/empty"
mkdir -p -- "$elsewhere/empty-bitmap/bitmap"
won_from "$elsewhere/empty-bitmap"
mkdir -p -- "$elsewhere/photos/bitmap"
cp -- "$run_dir/bitmap/wolf.jpg" "$elsewhere/photos/bitmap/holidays.jpg"
won_from "$elsewhere/photos"

mkdir -- "$elsewhere/own"
cp -R -- "$run_dir/bitmap" "$elsewhere/own/bitmap"
rm -- "$elsewhere/own/bitmap/wolf.jpg"
start_game_in "$elsewhere/own"
box=$(wait_window vostrel)
screenshot elsewhere-own-copy
xdotool windowfocus --sync "$box" 2>/dev/null || true
key Return
main=$(wait_window VOSTREL)
click "$main" 305 10  # "Quitter"
wait_exit
echo "started elsewhere: ok"
