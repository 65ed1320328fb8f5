#include "deplibs/wox/libpdf/zpdf.h"

#include <jconfig.h>
#include <libxml/xmlversion.h>
#include <tiffvers.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "deplibs/wox/common/woxText.h"

const char* _zpdf_getLibraryName() {
    return "Tarn PDF Library";
}

const char* _zpdf_getVersionNumber() {
    return "4.0";
}

char* zpdf_subComponentsVersionList() {
    constexpr size_t kListSize = 1024;
    const auto line = [](const char* name, const std::string& version) {
        return formatText("%4s%-32s: V%s\n", "", name, version.c_str());
    };
    const std::string lines = line("TIFF Library", formatText("%d.%d.%d", TIFFLIB_MAJOR_VERSION, TIFFLIB_MINOR_VERSION,
                                                              TIFFLIB_MICRO_VERSION)) +
                              line("JPEG Library", formatText("%d.%d", JPEG_LIB_VERSION / 10, JPEG_LIB_VERSION % 10)) +
                              line("XML Library", LIBXML_DOTTED_VERSION);

    auto* list = static_cast<char*>(std::malloc(kListSize));
    if (list) std::snprintf(list, kListSize, "%s", lines.c_str());
    return list;
}
