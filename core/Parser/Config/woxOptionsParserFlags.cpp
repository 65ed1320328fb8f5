#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Parser/Config/woxOptionTable.h"
#include "core/Parser/Config/woxOptionsParser.h"
#include "deplibs/wox/common/woxText.h"

namespace {

struct TextFlag {
    const char* name;
    void (woxIni::*set)(const char*);
    /// Without one, the flag as it was written is the value.
    const char* value = nullptr;
};

constexpr TextFlag kTextFlags[] = {
    {"l", &woxIni::setLogLevel, "LOGGING"},
    {"lf", &woxIni::setLogLevel, "FONT"},
    {"q", &woxIni::setQuiet, "on"},
    {"q2", &woxIni::setQuiet2, "on"},
    {"s", &woxIni::setStatistic, "on"},
    {"p", &woxIni::setProtocol, "on"},
    {"c", &woxIni::setColor, "on"},
    {"pv", &woxIni::setPreview, "on"},
    {"bm", &woxIni::setPDFBookMark, "on"},
    {"dpc", &woxIni::setPDFCompression, "off"},
    {"sod", &woxIni::setSaveOCDataOnDisk, "on"},
    {"nco", &woxIni::setCodedOutput, "off"},
    {"strict", &woxIni::setStrict, "on"},
    {"NOCMYKTORGB", &woxIni::setCMYKTORGB, "off"},
    {"flush", &woxIni::setFlush, "on"},
    {"ari", &woxIni::setAutoRotateImage, "on"},

    {"lpdin", &woxIni::setInputFormat},
    {"mmdin", &woxIni::setInputFormat},
    {"afpin", &woxIni::setInputFormat},
    {"tiffin", &woxIni::setInputFormat},
    {"pdfin", &woxIni::setInputFormat},
    {"asciiin", &woxIni::setInputFormat},
    {"jpegin", &woxIni::setInputFormat},
    {"bmpin", &woxIni::setInputFormat},
    {"pcxin", &woxIni::setInputFormat},
    {"gifin", &woxIni::setInputFormat},
    {"pngin", &woxIni::setInputFormat},

    {"AFP", &woxIni::setOutputFormat},
    {"PDF", &woxIni::setOutputFormat},
    {"PDFA", &woxIni::setOutputFormat},
    {"PDFUA", &woxIni::setOutputFormat},
    {"PNG", &woxIni::setOutputFormat},
    {"TIF", &woxIni::setOutputFormat, "TIF"},
    {"TIFF", &woxIni::setOutputFormat, "TIF"},
    {"JPEG", &woxIni::setOutputFormat},
    {"ASCII", &woxIni::setOutputFormat},
    {"GIF", &woxIni::setOutputFormat},
    {"PCX", &woxIni::setOutputFormat},
    {"html", &woxIni::setOutputFormat},

    {"SCALETOGRAY", &woxIni::setAlias},
    {"PRESERVEBLACK", &woxIni::setAlias},

    {"ALL", &woxIni::setOPFileCreationMode},
    {"PAGE", &woxIni::setOPFileCreationMode},
    {"DOC_INDEX", &woxIni::setOPFileCreationMode},
    {"DOC", &woxIni::setOPFileCreationMode},
    {"DOC_MERGE", &woxIni::setOPFileCreationMode},
    {"DOC_COLD", &woxIni::setOPFileCreationMode},

    {"HUFFMAN", &woxIni::setFormatType},
    {"G3_FAX", &woxIni::setFormatType},
    {"G3", &woxIni::setFormatType},
    {"G4_FAX", &woxIni::setFormatType},
    {"G4", &woxIni::setFormatType},
    {"G3D", &woxIni::setFormatType},
    {"G4D", &woxIni::setFormatType},
    {"G4_FAX_FO", &woxIni::setFormatType},
    {"PACK", &woxIni::setFormatType},
    {"LZW", &woxIni::setFormatType},
    {"UNCOMPRESSED", &woxIni::setFormatType},
    {"JPG", &woxIni::setFormatType},
    {"BW", &woxIni::setFormatType},
};

void useStandardStreams(woxIni& ini) {
    ini.setStdin(true);
    ini.setStdout(true);
}

void chooseASCIIInformation(woxIni& ini) {
    ini.setAsciiInfo(true);
    ini.setOutputFormat("ASCII");
    ini.setQuiet("on");
}

struct ActionFlag {
    const char* name;
    void (*apply)(woxIni&);
};

constexpr ActionFlag kActionFlags[] = {
    {"u", [](woxIni& ini) { ini.setUniqueFileName(true); }},
    {"si", [](woxIni& ini) { ini.setStdin(true); }},
    {"so", [](woxIni& ini) { ini.setStdout(true); }},
    {"std", useStandardStreams},
    {"po", [](woxIni& ini) { ini.setSinglePageOutput(true); }},
    {"iASCII", chooseASCIIInformation},
    {"woxnop", [](woxIni& ini) { ini.setWOXNOP(true); }},
    {"devtest", [](woxIni& ini) { ini.setDevTest(true); }},
    {"mos", [](woxIni& ini) { ini.setMemoryOutputStream(true); }},
    {"fa", [](woxIni& ini) { ini.setFontAntiAliasing(true); }},
    {"sign", [](woxIni& ini) { ini.getPDFOutConfig()->setSign("on"); }},
    {"fm", [](woxIni&) {}},   // Existing command lines still name font-metric files.
    {"ncm", [](woxIni&) {}},  // The program entry has redirected the console already.
};

}  // namespace

int woxOptionsParser::setFlagOption(const char* name) {
    if (!name) return kArgumentMissing;
    if (const int shown = showInformation(name); shown != kSuccess) return shown;

    if (const TextFlag* flag = findOption(kTextFlags, name)) {
        (ini_.*flag->set)(flag->value ? flag->value : name);
    } else if (const ActionFlag* action = findOption(kActionFlags, name)) {
        action->apply(ini_);
    } else {
        rejectOption(name);
        return kUnknownFlag;
    }
    return kSuccess;
}

std::vector<std::string_view> woxOptionsParser::flagNames() {
    std::vector<std::string_view> names = {"h", "?", "v", "vall"};
    for (const TextFlag& flag : kTextFlags) names.emplace_back(flag.name);
    for (const ActionFlag& flag : kActionFlags) names.emplace_back(flag.name);
    return names;
}

int woxOptionsParser::showInformation(std::string_view flag) const {
    if (equalsIgnoringCase(flag, "h") || flag == "?") {
        usage();
        return kHelpShown;
    }
    if (equalsIgnoringCase(flag, "v")) {
        printConsole("\nRunning %s\n", ini_.getSkarvelVersion());
        return kVersionShown;
    }
    // The program knows its components and prints them.
    if (equalsIgnoringCase(flag, "vall")) return kComponentVersionsShown;
    return kSuccess;
}
