#include <algorithm>
#include <ctime>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Parser/Config/woxOptionsParser.h"
#include "core/Parser/Config/woxZULIniParser.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/Reports/woxProcessInfo.h"
#include "core/Program/SDK/skarvel.h"
#include "core/Program/woxVersion.h"

namespace {

void readIniFile(woxIni& ini, std::string programPath) {
    if (ini.isDefault(UserSetting::INIFilePath)) {
        const woxNullableText directory = woxUtils::getPathString(woxUtils::convertPath(programPath).c_str());
        if (directory) ini.setINIFilePath(directory.get());
    }
    woxZULIniParser(ini).parse();
    if (const char* profile = ini.getTransformationProfile()) woxZULIniParser(ini).parseSection(profile);
}

void printBanner(const woxIni& ini) {
    if (!ini.isQuiet())
        printConsole("\nRunning %s\n%s\n%s\n\n", ini.getSkarvelVersion(), kProductNotice, kProductSupport);
}

/// The options were a question that has been answered, or a mistake. The versions of the components are the program's
/// to show: the options parser does not know them.
int statusOfStopped(const woxOptionsParser& options, int result) {
    if (result == woxOptionsParser::kComponentVersionsShown) printConsole("\nRunning %s", skarvel_getVersionAll());
    return options.stoppedOnUnknownOption() ? kStatusRefused : 0;
}

int convert(const char* programName) {
    const bool quiet = theIni().isQuiet();
    initialize();
    const int status = settleStatus(zulm_process());
    printResourceInfo(ResourceListing::Process, nullptr);
    completeRun(status);

    if (!quiet) {
        printConsole("\n\n%s Started at : %s \n", programName,
                     woxProcessInfo::formatLocalTime(tStart, "%H:%M:%S").c_str());
        printConsole("\n\n%s Finished at : %s \n", programName,
                     woxProcessInfo::formatLocalTime(tEnd, "%H:%M:%S").c_str());
    }
    return status;
}

int run(int argc, const char* const* argv) {
    woxOptionsParser options(theIni(), argc, argv);
    if (argc < 2) {
        options.usage();
        return kStatusRefused;
    }
    // A lone question needs no ini file.
    if (argc == 2) {
        if (const int result = options.processForFlagOptions(); result < 0) return statusOfStopped(options, result);
    }

    woxIni& ini = theIni();
    ini.setProductType(ProductType::CommandLine);
    options.parsePrimaryConfigOptions();
    readIniFile(ini, argv[0]);
    if (const int result = options.parse(); result != woxOptionsParser::kSuccess) {
        return statusOfStopped(options, result);
    }

    printBanner(ini);
    const bool usable = ini.validateSelf();
    applySettings();
    return usable ? convert(argv[0]) : kStatusRefused;
}

}  // namespace

bool doesOptionExist(int argc, const char* const* argv, const char* text) {
    if (argc <= 0 || !argv || !text) return false;
    return std::any_of(argv + 1, argv + argc, [text](const char* word) { return woxUtils::isSubString(text, word); });
}

int _skarvel_m(int argc, const char* const* argv) {
    const bool redirected = doesOptionExist(argc, argv, "-ncm");
    if (redirected) openSTDERRFile(nullptr);
    const woxScopeExit restoreConsole([redirected] {
        if (redirected) closeSTDERRFile();
    });

    tStart = std::time(nullptr);
    initSDKProcess();
    setRunningVersion(sSkarvel_Version);
    try {
        const int status = run(argc, argv);
        deleteAllObjects();
        return status;
    } catch (...) {
        const int status = abandonRun(woxFailure::caught(), pmsInputFileName.get(), false);
        setRunningVersion(sSkarvelSDK_Version);
        return status;
    }
}
