#!/usr/bin/env bash
# The game writes nothing: with a home of its own, a game won, the picture chooser's file dialog
# used to choose a picture, and the game left, the home is as empty as it was.
source "$(dirname "$0")/lib.sh"

home=$(mktemp -d)
trap 'cleanup; rm -rf -- "$home"' EXIT
start_xvfb

(cd "$run_dir" && exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./vostrel) &
game_pid=$!
main=$(wait_window VOSTREL)
wait_focus "$main" "the main window"

# The picture chooser from the menu, by keys, then its file dialog (F4 in the name's box),
# where the picture is chosen by its name.
key F10 Right Return
chooser=$(wait_window "Chargement image")
wait_focus "$chooser" "the picture chooser"
key Tab F4
files=$(wait_window Ouvrir)
type_text "$files" "$run_dir/bitmap/wolf.jpg"
key Return
wait_gone Ouvrir
key Tab Return
wait_gone "Chargement image"

dialog=$(win_game "$main")
wait_window BRAVO >/dev/null
no_error_box
click "$dialog" 173 68  # "NON"
wait_exit

left=$(cd "$home" && find . -mindepth 1)
[ -z "$left" ] || fail "the game wrote under its home: $left"
echo "private home: ok"
