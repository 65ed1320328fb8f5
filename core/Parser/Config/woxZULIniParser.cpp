#include "core/Parser/Config/woxZULIniParser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Streams/woxFTPLogicalLocation.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr char kSettingsSection[] = "Settings";

bool isHeader(const char* line) {
    return line[0] == '[';
}

/// The last character of a header is dropped whatever it is.
std::string sectionNameOf(std::string_view header) {
    return header.size() > 2 ? std::string(header.substr(1, header.size() - 2)) : std::string();
}

/// All that follows the first '='; null when nothing does.
const char* wholeValueOf(const char* line) {
    const char* equals = std::strchr(line, '=');
    return equals && equals[1] ? equals + 1 : nullptr;
}

bool isSecret(std::string_view key) {
    static constexpr const char* kSecretKeys[] = {"PDFSecurity", "SignPassword", "PasswordKey", "PasswordIV",
                                                  "Password"};
    return std::ranges::any_of(kSecretKeys, [key](const char* secret) { return equalsIgnoringCase(key, secret); });
}

void setHostAndPort(woxFTPLogicalLocation& location, const char* value) {
    const char* colon = value ? std::strchr(value, ':') : nullptr;
    if (!colon) return location.setHostName(value);
    location.setHostName(std::string(value, colon).c_str());
    location.setPort(static_cast<uint16_t>(std::strtol(colon + 1, nullptr, 10)));
}

}  // namespace

woxZULIniParser::woxZULIniParser(woxIni& settings) : woxIniParser(settings), ini_(settings) {}

int woxZULIniParser::parse() {
    open();
    try {
        readFirstLine();
        while (const char* line = getCurrentLineBuffer()) {
            if (isHeader(line)) {
                parseSectionNamed(sectionNameOf(line));
            } else {
                readNextLine();
            }
        }
        if (!ini_.isSectionLoaded(IniSection::Settings)) {
            throwMessage(ErrorId::IniSectionNotFound, kSettingsSection, getINIFileName());
        }
    } catch (woxException* caught) {
        failWith(caught);
    }
    close();
    return 0;
}

int woxZULIniParser::parseSection(const char* section) {
    if (!section) return -1;
    // The name is usually the setting "TransformationProfile", which the section may set anew.
    const std::string name = section;
    if (ini_.isDevTest()) printConsole("Parsing Section: %s\n", name.c_str());
    open();
    try {
        const char* line = readFirstLine();
        while (line && !(isHeader(line) && equalsIgnoringCase(sectionNameOf(line), name))) line = readNextLine();
        if (!line) throwMessage(ErrorId::IniSectionNotFound, name, getINIFileName());
        processSection(name.c_str());
    } catch (woxException* caught) {
        failWith(caught);
    }
    close();
    return 0;
}

void woxZULIniParser::failWith(woxException* caught) {
    std::unique_ptr<woxException> error(caught);
    close();
    // A section that is not there was read for, and its error names the file already.
    if (error->getErrorCode() != toNumber(ErrorId::IniSectionNotFound)) {
        warnAndLog(LogFlag::General, "Warning! Unable to read INI file %s\n", getINIFileName());
    }
    throw error.release();
}

void woxZULIniParser::parseSectionNamed(const std::string& name) {
    static constexpr struct {
        const char* name;
        IniSection section;
        int (woxZULIniParser::*parse)();
    } kSections[] = {
        {kSettingsSection, IniSection::Settings, &woxZULIniParser::parseSettings},
        {"FORMDEF", IniSection::FormDef, &woxZULIniParser::parseFormDef},
        {"AFPColorTable", IniSection::AFPColorTable, &woxZULIniParser::parseAFPColorTable},
        {woxPDFOutConfig::kSectionName, IniSection::PDFOutput, &woxZULIniParser::parsePDFOutput},
    };
    for (const auto& known : kSections) {
        if (!equalsIgnoringCase(name, known.name)) continue;
        if (ini_.isSectionLoaded(known.section)) {
            readNextLine();
        } else {
            (this->*known.parse)();
        }
        return;
    }
    parseUnknownSection(name);
}

