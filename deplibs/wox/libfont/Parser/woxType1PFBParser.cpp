#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <optional>

#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxUtils.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

namespace {

constexpr size_t kSegmentHeaderSize = 6;

}  // namespace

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
