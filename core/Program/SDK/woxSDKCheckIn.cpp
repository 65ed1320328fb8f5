#include <algorithm>
#include <ctime>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/SDK/woxDocumentWriter.h"
#include "core/Program/SDK/woxErrorHandler.h"
#include "core/Program/SDK/woxSDKKernel.h"
#include "core/Program/SDK/woxSDKTurn.h"

namespace {

constexpr int kInputWithoutName = -2;

bool bIsCheckInInitialized = false;

int checkinProcess() {
    forgetWrittenDocuments();
    return zulm_processFiles();
}

int checkIn(const char* inputFile) {
    woxIni& ini = theIni();
    ini.setCheckIn(true);
    ini.setMemoryOutputStream(true);
    const bool usable = ini.validateSelf();
    applySettings();
    if (isNullOrEmpty(inputFile)) throwMessage(ErrorId::MissingInputFile);
    if (!usable) return refuseSDKRun();

    ini.addInputFilename(inputFile);
    const int status = runDriver(checkinProcess);
    completeSDKRun("CheckIn", status);
    return status;
}

}  // namespace

int initCheckIn() {
    woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    if (!zulDocumentWriterHandler) zulDocumentWriterHandler = _defaultDocumentWriterMem;
    if (!zulErrorCallbackHandler) zulErrorCallbackHandler = _zul_defaultErrorHandler;
    const int result = beginSDKSession(bIsCheckInInitialized);
    if (!bIsCheckInInitialized) turn.endConversion();
    return result;
}

int parse(const char* inputFile) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    tStart = std::time(nullptr);
    if (const int result = bIsCheckInInitialized ? 0 : initCheckIn(); result < 0) return result;
    try {
        return checkIn(inputFile);
    } catch (...) {
        return abandonRun(woxFailure::caught(), inputFile, true);
    }
}

int cleanCheckIn() {
    const woxSDKTurn turn(woxSDKTurn::Kind::Ends);
    endSDKSession(bIsCheckInInitialized);
    return 0;
}

int skarvel_Mem_Writer(_zul_AttributeKeyValue* properties, _zul_NameElement* inputs, _zul_DocumentWriter writer) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Conversion);
    if (!inputs) return refuseCall("skarvel_Mem_Writer: no list of inputs");
    skarvel_setDocumentWriter(writer);
    const _zul_ErrorHandler errorHandler = zulErrorCallbackHandler;

    int status = 0;
    for (const _zul_NameElement* input = inputs; input; input = input->next) {
        if (!input->name) return kInputWithoutName;
        // The end of each input removes it.
        skarvel_setErrorHandler(errorHandler);
        const int result = runSDKSession(
            properties, initCheckIn, [input] { return parse(input->name); }, cleanCheckIn);
        if (result < 0) return result;
        // Objects left out of one input are not made good by the next.
        status = std::max(status, result);
    }
    return status;
}
