/*
 * A C caller of the SDK that converts from several threads at once, each with its own check-in, as a server that
 * takes documents from many clients would. Each thread checks in the AFP file three times and prints one line per
 * conversion: its result and the documents that it delivered, each begun as a PDF file begins.
 *
 * usage: threads INI-DIRECTORY INPUT.afp
 */
#include <pthread.h>
#include <skarvel.h>
#include <stdio.h>
#include <string.h>

enum { kThreads = 4, kRounds = 3 };

static const char* iniDirectory;
static const char* input;
static _Thread_local int delivered;
static _Thread_local int damaged;

static int writer(_zul_DocumentObject* document) {
    ++delivered;
    if (document->length < 5 || memcmp(document->data, "%PDF-", 5) != 0) ++damaged;
    return 0;
}

static void* convert(void* argument) {
    const int thread = (int)(long)argument;
    for (int round = 1; round <= kRounds; ++round) {
        delivered = damaged = 0;
        setIniPath(iniDirectory);
        skarvel_setDocumentWriter(writer);
        int result = initCheckIn();
        if (result >= 0) result = parse(input);
        cleanCheckIn();
        printf("thread %d round %d: %d, %d documents, %d damaged\n", thread, round, result, delivered, damaged);
    }
    return NULL;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    iniDirectory = argv[1];
    input = argv[2];
    setvbuf(stdout, NULL, _IOLBF, 0);
    pthread_t threads[kThreads];
    for (long thread = 0; thread < kThreads; ++thread) {
        if (pthread_create(&threads[thread], NULL, convert, (void*)thread) != 0) return 3;
    }
    for (int thread = 0; thread < kThreads; ++thread) pthread_join(threads[thread], NULL);
    return 0;
}
