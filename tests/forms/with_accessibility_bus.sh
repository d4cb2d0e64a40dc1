#!/usr/bin/env bash
# Runs a test program where a screen reader would listen to it: a private X server with a
# window manager, a session bus with the accessibility bus beside it, and the program on Qt's
# X11 platform with its accessibility on.
#
#     with_accessibility_bus.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

pids=()
display_file=$(mktemp)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -f "$display_file"' EXIT

# The server picks a free display itself, so that tests running side by side never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    [ -s "$display_file" ] && break
    sleep 0.05
done
[ -s "$display_file" ] || { echo "with_accessibility_bus: no X server started" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
