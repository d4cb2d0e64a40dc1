#!/usr/bin/env bash
# The game's windows as a window manager sees them, under each window manager installed among
# openbox and xfwm4: the dialogs are dialog windows transient for the main window (so no
# minimise or maximise box), the reward window a frameless tool window tied to it (out of the
# task bar). The screenshots of each dialog in its frame are kept to look at.
source "$(dirname "$0")/lib.sh"

wm_pid=
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; cleanup' EXIT

# prop WINDOW NAME: the value of one property of a window, as xprop prints it.
prop() {
    xprop -id "$1" "$2" | sed 's/^[^=]*= //; s/^[^#]*# //'
}

# check_dialog MAIN TITLE: the window so titled is a dialog transient for MAIN, and the window
# manager offers neither to minimise nor to maximise it.
check_dialog() {
    local main=$1 title=$2 id type owner actions
    id=$(wait_window "$title")
    # The window manager says what it offers once it has taken the window in its frame.
    offered() { xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q '='; }
    wait_until 20 "the window manager never took '$title'" offered
    wait_focus "$id" "'$title'"
    type=$(prop "$id" _NET_WM_WINDOW_TYPE)
    [ "${type%%,*}" = "_NET_WM_WINDOW_TYPE_DIALOG" ] || fail "'$title' has the window type '$type'"
    owner=$(prop "$id" WM_TRANSIENT_FOR)
    [ "$((owner))" = "$main" ] || fail "'$title' is transient for '$owner', not the main window"
    # What the window asks for (Motif hints: functions, then decorations): no minimise or
    # maximise, neither as an action nor as a box.
    local functions decorations
    IFS=', ' read -r _ functions decorations _ <<<"$(prop "$id" _MOTIF_WM_HINTS)"
    (( (functions & 0x18) == 0 && (decorations & 0x60) == 0 )) ||
        fail "'$title' asks for minimise or maximise: functions $functions, decorations $decorations"
    # What the window manager offers. Openbox reads a window's Motif hints only to take all of
    # its frame away or none, and keeps minimise and maximise for any resizable window, so only
    # the others are held to it.
    actions=$(prop "$id" _NET_WM_ALLOWED_ACTIONS)
    case "$actions" in
    *MINIMIZE* | *MAXIMIZE*) [ "$wm" = openbox ] || fail "'$title' can be minimised or maximised: $actions" ;;
    esac
    case "$actions" in
    *_NET_WM_ACTION_CLOSE*) ;;
    *) fail "'$title' cannot be closed: $actions" ;;
    esac
    screenshot "$wm-$(tr -c 'a-zA-Z\n' '-' <<<"$title" | tr -s '-')"
}

ran=0
for wm in openbox xfwm4; do
    command -v "$wm" >/dev/null || continue
    ran=$((ran + 1))
    start_xvfb
    case $wm in
    openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
    xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & ;;
    esac
    wm_pid=$!
    wait_wm
    start_game
    main=$(wait_window VOSTREL)
    wait_focus "$main" "the main window"
    screenshot "$wm-main-window"

    key alt Right Right Right Return  # "A propos", from the menu reached with Alt
    check_dialog "$main" "A propos"
    key Escape
    wait_gone "A propos"

    key F10 Right Return  # "Image"
    check_dialog "$main" "Chargement image"
    key Escape
    wait_gone "Chargement image"

    key F10 Return  # "Paramètres du jeu"
    check_dialog "$main" "Paramètres du jeu"
    key alt+m Tab 1 Tab Tab Tab Tab Tab Tab Tab Return  # every answer 0, no clock
    wait_gone "Paramètres du jeu"
    wait_focus "$main" "the main window"
    answer "$main" 0
    answer "$main" 0
    check_dialog "$main" "  "
    reward=$(wait_window BRAVO)
    type=$(prop "$reward" _NET_WM_WINDOW_TYPE)
    [ "${type%%,*}" = "_NET_WM_WINDOW_TYPE_UTILITY" ] || fail "the reward window has the type '$type'"
    [ "$(($(prop "$reward" WM_TRANSIENT_FOR)))" = "$main" ] || fail "the reward window is not tied to the main window"
    wait_geometry "$reward" "at - - 474 305" "the reward window at 474x305"
    screenshot "$wm-won-game"
    key Tab Return  # "NON"
    wait_exit
    stop wm_pid xvfb_pid
done
[ "$ran" -gt 0 ] || fail "neither openbox nor xfwm4 is installed"
echo "window manager: ok ($ran)"
