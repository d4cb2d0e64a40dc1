#!/usr/bin/env bash
# A Wayland desktop with XWayland, where Qt's Wayland platform is installed too: started as a
# menu entry starts it, the game runs through XWayland, so its main window is an X11 window
# and sits centred on the screen, where the game places it (a Wayland window cannot place
# itself). A platform the player chose with QT_QPA_PLATFORM is kept. Runs in a headless weston.
source "$(dirname "$0")/lib.sh"

command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so" >/dev/null ||
    { echo "Qt's Wayland platform is not installed"; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; cleanup; rm -rf "$runtime"' EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket=vostrel \
    --width=1024 --height=768 --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
xwayland_listening() { grep -q "xserver listening on display" "$runtime/weston.log"; }
wait_until 20 "weston started no XWayland" xwayland_listening
DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log")
[ -n "$DISPLAY" ] || fail "weston started no XWayland: $(tail -5 "$runtime/weston.log")"
export DISPLAY

# start_wayland_game [PLATFORM]: the game in the Wayland session, with QT_QPA_PLATFORM=PLATFORM
# when given. What it says to the Wayland server goes to $runtime/wayland.log.
start_wayland_game() {
    (cd "$run_dir" && exec env -u QT_QPA_PLATFORM ${1:+QT_QPA_PLATFORM=$1} XDG_RUNTIME_DIR="$runtime" \
        WAYLAND_DISPLAY=vostrel XDG_SESSION_TYPE=wayland SDL_AUDIODRIVER=dummy WAYLAND_DEBUG=client \
        ./vostrel 2>"$runtime/wayland.log") &
    game_pid=$!
}

# Centred with its frame, whose size is weston's own: the middle of the client area lies within
# a frame's width of the screen's middle.
centred() {
    local cx=$(($1 + $3 / 2)) cy=$(($2 + $4 / 2))
    [ "$3 $4" = "332 496" ] && ((cx >= 496 && cx <= 528 && cy >= 368 && cy <= 408))
}

start_wayland_game
main=$(wait_window VOSTREL)
wait_geometry "$main" centred "the main window 332x496 and centred"
import -window "$main" "$artifacts/wayland-main-window.png" 2>/dev/null || true
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

# The player's own choice: a Wayland window, which XWayland never sees.
start_wayland_game wayland
titled() { grep -q 'xdg_toplevel@[0-9]*\.set_title("VOSTREL")' "$runtime/wayland.log"; }
wait_until 20 "the game made no Wayland window titled VOSTREL" titled
kill -0 "$game_pid" 2>/dev/null || fail "the game did not run on the Wayland platform"
[ -z "$(find_window VOSTREL)" ] || fail "QT_QPA_PLATFORM=wayland was not kept"
echo "wayland: ok"
