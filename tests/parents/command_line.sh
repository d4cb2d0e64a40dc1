#!/usr/bin/env bash
# The real parents' program from a script, with no display: a wrong command line, an export and
# its failures each give their exit status and, when wrong, one line on standard error; nothing
# is ever made in the data folder, and a damaged record stays as it was.
# Usage: command_line.sh PROGRAM RECORD_HELPER
set -euo pipefail
program=$1
helper=$2
home=$(mktemp -d)
trap 'rm -rf -- "$home"' EXIT
record=$home/data/vostrel/vostrel.sqlite
out=$home/bilan.csv
header="date;joueur;operation;a;b;reponse;resultat;duree_ms"

fail() { echo "FAIL: $*" >&2; exit 1; }

# run STATUS ARGUMENTS...: the program with an environment of its own and no display.
run() {
    local expected=$1 rc=0
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_DATA_HOME="$home/data" \
        timeout 10 "$program" "$@" >"$home/stdout" 2>"$home/stderr" || rc=$?
    [ "$rc" -eq "$expected" ] || { cat "$home/stderr" >&2; fail "$* gave exit status $rc"; }
    [ ! -s "$home/stdout" ] || fail "$* wrote on standard output"
}

# told LINE ARGUMENTS...: exit status 2 and that one line.
told() {
    local expected=$1
    shift
    run 2 "$@"
    [ "$(wc -l <"$home/stderr")" -eq 1 ] || { cat "$home/stderr" >&2; fail "$* told more than one line"; }
    [ "$(cat "$home/stderr")" = "$expected" ] || fail "$* told: $(cat "$home/stderr")"
}

usage=" (usage : vostrel-parents [--exporter FICHIER [--joueur NOM] | --faits FICHIER --joueur NOM | --verifier])"
told "vostrel-parents : option inconnue « --aide »$usage" --aide
told "vostrel-parents : --exporter attend le nom du fichier$usage" --exporter
told "vostrel-parents : --joueur ne va qu'avec --exporter ou --faits$usage" --joueur Léa
told "vostrel-parents : --faits attend --joueur NOM$usage" --faits "$out"
told "vostrel-parents : argument inattendu « Léa »$usage" --exporter "$out" Léa

# No record yet: every player is no player, and nothing is made for the record.
run 0 --exporter "$out"
[ "$(cat "$out")" = "$header"$'\r' ] || fail "the export of no record is: $(cat -A "$out")"
told "vostrel-parents : aucun joueur « Léa » dans le bilan" --exporter "$out" --joueur Léa
[ ! -e "$home/data" ] || fail "an export made the data folder"

# A player's game, then its export; an unknown player and an unwritable file change nothing.
tomorrow=$(date -d tomorrow +%F)
"$helper" "$record" Léa 3 >/dev/null
run 0 --exporter="$out" --joueur=Léa
[ "$(head -n 1 "$out")" = "$header"$'\r' ] || fail "the header is: $(head -n 1 "$out" | cat -A)"
[ "$(wc -l <"$out")" -eq 4 ] || fail "the export has $(wc -l <"$out") lines"
cp "$out" "$home/kept.csv"
told "vostrel-parents : aucun joueur « -Tom » dans le bilan" --exporter "$out" --joueur -Tom
run 2 --exporter "$home/absent/bilan.csv"
[ "$(wc -l <"$home/stderr")" -eq 1 ] || fail "an unwritable file told: $(cat "$home/stderr")"
grep -qF "vostrel-parents : « $home/absent/bilan.csv » ne peut pas être écrit : " "$home/stderr" ||
    fail "an unwritable file told: $(cat "$home/stderr")"
cmp -s "$out" "$home/kept.csv" || fail "a failed export changed the older one"

# The player's facts: each fact met, its state, tries, median time and next review.
facts=$home/faits.csv
run 0 --faits "$facts" --joueur Léa
expected_facts() {
    printf 'operation;a;b;etat;premiers_essais;justes_du_premier_coup;temps_median_ms;prochaine_revision\r\n'
    for n in 1 2 3; do printf 'addition;%s;%s;en cours;1;1;%s;%s\r\n' "$n" "$n" "$n" "$1"; done
}
cmp -s "$facts" <(expected_facts "$tomorrow") || cmp -s "$facts" <(expected_facts "$(date -d tomorrow +%F)") ||
    fail "the facts are: $(cat -A "$facts")"
cp "$facts" "$home/kept-facts.csv"
told "vostrel-parents : aucun joueur « Tom » dans le bilan" --faits "$facts" --joueur Tom
told "vostrel-parents : « $record » est le bilan lui-même : il ne peut pas être remplacé par l'export" \
    --faits "$record" --joueur Léa
cmp -s "$facts" "$home/kept-facts.csv" || fail "a failed --faits changed the older file"

# A damaged record: told, and left exactly as it was.
head -c 8192 /dev/zero | tr '\0' x >"$record"
rm -f -- "$record-wal" "$record-shm"
cp "$record" "$home/damaged"
told "vostrel-parents : le bilan « $record » est endommagé" --exporter "$out"
told "vostrel-parents : le bilan « $record » est endommagé" --faits "$facts" --joueur Léa
cmp -s "$record" "$home/damaged" || fail "the export changed the damaged record"
cmp -s "$out" "$home/kept.csv" || fail "a failed export changed the older one"
[ "$(ls "$home/data/vostrel" | grep -cv -e '-wal$' -e '-shm$')" -eq 1 ] || fail "files beside the record: $(ls "$home/data/vostrel")"
# The verifier, with no server named and then with one libpq cannot read: exit status 2, its
# French lines on standard output and nothing on standard error.
verify() {
    local rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" \
        XDG_CONFIG_DIRS="$home/etc" timeout 10 "$program" --verifier >"$home/stdout" 2>"$home/stderr" || rc=$?
    [ "$rc" -eq 2 ] || fail "--verifier gave exit status $rc"
    [ ! -s "$home/stderr" ] || fail "--verifier wrote on standard error: $(cat "$home/stderr")"
    grep -qF "$1" "$home/stdout" || fail "--verifier told: $(cat "$home/stdout")"
}
verify "à corriger : aucun serveur n'est nommé (clé serveur du groupe [bilan] dans $home/config/vostrel/vostrel.conf, ni $home/etc/vostrel/vostrel.conf)"
mkdir -p "$home/etc/vostrel"
printf '[bilan]\nserveur=host=ecole hots=x\n' >"$home/etc/vostrel/vostrel.conf"
verify "à corriger : le serveur nommé dans $home/etc/vostrel/vostrel.conf n'est pas utilisé : le réglage « hots » n'est pas un réglage de libpq"
echo "parents' command line: ok"
