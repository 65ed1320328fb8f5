#pragma once

#include "core/Base/Config/woxProductNotice.h"

/// "major.minor.patch".
extern const char kBuildVersion[];
extern const char kMajorRelease[];
extern const char kMinorRelease[];
extern const char kPatchRelease[];

/// Name, version and build time of the command-line program and of the SDK.
extern const char sSkarvel_Version[];
extern const char sSkarvelSDK_Version[];

/// The one of the two that is running: the SDK's, until the program entry says otherwise.
extern const char* pcVersionString;
/// Makes one of the two the running one, for the SDK's answers and for the settings made from now on.
void setRunningVersion(const char* version);
