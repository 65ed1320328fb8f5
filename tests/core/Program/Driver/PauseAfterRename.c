// Loaded into a conversion ahead of the C library, holds it still right after its first rename to a name with one of
// the endings that PAUSE_AFTER_RENAME_TO lists (blank-separated), so that a test can look at the output directory and
// run another conversion in between. It then makes the file PAUSE_AFTER_RENAME.paused and waits, for at most a
// minute, until the file PAUSE_AFTER_RENAME.go exists.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int endsWithOneOf(const char* name, const char* endings) {
    const size_t length = strlen(name);
    for (const char* at = endings; *at;) {
        const size_t size = strcspn(at, " ");
        if (size > 0 && size <= length && strncmp(name + length - size, at, size) == 0) return 1;
        at += size;
        at += strspn(at, " ");
    }
    return 0;
}

static void pause_(const char* marker) {
    char name[4096];
    snprintf(name, sizeof name, "%s.paused", marker);
    const int made = open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made >= 0) close(made);
    snprintf(name, sizeof name, "%s.go", marker);
    const struct timespec step = {0, 10 * 1000 * 1000};
    for (int waited = 0; waited < 6000 && access(name, F_OK) != 0; ++waited) nanosleep(&step, NULL);
}

int rename(const char* from, const char* to) {
    static int (*next)(const char*, const char*);
    static int paused;
    if (!next) next = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int result = next(from, to);
    const char* marker = getenv("PAUSE_AFTER_RENAME");
    const char* endings = getenv("PAUSE_AFTER_RENAME_TO");
    if (result == 0 && !paused && marker && endings && endsWithOneOf(to, endings)) {
        paused = 1;
        pause_(marker);
    }
    return result;
}
