#include "core/Program/SDK/woxErrorHandler.h"

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Program/SDK/woxSDKTurn.h"

_zul_ErrorHandler zulErrorCallbackHandler = nullptr;

namespace {

/// The handler gets a copy of the text, which it may scribble on.
void report(int number, std::string text) {
    _zul_Exception error{.number = -number, .message = text.data()};
    invokeErrorHandlerCallback(&error);
}

}  // namespace

_zul_ErrorHandler skarvel_setErrorHandler(_zul_ErrorHandler handler) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    // A caller with a handler of its own gets each error there, and no copy on the console.
    setErrorsHandledElsewhere(handler && handler != _zul_defaultErrorHandler);
    return std::exchange(zulErrorCallbackHandler, handler);
}

int _zul_defaultErrorHandler(_zul_Exception* error) {
    if (!error) return -1;
    printConsole("Error Number : %d\n", error->number);
    printConsole("Error Message : %s\n", orEmpty(error->message));
    return error->number;
}

int invokeErrorHandlerCallback(_zul_Exception* error) {
    if (!zulErrorCallbackHandler) zulErrorCallbackHandler = _zul_defaultErrorHandler;
    return zulErrorCallbackHandler(error);
}

void woxExceptionError(const woxException* exception) {
    if (exception) report(exception->getErrorCode(), orEmpty(exception->getExcMsg()));
}

void woxExceptionError(int number, const char* text) {
    if (number != 0 && text) report(number, text);
}
