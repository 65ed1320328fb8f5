/*
 * A C caller of the SDK, as a customer would write one: it checks in two AFP files and checks out three documents,
 * each twice in one process. It prints one line per result and per delivered document, and writes each delivered
 * buffer into the working directory. It also checks out into files named by the caller, in its indexing mode, and
 * into page images, and builds in memory without the one-call wrapper.
 *
 * usage: client INI-DIRECTORY FIRST.afp SECOND.afp OUTPUT-DIRECTORY/
 */
#include <skarvel.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int round_ = 0;
static int delivered = 0;

static void writeFile(const char* name, const unsigned char* data, unsigned long length) {
    FILE* file = fopen(name, "wb");
    if (!file || fwrite(data, 1, length, file) != length || fclose(file) != 0) {
        fprintf(stderr, "cannot write %s\n", name);
        exit(3);
    }
}

static int writer(_zul_DocumentObject* document) {
    char name[64];
    snprintf(name, sizeof name, "in%d_%d.pdf", round_, ++delivered);
    writeFile(name, document->data, document->length);
    printf("document %s", name);
    for (const _zul_AttributeKeyValue* property = document->propertyList; property; property = property->next) {
        printf(" %s=%s", property->key, property->value ? property->value : "");
    }
    for (const _zul_AttributeKeyValue* index = document->indexList; index; index = index->next) {
        printf(" index:%s=%s", index->key, index->value ? index->value : "");
    }
    printf("\n");
    return 0;
}

/* An archive that cannot take the document, as when its store is full. */
static int failingWriter(_zul_DocumentObject* document) {
    (void)document;
    ++delivered;
    return -1;
}

/* A caller's own handler, which takes every error that a call reports. */
static int errors = 0;
static int handler(_zul_Exception* error) {
    ++errors;
    printf("handler %d: %d %s\n", errors, error->number, error->message ? error->message : "");
    return 0;
}

