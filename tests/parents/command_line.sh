#!/usr/bin/env bash
# The real parents' program from a script, with no display: a wrong command line, an export and
# its failures, a player added and set up, each give their exit status and, when wrong, one line
# on standard error; nothing is made in the data folder but by adding a player, a refused
# setting changes nothing, and a damaged record stays as it was; the parents' code is read from
# standard input, tried, set, changed and removed, and asked before a player is added or set up.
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
usage+=" --ajouter NOM | --joueur NOM --regler CLE=VALEUR... | --code-parents | --sans-code-parents |"
usage+=" --oublier-code-parents])"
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

# The parents' code: read from standard input only, set and changed with the new code typed
# twice, never kept in clear; five wrong tries wait 30 s, from one run of the program to the
# next; a forgotten code goes with "oui", no code needed.
rm -rf -- "$home/data"
run 0 --sans-code-parents </dev/null
[ ! -e "$home/data" ] || fail "removing no code made the data folder"
told "vostrel-parents : le code parents se lit sur l'entrée standard, jamais sur la ligne de commande" \
    --code-parents=2468
printf '2468\n2486\n' | told "vostrel-parents : les deux codes parents tapés ne sont pas les mêmes" --code-parents
printf '246\n' | told "vostrel-parents : le code parents a de 4 à 8 chiffres" --code-parents
run 0 --sans-code-parents </dev/null  # still none
printf '2468\n2468\n' | run 0 --code-parents
[ -s "$record" ] || fail "the code was not kept in the record"
# Adding a player or changing one's settings asks the code first.
printf '1357\n' | told "vostrel-parents : code parents incorrect (encore 4 essais)" --ajouter Noé
told "vostrel-parents : le code parents est attendu sur l'entrée standard" --ajouter Noé </dev/null
printf '2468\n' | run 0 --ajouter Noé
told "vostrel-parents : le code parents est attendu sur l'entrée standard" --joueur Noé --regler son=non </dev/null
printf '2468\n' | run 0 --joueur Noé --regler son=non
# Reading the record asks none.
run 0 --faits "$facts" --joueur Noé </dev/null
run 0 --exporter "$out" --joueur Noé </dev/null
! grep -qa 2468 "$record"* || fail "the record holds the code in clear"
told "vostrel-parents : le code parents est attendu sur l'entrée standard" --sans-code-parents </dev/null
printf '1111\n5555\n5555\n' | told "vostrel-parents : code parents incorrect (encore 4 essais)" --code-parents
for left in 3 2; do
    printf '1111\n' | told "vostrel-parents : code parents incorrect (encore $left essais)" --sans-code-parents
done
printf '1111\n' | told "vostrel-parents : code parents incorrect (encore 1 essai)" --sans-code-parents
printf '1111\n' | told "vostrel-parents : trop d'essais du code parents : attendez encore 30 secondes" \
    --sans-code-parents
printf '2468\n' | run 2 --sans-code-parents
grep -qx "vostrel-parents : trop d'essais du code parents : attendez encore [0-9]* secondes\?" "$home/stderr" ||
    fail "the right code during the wait told: $(cat "$home/stderr")"
printf 'non\n' | told "vostrel-parents : le code parents est gardé : la réponse n'était pas « oui »" \
    --oublier-code-parents
printf 'oui\n' | run 0 --oublier-code-parents
run 0 --sans-code-parents </dev/null
printf '1357\n1357\n' | run 0 --code-parents
printf '1357\n8642\n8642\n' | run 0 --code-parents
printf '1357\n' | told "vostrel-parents : code parents incorrect (encore 4 essais)" --sans-code-parents
printf '8642\n' | run 0 --sans-code-parents
run 0 --sans-code-parents </dev/null

# On a terminal, each question is asked on standard error and the code typed is not echoed.
python3 - "$program" "$home" <<'EOF' || fail "the code on a terminal"
import os, pty, select, sys, time
program, home = sys.argv[1], sys.argv[2]
pid, fd = pty.fork()
if pid == 0:
    env = {"HOME": home, "XDG_DATA_HOME": home + "/data", "PATH": os.environ["PATH"]}
    os.execve(program, [program, "--code-parents"], env)
seen = b""
def until(text):
    global seen
    deadline = time.time() + 10
    while text.encode() not in seen and time.time() < deadline:
        if select.select([fd], [], [], 0.1)[0]:
            try:
                seen += os.read(fd, 4096)
            except OSError:
                break
    if text.encode() not in seen:
        sys.exit("not asked " + repr(text) + ": " + repr(seen))
until("Nouveau code parents (4 à 8 chiffres) : ")
os.write(fd, b"9753\n")
until("Le même code, encore : ")
os.write(fd, b"9753\n")
_, status = os.waitpid(pid, 0)
try:
    seen += os.read(fd, 4096)
except OSError:
    pass
if os.waitstatus_to_exitcode(status) != 0 or b"9753" in seen:
    sys.exit("the terminal showed: " + repr(seen))
EOF
printf '9753\n' | run 0 --sans-code-parents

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
