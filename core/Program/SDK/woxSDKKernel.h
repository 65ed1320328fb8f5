#pragma once

#include <functional>

#include "core/Program/SDK/skarvel.h"

// What check-in and check-out share.

/// Whether they send the console to a file.
extern bool bNoConsoleMessage;

/// The result of the action. What it throws goes to the error handler and becomes the result.
int underSDKGuard(const std::function<int()>& action);

/// Reads the ini file, from the directory that `setIniPath` gave if it did.
int loadIni();
/// Before the ini file is read, applies the properties that say where it is and which profile to use. -1 for null.
int processPrimaryConfigProperties(const _zul_AttributeKeyValue* properties);
/// After it, applies that profile and all other properties. 1 for null.
int setIniParameters(const _zul_AttributeKeyValue* properties);

/// Prepares the process and reads the ini file. After a failure everything is released, and `initialized` is false.
int beginSDKSession(bool& initialized);
void endSDKSession(bool& initialized);
/// A whole check-in or check-out with a property list. Gives the first negative result, or that of `convert`.
int runSDKSession(const _zul_AttributeKeyValue* properties, int (*begin)(), const std::function<int()>& convert,
                  int (*end)());

/// Runs the driver from its creation to the end of the output. Gives the status, 0 or `kStatusUnsupportedObjects`.
int runDriver(const std::function<int()>& convertInputs);
/// Releases everything and prints the times of the run under that title.
void completeSDKRun(const char* title, int status);
/// For settings with which nothing can be converted: releases everything and gives `kStatusRefused`.
int refuseSDKRun();
/// For a call whose arguments allow nothing: tells the error handler why, and gives `kStatusRefused`.
int refuseCall(const char* reason);

/// For a function that a build leaves out. Gives 0, or -1 for a null name.
int reportUnsupportedAPI(const char* name);
