#include "core/General/woxVersion.h"

#define SKARVEL_RELEASE "5.0.83"
#define SKARVEL_BUILD "v" SKARVEL_RELEASE " [Built for Linux 64-bit on " __DATE__ " at " __TIME__ "]"

const char kBuildVersion[] = SKARVEL_RELEASE;
const char sSkarvel_Version[] = "Skarvel " SKARVEL_BUILD;
const char sSkarvelSDK_Version[] = "Skarvel SDK " SKARVEL_BUILD;

const char* pcVersionString = sSkarvelSDK_Version;
