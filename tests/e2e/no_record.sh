#!/usr/bin/env bash
# The game started without a player, as its menu entry starts it, keeps nothing: a whole game
# won and ended under a private home leaves that home as empty as it was, and the program never
# so much as looks at the folder where a player's record would be (the fonts look in the data
# folder for fonts of the user's own, which is theirs).
source "$(dirname "$0")/lib.sh"

home=$(mktemp -d)
trace_dir=$(mktemp -d)
trap 'cleanup; rm -rf -- "$home" "$trace_dir"' EXIT
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
    XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state XDG_RUNTIME_DIR=$trace_dir
# No session bus to start one of its own (which would write in the home, and outlive the game).
export DBUS_SESSION_BUS_ADDRESS=unix:path=$trace_dir/no-bus

start_xvfb
(cd "$run_dir" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    exec strace -f -qq -e trace=%file -o "$trace_dir/trace" ./vostrel) &
game_pid=$!
main=$(wait_window VOSTREL 20)
wait_focus "$main" "the main window"
dialog=$(win_game "$main")
wait_window BRAVO >/dev/null
click "$dialog" 173 68  # "NON"
wait_exit 20

left=$(find "$home" -mindepth 1)
[ -z "$left" ] || fail "the game left files in its home: $left"
looked=$(grep -F -e "$XDG_DATA_HOME/vostrel" -e "vostrel.sqlite" "$trace_dir/trace" || true)
[ -z "$looked" ] || fail "the game looked into the data folder: $looked"
# Nor for a school's setting, which only a player's game reads.
setting=$(grep -F -e "vostrel.conf" -e "xdg/vostrel" "$trace_dir/trace" || true)
[ -z "$setting" ] || fail "the game looked for a school's setting: $setting"
grep -q 'openat(.*bitmap' "$trace_dir/trace" || fail "the trace did not see the game's own files"
echo "no record: ok"
