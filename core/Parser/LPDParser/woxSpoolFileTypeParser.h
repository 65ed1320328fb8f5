#pragma once

#include <memory>

#include "core/Parser/Config/woxIniParser.h"
#include "core/Parser/LPDParser/woxSpoolFileType.h"

class woxIni;

/// Reads one spool-file-type section of the ini file.
class woxSpoolFileTypeParser : public woxIniParser {
public:
    /// Reads the ini file that the settings name, which must outlive the parser.
    explicit woxSpoolFileTypeParser(const woxIni& settings);

    /// Null for a null name. Throws E156, E110, E157 or E111 for a section that is missing, incomplete or invalid.
    std::unique_ptr<woxSpoolFileType> parse(const char* sectionName);

    /// Opens the ini file that the settings name now; `parse` does so where needed, and closes it.
    void initialize();
    void finalize();
    bool isInitialized() const { return initialized_; }
    void setInitialize(bool initialized) { initialized_ = initialized; }

private:
    void readIndexRecord(woxSpoolFileType& type);

    const woxIni& settings_;
    bool initialized_ = false;
};
