#!/usr/bin/env bash
# The unpacked package's program, started as its menu entry starts it, from another folder and
# under a language other than French: its main window appears, of the window class the menu
# entry names, without an error box, and a whole game is won; "NON" ends it with exit code 0.
# staged_game.sh ENTRY STAGE ARTIFACT_DIR
entry=$1
stage=$2
source "$(dirname "$0")/../e2e/lib.sh" "$stage" "$3"

# The entry's own command, not its action's.
program=$stage$(sed -n '/^\[Desktop Entry\]/,/^\[/ s/^Exec=//p' -- "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' -- "$entry")
elsewhere=$(mktemp -d)
trap 'cleanup; rm -rf -- "$elsewhere"' EXIT

start_xvfb
(cd "$elsewhere" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LANG=C.UTF-8 SDL_AUDIODRIVER=dummy "$program") &
game_pid=$!
main=$(wait_window VOSTREL)
wait_focus "$main" "the main window"
no_error_box
screenshot staged-main-window
class=$(xprop -id "$main" WM_CLASS)
[[ "$class" == *"\"$wm_class\"" ]] || fail "the main window's class is $class, the menu entry names $wm_class"

settings_every_answer_zero "$main"
answer "$main" 0
answer "$main" 0
dialog=$(wait_play_again)
wait_window BRAVO >/dev/null
wait_focus "$dialog" "the play-again dialog"
no_error_box
screenshot staged-won-game
click "$dialog" 173 68  # "NON"
wait_exit
echo "staged game: ok"
