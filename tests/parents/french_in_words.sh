#!/usr/bin/env bash
# Every French word of the parents' program lives in parents/words.{h,cpp}: no other source of
# the program holds a Qt string literal of French (a letter beyond ASCII, or French spacing
# before ":", ";", "?", "!"). Comments and the byte strings matched against a driver's own
# messages are not shown to anyone, and are left alone.
# Usage: french_in_words.sh PARENTS_SOURCE_FOLDER
set -euo pipefail
folder=$1
found=$(cd "$folder" && for file in *.cpp *.h; do
    [ -f "$file" ] || continue
    case $file in words.cpp | words.h) continue ;; esac
    sed -E 's#(^|[[:space:]])//.*$##' "$file" |
        grep -nP '((QStringLiteral|QString::fromUtf8|QLatin1String)\(|^)\s*"[^"]*([^\x00-\x7F]| [:;?!]( |"))' |
        sed "s#^#$file:#" || true
done)
[ -z "$found" ] || { echo "FAIL: French outside words:" >&2; echo "$found" >&2; exit 1; }
echo "French in words: ok"
