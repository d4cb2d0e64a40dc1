#!/usr/bin/env bash
# Every program of the staged package has its manual page in section 6, compressed, which man
# formats without a warning and which names the other program under SEE ALSO.
# manual_pages.sh STAGE
set -euo pipefail
stage=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

programs=$(find "$stage/usr/games" -maxdepth 1 -type f -printf '%f\n' | sort)
[[ "$programs" == $'vostrel\nvostrel-parents' ]] || fail "the package's programs are: $programs"
for program in $programs; do
    page=$stage/usr/share/man/man6/$program.6.gz
    [[ -f "$page" ]] || fail "no manual page for $program"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
        fail "man cannot format $page: $warnings"
    [[ -z "$warnings" ]] || fail "man warns about $page: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
    grep -q "^NAME" <<<"$text" || fail "$page has no NAME"
    # A page that says how a school's server gets the record never says that nothing leaves.
    if grep -q "PostgreSQL" <<<"$text"; then
        ! tr '\n' ' ' <<<"$text" | grep -qi "nothing is sent anywhere" ||
            fail "$page says that nothing is sent anywhere, and names the school's server"
    fi
    for other in $programs; do
        [[ "$other" == "$program" ]] && continue
        sed -n '/^SEE ALSO/,$p' <<<"$text" | grep -q "$other(6)" || fail "$page does not name $other(6) under SEE ALSO"
    done
done
# The parents' program's page gives the export's columns exactly.
LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$stage/usr/share/man/man6/vostrel-parents.6.gz" 2>/dev/null |
    grep -qx ' *date;joueur;operation;a;b;reponse;resultat;duree_ms' || fail "the export's header is not in vostrel-parents(6)"
LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$stage/usr/share/man/man6/vostrel-parents.6.gz" 2>/dev/null |
    grep -qx ' *operation;a;b;etat;premiers_essais;justes_du_premier_coup;temps_median_ms;prochaine_revision' ||
    fail "the facts' header is not in vostrel-parents(6)"
echo "manual pages: ok"
