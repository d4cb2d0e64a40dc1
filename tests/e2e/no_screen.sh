#!/usr/bin/env bash
# Started where there is no screen (over ssh, or with a display that is gone), the game says so
# in one French line and ends with status 1, without Qt's abort.
source "$(dirname "$0")/lib.sh"

# check_no_screen WHAT [ENV...]: the game started with the environment less the window system's
# variables, plus ENV.
check_no_screen() {
    local what=$1 rc=0 err
    shift
    err=$(cd "$run_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        SDL_AUDIODRIVER=dummy timeout 20 ./vostrel 2>&1 >/dev/null) || rc=$?
    [ "$rc" -eq 1 ] || fail "$what: exit status $rc, not 1 (output: $err)"
    [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$what: more than one line: $err"
    grep -q "aucun écran" <<<"$err" || fail "$what: not the French line: $err"
}

check_no_screen "no display set"
# A display number no server answers on.
check_no_screen "a display that is gone" DISPLAY=:87
echo "no screen: ok"
