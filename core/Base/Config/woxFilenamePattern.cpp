#include "core/Base/Config/woxFilenamePattern.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>
#include <utility>

#include "core/Base/Config/woxSettingText.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr std::string_view kConversionLetters = "CEGSXcdefginopsux";
constexpr std::string_view kNumberLetters = "Xdioux";
constexpr std::string_view kTextLetters = "Ss";
constexpr std::string_view kTimeStampPrefix = "TIMESTAMP:";
constexpr char kDefaultTimeFormat[] = "%y%m%d%H%M%S";

bool isOneOf(char c, std::string_view characters) {
    return characters.find(c) != std::string_view::npos;
}

/// One conversion in printf's notation, with a literal width and precision.
struct Conversion {
    bool has(char flag) const { return isOneOf(flag, flags); }

    std::string_view flags;
    int width = 0;
    int precision = -1;
    char letter = 0;
};

std::string_view takeRun(std::string_view& text, std::string_view characters) {
    const std::string_view run = text.substr(0, text.find_first_not_of(characters));
    text.remove_prefix(run.size());
    return run;
}

/// Saturates at a length that no path can have.
int takeCount(std::string_view& text) {
    int count = 0;
    for (const char digit : takeRun(text, "0123456789")) count = std::min(count * 10 + (digit - '0'), PATH_MAX);
    return count;
}

/// Takes what follows a '%'. Whatever stands after the length letters counts as the conversion letter.
Conversion takeConversion(std::string_view& text) {
    Conversion conversion;
    conversion.flags = takeRun(text, "-+ #0'");
    conversion.width = takeCount(text);
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        conversion.precision = takeCount(text);
    }
    takeRun(text, "hlLqjzt");
    if (!text.empty()) {
        conversion.letter = text.front();
        text.remove_prefix(1);
    }
    return conversion;
}

std::optional<std::string> convert(const Conversion& conversion, std::string_view value) {
    if (!isOneOf(conversion.letter, kTextLetters)) return std::nullopt;
    std::string text(conversion.precision < 0 ? value : value.substr(0, conversion.precision));
    const size_t padding = std::max<size_t>(conversion.width, text.size()) - text.size();
    return text.insert(conversion.has('-') ? text.size() : 0, padding, ' ');
}

std::optional<std::string> convert(const Conversion& conversion, int64_t value) {
    if (!isOneOf(conversion.letter, kNumberLetters)) return std::nullopt;
    // Rebuilt from what was understood, so that printf reads exactly these three arguments.
    std::string format = "%";
    for (const char flag : std::string_view(isOneOf(conversion.letter, "oxX") ? "-0#" : "-0+ ")) {
        if (conversion.has(flag)) format += flag;
    }
    format += "*.*ll";
    format += conversion.letter;
    return formatText(format.c_str(), conversion.width, conversion.precision, static_cast<long long>(value));
}

/// Nothing when a conversion of the piece does not fit the value.
template <typename Value>
std::optional<std::string> fill(std::string_view piece, Value value) {
    std::string result;
    for (size_t percent = piece.find('%'); percent != piece.npos; percent = piece.find('%')) {
        result += piece.substr(0, percent);
        piece.remove_prefix(percent + 1);
        const Conversion conversion = takeConversion(piece);
        const std::optional<std::string> converted = conversion.letter == '%' ? "%" : convert(conversion, value);
        if (!converted) return std::nullopt;
        result += *converted;
    }
    return result += piece;
}

std::string expandNumber(std::string_view piece, int64_t number) {
    const auto filled = isOneOf(piece.back(), kNumberLetters) ? fill(piece, number) : std::nullopt;
    return filled.value_or(std::to_string(number));
}

std::string expandText(std::string_view piece, std::string_view text) {
    const auto filled = isOneOf(piece.back(), kTextLetters) ? fill(piece, text) : std::nullopt;
    return filled.value_or(std::string(text));
}

std::string expandTime(std::string_view piece, const std::string& format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream stamp;
    stamp << std::put_time(&local, format.empty() ? kDefaultTimeFormat : format.c_str());
    return fill(piece, stamp.view()).value_or(stamp.str());
}

