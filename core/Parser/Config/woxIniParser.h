#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Parser/woxParser.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxIni;

/// Reads the ini file that the configuration names, line by line or by section and key.
///
/// Lines may have any length, and one that begins with ';' is a comment. Names are matched ignoring case, and the
/// first section and key of a name are the ones found. A lookup that finds nothing, or has no open file, gives an
/// empty result; a missing section has then reported itself as E105.
class woxIniParser : public woxParser {
public:
    using Items = std::vector<std::string>;

    /// Starts from the ini file that the settings name.
    explicit woxIniParser(const woxIni& settings);

    /// Tries the ini directory, then the working directory, and raises `ErrorId::IniFileNotFound`.
    int open() override;
    void close() { file_.reset(); }
    Type getType() const override { return Type::Ini; }

    const char* getINIFileName() const { return fileName_.get(); }
    /// A directory in the name replaces the ini directory.
    void setINIFileName(const char* name);
    const char* getINIFilePath() const { return directory_.get(); }
    void setINIFilePath(const char* directory);

    /// Moves behind the section's header, or raises `ErrorId::IniSectionNotFound`.
    bool isSectionFound(const char* section);

    // Items are trimmed. A separator of '\0' makes the whole value one item.

    /// The first item of the key's value.
    woxNullableText readSingleEntry(const char* section, const char* key, char separator);
    Items getKeyValuesList(const char* section, const char* key, char separator);
    /// For each line, which has no key, its items up to the first empty one.
    std::vector<Items> getSectionList(const char* section, char separator);
    /// For each line its key, followed by the items of its value.
    std::vector<Items> getSection(const char* section, char separator);

    /// The next line, trimmed and valid until the next read; null at the end. None of the three rewinds.
    const char* readLine();
    const char* readFirstLine() { return readLine(); }
    const char* readNextLine() { return readLine(); }
    const char* getCurrentLineBuffer() const { return currentLine_.get(); }
    void setCurrentLineBuffer(const char* line) { currentLine_ = line; }

    /// Logs a text, if a log is attached that wants `LogFlag::General`.
    void writeLog(const char* text) const;

protected:
    /// The trimmed text before the first '='; none for a comment.
    static woxNullableText keyOf(std::string_view line);
    /// The untrimmed items after the first '='; none when the first is empty.
    static Items valuesOf(std::string_view line, char separator);
    static Items trimmedValuesOf(std::string_view line, char separator);
    static woxNullableText firstValueOf(std::string_view line, char separator);
    /// A separator at the very end starts no further item.
    static Items split(std::string_view text, char separator);

private:
    std::optional<std::string> readUntrimmedLine();
    /// The trimmed lines of a section, without empty ones and comments.
    std::vector<std::string> linesOfSection(const char* section);

    woxFileHandle file_;
    woxNullableText fileName_;
    woxNullableText directory_;
    woxNullableText currentLine_;
};
