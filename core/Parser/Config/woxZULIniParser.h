#pragma once

#include <string>

#include "core/Parser/Config/woxIniParser.h"

class woxException;
class woxIni;

/// Reads the main ini file into the configuration. A value that a setting cannot use never stops it.
class woxZULIniParser : public woxIniParser {
public:
    /// Fills the settings from the ini file that they name.
    explicit woxZULIniParser(woxIni& settings);

    /// Applies every section it knows, the first of each name, and the logical locations. Gives 0; raises
    /// `ErrorId::IniFileNotFound`, `FileReadFailed`, or `IniSectionNotFound` for a file without "Settings".
    int parse();
    /// Applies the entries of one section, a transformation profile, as settings. Gives 0, or -1 for a null name,
    /// and raises as `parse` does.
    int parseSection(const char* section);

    // Each of these begins behind a header, and leaves the next header as the current line.
    int parseSettings();
    int parseFormDef();
    int parseAFPColorTable();
    int parsePDFOutput();
    int parseFTPLogicalLocation(const char* name);
    int processSection(const char* section);

    /// Takes the current line as the "Type" entry of the section.
    int parseLogicalLocation(const char* name);

private:
    /// The next line of the section that is not empty; null at the section's end.
    const char* nextLineOfSection();
    /// The same without indented comments.
    const char* nextEntry();
    void parseSectionNamed(const std::string& name);
    void parseUnknownSection(const std::string& name);
    [[noreturn]] void failWith(woxException* error);

    woxIni& ini_;
};
