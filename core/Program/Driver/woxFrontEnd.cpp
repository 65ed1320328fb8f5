#include "core/Program/Driver/woxFrontEnd.h"

#include <bit>
#include <cstring>
#include <ctime>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxError.h"
#include "core/Program/SDK/woxErrorHandler.h"
#include "core/Program/woxVersion.h"
#include "deplibs/wox/common/woxAllocation.h"
#include "deplibs/wox/common/woxPendingFile.h"

std::unique_ptr<woxSkarvel> pmSkarvel;

namespace {

template <typename Format>
bool isOneOf(Format format, Format set) {
    return std::has_single_bit(toNumber(format)) && hasAny(format, set);
}

bool isBuiltIn(_woxFileFormat format) {
    using enum _woxFileFormat;
    return isOneOf(format, AFP | LPD | TIFF | PDF | JPEG | GIF | BMP | PCX | MMD | PNG);
}

bool isBuiltIn(OutputFormat format) {
    using enum OutputFormat;
    return isOneOf(format, AFP | ASCII | GIF | HTML | JPEG | PDF | PNG | TIFF | PDFA | PDFUA);
}

void logListingTitle(const char* title) {
    theLog().logInfo("\r\n%s", title);
    theLog().log("\r\n%s", std::string(std::strlen(title), '=').c_str());
}

void writeErrorReport(const woxFailure& failure, const char* inputName) {
    const woxIni& ini = theIni();
    woxError report;
    report.setTimeStamp(tStart, tEnd);
    report.setVersion(ini.getSkarvelVersion());
    report.setCopyRight(kProductNotice);
    report.setSupport(kProductSupport);
    report.setInputFileName(failure.isText() ? nullptr : inputName);
    report.setErrorFilePath(ini.getLogPath());
    report.setParmList(ini.getCommandLineArguments());
    report.setErrorString(failure.reportText().c_str());
    report.write();
}

}  // namespace

BuildCheck verifyFormatsAgainstBuild(const woxIni* ini) {
    if (!ini) return BuildCheck::NoConfiguration;
    if (!isBuiltIn(ini->getInputFormat())) return BuildCheck::InputRefused;
    return isBuiltIn(ini->getOutputFormat()) ? BuildCheck::Passed : BuildCheck::OutputRefused;
}

void applySettings() {
    woxIni& ini = theIni();
    // First, so that the report of a refused format finds the log directory.
    ini.updatePathsWithIniBasePath(PathSetting::All);
    theLog().setLogLevel(ini.getLogLevel());

    switch (verifyFormatsAgainstBuild(&ini)) {
    case BuildCheck::InputRefused: throwMessage(ErrorId::FormatNotBuiltIn, ini.getInputFormatAsText(), "input format");
    case BuildCheck::OutputRefused:
        throwMessage(ErrorId::FormatNotBuiltIn, ini.getOutputFormatAsText(), "output format");
    default: return;
    }
}

void initialize() {
    const woxIni& ini = theIni();
    const bool callerBringsInput = ini.isCheckOut() || ini.isSkarvel() || ini.isSkarvel_s() || ini.isSkarvel_f();
    if (ini.getInputFilenameList().empty() && !ini.isStdin() && !callerBringsInput) {
        throwMessage(ErrorId::MissingInputFile);
    }
    if (!pmSkarvel) pmSkarvel = allocateOrThrow<woxSkarvel>("Unable to allocate Skarvel instance");
    // What the settings said, and what an earlier conversion of the process left out, is not of this run.
    tellLeftOut(0);
}

void printResourceInfo(ResourceListing listings, const char* spoolName) {
    if (!logWants(LogFlag::ResourceKinds)) return;
    theResources().printShortForms();
    if (hasAny(listings, ResourceListing::Spool)) {
        logListingTitle("List of Spool Level Global Resources at the end of the Spool:");
        theLog().log("\r\nSpoolName: %s", orEmpty(spoolName));
        theResources().printSpoolResourceInfo();
    }
    if (hasAny(listings, ResourceListing::Process)) {
        logListingTitle("List of Process Level Global Resources at the end of the program:");
        theResources().printProcessResourceInfo();
    }
}

int settleStatus(int unsupportedObjects) {
    tellLeftOut(unsupportedObjects);
    if (unsupportedObjects <= 0) return 0;
    pmSkarvel->setExitStatus(kStatusUnsupportedObjects);
    return kStatusUnsupportedObjects;
}

void completeRun(int status) {
    finalise();
    reportMessage(status == kStatusUnsupportedObjects ? InfoId::CompletedWithUnsupportedObjects
                                                      : InfoId::ProcessCompleted);
    deleteAllObjects();
    tEnd = std::time(nullptr);
}

int abandonRun(const woxFailure& failure, const char* inputName, bool tellErrorHandler) {
    despiteFailures([] { printResourceInfo(ResourceListing::Process, nullptr); });
    failure.print();
    despiteFailures([&] { failure.log(); });
    tEnd = std::time(nullptr);
    if (failure.isError()) despiteFailures([&] { writeErrorReport(failure, inputName); });
    if (tellErrorHandler) despiteFailures([&] { failure.tellErrorHandler(); });

    if (pmSkarvel && pmSkarvel->isInitialized()) {
        pmSkarvel->setAbortProcess(true);
        despiteFailures([] { pmSkarvel->finalize(); });
    }
    // What the script of the output had begun to write.
    if (failure.isError()) woxUnfinished::removeParts();
    finalise();
    deleteAllObjects();
    return failure.status();
}

void finalise() {
    pmSkarvel.reset();
    woxGlobalDSPool::getSingleton()->deleteInstance(woxGlobalDSPool::DS_MAPPING_DEF);
}

void deleteAllObjects() {
    pmsInputFileName.reset();
    pmsIniFilePath.reset();
    woxGlobalDSPool::destroy();
    zulErrorCallbackHandler = nullptr;
    setErrorsHandledElsewhere(false);
}
