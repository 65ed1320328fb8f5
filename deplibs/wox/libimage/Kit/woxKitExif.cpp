#include "deplibs/wox/libimage/Kit/woxKitExif.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "deplibs/wox/common/woxChecked.h"

namespace wox::kit {
namespace {

using namespace std::string_view_literals;

enum class Marker : uint8_t {
    FirstFrame = 0xC0,
    HuffmanTables = 0xC4,
    Extension = 0xC8,
    ArithmeticConditioning = 0xCC,
    LastFrame = 0xCF,
    StartOfImage = 0xD8,
    EndOfImage = 0xD9,
    StartOfScan = 0xDA,
    App1 = 0xE1,
    Comment = 0xFE,
};

enum class Tag : uint16_t {
    Make = 0x010F,
    Model = 0x0110,
    Orientation = 0x0112,
    XResolution = 0x011A,
    YResolution = 0x011B,
    ResolutionUnit = 0x0128,
    ThumbnailOffset = 0x0201,
    ThumbnailLength = 0x0202,
    ExposureTime = 0x829A,
    FNumber = 0x829D,
    ExifDirectory = 0x8769,
    ExposureProgram = 0x8822,
    IsoSpeedRatings = 0x8827,
    ExifVersion = 0x9000,
    DateTimeOriginal = 0x9003,
    CompressedBitsPerPixel = 0x9102,
    ShutterSpeedValue = 0x9201,
    ApertureValue = 0x9202,
    BrightnessValue = 0x9203,
    ExposureBiasValue = 0x9204,
    MaxApertureValue = 0x9205,
    SubjectDistance = 0x9206,
    MeteringMode = 0x9207,
    LightSource = 0x9208,
    Flash = 0x9209,
    FocalLength = 0x920A,
    UserComment = 0x9286,
    PixelXDimension = 0xA002,
    PixelYDimension = 0xA003,
    InteroperabilityDirectory = 0xA005,
    FocalPlaneXResolution = 0xA20E,
    FocalPlaneYResolution = 0xA20F,
    FocalPlaneResolutionUnit = 0xA210,
};

enum class ValueType : uint16_t {
    Byte = 1,
    Ascii,
    Short,
    Long,
    Rational,
    SignedByte,
    Undefined,
    SignedShort,
    SignedLong,
    SignedRational,
    Float,
    Double,
};

constexpr uint8_t kValueSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

constexpr std::pair<Tag, float _til_exif::*> kPlainFloats[] = {
    {Tag::XResolution, &_til_exif::xResolution},
    {Tag::YResolution, &_til_exif::yResolution},
    {Tag::ExposureTime, &_til_exif::exposureTime},
    {Tag::FNumber, &_til_exif::apertureFNumber},
    {Tag::BrightnessValue, &_til_exif::brightness},
    {Tag::ExposureBiasValue, &_til_exif::exposureBias},
    {Tag::SubjectDistance, &_til_exif::distance},
    {Tag::FocalLength, &_til_exif::focalLength},
    {Tag::FocalPlaneXResolution, &_til_exif::focalPlaneXRes},
    {Tag::FocalPlaneYResolution, &_til_exif::focalPlaneYRes},
};

constexpr std::pair<Tag, int _til_exif::*> kPlainIntegers[] = {
    {Tag::ExposureProgram, &_til_exif::exposureProgram},
    {Tag::CompressedBitsPerPixel, &_til_exif::compressionLevel},
    {Tag::MeteringMode, &_til_exif::meteringMode},
    {Tag::LightSource, &_til_exif::lightSource},
};

struct TextTag {
    Tag tag;
    std::string _til_exif::*field;
    size_t limit;
};

constexpr TextTag kTexts[] = {
    {Tag::ExifVersion, &_til_exif::version, 4},
    {Tag::Make, &_til_exif::cameraMake, 31},
    {Tag::Model, &_til_exif::cameraModel, 39},
    {Tag::DateTimeOriginal, &_til_exif::dateTime, 19},
};

std::string_view upToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

float inchesPerUnit(int unit) {
    constexpr float kFactors[] = {0, 1, 1, 0.3937007874f, 0.03937007874f, 0.00003937007874f};
    return unit >= 0 && unit < std::ssize(kFactors) ? kFactors[unit] : 0;
}

std::string userComment(std::string_view text) {
    constexpr size_t kCharacterCodeSize = 8;
    constexpr size_t kLimit = 199;
    if (text.starts_with("ASCII")) text.remove_prefix(std::min(text.size(), kCharacterCodeSize));
    text = upToNul(text);
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1).substr(0, kLimit));
}

std::string segmentComment(std::string_view text) {
    constexpr size_t kLimit = 1000;
    text = text.substr(0, kLimit);
    std::string comment;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (text.substr(i).starts_with("\r\n")) continue;
        comment += (c >= ' ' && c <= '~') || c == '\n' || c == '\t' ? c : '?';
    }
    return comment;
}

