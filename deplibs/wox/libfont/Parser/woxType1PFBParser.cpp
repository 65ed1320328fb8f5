#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <optional>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

namespace {

constexpr size_t kSegmentHeaderSize = 6;

bool isSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

/// The encrypted part of a program in one piece, in binary, from the byte after "eexec" and its white space.
woxBytes encryptedPart(woxByteSpan program) {
    constexpr std::string_view kSwitch = "eexec";
    const std::string_view text = asText(program);
    const size_t keyword = text.find(kSwitch);
    if (keyword == text.npos) return {};
    size_t begin = keyword + kSwitch.size();
    // One white space ends the keyword; binary data may begin with a byte that looks like another.
    begin += text.compare(begin, 2, "\r\n") == 0 ? 2 : 1;
    const woxByteSpan rest = clampedSpan(program, begin);
    const auto isHex = [](uint8_t c) { return std::isxdigit(c) != 0; };
    if (rest.size() < 4 || !std::all_of(rest.begin(), rest.begin() + 4, isHex))
        return woxBytes(rest.begin(), rest.end());

    woxBytes binary;
    int high = -1;
    for (const uint8_t c : rest) {
        if (isSpace(c)) continue;
        if (!isHex(c)) break;
        const int digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            binary.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return binary;
}

/// The eexec encryption of Type 1 programs, with its four leading bytes dropped.
std::string decrypted(woxByteSpan encrypted) {
    constexpr uint16_t kKey = 55665, kC1 = 52845, kC2 = 22719;
    constexpr size_t kLeadingBytes = 4;
    if (encrypted.size() <= kLeadingBytes) return {};
    uint16_t r = kKey;
    const auto next = [&r](uint8_t c) {
        const auto plain = static_cast<char>(c ^ (r >> 8));
        // In unsigned arithmetic: the product leaves an int, and only its low 16 bits count.
        r = static_cast<uint16_t>((static_cast<unsigned>(c) + r) * kC1 + kC2);
        return plain;
    };
    for (size_t i = 0; i < kLeadingBytes; ++i) next(encrypted[i]);
    // Programs are tens of kilobytes, each byte of which is decrypted: written in place, not appended.
    std::string plain(encrypted.size() - kLeadingBytes, '\0');
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = next(encrypted[kLeadingBytes + i]);
    return plain;
}

/// The words of a decrypted program from `at` on, past white space: a name ends where the next one begins.
struct Words {
    std::string_view text;
    size_t at = 0;

    void skipSpace() {
        while (at < text.size() && isSpace(static_cast<uint8_t>(text[at]))) ++at;
    }
    std::string_view next() {
        const size_t begin = at;
        while (at < text.size() && !isSpace(static_cast<uint8_t>(text[at])) && (at == begin || text[at] != '/')) ++at;
        return text.substr(begin, at - begin);
    }
    /// Steps over `size` bytes of binary data; false where they run past the end.
    bool skip(uint64_t size) {
        if (size > text.size() - std::min(at, text.size())) return false;
        at += size;
        return true;
    }
};

}  // namespace

std::vector<std::string> woxType1PFBParser::glyphNames(woxByteSpan program) {
    const std::string text = decrypted(encryptedPart(program));
    const size_t charStrings = text.find("/CharStrings");
    if (charStrings == std::string::npos) return {};
    // Each glyph is "/name length RD <length bytes> ND"; the dictionary ends with "end".
    Words words{text, charStrings + std::string_view("/CharStrings").size()};
    std::vector<std::string> names;
    bool begun = false;
    while (words.at < text.size()) {
        words.skipSpace();
        const std::string_view token = words.next();
        if (token.empty()) break;
        if (token == "end") return names;
        if (token == "begin") begun = true;
        if (!begun || token.front() != '/') continue;
        words.skipSpace();
        const std::string_view length = words.next();
        uint64_t size = 0;
        const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), size);
        if (error != std::errc() || end != length.data() + length.size()) return {};
        words.skipSpace();
        words.next();  // RD or -|
        ++words.at;    // the one blank before the binary data
        if (!words.skip(size)) return {};
        if (token != "/.notdef") names.emplace_back(token.substr(1));
    }
    return {};
}

