#include "core/Program/woxVersion.h"

#include "core/Base/woxIni.h"

#define SKARVEL_MAJOR "5"
#define SKARVEL_MINOR "0"
#define SKARVEL_PATCH "83"
#define SKARVEL_RELEASE SKARVEL_MAJOR "." SKARVEL_MINOR "." SKARVEL_PATCH
#define SKARVEL_BUILD "v" SKARVEL_RELEASE " [Built for Linux 64-bit on " __DATE__ " at " __TIME__ "]"

const char kBuildVersion[] = SKARVEL_RELEASE;
const char kMajorRelease[] = SKARVEL_MAJOR;
const char kMinorRelease[] = SKARVEL_MINOR;
const char kPatchRelease[] = SKARVEL_PATCH;
const char sSkarvel_Version[] = "Skarvel " SKARVEL_BUILD;
const char sSkarvelSDK_Version[] = "Skarvel SDK " SKARVEL_BUILD;

const char* pcVersionString = sSkarvelSDK_Version;

void setRunningVersion(const char* version) {
    pcVersionString = version;
    woxIni::setVersions(version, kBuildVersion);
}

namespace {

// Settings made before an entry names the program are the SDK's. (A program that links nothing of this file, as some
// test programs do, leaves the settings without version texts.)
[[maybe_unused]] const bool kSDKVersionsGiven = (woxIni::setVersions(sSkarvelSDK_Version, kBuildVersion), true);

}  // namespace
