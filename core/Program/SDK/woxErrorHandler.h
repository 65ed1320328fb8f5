#pragma once

#include "core/Program/SDK/skarvel.h"

class woxException;

/// The installed error handler; null for none.
extern _zul_ErrorHandler zulErrorCallbackHandler;

/// Prints the record on the console. Gives its number, or -1 for a null record.
int _zul_defaultErrorHandler(_zul_Exception* error);

/// The result of the installed handler. Installs the default one when there is none.
int invokeErrorHandlerCallback(_zul_Exception* error);

/// Both hand the error to the handler. `number` is that of the message; 0 or a null text is no error.
void woxExceptionError(const woxException* exception);
void woxExceptionError(int number, const char* text);
