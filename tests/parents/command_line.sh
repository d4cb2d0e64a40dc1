#!/usr/bin/env bash
# The real parents' program from a script, with no display: a wrong command line, an export and
# its failures, a player added and set up, each give their exit status and, when wrong, one line
# on standard error; nothing is made in the data folder but by adding a player, a refused
# setting changes nothing, and a damaged record stays as it was.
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

usage=" (usage : vostrel-parents [--exporter FICHIER [--joueur NOM] | --faits FICHIER --joueur NOM | --verifier |"
usage+=" --ajouter NOM | --joueur NOM --regler CLE=VALEUR...])"
told "vostrel-parents : option inconnue « --aide »$usage" --aide
told "vostrel-parents : --exporter attend le nom du fichier$usage" --exporter
told "vostrel-parents : --joueur ne va qu'avec --exporter, --faits ou --regler$usage" --joueur Léa
told "vostrel-parents : --faits attend --joueur NOM$usage" --faits "$out"
told "vostrel-parents : argument inattendu « Léa »$usage" --exporter "$out" Léa

# The window with no display: the program names itself and its window, in one line.
run 1
[ "$(cat "$home/stderr")" = "vostrel-parents : aucun écran pour afficher Espace parents (DISPLAY ou WAYLAND_DISPLAY à vérifier) ; lancez-le depuis une session de bureau." ] ||
    fail "with no display it told: $(cat "$home/stderr")"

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

# A class set up from a script: players added with the game's settings, then each one's own;
# a name taken, an unknown player or one wrong setting among good ones changes nothing at all.
settings() {
    python3 -c 'import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute(
    "SELECT operation, max_number, constant_on, constant_value, clock_on, time_limit, max_errors,"
    " operations_to_win, sound_on, practice, threshold_ms, locked FROM players WHERE name = ?",
    (sys.argv[2],)).fetchone()
print(" ".join(map(str, row)) if row else "none")' "$record" "$1"
}
told "vostrel-parents : aucun joueur « Zoé » dans le bilan" --joueur Zoé --regler son=non
run 0 --ajouter Zoé
run 0 --ajouter=" Tom "
told "vostrel-parents : un joueur s'appelle déjà « Zoé »" --ajouter ZOÉ
told "vostrel-parents : le nom du joueur est vide" --ajouter " "
[ "$(settings Zoé)" = "0 5 0 0 1 1000 3 2 1 0 3000 0" ] || fail "a new player's settings are $(settings Zoé)"
[ "$(settings Tom)" = "0 5 0 0 1 1000 3 2 1 0 3000 0" ] || fail "a new player's settings are $(settings Tom)"
run 0 --joueur zoé --regler operation=division --regler nombre_max=' $A' --regler constante=non \
    --regler horloge=120 --regler erreurs_max=5 --regler pour_gagner=10 --regler son=non \
    --regler entrainement=cible --regler seuil=6 --regler verrouille=oui
kept="3 10 0 0 1 120 5 10 0 1 6000 1"
[ "$(settings Zoé)" = "$kept" ] || fail "the settings kept are $(settings Zoé)"
told "vostrel-parents : --regler « seuil=4 » : la valeur attendue est 2, 3, 6, 12 (secondes) ou aucun" \
    --joueur Zoé --regler son=oui --regler seuil=4
told "vostrel-parents : une division demande un nombre max utilisé d'au moins 2 (le diviseur va de 1 à ce nombre moins 1)" \
    --joueur Zoé --regler son=oui --regler nombre_max=1
told "vostrel-parents : --regler : la clé « son » est donnée deux fois" --joueur Zoé --regler son=oui --regler son=non
told "vostrel-parents : aucun joueur « Zoë » dans le bilan" --joueur Zoë --regler son=oui
[ "$(settings Zoé)" = "$kept" ] || fail "a refused setting changed them: $(settings Zoé)"

# A damaged record: told, and left exactly as it was.
head -c 8192 /dev/zero | tr '\0' x >"$record"
rm -f -- "$record-wal" "$record-shm"
cp "$record" "$home/damaged"
told "vostrel-parents : le bilan « $record » est endommagé" --exporter "$out"
told "vostrel-parents : le bilan « $record » est endommagé" --faits "$facts" --joueur Léa
cmp -s "$record" "$home/damaged" || fail "the export changed the damaged record"
told "vostrel-parents : le bilan « $record » est endommagé" --ajouter Luc
told "vostrel-parents : le bilan « $record » est endommagé" --joueur Zoé --regler son=oui
cmp -s "$record" "$home/damaged" || fail "a change of the players changed the damaged record"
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