/* Each name is the path of an AFP file; "missing" is a document that the archive does not have. */
static _zul_DocumentObject* reader(char* name) {
    if (strcmp(name, "missing") == 0) return NULL;
    FILE* file = fopen(name, "rb");
    if (!file) return NULL;
    fseek(file, 0, SEEK_END);
    const long length = ftell(file);
    fseek(file, 0, SEEK_SET);
    _zul_DocumentObject* document = calloc(1, sizeof *document);
    document->data = malloc((size_t)length);
    document->length = fread(document->data, 1, (size_t)length, file);
    fclose(file);
    return document;
}

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    _zul_AttributeKeyValue mode = {"FileCreationMode", "DOC_INDEX", NULL};
    _zul_AttributeKeyValue format = {"OutputFormat", "PDF", &mode};
    _zul_AttributeKeyValue properties = {"IniPath", argv[1], &format};

    _zul_NameElement second = {argv[3], NULL};
    _zul_NameElement inputs = {argv[2], &second};
    for (round_ = 1; round_ <= 2; ++round_) {
        delivered = 0;
        printf("checkin %d: %d\n", round_, skarvel_Mem_Writer(&properties, &inputs, writer));
    }

    _zul_NameElement last = {argv[3], NULL};
    _zul_NameElement empty = {"", &last};
    _zul_NameElement missing = {"missing", &empty};
    _zul_NameElement documents = {argv[2], &missing};
    for (round_ = 1; round_ <= 2; ++round_) {
        char* buffer = NULL;
        unsigned long length = 0;
        printf("checkout to memory %d: %d\n", round_,
               skarvel_Mem_Reader(&properties, &documents, reader, &buffer, &length));
        char name[64];
        snprintf(name, sizeof name, "out%d.pdf", round_);
        if (buffer) writeFile(name, (unsigned char*)buffer, length);
        free(buffer);
    }

    /* The directory of a name may hold a dot, and the name itself anything. */
    const char* const files[] = {"out.d/merged", "a,b.pdf"};
    for (size_t i = 0; i < sizeof files / sizeof *files; ++i) {
        char path[4096];
        snprintf(path, sizeof path, "%s%s", argv[4], files[i]);
        printf("checkout to %s: %d\n", files[i], skarvel_File_Reader(&properties, &documents, reader, path));
    }

    /* A page image is a file of its own, so the one name holds one page: the first page only, then both. */
    _zul_AttributeKeyValue png = {"OutputFormat", "PNG", NULL};
    _zul_AttributeKeyValue pngProperties = {"IniPath", argv[1], &png};
    _zul_AttributeKeyValue firstPage = {"EndingPage", "1", &png};
    _zul_AttributeKeyValue firstPageProperties = {"IniPath", argv[1], &firstPage};
    _zul_NameElement letter = {argv[3], NULL};
    char path[4096];
    snprintf(path, sizeof path, "%spage.png", argv[4]);
    printf("checkout of one page to page.png: %d\n", skarvel_File_Reader(&firstPageProperties, &letter, reader, path));
    snprintf(path, sizeof path, "%spages.png", argv[4]);
    printf("checkout of two pages to pages.png: %d\n", skarvel_File_Reader(&pngProperties, &letter, reader, path));

    /* Memory holds one page image as well. */
    unsigned char* image = NULL;
    unsigned long imageLength = 0;
    printf("checkout of one page to memory: %d\n",
           skarvel_Mem_Reader(&firstPageProperties, &letter, reader, (char**)&image, &imageLength));
    if (image) writeFile("page-in-memory.png", image, imageLength);
    free(image);
    image = NULL;
    printf("checkout of two pages to memory: %d\n",
           skarvel_Mem_Reader(&pngProperties, &letter, reader, (char**)&image, &imageLength));
    free(image);
    _zul_AttributeKeyValue pages = {"FileCreationMode", "PAGE", &png};
    _zul_AttributeKeyValue pageProperties = {"IniPath", argv[1], &pages};
    _zul_NameElement letterFile = {argv[3], NULL};
    round_ = 3;
    delivered = 0;
    printf("checkin of page images: %d\n", skarvel_Mem_Writer(&pageProperties, &letterFile, writer));

    /* The first input includes a page segment that is nowhere; the second is whole. */
    _zul_NameElement whole = {argv[3], NULL};
    _zul_NameElement incomplete = {"incomplete.afp", &whole};
    round_ = 4;
    delivered = 0;
    printf("checkin of an incomplete input and a whole one: %d\n",
           skarvel_Mem_Writer(&properties, &incomplete, writer));

    round_ = 5;
    delivered = 0;
    const int failed = skarvel_Mem_Writer(&properties, &incomplete, failingWriter);
    printf("checkin with a writer that fails: %d after %d documents\n", failed, delivered);

    /* A PDF whose page tree counts no pages, though it holds six. */
    _zul_AttributeKeyValue all = {"FileCreationMode", "ALL", NULL};
    _zul_AttributeKeyValue pdf = {"OutputFormat", "PDF", &all};
    _zul_AttributeKeyValue wholeProperties = {"IniPath", argv[1], &pdf};
    _zul_NameElement miscounted = {"miscounted.pdf", NULL};
    round_ = 6;
    delivered = 0;
    printf("checkin of a PDF whose page tree counts 0: %d\n",
           skarvel_Mem_Writer(&wholeProperties, &miscounted, writer));

    /* A format that does not exist is refused, not taken for AFP. */
    _zul_AttributeKeyValue noFormat = {"OutputFormat", "DOCX", NULL};
    _zul_AttributeKeyValue noFormatProperties = {"IniPath", argv[1], &noFormat};
    round_ = 7;
    delivered = 0;
    const int refused = skarvel_Mem_Writer(&noFormatProperties, &whole, writer);
    printf("checkin to an unknown format: %d after %d documents\n", refused, delivered);

    /* Without the one-call wrapper, in the indexing mode that ends an output after each page group. */
    initCheckOut();
    setIniPath(argv[1]);
    setParameter("FileCreationMode", "DOC_INDEX");
    _zul_NameElement statements = {argv[2], NULL};
    printf("build of the statements in memory: %d\n", build2mem(&statements, (char**)&image, &imageLength));
    if (image) writeFile("built.pdf", image, imageLength);
    free(image);
    cleanCheckOut();

    char* buffer = NULL;
    unsigned long length = 0;
    printf("checkout of no list: %d %d\n", skarvel_Mem_Reader(&properties, NULL, reader, &buffer, &length),
           skarvel_File_Reader(&properties, NULL, reader, "none.pdf"));

    /* From here on the console holds no error: the handler has each, once. */
    fprintf(stderr, "own handler from here\n");
    const char* const inputs_[] = {argv[3], "nosuchfile.afp"};
    for (size_t i = 0; i < sizeof inputs_ / sizeof *inputs_; ++i) {
        setIniPath(argv[1]);
        skarvel_setErrorHandler(handler);
        initCheckIn();
        errors = 0;
        printf("setParameter of an unknown output format: %d\n", setParameter("OutputFormat", i ? "PDF" : "DOCX"));
        const int parsed = parse(inputs_[i]);
        printf("parse of %s: %d after %d errors\n", i ? "a missing input" : "an unknown output format", parsed, errors);
        cleanCheckIn();
    }
    setIniPath(argv[1]);
    skarvel_setErrorHandler(handler);
    initCheckIn();
    errors = 0;
    const int unknownKey = setParameter("NoSuchSetting", "2");
    printf("setParameter of an unknown key: %d after %d errors\n", unknownKey, errors);
    errors = 0;
    const int noKey = setParameter(NULL, "2");
    printf("setParameter of no key: %d after %d errors\n", noKey, errors);
    cleanCheckIn();
    skarvel_setErrorHandler(handler);
    errors = 0;
    const int noList = skarvel_Mem_Writer(&properties, NULL, writer);
    printf("checkin of no list: %d after %d errors\n", noList, errors);
    return 0;
}
