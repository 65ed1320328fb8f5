#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxFileInfo.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/woxDocumentParser.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxStatistic.h"
#include "deplibs/wox/common/woxText.h"

namespace {

void abortInput(const char* name, int status, const char* message) {
    // Even when the input never began, since a merged output may be open from the one before.
    pmSkarvel->setAbortProcess(true);
    pmSkarvel->setExitStatus(status);
    pmSkarvel->setLastErrorMessage(message);
    if (!pmSkarvel->isProcessInitialized()) return;

    despiteFailures([name] { printResourceInfo(ResourceListing::Spool, name); });
    despiteFailures([] { pmSkarvel->finalizeFileProcess(); });
}

/// An input that is no file is not found; one that is a directory, easily taken for a spool of its files, is named so
/// in the one message.
[[noreturn]] void raiseInputNotFound(const char* names) {
    if (woxUtils::isDirectory(names)) {
        throwMessage(ErrorId::InputFileNotFound,
                     formatText("%s: a directory, not a file; name the files in it, as %s/*", names, names));
    }
    throwMessage(ErrorId::InputFileNotFound, names);
}

/// A wildcard may match directories, which are passed over; an input that is asked for by name must be a file.
void requireFileUnlessPattern(const char* name) {
    if (woxUtils::hasWildcards(name) || woxUtils::isFile(name)) return;
    if (!woxUtils::isFile(woxFileInfo::fetchFileUponCase(name).get())) raiseInputNotFound(name);
}

woxFileInfo findInputFiles() {
    const woxIni& ini = theIni();
    auto names = std::make_unique<woxFileInfo::NameList>(true);
    for (const std::string& name : ini.getInputFilenameList()) names->addCopy(name);

    woxFileInfo files(std::move(names), true);
    if (!files.getFirst()) {
        const char* missing = files.getMissingFiles();
        raiseInputNotFound(orEmpty(missing ? missing : ini.getFilenameList()));
    }
    for (const std::string& name : ini.getInputFilenameList()) requireFileUnlessPattern(name.c_str());
    return files;
}

std::string rangeText(int first, int last) {
    return (first > 0 ? std::to_string(first) : "1") + '-' + (last > 0 ? std::to_string(last) : "");
}

/// A page or document range that selects no page of the input leaves nothing written, which is no success.
void requireSelectedPage(const char* name, int pagesWrittenBefore) {
    const woxIni& ini = theIni();
    if (woxStatistic::getTotalPageCount() != pagesWrittenBefore) return;
    const int first = ini.getStartPageId(), last = ini.getEndPageId();
    const woxDocumentParser* parser = pmSkarvel->getDocumentParser();
    if (first > 0 || last > 0) {
        throwMessage(ErrorId::DriverMessage,
                     formatText("No page of %s was selected by the page range %s, of the %ld pages read", name,
                                rangeText(first, last).c_str(), parser ? parser->getPageCount() : 0L));
    }
    const FileCreationMode mode = ini.getOPFileCreationMode();
    const bool counted = mode == FileCreationMode::DOC_INDEX || mode == FileCreationMode::DOC_COLD;
    const int firstDocument = ini.getStartDocumentID(), lastDocument = ini.getEndDocumentID();
    if (counted && (firstDocument > 0 || lastDocument > 0)) {
        throwMessage(ErrorId::DriverMessage, formatText("No page of %s was selected by the document range %s", name,
                                                        rangeText(firstDocument, lastDocument).c_str()));
    }
}

/// In the DOC_COLD mode the script decides which pages are kept: a run of which it kept none ends as it asked, but
/// must not look like one that wrote its output.
void warnOfDroppedPages(const char* name, int pagesWrittenBefore) {
    if (theIni().getOPFileCreationMode() != FileCreationMode::DOC_COLD) return;
    if (woxStatistic::getTotalPageCount() != pagesWrittenBefore) return;
    const woxDocumentParser* parser = pmSkarvel->getDocumentParser();
    const long pagesRead = parser ? parser->getPageCount() : 0L;
    if (pagesRead <= 0) return;
    warnLineAndLog(LogFlag::General, "Warning! The script dropped every page of %s (%ld read): nothing was written",
                   name, pagesRead);
}

}  // namespace

int convertInput(const char* name, const std::function<void(woxSkarvel&)>& prepare) {
    try {
        const int pagesWrittenBefore = woxStatistic::getTotalPageCount();
        prepare(*pmSkarvel);
        pmSkarvel->process();
        requireSelectedPage(name, pagesWrittenBefore);
        warnOfDroppedPages(name, pagesWrittenBefore);
        const woxDocumentParser* parser = pmSkarvel->getDocumentParser();
        // An overlay, page segment or font that is nowhere to be found leaves a page without some of its content, or
        // with a stand-in, and so does an object that we read and cannot draw.
        const woxGlobalRes& resources = theResources();
        const int unsupportedObjects = (parser ? parser->getUnsupportedObjectCount() : 0) +
                                       resources.getMissingIncludeCount() + resources.getUndrawnObjectCount() +
                                       resources.getMissingResourceCount();
        printResourceInfo(ResourceListing::Spool, name);
        pmSkarvel->finalizeFileProcess();
        return unsupportedObjects;
    } catch (woxException* error) {
        abortInput(name, -error->getErrorCode(), error->getExcMsg());
        throw;
    } catch (const char* text) {
        abortInput(name, -toNumber(ErrorId::MemoryAllocation), text);
        throw;
    } catch (...) {
        abortInput(name, -toNumber(ErrorId::Unknown), "Unknown error");
        rethrowAsMessage();
    }
}

int zulm_process() {
    pmSkarvel->initialize();
    const int unsupportedObjects = theIni().isStdin() ? zulm_processStandardInput() : zulm_processFiles();
    pmSkarvel->finalize();
    return unsupportedObjects;
}

int zulm_processStandardInput() {
    return convertInput(woxSkarvel::kStdinName, &woxSkarvel::initializeStdinProcess);
}

int zulm_processFiles() {
    woxFileInfo files = findInputFiles();
    int count = 0;
    int unsupportedObjects = 0;
    for (const char* name = files.getFirst(); name; name = files.getNext()) {
        ++count;
        pmsInputFileName = name;
        const int unsupported = convertInput(name, [name](woxSkarvel& driver) { driver.initializeFileProcess(name); });
        if (unsupportedObjects == 0) unsupportedObjects = unsupported;
    }
    printFileTotal(count);
    return unsupportedObjects;
}

void printFileTotal(int count) {
    printUnlessQuiet("\nTotal number of files processed: %d \n", count);
}
