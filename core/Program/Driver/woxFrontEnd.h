#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxNullableText.h"

// What the command line and the SDK share: the state of the one run of the process, and its steps. Every run ends in
// `deleteAllObjects`, so that the next starts from an empty service pool.

class woxFailure;
class woxIni;
class woxSkarvel;

/// Statuses besides 0 and the negated number of an error.
inline constexpr int kStatusRefused = -1;  ///< The arguments or the settings allow no conversion.
inline constexpr int kStatusUnsupportedObjects = 2;

/// Seconds since the epoch.
inline int64_t tStart = 0;
inline int64_t tEnd = 0;
/// Null outside a run.
extern std::unique_ptr<woxSkarvel> pmSkarvel;
/// The input that is being converted; no text for standard input.
inline woxNullableText pmsInputFileName;
/// The ini directory that an SDK caller has given.
inline woxNullableText pmsIniFilePath;

// ---- The program

/// One run of the command line. Gives the exit status.
int _skarvel_m(int argc, const char* const* argv);
/// Whether an argument after the program name begins with the text, ignoring case.
bool doesOptionExist(int argc, const char* const* argv, const char* text);

// ---- Before the inputs

enum class BuildCheck : int16_t { Passed = 0, InputRefused = -1, OutputRefused = -2, NoConfiguration = -3 };
BuildCheck verifyFormatsAgainstBuild(const woxIni* ini);
/// Once the settings are validated: raises E012 for a format that is not built in, makes the paths relative to the ini
/// file, and gives the log its level.
void applySettings();
/// Creates the driver. Raises E108 when there is no input.
void initialize();

// ---- The inputs. Each gives the count of unsupported objects of the first input that has any. The first failure
// aborts the driver's run and is thrown on.

int zulm_process();
int zulm_processStandardInput();
int zulm_processFiles();
/// Converts the one input that `prepare` opens in the driver.
int convertInput(const char* name, const std::function<void(woxSkarvel&)>& prepare);
void printFileTotal(int count);

// ---- After the inputs

enum class ResourceListing { Spool = 0x1, Process = 0x2 };
WOX_FLAG_ENUM(ResourceListing);
/// Writes to the log, if its level asks for resources.
void printResourceInfo(ResourceListing listings, const char* spoolName);

/// The status of a run that ignored so many objects. The driver learns it too.
int settleStatus(int unsupportedObjects);
/// Deletes the driver, reports the completion and releases everything. Sets `tEnd`.
void completeRun(int status);
/// Reports the failure, discards an unfinished output and releases everything. Gives the status.
int abandonRun(const woxFailure& failure, const char* inputName, bool tellErrorHandler);

/// Deletes the driver.
void finalise();
/// Ends the service pool and removes the SDK's error handler. The other handlers stay.
void deleteAllObjects();
