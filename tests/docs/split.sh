#!/bin/sh
# The scripting example of the documentation splits the statements sample into one PDF of two pages for each
# of its three accounts.
# Usage: split.sh PROGRAM SCRIPT SAMPLE.afp
set -eu
out=$(mktemp -d "${TMPDIR:-/tmp}/skarvel-split-XXXXXX")
trap 'rm -rf "$out"' EXIT

"$1" -q -DOC_COLD "-sp:$2" "-op:$out/" "$3" >/dev/null
for pdf in "$out"/*.pdf; do
    qpdf --check "$pdf" >/dev/null
    pdfinfo "$pdf" | grep -q '^Pages: *2$'
    pdftotext "$pdf" - | grep -o 'AC[0-9][0-9]*' | sort -u | wc -l | grep -q '^1$'
    pdftotext "$pdf" - | grep -o 'AC[0-9][0-9]*' | sort -u
done | sort -u | wc -l | grep -q '^3$'
