#include "core/Program/SDK/woxSDKKernel.h"

#include <clocale>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Parser/Config/woxZULIniParser.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxStatistic.h"
#include "core/Program/SDK/woxErrorHandler.h"
#include "core/Program/SDK/woxSDKTurn.h"

bool bNoConsoleMessage = false;

void setNoConsoleMessage(bool on) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    bNoConsoleMessage = on;
}

int initSDKProcess() {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    woxStatistic::reInitialize();
    return underSDKGuard([] {
        woxGlobalDSPool::getSingleton();
        return 0;
    });
}

int underSDKGuard(const std::function<int()>& action) {
    try {
        return action();
    } catch (...) {
        const woxFailure failure = woxFailure::caught();
        failure.print();
        despiteFailures([&] { failure.tellErrorHandler(); });
        return failure.status();
    }
}

int loadIni() {
    woxIni& ini = theIni();
    if (pmsIniFilePath) ini.setINIFilePath(pmsIniFilePath.get());
    return woxZULIniParser(ini).parse();
}

int beginSDKSession(bool& initialized) {
    initialized = false;
    const int result = underSDKGuard([&] {
        initSDKProcess();
        takeRefusals();
        if (bNoConsoleMessage) openSTDERRFile(nullptr);
        // The outputs print their numbers with the C library.
        std::setlocale(LC_NUMERIC, "C");
        const int loaded = loadIni();
        theIni().setProductType(ProductType::SDK);
        initialized = true;
        return loaded;
    });
    if (!initialized) {
        deleteAllObjects();
        endSDKSession(initialized);
    }
    return result;
}

void endSDKSession(bool& initialized) {
    initialized = false;
    if (bNoConsoleMessage) closeSTDERRFile();
}

int runSDKSession(const _zul_AttributeKeyValue* properties, int (*begin)(), const std::function<int()>& convert,
                  int (*end)()) {
    if (const int result = processPrimaryConfigProperties(properties); result < 0) return result;
    if (const int result = begin(); result < 0) return result;

    int result = setIniParameters(properties);
    if (result < 0) {
        // Settings that are half applied must not reach the next session.
        deleteAllObjects();
    } else {
        result = underSDKGuard(convert);
    }
    end();
    return result;
}

int runDriver(const std::function<int()>& convertInputs) {
    initialize();
    pmSkarvel->initialize();
    const int status = settleStatus(convertInputs());
    printResourceInfo(ResourceListing::Process, nullptr);
    pmSkarvel->finalize();
    return status;
}

void completeSDKRun(const char* title, int status) {
    const bool quiet = theIni().isQuiet();
    completeRun(status);
    if (quiet) return;
    printConsole("\n\n%s started at : %s\n", title, woxProcessInfo::formatLocalTime(tStart, "%H:%M:%S").c_str());
    printConsole("\n\n%s finished at : %s\n", title, woxProcessInfo::formatLocalTime(tEnd, "%H:%M:%S").c_str());
}

int refuseSDKRun() {
    const std::string refusals = takeRefusals();
    refuseCall(refusals.empty() ? "The settings allow no conversion" : refusals.c_str());
    deleteAllObjects();
    return kStatusRefused;
}

int refuseCall(const char* reason) {
    woxExceptionError(-kStatusRefused, reason);
    return kStatusRefused;
}

int reportUnsupportedAPI(const char* name) {
    printConsole("Error! API %s not supported\n", name ? name : "(null)");
    return name ? 0 : -1;
}
