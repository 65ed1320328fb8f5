/* The C interface of Skarvel. This header compiles as C and as C++. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/** One element of a list of texts by key: settings, index attributes or document properties. */
typedef struct _zul_AttributeKeyValue {
    char* key;
    char* value;
    struct _zul_AttributeKeyValue* next;
} _zul_AttributeKeyValue;

/** One element of a document's user data. */
typedef struct _zul_UserDataElement {
    char* id; /**< May be null. */
    unsigned char* data;
    unsigned long length;
    struct _zul_UserDataElement* next;
} _zul_UserDataElement;

/** One document, as check-in hands it to the document writer and check-out takes it from the document reader. */
typedef struct _zul_DocumentObject {
    char* name;
    unsigned char* data;
    unsigned long length;
    _zul_AttributeKeyValue* indexList; /**< The document's index attributes, then those of its pages. */
    _zul_UserDataElement* userDataList;
    _zul_AttributeKeyValue* propertyList;
} _zul_DocumentObject;

/** One element of the list of documents to check out. The list and its texts stay the caller's. */
typedef struct _zul_NameElement {
    char* name;
    struct _zul_NameElement* next;
} _zul_NameElement;

/** The counts of a run. The texts may be null, and are valid only during the callback. */
typedef struct _zul_Statistics {
    int inputPageCount;
    int pageCount;
    int documentCount;
    int fileCount;
    long elapsedTime; /**< In seconds. */
    char* parameters;
    char* inputFileName;
    char* outputFileName;
} _zul_Statistics;

/** The font of a user text. */
typedef struct _c_woxFontObject {
    char* name; /**< The AFP font name. */
    void* reserved;
    char* codePage;
    int width;
    int height;
} _c_woxFontObject;

/** A text to put on pages. */
typedef struct _c_woxTextObject {
    char* text;
    int x;
    int y;
    int rotation; /**< In degrees. */
    long color;   /**< RGB, with red in the lowest byte. */
    unsigned short unitsPerInch;
    _c_woxFontObject* font; /**< May be null. */
} _c_woxTextObject;

/** Receives the statistics of a run in place of the report file. Its result is not used. */
typedef int (*_zul_StatisticsHandler)(_zul_Statistics* statistics);

/** Receives each finished document of a check-in. The record is freed after the call: copy what you keep. */
typedef int (*_zul_DocumentWriter)(_zul_DocumentObject* document);

/**
 * Supplies the document of a name for a check-out, or null when it cannot. The record, its data and the nodes of its
 * index and user data lists come from malloc and are freed by Skarvel; what the nodes point to is not.
 */
typedef _zul_DocumentObject* (*_zul_DocumentReader)(char* name);

#ifdef __cplusplus
}
#endif
