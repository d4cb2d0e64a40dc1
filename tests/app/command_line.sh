#!/usr/bin/env bash
# The real program with a command line that is wrong: one line on standard error, exit status 2,
# no window (it would wait for a player here and time out), and nothing made in the data folder.
# Usage: command_line.sh PROGRAM
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf -- "$home"' EXIT

check() {
    local expected=$1 rc=0
    shift
    HOME=$home XDG_DATA_HOME=$home/data QT_QPA_PLATFORM=offscreen timeout 10 "$program" "$@" \
        >"$home/out" 2>"$home/err" || rc=$?
    [ "$rc" -eq 2 ] || { echo "FAIL: $* gave exit status $rc" >&2; exit 1; }
    [ ! -s "$home/out" ] || { echo "FAIL: $* wrote on standard output" >&2; exit 1; }
    [ "$(wc -l <"$home/err")" -eq 1 ] || { echo "FAIL: $* told:" >&2; cat "$home/err" >&2; exit 1; }
    [ "$(cat "$home/err")" = "$expected" ] || { echo "FAIL: $* told: $(cat "$home/err")" >&2; exit 1; }
    [ ! -e "$home/data" ] || { echo "FAIL: $* made the data folder" >&2; exit 1; }
}

usage=" (usage : vostrel [--joueur NOM])"
check "vostrel : option inconnue « --aide »$usage" --aide
check "vostrel : --joueur attend le nom du joueur$usage" --joueur
check "vostrel : le nom du joueur est vide" --joueur ""
check "vostrel : le nom du joueur a 41 caractères, 40 au plus sont permis" --joueur "$(printf 'é%.0s' $(seq 41))"
check "vostrel : argument inattendu « Léa »$usage" Léa

# With no display, the game's one line and exit status 1, before it reads or makes anything.
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE HOME="$home" XDG_DATA_HOME="$home/data" \
    SDL_AUDIODRIVER=dummy timeout 10 "$program" --joueur Léa >"$home/out" 2>"$home/err" || rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: with no display the exit status is $rc" >&2; exit 1; }
[ "$(cat "$home/err")" = "vostrel : aucun écran pour afficher le jeu (DISPLAY ou WAYLAND_DISPLAY à vérifier) ; lancez-le depuis une session de bureau." ] ||
    { echo "FAIL: with no display it told: $(cat "$home/err")" >&2; exit 1; }
[ ! -e "$home/data" ] || { echo "FAIL: with no display it made the data folder" >&2; exit 1; }
echo "command line: ok"