std::string expandPiece(std::string_view piece, const std::string& word, const woxFilenamePattern::Values& values) {
    if (equalsIgnoringCase(word, "PAGEID")) return expandNumber(piece, values.pageId);
    if (equalsIgnoringCase(word, "DOCID")) return expandNumber(piece, values.documentId);
    if (equalsIgnoringCase(word, "PID")) return expandText(piece, values.processId);
    if (equalsIgnoringCase(word, "SPOOLNAME")) return expandText(piece, values.spoolName);
    if (equalsIgnoringCase(word, "TIMESTAMP")) return expandTime(piece, "");
    if (equalsIgnoringCase(word.substr(0, kTimeStampPrefix.size()), kTimeStampPrefix)) {
        return expandTime(piece, word.substr(kTimeStampPrefix.size()));
    }
    return "";
}

bool isField(const std::string& word) {
    for (const char* field : {"PAGEID", "DOCID", "PID", "SPOOLNAME", "TIMESTAMP"}) {
        if (equalsIgnoringCase(word, field)) return true;
    }
    return equalsIgnoringCase(word.substr(0, kTimeStampPrefix.size()), kTimeStampPrefix);
}

/// The first conversion of the piece that takes a value; empty for literal text.
std::string_view conversionOf(std::string_view piece) {
    for (size_t percent = piece.find('%'); percent != piece.npos; percent = piece.find('%', percent)) {
        std::string_view rest = piece.substr(percent + 1);
        const Conversion conversion = takeConversion(rest);
        const size_t end = piece.size() - rest.size();
        if (conversion.letter != '%' && isOneOf(conversion.letter, kConversionLetters)) {
            return piece.substr(percent, end - percent);
        }
        percent = end;
    }
    return {};
}

std::vector<std::string> cutAfterConversions(std::string_view format) {
    std::vector<std::string> pieces;
    std::string piece;
    bool open = false;
    for (const char c : format) {
        piece += c;
        if (c == '%') {
            open = true;
        } else if (open && isOneOf(c, kConversionLetters)) {
            pieces.push_back(std::exchange(piece, ""));
            open = false;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

}  // namespace

woxFilenamePattern::woxFilenamePattern(const char* pattern) {
    if (pattern) status_ = parse(pattern);
}

woxFilenamePattern woxFilenamePattern::literal(std::string_view name) {
    woxFilenamePattern pattern(nullptr);
    if (!name.empty()) pattern.pieces_.emplace_back(name);
    pattern.literal_ = true;
    pattern.status_ = Status::Parsed;
    return pattern;
}

woxFilenamePattern::Status woxFilenamePattern::parse(std::string_view pattern) {
    const size_t comma = pattern.starts_with(',') ? pattern.npos : pattern.find(',');
    const std::string_view format = pattern.substr(0, comma);
    if (format.empty()) return Status::EmptyFormat;

    // The two ends go whatever they are, so that single quotes serve as well as double ones.
    if (format.size() > 2) pieces_ = cutAfterConversions(format.substr(1, format.size() - 2));
    quoted_ = format.size() >= 2 && format.front() == format.back() && isOneOf(format.front(), "\"'");
    if (comma == pattern.npos) return Status::Parsed;

    words_ = settingText::entriesOf(std::string(pattern.substr(comma + 1)).c_str());
    return words_.empty() ? Status::NoWords : Status::Parsed;
}

std::string woxFilenamePattern::expand(const Values& values) const {
    std::string name;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        name += i < words_.size() ? expandPiece(pieces_[i], words_[i], values) : pieces_[i];
    }
    return name;
}

std::string woxFilenamePattern::fault() const {
    if (literal_) return {};
    if (!quoted_) {
        return "the format is not enclosed in double quotes, which a shell takes away unless the option is quoted as "
               "well, as in '-fnpt:\"%s_%05d\",SPOOLNAME,DOCID'";
    }
    for (const std::string& word : words_) {
        if (!isField(word)) {
            return "the field \"" + word +
                   "\" is unknown; the fields are SPOOLNAME, PID, DOCID, PAGEID, TIMESTAMP and TIMESTAMP:format";
        }
    }
    for (size_t i = words_.size(); i < pieces_.size(); ++i) {
        const std::string_view conversion = conversionOf(pieces_[i]);
        if (conversion.empty()) continue;
        return formatText("conversion %zu of the format (%.*s) has no field: give a field for each conversion", i + 1,
                          static_cast<int>(conversion.size()), conversion.data());
    }
    // A precision of zero empties what it converts, which would leave the files only their extension.
    if (expand({.pageId = 1, .documentId = 1, .processId = "1", .spoolName = "spool"}).empty()) {
        return "the format makes an empty name, which would leave each file only its extension";
    }
    return {};
}
