#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A parsed pattern for output file names, such as `"%s_%05d",SPOOLNAME,DOCID`.
///
/// The quoted format is cut after each conversion, and each piece is filled with the value of the word in the same
/// position. The pattern is the user's text: a conversion that does not fit its value gives the value alone.
class woxFilenamePattern {
public:
    enum class Status : int { Parsed = 0, NoPattern = -1, EmptyFormat = -2, NoWords = -3 };

    /// What the words PAGEID, DOCID, PID and SPOOLNAME stand for.
    struct Values {
        int64_t pageId = 0;
        int64_t documentId = 0;
        std::string_view processId;
        std::string_view spoolName;
    };

    explicit woxFilenamePattern(const char* pattern);
    /// A pattern that gives this very name, whatever it holds.
    static woxFilenamePattern literal(std::string_view name);

    Status status() const { return status_; }
    const std::vector<std::string>& pieces() const { return pieces_; }
    const std::vector<std::string>& words() const { return words_; }

    std::string expand(const Values& values) const;

    /// What keeps a parsed pattern from naming files as it reads, in the user's words: a format without its quotes, a
    /// word that is no field, a conversion without a word. Empty when nothing does. Such a pattern still expands, by
    /// dropping or copying what it cannot fill.
    std::string fault() const;

private:
    Status parse(std::string_view pattern);

    std::vector<std::string> pieces_;
    std::vector<std::string> words_;
    Status status_ = Status::NoPattern;
    bool quoted_ = true;
    bool literal_ = false;
};
