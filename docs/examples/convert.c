/*
 * Converts one AFP file into one PDF through the C SDK, and says how it went.
 *
 * usage: convert INI-DIRECTORY INPUT.afp OUTPUT.pdf
 *
 * Build it with: cc convert.c $(pkg-config --cflags --libs skarvel)
 */
#include <skarvel.h>
#include <stdio.h>

static const char* outputName;
static int documents = 0;

/* Check-in hands over each finished document; the record is freed after the call. */
static int saveDocument(_zul_DocumentObject* document) {
    FILE* file = fopen(outputName, documents == 0 ? "wb" : "ab");
    if (!file) return -1;
    const int written = fwrite(document->data, 1, document->length, file) == document->length;
    if (fclose(file) != 0 || !written) return -1;
    ++documents;
    return 0;
}

static int reportError(_zul_Exception* error) {
    fprintf(stderr, "convert: %s\n", error->message);
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: convert INI-DIRECTORY INPUT.afp OUTPUT.pdf\n");
        return 2;
    }
    outputName = argv[3];

    setIniPath(argv[1]);
    skarvel_setErrorHandler(reportError);
    skarvel_setDocumentWriter(saveDocument);
    if (initCheckIn() < 0) return 1;
    setParameter("OutputFormat", "PDF");
    setParameter("Color", "on");
    setParameter("FileCreationMode", "ALL");

    const int result = parse(argv[2]);
    cleanCheckIn();
    if (result < 0) return 1;
    if (result == 2) fprintf(stderr, "convert: some objects of the input were left out\n");
    printf("%s: %d document(s) written to %s\n", skarvel_getVersion(), documents, outputName);
    return result == 0 && documents == 1 ? 0 : 1;
}
