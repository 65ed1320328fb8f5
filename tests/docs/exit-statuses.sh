#!/bin/sh
# Every error that the sources raise has a row in the exit status table of the README, and every row gives the
# status of each error that it names: 256 less its number.
# Usage: exit-statuses.sh SOURCE-ROOT
set -eu
root=$1
table=$(sed -n '/^## Exit status/,/^Every output file/p' "$root/README.md" | grep '^| [0-9]')
failed=0

for name in $(grep -rhoE 'ErrorId::[A-Za-z]+' "$root/core" "$root/deplibs" "$root/script" "$root/pdfext" \
    "$root/gdext" "$root/barcode" --include='*.cpp' | sed 's/ErrorId:://' | sort -u); do
    number=$(grep -oE "^ +$name = [0-9]+" "$root/core/Base/woxMessageCatalogue.h" | grep -oE '[0-9]+$') || continue
    code=$(printf 'E%03d' "$number")
    if ! printf '%s\n' "$table" | grep -qE "(^|[^0-9A-Z])$code([^0-9]|$)"; then
        echo "$code ($name) has no exit status in the README"
        failed=1
    fi
done

printf '%s\n' "$table" | while IFS='|' read -r _ statuses meaning _; do
    for code in $(printf '%s\n' "$meaning" | grep -oE '(^|[^0-9A-Z])E[0-9]{3}([^0-9]|$)' | grep -oE 'E[0-9]{3}'); do
        status=$((256 - $(echo "$code" | sed 's/^E0*//')))
        if ! printf '%s\n' "$statuses" | tr ',' '\n' | grep -qxE " *$status *"; then
            echo "the row of $code gives $statuses, not $status"
            echo failed >"${TMPDIR:-/tmp}/exit-statuses.$$"
        fi
    done
done
if [ -e "${TMPDIR:-/tmp}/exit-statuses.$$" ]; then
    rm -f "${TMPDIR:-/tmp}/exit-statuses.$$"
    failed=1
fi
exit $failed
