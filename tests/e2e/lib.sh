# Shared steps of the end-to-end tests: a private X server, the game started from its run
# folder, windows found by their titles, real keys and clicks through xdotool.
# Each test script sources this file and is run as: SCRIPT RUN_DIR ARTIFACT_DIR
#
# Nothing here sleeps for a guessed time: every step waits for what it needs (a window, its
# place, the focus, a picture at rest) by asking again every few hundredths of a second until a
# deadline, and fails there.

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

# stop NAME...: ends the processes whose ids the variables NAME... hold, if any, waits for them
# and empties the variables, so that a test's next round starts its own.
stop() {
    local name pid
    for name in "$@"; do
        pid=${!name}
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
        printf -v "$name" '%s' ''
    done
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails with "WHAT" once
# SECONDS have passed, followed by what COMMAND last put in `seen`, if anything.
seen=
wait_until() {
    local limit=$1 what=$2
    shift 2
    local deadline=$((${EPOCHREALTIME/./} + limit * 1000000))
    seen=
    until "$@"; do
        ((${EPOCHREALTIME/./} < deadline)) || fail "$what${seen:+ ($seen)}"
        sleep 0.05
    done
}

# start_xvfb [WIDTHxHEIGHTxDEPTH]: a private X server, 1024x768x24 unless told. The display is
# ours once the server that holds its lock is the one started here: a test that starts its
# server at the same moment on the same number tries the next one. The server does not reset
# when its last client goes, so that a game started next never finds it resetting.
start_xvfb() {
    local d
    for d in $(seq 130 199); do
        [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ] || continue
        Xvfb ":$d" -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$d"
        local deadline=$((${EPOCHREALTIME/./} + 20000000))
        while ((${EPOCHREALTIME/./} < deadline)) && kill -0 "$xvfb_pid" 2>/dev/null; do
            if [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$d-lock")" = "$xvfb_pid" ] && xdpyinfo >/dev/null 2>&1; then
                return 0
            fi
            sleep 0.05
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    fail "no X server could be started"
}

# start_game [ARGUMENT...]: the game from its run folder, with the arguments given (a player's).
start_game() {
    (cd "$run_dir" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec ./vostrel "$@") &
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

# Deadlines are generous: a loaded machine starts a program slowly, and only a failure waits
# them out.

# wait_window TITLE [SECONDS]: prints the id of a visible window titled exactly TITLE.
wait_window() {
    local title=$1 limit=${2:-20} id=
    found() {
        id=$(find_window "$title" | head -n 1)
        [ -n "$id" ]
    }
    wait_until "$limit" "no window titled '$title' appeared" found
    echo "$id"
}

# wait_gone TITLE [SECONDS]
wait_gone() {
    local title=$1
    gone() { [ -z "$(find_window "$title")" ]; }
    wait_until "${2:-20}" "the window titled '$title' did not go away" gone
}

# wait_focus WINDOW [WHAT]: waits until WINDOW has the keyboard focus, as it has once it has
# been shown and the game has taken in its activation; keys pressed then go to it.
wait_focus() {
    local window=$1
    focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
    wait_until 20 "${2:-window $window} never had the focus" focused
}

# start_desktop_session PIDS: a window manager (openbox), then a session bus of the test's own
# and the accessibility bus beside it, as a desktop starts them, with Qt's accessibility on;
# their ids are added to the array named PIDS, for the test to end them.
start_desktop_session() {
    local -n pids=$1
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    wait_wm
    eval "$(dbus-launch --sh-syntax)"
    pids+=("$DBUS_SESSION_BUS_PID")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    pids+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# wait_wm: waits until a window manager has taken the screen.
wait_wm() {
    managed_screen() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 20 "no window manager took the screen" managed_screen
}

# geometry WINDOW: prints "X Y W H" of the window on the screen.
geometry() {
    local info
    info=$(xwininfo -id "$1")
    echo "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info") $(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")" \
        "$(awk '/Width:/ {print $2}' <<<"$info") $(awk '/Height:/ {print $2}' <<<"$info")"
}

# wait_geometry WINDOW TEST WHAT: waits until TEST, a command given the window's X, Y, W and H
# as its last four words, succeeds; fails with "never saw WHAT" and where the window is.
wait_geometry() {
    local window=$1 test=$2 place
    placed() {
        place=$(geometry "$window") || return 1
        seen="it is at ${place% * *}, $(tr ' ' x <<<"${place#* * }")"
        # shellcheck disable=SC2086 # the four numbers as four words
        $test $place
    }
    wait_until 20 "never saw $3" placed
}

# at X Y W H WX WY WW WH: the window's place is exactly X Y W H ("-" matches anything).
at() {
    local want=("$1" "$2" "$3" "$4") got=("$5" "$6" "$7" "$8") i
    for i in 0 1 2 3; do
        [ "${want[$i]}" = - ] || [ "${want[$i]}" = "${got[$i]}" ] || return 1
    done
}

# wait_still WINDOW: waits until the window's picture stays the same for three looks a tenth of
# a second apart, as it does once a picture sequence has played to its end.
wait_still() {
    local window=$1 last= same=0 now
    still() {
        now=$(import -silent -window "$window" rgb:- 2>/dev/null | md5sum)
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
        [ "$same" -ge 2 ]
    }
    wait_until 20 "window $window never came to rest" still
}

# click WINDOW X Y: a left click at window coordinates.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# type_text WINDOW TEXT: keys typed into the window that has the focus. A character that the
# keyboard's layout lacks is typed by xdotool through a key mapped to it for a moment and put
# back at once; a client slowed down by a loaded machine reads the keyboard's mapping after it
# is put back, and gets another character or none. A test that types such a character sets a
# layout that has it first (french_keyboard).
type_text() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool type --delay 30 "$2"
}

# french_keyboard: the X server's keyboard is a French one (é, è, à, ç and ù on keys of their
# own), as a French parent's is. Set before the programs start, so that none reads another.
french_keyboard() {
    setxkbmap -display "$DISPLAY" -layout fr || fail "the French keyboard layout could not be set"
}

key() {
    xdotool key --delay 30 "$@"
}

# wait_exit [SECONDS]: waits for the game to end and checks its exit code is 0.
wait_exit() {
    local rc=0
    ended() { ! kill -0 "$game_pid" 2>/dev/null; }
    wait_until "${1:-20}" "the game did not end" ended
    wait "$game_pid" || rc=$?
    game_pid=
    [ "$rc" -eq 0 ] || fail "the game ended with exit code $rc"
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
    wait_focus "$settings" "the settings dialog"
    click "$settings" 60 104  # "multiplication"
    click "$settings" 300 154  # "nombre max utilisé"
    key ctrl+a  # over what is there: a player's game shows the player's settings
    type_text "$settings" "1"
    click "$settings" 340 271  # "OK"
    wait_gone "Paramètres du jeu"
    wait_focus "$main" "the main window"
}

# answer WINDOW TEXT: types an answer into the main window and presses Enter. The game takes
# the keys in the order they come, so the next step may follow at once.
answer() {
    type_text "$1" "$2"
    key Return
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
    wait_window "  " "${1:-20}"
}

# No error box was shown: the game's error boxes are captioned with its title.
no_error_box() {
    [ -z "$(find_window vostrel)" ] || { screenshot "unexpected-error-box-$(basename "$0" .sh)"; fail "an error box is open"; }
}
