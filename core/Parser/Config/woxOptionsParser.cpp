#include "core/Parser/Config/woxOptionsParser.h"

#include <cstring>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

struct PrimaryOption {
    const char* prefix;
    void (woxIni::*set)(const char*);
};

constexpr PrimaryOption kPrimaryOptions[] = {
    {"-if:", &woxIni::setINIFileName},
    {"-ip:", &woxIni::setINIFilePath},
    {"-pk:", &woxIni::setPrivateKey},
    {"-pkp:", &woxIni::setPKEYParam},
    {"-tpr:", &woxIni::setTransformationProfile},
    // So that a run that fails before the main pass, for want of its ini file, is quiet and reports where asked.
    {"-lp:", &woxIni::setLogPath},
};

constexpr const char* kPasswordOptions[] = {"-ps:", "-spwd:", "-epwd:"};

/// The argument as reports, protocol and log may show it.
std::string withoutPassword(const char* argument) {
    for (const char* prefix : kPasswordOptions) {
        if (woxUtils::isSubString(prefix, argument)) return std::string(prefix) + "***";
    }
    return argument;
}

bool isOption(const char* argument) {
    return argument[0] == '-';
}

bool isFlag(const char* argument) {
    return isOption(argument) && !std::strchr(argument, ':');
}

}  // namespace

woxOptionsParser::woxOptionsParser(woxIni& settings, int argc, const char* const* argv)
    : programName_(argc > 0 ? argv[0] : ""), ini_(settings) {
    if (argc > 1) arguments_.assign(argv + 1, argv + argc);
}

int woxOptionsParser::parsePrimaryConfigOptions() {
    std::string commandLine;
    for (const char* argument : arguments_) {
        for (const auto& [prefix, set] : kPrimaryOptions) {
            if (woxUtils::isSubString(prefix, argument)) (ini_.*set)(argument + std::strlen(prefix));
        }
        if (woxUtils::isSubString("-devtest", argument)) ini_.setDevTest(true);
        if (equalsIgnoringCase(argument, "-q")) ini_.setQuiet("on");
        commandLine.append(withoutPassword(argument)).append(" ");
    }
    ini_.setCommandLineArguments(commandLine.c_str());
    return kSuccess;
}

int woxOptionsParser::processForFlagOptions() {
    for (const char* argument : arguments_) {
        if (!isFlag(argument)) continue;
        if (const int result = setFlagOption(argument + 1); result < 0) return result;
    }
    return kSuccess;
}

int woxOptionsParser::parse() {
    std::string fileNames;
    for (const char* argument : arguments_) {
        int result = kSuccess;
        if (isFlag(argument)) {
            result = setFlagOption(argument + 1);
        } else if (isOption(argument)) {
            result = setAttributeOption(argument + 1, static_cast<int>(std::strcspn(argument, ":")));
        } else {
            result = addInputFilename(argument);
            fileNames.append(fileNames.empty() ? "" : " ").append(argument);
        }
        if (result < 0) return result;
    }
    applyFrontEndDefaults();
    if (!fileNames.empty()) ini_.setFilenameList(fileNames.c_str());
    return kSuccess;
}

void woxOptionsParser::applyFrontEndDefaults() {
    if (ini_.isCheckIn()) {
        ini_.setOutputFormat(OutputFormat::AFP);
        ini_.setOPFileCreationMode("DOC_INDEX");
        ini_.setMemoryOutputStream(true);
    } else if (ini_.isCheckOut()) {
        ini_.setOutputFormat(OutputFormat::AFP);
        ini_.setOPFileCreationMode("DOC_MERGE");
        ini_.setFilenamePattern("\"build\"");
    } else if (ini_.isSkarvel()) {
        ini_.setOPFileCreationMode("ALL");
        ini_.setMemoryOutputStream(true);
        ini_.setStartDocumentID(0);
        ini_.setEndDocumentID(0);
    } else if (ini_.isTIFF2PDF()) {
        ini_.setOutputFormat(OutputFormat::PDF);
        ini_.setOPFileCreationMode("DOC_MERGE");
        ini_.setMemoryOutputStream(true);
    }
}

int woxOptionsParser::addInputFilename(const char* name) {
    if (!name) return kArgumentMissing;
    ini_.addInputFilename(name);
    return kSuccess;
}

void woxOptionsParser::rejectOption(const char* text) {
    unknownOption_ = true;
    printConsole("\n ==> Unknown or wrong use of Option: -%s\n\n", text);
    usage();
}

void woxOptionsParser::refuseOutputFormat(const char* text) {
    unknownOption_ = true;
    printConsole("\n ==> Unknown or wrong use of Option: -%s\n ==> The output formats are %s\n\n", text,
                 woxIni::outputFormatNames().c_str());
}