/// Reads the TIFF structure of one EXIF block into the record.
class ExifBlock {
public:
    ExifBlock(woxByteSpan tiff, _til_exif& exif) : tiff_(tiff), exif_(exif) {}

    bool read() {
        constexpr uint32_t kHeaderSize = 8;
        if (tiff_.size() < kHeaderSize) return false;
        bigEndian_ = asText(tiff_).starts_with("MM\0*"sv);
        if (!bigEndian_ && !asText(tiff_).starts_with("II*\0"sv)) return false;

        // Some writers state a wrong offset, so the usual place is tried as well. Where the offset is right, that
        // place holds values, and failing to read them as a directory means nothing.
        const uint32_t stated = load<uint32_t>(tiff_.data() + 4);
        const _til_exif before = exif_;
        if (!readDirectory(kHeaderSize, 0)) {
            if (stated <= kHeaderSize) return false;
            exif_ = before;
            visited_.clear();
        }
        if (stated > kHeaderSize && !readDirectory(stated, 0)) return false;

        if (exif_.focalPlaneXRes != 0) {
            exif_.ccdWidth = static_cast<float>(longestSide_ * exif_.focalPlaneUnits / exif_.focalPlaneXRes);
        }
        return true;
    }

private:
    struct Entry {
        Tag tag;
        ValueType type;
        woxByteSpan value;
    };

    template <std::integral T>
    T load(const uint8_t* bytes) const {
        return bigEndian_ ? loadBigEndian<T>(bytes) : loadLittleEndian<T>(bytes);
    }

    template <std::integral T>
    double ratio(const uint8_t* bytes) const {
        const T denominator = load<T>(bytes + 4);
        return denominator == 0 ? 0 : static_cast<double>(load<T>(bytes)) / denominator;
    }

    double number(const Entry& entry) const {
        if (entry.value.empty()) return 0;
        const uint8_t* bytes = entry.value.data();
        switch (entry.type) {
        case ValueType::Byte: return bytes[0];
        case ValueType::SignedByte: return load<int8_t>(bytes);
        case ValueType::Short: return load<uint16_t>(bytes);
        case ValueType::SignedShort: return load<int16_t>(bytes);
        case ValueType::Long: return load<uint32_t>(bytes);
        case ValueType::SignedLong: return load<int32_t>(bytes);
        case ValueType::Rational: return ratio<uint32_t>(bytes);
        case ValueType::SignedRational: return ratio<int32_t>(bytes);
        case ValueType::Float: return std::bit_cast<float>(load<uint32_t>(bytes));
        case ValueType::Double: return std::bit_cast<double>(load<uint64_t>(bytes));
        default: return 0;
        }
    }

    std::optional<Entry> entryAt(const uint8_t* bytes) const {
        constexpr uint64_t kInlineSize = 4;
        const uint16_t type = load<uint16_t>(bytes + 2);
        if (type == 0 || type >= std::size(kValueSizes)) return std::nullopt;
        const uint64_t size = uint64_t{kValueSizes[type]} * load<uint32_t>(bytes + 4);
        const uint64_t offset = size > kInlineSize ? load<uint32_t>(bytes + 8) : bytes + 8 - tiff_.data();
        if (!hasBytes(tiff_, offset, size)) return std::nullopt;
        return Entry{Tag{load<uint16_t>(bytes)}, ValueType{type}, tiff_.subspan(offset, size)};
    }

    bool readDirectory(uint64_t offset, int depth) {
        constexpr int kDeepestNesting = 4;
        constexpr uint64_t kEntrySize = 12;
        if (depth > kDeepestNesting || !hasBytes(tiff_, offset, 2)) return false;
        // Thousands of links to one directory on each level would otherwise take for ever.
        if (!visited_.emplace(offset, depth).second) return true;
        const uint64_t start = offset + 2;
        const uint64_t end = start + kEntrySize * load<uint16_t>(tiff_.data() + offset);
        if (end > tiff_.size()) return false;

        uint64_t thumbnailOffset = 0;
        uint64_t thumbnailLength = 0;
        for (uint64_t position = start; position < end; position += kEntrySize) {
            const std::optional<Entry> entry = entryAt(tiff_.data() + position);
            if (!entry) return false;
            const auto value = saturatingCast<uint32_t>(number(*entry));
            switch (entry->tag) {
            case Tag::ExifDirectory:
            case Tag::InteroperabilityDirectory:
                if (!readDirectory(value, depth + 1)) return false;
                break;
            case Tag::ThumbnailOffset: thumbnailOffset = value; break;
            case Tag::ThumbnailLength: thumbnailLength = value; break;
            default: store(*entry);
            }
        }
        if (thumbnailOffset && thumbnailLength && hasBytes(tiff_, thumbnailOffset, thumbnailLength)) {
            const woxByteSpan thumbnail = tiff_.subspan(thumbnailOffset, thumbnailLength);
            exif_.thumbnail.assign(thumbnail.begin(), thumbnail.end());
        }
        const uint32_t next = hasBytes(tiff_, end, 4) ? load<uint32_t>(tiff_.data() + end) : 0;
        return next == 0 || readNextDirectory(next, depth + 1);
    }

