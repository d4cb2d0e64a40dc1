#!/usr/bin/env bash
# Takes the screenshot that software centres show: screenshot.sh PROGRAM OUT.png
# The game runs on a private X server; the picture is its main window with the first problem.
set -euo pipefail
program=$1
out=$2

display=
for d in $(seq 200 260); do
    if [[ ! -e /tmp/.X$d-lock && ! -e /tmp/.X11-unix/X$d ]]; then
        display=:$d
        break
    fi
done
[[ -n "$display" ]] || { echo "screenshot: no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
trap 'kill $game $xvfb 2>/dev/null || true; wait 2>/dev/null || true' EXIT
export DISPLAY=$display
unset WAYLAND_DISPLAY
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# The ids of the visible windows titled exactly $1 (xdotool's search ignores case, and the
# error boxes are titled "vostrel").
windows() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && echo "$id"
    done
    return 0
}

SDL_AUDIODRIVER=dummy "$program" &
game=$!
window=
for _ in $(seq 100); do
    window=$(windows VOSTREL | head -n 1)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "screenshot: the main window did not appear" >&2; exit 1; }
# The first picture and problem are drawn once the window is active.
sleep 1
[[ -z "$(windows vostrel)" ]] || { echo "screenshot: the game shows an error box" >&2; exit 1; }
mkdir -p -- "$(dirname -- "$out")"
import -window "$window" "$out"
