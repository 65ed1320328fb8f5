#include <memory>
#include <string>
#include <utility>

#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/woxFileInfo.h"
#include "core/General/Driver/woxFailures.h"
#include "core/General/Driver/woxFrontEnd.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "core/General/woxSkarvel.h"
#include "core/General/woxUtils.h"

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

/// A wildcard may match directories, which are passed over; an input that is asked for by name must be a file.
void requireFileUnlessPattern(const char* name) {
    if (woxUtils::hasWildcards(name) || woxUtils::isFile(name)) return;
    if (!woxUtils::isFile(woxFileInfo::fetchFileUponCase(name).get())) throwMessage(ErrorId::InputFileNotFound, name);
}

woxFileInfo findInputFiles() {
    const woxIni& ini = theIni();
    auto names = std::make_unique<woxFileInfo::NameList>(true);
    for (const std::string& name : ini.getInputFilenameList()) names->addCopy(name);

    woxFileInfo files(std::move(names), true);
    if (!files.getFirst()) {
        const char* missing = files.getMissingFiles();
        throwMessage(ErrorId::InputFileNotFound, orEmpty(missing ? missing : ini.getFilenameList()));
    }
    for (const std::string& name : ini.getInputFilenameList()) requireFileUnlessPattern(name.c_str());
    return files;
}

}  // namespace

int convertInput(const char* name, const std::function<void(woxSkarvel&)>& prepare) {
    try {
        prepare(*pmSkarvel);
        pmSkarvel->process();
        const woxDocumentParser* parser = pmSkarvel->getDocumentParser();
        // An overlay or page segment that is nowhere to be found leaves a page without some of its content, and so
        // does an object that we read and cannot draw.
        const int unsupportedObjects = (parser ? parser->getUnsupportedObjectCount() : 0) +
                                       theResources().getMissingIncludeCount() + theResources().getUndrawnObjectCount();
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
