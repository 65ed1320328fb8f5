#include <ctime>
#include <string>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/SDK/woxDocumentReader.h"
#include "core/Program/SDK/woxSDKKernel.h"
#include "core/Program/SDK/woxSDKTurn.h"

namespace {

constexpr char kTitle[] = "CheckOut";
constexpr char kMergedInputName[] = "checkout";

bool bIsCheckOutInitialized = false;

int lengthOf(const _zul_NameElement* list) {
    int length = 0;
    for (; list; list = list->next) ++length;
    return length;
}

int convertStoredDocument(char* name) {
    const woxCheckedOutDocument document = invokeDocumentReaderCallback(name);
    if (!document || !document->data || document->length == 0) {
        static constexpr char kWarning[] = "Warning! There is no document object corresponding to the Doc Id:%s\n";
        printUnlessQuiet(kWarning, name);
        logText(LogFlag::General, kWarning, name);
        return 0;
    }
    pmsInputFileName = name;
    return convertInput(
        name, [&](woxSkarvel& driver) { driver.initializeBufferProcess(document->data, document->length, name); });
}

/// Each document is an input of its own.
int checkoutProcess(_zul_NameElement* list) {
    int unsupportedObjects = 0;
    for (_zul_NameElement* element = list; element; element = element->next) {
        const int unsupported = convertStoredDocument(element->name);
        if (unsupportedObjects == 0) unsupportedObjects = unsupported;
    }
    printFileTotal(lengthOf(list));
    return unsupportedObjects;
}

/// All documents are one input.
int mergedCheckoutProcess(_zul_NameElement* list) {
    const int unsupportedObjects = convertInput(
        kMergedInputName, [list](woxSkarvel& driver) { driver.initializeCheckoutProcess(list, kMergedInputName); });
    printFileTotal(lengthOf(list));
    return unsupportedObjects;
}

void nameOutput(woxIni& ini, const char* path) {
    if (const woxNullableText directory = woxUtils::getPathString(path)) ini.setOutputFilePath(directory.get());
    const std::string name(woxUtils::getFileNameOnly(path, true).view());
    const size_t dot = name.rfind('.');
    ini.setLiteralFilename(name.substr(0, dot));
    if (dot != std::string::npos && dot + 1 < name.size()) ini.setCustomFileExtension(name.c_str() + dot + 1);
}

/// False when nothing can be converted with them.
bool settleSettings(woxIni& ini) {
    ini.setCheckOut(true);
    ini.setStartDocumentID(0);
    ini.setEndDocumentID(0);
    const bool usable = ini.validateSelf();
    applySettings();
    return usable;
}

/// A build gives one file or buffer, so a mode that would end it after each document or page would leave only the last.
void keepOneFile(woxIni& ini) {
    switch (ini.getOPFileCreationMode()) {
    case FileCreationMode::DOC:
    case FileCreationMode::PAGE:
    case FileCreationMode::DOC_INDEX:
    case FileCreationMode::DOC_COLD: ini.setOPFileCreationMode(fileCreationModeName(FileCreationMode::ALL)); break;
    default: break;
    }
}

/// Each input is converted on its own, so a list of them needs the merging mode.
void keepOneOutput(woxIni& ini, const _zul_NameElement* list) {
    keepOneFile(ini);
    if (ini.getOPFileCreationMode() == FileCreationMode::ALL && lengthOf(list) > 1) {
        ini.setOPFileCreationMode(fileCreationModeName(FileCreationMode::DOC_MERGE));
    }
}

int buildInMemory(_zul_NameElement* list, char*& buffer, unsigned long& length) {
    woxIni& ini = theIni();
    ini.setMemoryOutputStream(true);
    keepOneOutput(ini, list);
    const bool usable = settleSettings(ini);
    if (!list) throwMessage(ErrorId::NullDocumentList);
    if (!usable) return refuseSDKRun();

    const int status = runDriver([list] { return checkoutProcess(list); });
    const unsigned long outputLength = pmSkarvel->getDocumentBufferLength();
    woxMallocHandle<unsigned char> output = pmSkarvel->resetDocumentBufferAndLength();
    completeSDKRun(kTitle, status);

    buffer = reinterpret_cast<char*>(output.release());
    length = outputLength;
    return 0;
}

int buildFile(_zul_NameElement* list, const char* outputFile) {
    woxIni& ini = theIni();
    if (!isNullOrEmpty(outputFile)) nameOutput(ini, outputFile);
    keepOneFile(ini);
    const bool usable = settleSettings(ini);
    if (isNullOrEmpty(outputFile)) throwMessage(ErrorId::NullOutputFileName);
    if (!list) throwMessage(ErrorId::NullDocumentList);
    if (!usable) return refuseSDKRun();

    const int status = runDriver([list] { return mergedCheckoutProcess(list); });
    completeSDKRun(kTitle, status);
    return status;
}

int runBuild(const std::function<int()>& build) {
    tStart = std::time(nullptr);
    if (const int result = bIsCheckOutInitialized ? 0 : initCheckOut(); result < 0) return result;
    try {
        return build();
    } catch (...) {
        return abandonRun(woxFailure::caught(), nullptr, true);
    }
}

int checkOut(const _zul_AttributeKeyValue* properties, const _zul_NameElement* list, _zul_DocumentReader reader,
             const std::function<int()>& build) {
    if (!list) return refuseCall("Check-out: no list of documents");
    skarvel_setDocumentReader(reader);
    return runSDKSession(properties, initCheckOut, build, cleanCheckOut);
}

}  // namespace

int initCheckOut() {
    woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    if (!zulDocumentReaderHandler) zulDocumentReaderHandler = _zul_defaultDocumentReaderMem;
    const int result = beginSDKSession(bIsCheckOutInitialized);
    if (!bIsCheckOutInitialized) turn.endConversion();
    return result;
}

int build2mem(_zul_NameElement* documents, char** buffer, unsigned long* length) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    if (!buffer || !length) return refuseCall("build2mem: no place for the buffer and its length");
    *buffer = nullptr;
    *length = 0;
    return runBuild([&] { return buildInMemory(documents, *buffer, *length); });
}

int build2file(_zul_NameElement* documents, const char* outputFile) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    return runBuild([=] { return buildFile(documents, outputFile); });
}

int cleanCheckOut() {
    const woxSDKTurn turn(woxSDKTurn::Kind::Ends);
    endSDKSession(bIsCheckOutInitialized);
    zulDocumentReaderHandler = nullptr;
    return 0;
}

int skarvel_File_Reader(_zul_AttributeKeyValue* properties, _zul_NameElement* documents, _zul_DocumentReader reader,
                        const char* outputFile) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Conversion);
    return checkOut(properties, documents, reader, [=] { return build2file(documents, outputFile); });
}

int skarvel_Mem_Reader(_zul_AttributeKeyValue* properties, _zul_NameElement* documents, _zul_DocumentReader reader,
                       char** buffer, unsigned long* length) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Conversion);
    return checkOut(properties, documents, reader, [&] {
        theIni().setOPFileCreationMode("doc_merge");
        return build2mem(documents, buffer, length);
    });
}