    /// The linked directory describes the thumbnail, whose 72 dpi must not replace the picture's resolution.
    bool readNextDirectory(uint64_t offset, int depth) {
        const float x = exif_.xResolution;
        const float y = exif_.yResolution;
        const float unit = exif_.resolutionUnit;
        const bool sound = readDirectory(offset, depth);
        if (x != 0) {
            exif_.xResolution = x;
            exif_.yResolution = y;
            if (unit != 0) exif_.resolutionUnit = unit;
        }
        return sound;
    }

    void store(const Entry& entry) {
        const double value = number(entry);
        const int whole = saturatingCast<int>(value);
        for (const auto& [tag, field] : kPlainFloats) {
            if (tag == entry.tag) exif_.*field = static_cast<float>(value);
        }
        for (const auto& [tag, field] : kPlainIntegers) {
            if (tag == entry.tag) exif_.*field = whole;
        }
        for (const auto& [tag, field, limit] : kTexts) {
            if (tag == entry.tag) exif_.*field = upToNul(asText(entry.value).substr(0, limit));
        }
        switch (entry.tag) {
        case Tag::Orientation: exif_.orientation = whole >= 1 && whole <= 8 ? whole : 0; break;
        case Tag::Flash: exif_.flashUsed = (whole & 0b111) != 0; break;
        case Tag::ResolutionUnit: exif_.resolutionUnit = inchesPerUnit(whole); break;
        case Tag::FocalPlaneResolutionUnit: exif_.focalPlaneUnits = inchesPerUnit(whole); break;
        case Tag::IsoSpeedRatings: exif_.isoEquivalent = whole < 50 ? saturatingCast<int>(whole * 200.0) : whole; break;
        case Tag::UserComment: exif_.comments = userComment(asText(entry.value)); break;
        case Tag::PixelXDimension:
        case Tag::PixelYDimension: longestSide_ = std::max(longestSide_, value); break;
        case Tag::ShutterSpeedValue:
            if (exif_.exposureTime == 0) exif_.exposureTime = static_cast<float>(std::exp2(-value));
            break;
        case Tag::ApertureValue:
        case Tag::MaxApertureValue:
            if (exif_.apertureFNumber == 0) exif_.apertureFNumber = static_cast<float>(std::exp2(value / 2));
            break;
        default: break;
        }
    }

    woxByteSpan tiff_;
    _til_exif& exif_;
    bool bigEndian_ = false;
    double longestSide_ = 0;
    std::set<std::pair<uint64_t, int>> visited_;
};

std::optional<Marker> nextMarker(woxByteReader& reader) {
    constexpr int kMostFillBytes = 6;
    for (int fillBytes = 0; fillBytes <= kMostFillBytes; ++fillBytes) {
        const uint8_t byte = reader.u8();
        if (byte != 0xFF) return reader.overran() ? std::nullopt : std::optional(Marker{byte});
    }
    return std::nullopt;
}

bool isFrameHeader(Marker marker) {
    return marker >= Marker::FirstFrame && marker <= Marker::LastFrame && marker != Marker::HuffmanTables &&
           marker != Marker::Extension && marker != Marker::ArithmeticConditioning;
}

void readFrameHeader(Marker marker, woxByteSpan segment, _til_exif& exif) {
    woxByteReader reader(segment);
    reader.skip(1);
    exif.height = reader.u16();
    exif.width = reader.u16();
    exif.isColor = reader.u8() == 3;
    exif.process = static_cast<int>(marker);
}

}  // namespace

std::optional<_til_exif> scanExif(woxByteSpan jpeg) {
    constexpr int kMostSegments = 20;
    constexpr std::string_view kExifStart = "Exif\0\0"sv;

    woxByteReader reader(jpeg);
    if (reader.u8() != 0xFF || Marker{reader.u8()} != Marker::StartOfImage) return std::nullopt;

    _til_exif exif;
    bool sawComment = false;
    for (int count = 0; count < kMostSegments; ++count) {
        const std::optional<Marker> marker = nextMarker(reader);
        const uint16_t length = reader.u16();
        if (!marker || marker == Marker::EndOfImage || length < 2) break;
        const woxByteSpan segment = reader.take(length - 2);
        if (reader.overran()) break;

        const std::string_view text = asText(segment);
        if (marker == Marker::StartOfScan) return exif.isExif ? std::optional(std::move(exif)) : std::nullopt;
        if (isFrameHeader(*marker)) {
            readFrameHeader(*marker, segment, exif);
        } else if (marker == Marker::App1 && text.starts_with("Exif")) {
            exif.isExif = text.starts_with(kExifStart) && ExifBlock(segment.subspan(kExifStart.size()), exif).read();
        } else if (marker == Marker::Comment && !std::exchange(sawComment, true)) {
            exif.comments = segmentComment(text);
        }
    }
    return std::nullopt;
}

}  // namespace wox::kit