void woxZULIniParser::parseUnknownSection(const std::string& name) {
    const woxNullableText key = keyOf(orEmpty(readNextLine()));
    if (!key) {
        printConsole("Warning! Empty entry under section (%s) to process\n", name.c_str());
    } else if (equalsIgnoringCase(key.view(), "Type")) {
        parseLogicalLocation(name.c_str());
    }
}

const char* woxZULIniParser::nextLineOfSection() {
    const char* line = readNextLine();
    while (line && !*line) line = readNextLine();
    return line && !isHeader(line) ? line : nullptr;
}

const char* woxZULIniParser::nextEntry() {
    const char* line = nextLineOfSection();
    while (line && line[0] == ';') line = nextLineOfSection();
    return line;
}

int woxZULIniParser::parseSettings() {
    ini_.addSectionLoaded(IniSection::Settings);
    while (const char* line = nextEntry()) ini_.setAttribute(keyOf(line).get(), wholeValueOf(line), true);
    return 0;
}

int woxZULIniParser::processSection(const char* section) {
    if (!section) return -1;
    while (const char* line = nextEntry()) {
        const woxNullableText key = keyOf(line);
        const char* value = wholeValueOf(line);
        ini_.setAttribute(key.get(), value, true);
        if (ini_.isDevTest()) printConsole("  %s=%s\n", key.get(), isSecret(key.view()) ? "***" : value);
    }
    return 0;
}

int woxZULIniParser::parsePDFOutput() {
    ini_.addSectionLoaded(IniSection::PDFOutput);
    while (const char* line = nextEntry()) {
        ini_.setAttribute(woxPDFOutConfig::kSectionName, keyOf(line).get(), wholeValueOf(line), true);
    }
    return 0;
}

int woxZULIniParser::parseFormDef() {
    ini_.addSectionLoaded(IniSection::FormDef);
    while (const char* line = nextLineOfSection()) ini_.addFormdef(formatText("%s,", line).c_str());
    return 0;
}

int woxZULIniParser::parseAFPColorTable() {
    ini_.addSectionLoaded(IniSection::AFPColorTable);
    while (const char* line = nextEntry()) {
        const woxNullableText name = keyOf(line);
        if (!name) continue;
        Items numbers = split(orEmpty(wholeValueOf(line)), ',');
        std::erase(numbers, "");
        if (numbers.size() < 3 || numbers.size() > 5) continue;
        const auto number = [&](size_t index) { return index < numbers.size() ? numbers[index].c_str() : nullptr; };
        ini_.addAFPColor(name.get(), number(0), number(1), number(2), number(3), number(4));
    }
    return 0;
}

int woxZULIniParser::parseLogicalLocation(const char* name) {
    if (!name) {
        printConsole("Error! Section name missing.\n");
        return -1;
    }
    const woxNullableText type = firstValueOf(orEmpty(getCurrentLineBuffer()), ',');
    if (equalsIgnoringCase(type.view(), "FTP")) return parseFTPLogicalLocation(name);
    printConsole("Warning! Invalid type (%s) under logical location %s\n", type.get(), name);
    return 0;
}

int woxZULIniParser::parseFTPLogicalLocation(const char* name) {
    auto location = std::make_unique<woxFTPLogicalLocation>();
    location->setName(name);
    while (const char* line = nextEntry()) {
        const std::string key = lowerCase(keyOf(line).view());
        const woxNullableText value = firstValueOf(line, ',');
        if (key == "hostname") {
            setHostAndPort(*location, value.get());
        } else if (key == "username") {
            location->setUserName(value.get());
        } else if (key == "password") {
            location->setPassword(value.get());
        } else if (key == "startdir") {
            location->setStartDirectory(value.get());
        } else if (key == "initcommands") {
            for (const std::string& command : valuesOf(line, ';')) location->addInitCommand(command.c_str());
        }
    }
    if (location->getHostName() && location->getUserName()) ini_.addLogicalLocation(std::move(location));
    return 0;
}
