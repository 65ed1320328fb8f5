/*
 * The C interface of Skarvel. This header compiles as C and as C++; link with -lskarvel.
 *
 * A conversion is: setIniPath, initCheckIn or initCheckOut, setParameter and addText, one parse or build, and
 * cleanCheckIn or cleanCheckOut. It uses up the ini directory, the settings, the texts and the error handler: give
 * them again for the next one. The other handlers stay.
 *
 * A negative result is a failure, and mostly the negated number of its message. No function throws. All state is
 * process-wide, so only one thread may be inside at a time.
 */
#pragma once

#include <stdbool.h>

/* The build exports the functions whose declaration begins with this mark, and nothing else. */
#define SKARVEL_API __attribute__((visibility("default")))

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

/** An error, as the error handler gets it. */
typedef struct _zul_Exception {
    int number;    /**< The negated number of the message: -23 for E023. */
    char* message; /**< Valid only during the callback. */
} _zul_Exception;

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

/** Receives the error that ends a call. Its result is not used. */
typedef int (*_zul_ErrorHandler)(_zul_Exception* error);

/** Receives the statistics of a run in place of the report file. Its result is not used. */
typedef int (*_zul_StatisticsHandler)(_zul_Statistics* statistics);

/**
 * Receives each finished document of a check-in. The record is freed after the call: copy what you keep. The result is
 * 0, or a negative number when the document could not be kept: that ends the run, and parse gives -75 (E075).
 */
typedef int (*_zul_DocumentWriter)(_zul_DocumentObject* document);

/**
 * Supplies the document of a name for a check-out, or null when it cannot. The record, its data and the nodes of its
 * index and user data lists come from malloc and are freed by Skarvel; what the nodes point to is not.
 */
typedef _zul_DocumentObject* (*_zul_DocumentReader)(char* name);

/* ---- Versions. The texts are constants. */

SKARVEL_API const char* skarvel_getVersion(void);
/** One line for the program and one for each component. */
SKARVEL_API const char* skarvel_getVersionAll(void);
/** "major.minor.patch". */
SKARVEL_API char* skarvel_getBuildVersion(void);
SKARVEL_API char* skarvel_getMajorRelease(void);
SKARVEL_API char* skarvel_getMinorRelease(void);
SKARVEL_API char* skarvel_getPatchRelease(void);
SKARVEL_API int skarvel_getMajorReleaseAsInt(void);
SKARVEL_API int skarvel_getMinorReleaseAsInt(void);
SKARVEL_API int skarvel_getPatchReleaseAsInt(void);

/* ---- Settings */

/** Resets the statistics. Both initialisations below call it. */
SKARVEL_API int initSDKProcess(void);
/** The directory of skarvel.ini, which is also the base of relative paths. Too late once that file is read. */
SKARVEL_API void setIniPath(const char* directory);
/** 0, or -1 for an unknown key. */
SKARVEL_API int setParameter(const char* key, const char* value);
/** Null for an unknown key. The text lasts until the next call. */
SKARVEL_API char* getParameter(const char* key);
/** The stored form of a password, and back. The result is null, or the caller's to release with delete[]. */
SKARVEL_API char* skarvel_encryptPassword(const char* password);
SKARVEL_API char* skarvel_decryptPassword(const char* text);
/** Puts a copy of the text on a page: on every page for 0, on the odd ones for -1 and on the even ones for -2. */
SKARVEL_API void addText(int page, const _c_woxTextObject* text);

/* ---- Handlers. Each call gives the one installed before; null brings back the default. */

SKARVEL_API _zul_ErrorHandler skarvel_setErrorHandler(_zul_ErrorHandler handler);
/** Called only with the setting "Statistic" on. */
SKARVEL_API _zul_StatisticsHandler skarvel_setStatisticsHandler(_zul_StatisticsHandler handler);
/** The default writer stores each document, with its indexes, user data and properties, in the working directory. */
SKARVEL_API _zul_DocumentWriter skarvel_setDocumentWriter(_zul_DocumentWriter writer);
/** The default reader takes each name as the path of a file. */
SKARVEL_API _zul_DocumentReader skarvel_setDocumentReader(_zul_DocumentReader reader);

/* ---- The console, which is standard error */

/**
 * Sends the console to a file. Without a path, or when that cannot be opened, it is a new file in the temporary
 * directory. When that fails too, the result is -1 without a path and -2 with one.
 */
SKARVEL_API int openSTDERRFile(const char* path);
SKARVEL_API void closeSTDERRFile(void);
/** While this is on, check-in and check-out send the console to a file from their initialisation to their end. */
SKARVEL_API void setNoConsoleMessage(bool on);

/* ---- Check-in: converts files into documents for the document writer */

/** Reads the ini file. */
SKARVEL_API int initCheckIn(void);
/** 0, or 2 when objects of the input were not supported and are missing. */
SKARVEL_API int parse(const char* inputFile);
SKARVEL_API int cleanCheckIn(void);
/**
 * All of that for each input, until one fails. The properties are settings by key, and may hold "IniPath",
 * "IniFilename" and "TransformationProfile". -1 when either list is null, -2 for an input without a name.
 */
SKARVEL_API int skarvel_Mem_Writer(_zul_AttributeKeyValue* properties, _zul_NameElement* inputs,
                                   _zul_DocumentWriter writer);

/* ---- Check-out: builds one output from the documents of the document reader. One it lacks is skipped. */

/** Reads the ini file. */
SKARVEL_API int initCheckOut(void);
/** The buffer is null, or the caller's to free. */
SKARVEL_API int build2mem(_zul_NameElement* documents, char** buffer, unsigned long* length);
/** Takes no PDF or image documents. A relative path starts at the ini directory. The result is as that of parse. */
SKARVEL_API int build2file(_zul_NameElement* documents, const char* outputFile);
/** Also removes the document reader. */
SKARVEL_API int cleanCheckOut(void);
/** All of that in one call, with properties as for skarvel_Mem_Writer. */
SKARVEL_API int skarvel_File_Reader(_zul_AttributeKeyValue* properties, _zul_NameElement* documents,
                                    _zul_DocumentReader reader, const char* outputFile);
SKARVEL_API int skarvel_Mem_Reader(_zul_AttributeKeyValue* properties, _zul_NameElement* documents,
                                   _zul_DocumentReader reader, char** buffer, unsigned long* length);

#ifdef __cplusplus
}
#endif
