#!/usr/bin/env bash
# The game on screens that draw 1, 1.5 and 2 pixels per point, under openbox: the windows grow
# with the scale, and the screenshots of the main window, the about box and a won game are kept
# to look at (the pictures must be smooth, and sharp where a double-size twin exists).
source "$(dirname "$0")/lib.sh"

wm_pid=
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT

for scale in 1 1.5 2; do
    start_xvfb 2048x1536x24
    if command -v openbox >/dev/null; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm_pid=$!
        wait_wm
    fi
    (cd "$run_dir" && QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec ./vostrel) &
    game_pid=$!
    main=$(wait_window VOSTREL)
    expected=$(awk -v s="$scale" 'BEGIN { printf "%d", 332 * s + 0.5 }')
    wait_geometry "$main" "at - - $expected -" "at scale $scale the main window $expected wide"
    wait_focus "$main" "the main window"
    screenshot "scale-$scale-main-window"

    key F10 Right Right Right Return  # "A propos"
    about=$(wait_window "A propos")
    wait_focus "$about" "the about box"
    screenshot "scale-$scale-about-box"
    key Escape
    wait_gone "A propos"

    key F10 Return  # "Paramètres du jeu": every answer 0
    settings=$(wait_window "Paramètres du jeu")
    wait_focus "$settings" "the settings dialog"
    key alt+m Tab 1 Tab Tab Tab Tab Tab Tab Tab Return
    wait_gone "Paramètres du jeu"
    wait_focus "$main" "the main window"
    answer "$main" 0
    answer "$main" 0
    wait_play_again >/dev/null
    # The zoom's last step makes the reward window 305 points high.
    reward=$(wait_window BRAVO)
    grown() { awk -v s="$scale" -v h="$4" 'BEGIN { exit !((h - 305 * s) ^ 2 <= 1) }'; }
    wait_geometry "$reward" grown "at scale $scale the reward window 305 points high"
    screenshot "scale-$scale-won-game"
    key Tab Return  # "NON"
    wait_exit
    stop wm_pid
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
done
echo "high density: ok"
