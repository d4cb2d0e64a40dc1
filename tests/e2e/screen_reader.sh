#!/usr/bin/env bash
# What a screen reader hears from the real game, read through the accessibility bus of a private
# session while a parent sets the game up and a child plays it with the keyboard alone:
# screen_reader.py does the listening and the keys.
source "$(dirname "$0")/lib.sh"

bus_pids=()
trap 'kill "${bus_pids[@]}" 2>/dev/null || true; cleanup' EXIT

start_xvfb
# A window manager hands the focus back to the main window when a dialog goes, as on a desktop.
openbox --sm-disable >/dev/null 2>&1 &
bus_pids+=($!)
wait_wm
# A session bus of our own, and the accessibility bus beside it, as a desktop starts them.
eval "$(dbus-launch --sh-syntax)"
bus_pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus_pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_game
wait_window VOSTREL >/dev/null
/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$artifacts" || fail "see above"
wait_exit
