#!/usr/bin/env bash
# The help beside the game, under each window manager installed among openbox and xfwm4, on a
# 1024 x 768 screen, where it fits beside the game, and on a 640 x 480 one, where it has to go
# over it. The whole help window, with the frame and title bar its window manager drew, lies on
# the screen, and it hides neither the problem, the answer nor the clock: their places on the
# screen are those the game's log gives when it places the help. The screenshots are kept.
source "$(dirname "$0")/lib.sh"

wm_pid=
log=$(mktemp)
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; rm -f "$log"; cleanup' EXIT

# frame WINDOW: "X Y W H" of the window with the frame around it, once its window manager has
# framed it and it has stopped moving.
frame() {
    local before= now same=0 extents l r t b x y w h
    framed() {
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^[^=]*= //p')
        now="$(geometry "$1") $extents"
        if [ "$now" = "$before" ]; then same=$((same + 1)); else same=0; fi
        before=$now
        [ -n "$extents" ] && [ "$same" -ge 2 ]
    }
    wait_until 20 "the window manager gave no frame extents, or the window kept moving" framed "$1"
    read -r x y w h <<<"$(geometry "$1")"
    IFS=', ' read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# overlap "X Y W H" "X Y W H": whether the two rectangles share a pixel.
overlap() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    ((ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah))
}

# "x,y wxh" as the game's log writes a rectangle, to "X Y W H".
rect() {
    sed 's/[,x]/ /g' <<<"$1"
}

ran=0
for wm in openbox xfwm4; do
    command -v "$wm" >/dev/null || continue
    ran=$((ran + 1))
    for size in 1024x768 640x480; do
        start_xvfb "${size}x24"
        case $wm in
        openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
        xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & ;;
        esac
        wm_pid=$!
        wait_wm
        (cd "$run_dir" && QT_LOGGING_RULES="vostrel.help.info=true" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
            exec ./vostrel 2>"$log") &
        game_pid=$!
        main=$(wait_window VOSTREL)
        wait_focus "$main" "the main window"
        main_frame=$(frame "$main")

        key F10 Right Right Right Right Return  # "Aide"
        help=$(wait_window "Aide de VOSTREL")
        help_frame=$(frame "$help")
        screenshot "help-$wm-$size"
        what="under $wm on $size, the help at $help_frame"

        read -r x y w h <<<"$help_frame"
        ((x >= 0 && y >= 0 && x + w <= ${size%x*} && y + h <= ${size#*x})) || fail "$what is not wholly on the screen"
        read -r _ _ inner _ < <(geometry "$help")
        ((inner >= 320)) || fail "$what is $inner pixels wide"
        placed=$(grep 'help placed at' "$log" | tail -n 1)
        [ -n "$placed" ] || fail "the game did not say where it placed the help"
        IFS=';' read -ra parts <<<"${placed#*keeping in sight }"
        [ "${#parts[@]}" -ge 4 ] || fail "the game kept only ${#parts[@]} parts in sight: $placed"
        for part in "${parts[@]}"; do
            ! overlap "$help_frame" "$(rect "$part")" || fail "$what hides ${part# } of the game"
        done
        if [ "$size" = 1024x768 ]; then
            ! overlap "$help_frame" "$main_frame" || fail "$what is over the game at $main_frame"
        fi

        key Escape
        wait_gone "Aide de VOSTREL"
        stop game_pid wm_pid xvfb_pid
    done
done
[ "$ran" -gt 0 ] || fail "neither openbox nor xfwm4 is installed"
echo "help beside the game: ok ($ran)"
