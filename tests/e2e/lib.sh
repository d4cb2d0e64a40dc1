# Shared steps of the end-to-end tests: a private X server, the game started from its run
# folder, windows found by their titles, real keys and clicks through xdotool.
# Each test script sources this file and is run as: SCRIPT RUN_DIR ARTIFACT_DIR

set -euo pipefail

run_dir=$(realpath "$1")
artifacts=$(mkdir -p "$2" && realpath "$2")
game_pid=
xvfb_pid=

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$artifacts/failure-$(basename "$0" .sh).png" 2>/dev/null || true
    exit 1
}

cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

# start_xvfb [WIDTHxHEIGHTxDEPTH]: a private X server, 1024x768x24 unless told.
start_xvfb() {
    local d
    for d in $(seq 130 199); do
        if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then
            Xvfb ":$d" -screen 0 "${1:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
            xvfb_pid=$!
            export DISPLAY=":$d"
            for _ in $(seq 100); do
                xdpyinfo >/dev/null 2>&1 && return 0
                sleep 0.05
            done
            kill "$xvfb_pid" 2>/dev/null || true
        fi
    done
    fail "no X server could be started"
}

# wait_window_manager: until the window manager that was just started manages the screen, so
# that the game's window is framed and given the focus when it comes up.
wait_window_manager() {
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.05
    done
    fail "no window manager came up"
}

start_game() {
    (cd "$run_dir" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec ./vostrel) &
    game_pid=$!
}

# find_window TITLE: the ids of the visible windows titled exactly TITLE (xdotool's own
# search ignores case, and "vostrel" must not find "VOSTREL").
find_window() {
    local id
    for id in $(xdotool search --onlyvisible --name "." 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
    done
    return 0
}

# wait_window TITLE [SECONDS]: prints the id of a visible window titled exactly TITLE.
wait_window() {
    local title=$1 limit=${2:-10} id
    for _ in $(seq $((limit * 10))); do
        id=$(find_window "$title" | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window titled '$title' appeared"
}

# wait_gone TITLE [SECONDS]
wait_gone() {
    local title=$1 limit=${2:-10}
    for _ in $(seq $((limit * 10))); do
        [ -z "$(find_window "$title")" ] && return 0
        sleep 0.1
    done
    fail "the window titled '$title' did not go away"
}

# geometry WINDOW: prints "X Y W H" of the window on the screen.
geometry() {
    local info
    info=$(xwininfo -id "$1")
    echo "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info") $(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")" \
        "$(awk '/Width:/ {print $2}' <<<"$info") $(awk '/Height:/ {print $2}' <<<"$info")"
}

# click WINDOW X Y: a left click at window coordinates.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# type_text WINDOW TEXT: keys typed into the window that has the focus.
type_text() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool type --delay 30 "$2"
}

key() {
    xdotool key --delay 30 "$@"
}

# wait_exit [SECONDS]: waits for the game to end and checks its exit code is 0.
wait_exit() {
    local limit=${1:-10} rc
    for _ in $(seq $((limit * 20))); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            rc=0
            wait "$game_pid" || rc=$?
            game_pid=
            [ "$rc" -eq 0 ] || fail "the game ended with exit code $rc"
            return 0
        fi
        sleep 0.05
    done
    fail "the game did not end"
}

screenshot() {
    import -window root "$artifacts/$1.png"
}

# The settings a parent makes so that every answer is 0: "multiplication" with
# "nombre max utilisé" 1. Leaves the main window back with a new game under them.
settings_every_answer_zero() {
    local main=$1 settings
    click "$main" 40 10  # "Paramètres du jeu"
    settings=$(wait_window "Paramètres du jeu")
    sleep 0.3
    click "$settings" 60 104  # "multiplication"
    click "$settings" 300 154  # "nombre max utilisé"
    type_text "$settings" "1"
    click "$settings" 340 271  # "OK"
    wait_gone "Paramètres du jeu"
    sleep 0.3
}

# answer WINDOW TEXT: types an answer into the main window and presses Enter.
answer() {
    type_text "$1" "$2"
    key Return
    sleep 0.2
}

# win_game MAIN: the settings that make every answer 0, then the two right answers that win
# under them; prints the id of the play-again dialog.
win_game() {
    settings_every_answer_zero "$1"
    answer "$1" 0
    answer "$1" 0
    wait_play_again
}

# The play-again dialog: its caption is two spaces.
wait_play_again() {
    wait_window "  " "${1:-10}"
}

# No error box was shown: the game's error boxes are captioned with its title.
no_error_box() {
    [ -z "$(find_window vostrel)" ] || { screenshot unexpected-error-box; fail "an error box is open"; }
}