std::optional<std::string> woxType1PFBParser::whatStrictReadersRefuse(woxByteSpan program) {
    const bool inSegments = !program.empty() && program[0] == woxType1PFBRepresentation::kSegmentMarker;
    const std::unique_ptr<woxType1PFBRepresentation> segments =
        inSegments ? woxType1PFBParser().parseProgram(program) : nullptr;
    const std::string text = segments ? decrypted(segments->getBinaryData()) : decrypted(encryptedPart(program));
    Words words{text};
    // Each subroutine is "dup index length RD <length bytes> NP", each glyph "/name length RD <length bytes> ND", with
    // "-|", "|-", "|" or "noaccess put" and "noaccess def" for the procedures.
    constexpr std::string_view kEnds[] = {"NP", "|", "ND", "|-", "noaccess"};
    std::string_view beforeLength, length;
    bool inGlyphs = false;
    while (words.at < text.size()) {
        words.skipSpace();
        const std::string_view token = words.next();
        if (token.empty()) break;
        if (token == "/CharStrings") inGlyphs = true;
        if (inGlyphs && token == "end") break;
        uint64_t size = 0;
        const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), size);
        const bool binary = (token == "RD" || token == "-|") && !length.empty() && error == std::errc() &&
                            end == length.data() + length.size();
        if (!binary) {
            beforeLength = std::exchange(length, token);
            continue;
        }
        if (inGlyphs && beforeLength == "/") return "a glyph of it has an empty name";
        ++words.at;  // the one blank before the binary data
        if (!words.skip(size)) return "a subroutine or glyph of it runs past its end";
        words.skipSpace();
        if (std::ranges::find(kEnds, words.next()) == std::end(kEnds)) {
            return "a subroutine or glyph of it is longer than it says";
        }
        beforeLength = length = {};
    }
    return std::nullopt;
}

std::unique_ptr<woxFontRepresentation> woxType1PFBParser::parse(woxIOStream* stream) {
    if (!stream) return nullptr;
    return parseProgram(woxFontUtils::readRest(*stream));
}

std::unique_ptr<woxFontRepresentation> woxType1PFBParser::parse(const char* path) {
    if (!path) return nullptr;
    setName(path);
    errno = 0;
    const std::optional<woxBytes> file = woxUtils::readFile(path);
    if (!file) throwMessage(ErrorId::FileOpenFailed, path, std::strerror(errno));
    return parseProgram(*file);
}

std::unique_ptr<woxType1PFBRepresentation> woxType1PFBParser::parseProgram(woxByteSpan program) const {
    using Segment = woxType1PFBRepresentation::SegmentType;
    enum Part { kClearText, kEncrypted, kTrailer, kPartCount };

    std::optional<woxBytes> parts[kPartCount];
    woxByteReader reader(program);
    int part = kClearText;
    while (!reader.atEnd()) {
        const int expected = part == kEncrypted ? Segment::kBinarySegment : Segment::kASCIISegment;
        const size_t headerAt = reader.offset();
        if (!checkType(reader, expected, part == kTrailer ? 2 : 1)) break;
        const uint8_t type = program[headerAt + 1];
        if (type == Segment::kEndOfFile) break;

        // A segment of the other kind ends the part that is being read.
        if (part == kClearText && type == Segment::kBinarySegment) part = kEncrypted;
        if (part == kEncrypted && type == Segment::kASCIISegment) part = kTrailer;
        if (part == kTrailer && type == Segment::kBinarySegment) {
            warn("\n==>CS=%s Warning! Binary segment after the trailer while parsing PFB content.", orEmpty(getName()));
            break;
        }

        const woxByteSpan data = reader.take(loadLittleEndian<uint32_t>(&program[headerAt + 2]));
        if (reader.overran()) {
            warn("\n==>CS=%s Warning! Segment length beyond the end of the data while parsing PFB content.",
                 orEmpty(getName()));
            parts[part].reset();
            break;
        }
        if (!parts[part]) parts[part].emplace();
        appendBytes(*parts[part], data);
    }

    for (const Part clearText : {kClearText, kTrailer}) {
        if (parts[clearText]) woxFontUtils::cr2lf(*parts[clearText]);
    }
    auto font = std::make_unique<woxType1PFBRepresentation>();
    font->setName(getName());
    if (parts[kClearText]) font->setASCII1Data(std::move(*parts[kClearText]));
    if (parts[kEncrypted]) font->setBinaryData(std::move(*parts[kEncrypted]));
    if (parts[kTrailer]) font->setASCII2Data(std::move(*parts[kTrailer]));
    return font;
}

bool woxType1PFBParser::checkType(woxByteReader& reader, int expectedType, int section) const {
    const woxByteSpan rest = reader.rest();
    if (rest[0] != woxType1PFBRepresentation::kSegmentMarker) {
        warn("\n==>CS=%s Warning! Bad magic number: %d (128 expected) in section %d while parsing PFB content.",
             orEmpty(getName()), rest[0], section);
        return false;
    }
    const int type = rest.size() > 1 ? rest[1] : -1;
    if (type == woxType1PFBRepresentation::kEndOfFile) return reader.skip(2);
    if (type != woxType1PFBRepresentation::kASCIISegment && type != woxType1PFBRepresentation::kBinarySegment) {
        warn("\n==>CS=%s Warning! Unexpected type: %d (%d expected) in section %d while parsing PFB content.",
             orEmpty(getName()), type, expectedType, section);
        return false;
    }
    if (rest.size() < kSegmentHeaderSize) {
        warn("\n==>CS=%s Warning! Segment header cut off in section %d while parsing PFB content.", orEmpty(getName()),
             section);
        return false;
    }
    return reader.skip(kSegmentHeaderSize);
}

void woxType1PFBParser::warn(const char* format, ...) const {
    if (!getLogStream()) return;
    va_list values;
    va_start(values, format);
    getLogStream()->logList(format, values);
    va_end(values);
}
