#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <gd.h>
#include <openssl/crypto.h>
#include <ossp/uuid.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "barcode/woxBarcodeProcessor.h"
#include "core/DataStructures/Script/zulsfProcessLevel.h"
#include "core/Program/SDK/woxSDKKernel.h"
#include "core/Program/woxVersion.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libpdf/zpdf.h"

// Of the PDF input's library layer, whose header brings in the library's own.
extern "C" const char* xpdf_getVersion();

namespace {

std::string sVersionAll;

std::string versionLine(const char* component, std::string_view version) {
    return formatText("%-36s: V%s\n", component, std::string(version).c_str());
}

const char* describe(FT_TrueTypeEngineType engine) {
    switch (engine) {
    case FT_TRUETYPE_ENGINE_TYPE_NONE: return " (Truetype Engine: No Bytecode Interpreter)";
    case FT_TRUETYPE_ENGINE_TYPE_UNPATENTED: return " (Truetype Engine: Unpatented Bytecode Interpreter)";
    case FT_TRUETYPE_ENGINE_TYPE_PATENTED: return " (Truetype Engine: Patented Bytecode Interpreter)";
    }
    return "";
}

std::string freeTypeLine() {
    FT_Library opened = nullptr;
    if (FT_Init_FreeType(&opened) != 0) return {};
    const woxHandle<FT_LibraryRec_, FT_Done_FreeType> library(opened);

    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(opened, &major, &minor, &patch);
    return versionLine("Freetype Library",
                       formatText("%d.%d.%d%s", major, minor, patch, describe(FT_Get_TrueType_Engine_Type(opened))));
}

/// The library packs its version as 0xVRRTLL, where T tells a release from a beta.
std::string uuidVersion() {
    const unsigned long packed = uuid_version();
    return formatText("%lu.%lu.%lu", packed >> 20, packed >> 12 & 0xFF, packed & 0xFF);
}

std::string barcodeLines() {
    std::string lines = versionLine(woxBarcodeProcessor::kDisplayName, woxBarcodeProcessor::getVersion());
    const char* name = nullptr;
    const char* version = nullptr;
    for (woxBarcodeProcessor::getFirstDependentVersion(name, version); name;
         woxBarcodeProcessor::getNextDependentVersion(name, version)) {
        lines += formatText("%4s%-32s: %s\n", "", name, version);
    }
    return lines;
}

std::string_view secondWord(std::string_view text) {
    text = trimmed(text.substr(std::min(text.find(' '), text.size())));
    return text.substr(0, text.find(' '));
}

std::string componentReport() {
    const woxMallocHandle<char> pdfComponents(zpdf_subComponentsVersionList());
    return formatText("%s\n", pcVersionString) + versionLine(_zpdf_getLibraryName(), _zpdf_getVersionNumber()) +
           orEmpty(pdfComponents.get()) + versionLine("Tarn Image Library", woxImgProcessor::getVersionNr()) +
           woxImgProcessor::getSubComponentList() + versionLine("Tarn AFP Library", "1.1") +
           versionLine("GD Library", gdVersionString()) + freeTypeLine() +
           versionLine("Script Library", zulsf_getVersion()) + versionLine("Perl", zulsf_getInterpreterVersion()) +
           versionLine("UUID Library", uuidVersion()) + versionLine("Poppler Library", xpdf_getVersion()) +
           barcodeLines() + versionLine("OpenSSL Library", secondWord(OpenSSL_version(OPENSSL_VERSION)));
}

}  // namespace

const char* skarvel_getVersion() {
    return pcVersionString;
}

const char* skarvel_getVersionAll() {
    underSDKGuard([] {
        if (sVersionAll.empty()) sVersionAll = componentReport();
        return 0;
    });
    return sVersionAll.c_str();
}

char* skarvel_getBuildVersion() {
    return const_cast<char*>(kBuildVersion);
}

char* skarvel_getMajorRelease() {
    return const_cast<char*>(kMajorRelease);
}

char* skarvel_getMinorRelease() {
    return const_cast<char*>(kMinorRelease);
}

char* skarvel_getPatchRelease() {
    return const_cast<char*>(kPatchRelease);
}

int skarvel_getMajorReleaseAsInt() {
    return std::atoi(kMajorRelease);
}

int skarvel_getMinorReleaseAsInt() {
    return std::atoi(kMinorRelease);
}

int skarvel_getPatchReleaseAsInt() {
    return std::atoi(kPatchRelease);
}
