#!/bin/sh
# Installs the build into a fresh prefix and uses only what was installed: the program, started through PATH,
# converts a sample to PDF with its default settings, the manual page renders, and the SDK example of the
# documentation builds through pkg-config and converts the sample again.
# Usage: install.sh BUILD_DIR SAMPLE.afp EXAMPLE.c; CMAKE, CC and CFLAGS name the tools.
set -eu
build=$1
sample=$2
example=$3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/skarvel-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
work=$prefix/work
mkdir "$work"
cd "$work"

# The ini beside the installed program sends output to its pdf/ directory.
PATH=$prefix/bin:$PATH skarvel -q "$sample"
pdf=$prefix/lib/skarvel/pdf/$(basename "$sample" .afp).pdf
qpdf --check "$pdf" >/dev/null

# PDF/A takes its colour profile from the program's data, so a user who empties the output folder loses nothing.
rm -f "$prefix"/lib/skarvel/pdf/*
PATH=$prefix/bin:$PATH skarvel -q -PDFA "$sample"
pdfinfo -meta "$pdf" | grep -q '<pdfaid:part>1</pdfaid:part>'

# The manual page is laid out where man finds it, and renders.
man -l "$prefix/share/man/man1/skarvel.1" 2>/dev/null | grep -q '^EXIT STATUS'

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
test -f "$(pkg-config --variable=inidir skarvel)/skarvel.ini"
# shellcheck disable=SC2046,SC2086 # the flags are several words
${CC:-cc} -std=c11 -Wall -Wextra -Werror ${CFLAGS:-} "$example" $(pkg-config --cflags --libs skarvel) -o convert
LD_LIBRARY_PATH="$prefix/lib" ./convert "$(pkg-config --variable=inidir skarvel)" "$sample" converted.pdf 2>/dev/null |
    grep -q "^Skarvel SDK v$(pkg-config --modversion skarvel) .*: 1 document(s) written to converted.pdf$"
qpdf --check converted.pdf >/dev/null
