#!/bin/sh
# Installs the build into a fresh prefix and uses only what was installed: the program, started through PATH,
# converts a sample to PDF with its default settings, and a C program builds against the SDK through pkg-config.
# Usage: install.sh BUILD_DIR SAMPLE.afp; CMAKE, CC and CFLAGS name the tools.
set -eu
build=$1
sample=$2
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

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
test -f "$(pkg-config --variable=inidir skarvel)/skarvel.ini"
cat >client.c <<'CLIENT'
#include <skarvel.h>
#include <stdio.h>

int main(void) {
    return puts(skarvel_getVersion()) < 0;
}
CLIENT
# shellcheck disable=SC2046,SC2086 # the flags are several words
${CC:-cc} ${CFLAGS:-} client.c $(pkg-config --cflags --libs skarvel) -o client
LD_LIBRARY_PATH="$prefix/lib" ./client | grep -q "^Skarvel SDK v$(pkg-config --modversion skarvel) "
