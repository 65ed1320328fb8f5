#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

/// A line of a CSV index: the configured template, and the values that stand in for its keywords.
/// Keywords are sought in the template alone, so a value may hold anything. Each value stands as one field, quoted
/// as RFC 4180 says when it holds a quotation mark, a line break, a character that templates commonly separate fields
/// with or one that this template holds beside its keywords, so that no value can shift the columns. A value that a
/// spreadsheet would take for a formula (one that begins with "=", "+", "-" or "@" and is no number) begins with an
/// apostrophe. A keyword that the template already quotes gets its value's quotation marks doubled only.
class woxCSVRecord {
public:
    static constexpr std::string_view kFileName = "FILE_NAME";
    static constexpr std::string_view kFileType = "FILE_TYPE";
    static constexpr std::string_view kFileSize = "FILE_SIZE";
    static constexpr std::string_view kPageCount = "PAGE_COUNT";
    static constexpr std::string_view kPageName = "PAGE_NAME";
    static constexpr std::string_view kPageGroupName = "PAGE_GROUP_NAME";
    static constexpr std::string_view kIndex = "INDEX";

    explicit woxCSVRecord(std::string pattern = {});

    const std::string& pattern() const { return pattern_; }
    /// For the keyword's first occurrence only. A keyword that gets no value stays in the line.
    void set(std::string_view keyword, std::string value);
    std::string text() const;

private:
    struct Replacement {
        size_t length;
        std::string value;
    };

    std::string pattern_;
    std::string separators_;                      ///< The characters of the template that are no part of a word.
    std::map<size_t, Replacement> replacements_;  // by position in the pattern
};
