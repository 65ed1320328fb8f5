#include "core/Builder/PDF/woxPDFFontProgram.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxProgramFace.h"
#include "deplibs/wox/libfont/Parser/woxTTFUtils.h"

namespace woxPDFFontProgram {

Kind kindOf(woxByteSpan program) {
    constexpr uint8_t kSegmentMarker = 0x80, kTextSegment = 1;
    const std::string_view start = asText(program.first(std::min<size_t>(program.size(), 16)));
    if (start.starts_with("%!PS-AdobeFont") || start.starts_with("%!FontType1") ||
        (program.size() > 1 && program[0] == kSegmentMarker && program[1] == kTextSegment)) {
        return Kind::Type1;
    }
    if (start.starts_with(std::string_view("\0\1\0\0", 4)) || start.starts_with("true")) return Kind::TrueType;
    if (start.starts_with("OTTO")) return Kind::OpenType;
    // The header of a CFF table: version 1, the header's own size, and offsets of 1 to 4 bytes.
    constexpr uint8_t kCFFVersion = 1, kSmallestHeader = 4, kLargestOffset = 4;
    if (program.size() > kSmallestHeader && program[0] == kCFFVersion && program[2] >= kSmallestHeader &&
        program[3] >= 1 && program[3] <= kLargestOffset) {
        return Kind::CFF;
    }
    return Kind::Unknown;
}

std::string nameOf(woxByteSpan program) {
    const std::string_view text = asText(program.first(std::min<size_t>(program.size(), 4096)));
    constexpr std::string_view kKey = "/FontName";
    const size_t key = text.find(kKey);
    if (key == text.npos) return {};
    const size_t begin = text.find('/', key + kKey.size());
    if (begin == text.npos) return {};
    const size_t end = text.find_first_of(" \t\r\n/", begin + 1);
    return std::string(text.substr(begin + 1, end == text.npos ? text.npos : end - begin - 1));
}

std::optional<zpdf::Rect> boundingBoxOf(woxByteSpan program) {
    const std::string_view text = asText(program.first(std::min<size_t>(program.size(), 8192)));
    const size_t key = text.find("/FontBBox");
    if (key == text.npos) return std::nullopt;
    const size_t open = text.find_first_of("{[", key);
    const size_t close = open == text.npos ? text.npos : text.find_first_of("}]", open);
    if (close == text.npos) return std::nullopt;
    std::array<double, 4> bounds{};
    std::string_view numbers = text.substr(open + 1, close - open - 1);
    for (double& bound : bounds) {
        const size_t begin = numbers.find_first_not_of(" \t\r\n");
        if (begin == numbers.npos) return std::nullopt;
        numbers.remove_prefix(begin);
        const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + numbers.size(), bound);
        if (error != std::errc()) return std::nullopt;
        numbers.remove_prefix(static_cast<size_t>(end - numbers.data()));
    }
    return zpdf::Rect{bounds[0], bounds[1], bounds[2], bounds[3]};
}

std::optional<sfnt_table_directory> tableDirectoryOf(woxByteSpan program, uint64_t at) {
    std::optional<sfnt_table_directory> directory = woxTTFUtils::tableDirectoryAt(program, at);
    if (!directory) return std::nullopt;
    for (const sfnt_table& table : directory->tables) {
        if (!hasBytes(program, table.offset, table.length)) return std::nullopt;
    }
    return directory;
}

std::optional<woxBytes> firstFaceOf(woxByteSpan collection) {
    // A collection's header: the tag, a version, the count of faces and the offset of each face's directory.
    constexpr size_t kFirstFaceOffset = 12;
    constexpr size_t kDirectoryHeader = woxTTFUtils::kDirectoryHeaderSize, kTableRecord = woxTTFUtils::kTableRecordSize;
    if (!asText(collection).starts_with("ttcf")) return std::nullopt;
    const std::optional<uint32_t> faces = readBigEndian<uint32_t>(collection, 8);
    const std::optional<uint32_t> at = readBigEndian<uint32_t>(collection, kFirstFaceOffset);
    if (!faces || *faces == 0 || !at) return std::nullopt;
    const std::optional<sfnt_table_directory> directory = tableDirectoryOf(collection, *at);
    if (!directory || directory->tables.empty()) return std::nullopt;

    const woxByteSpan records = collection.subspan(*at, kDirectoryHeader + kTableRecord * directory->tables.size());
    woxBytes face(records.begin(), records.end());
    for (size_t table = 0; table < directory->tables.size(); ++table) {
        face.resize(paddedToFour(face.size()));
        storeBigEndian<4>(&face[kDirectoryHeader + kTableRecord * table + 8], face.size());
        appendBytes(face, bytesOf(collection, directory->tables[table]));
    }
    face.resize(paddedToFour(face.size()));
    return face;
}

Widths::Widths(woxByteSpan program) : face_(woxProgramFace::of(program)) {}

Widths::~Widths() = default;

bool Widths::opens() const {
    return face_->face() != nullptr;
}

std::vector<std::string> Widths::glyphNames() const {
    const FT_Face face = face_->face();
    std::vector<std::string> names;
    if (!face || !FT_HAS_GLYPH_NAMES(face)) return names;
    constexpr size_t kLongestName = 128;
    std::array<char, kLongestName> name{};
    for (FT_Long index = 0; index < face->num_glyphs; ++index) {
        if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(index), name.data(), name.size()) != 0) continue;
        const std::string_view glyph(name.data());
        if (!glyph.empty() && glyph != ".notdef") names.emplace_back(glyph);
    }
    return names;
}

namespace {

/// The program's own width, or the given one where they differ only by the given one's rounding: by less than a unit,
/// which strict readers take as the same width; one a whole unit off they refuse.
std::optional<double> closestOf(std::optional<double> own, std::optional<double> given) {
    if (!own || !given) return own;
    // A given width reaches here through single precision, which errs from the fourth decimal of a width on, and can
    // bring a width a whole unit off within the unit: as the text's positions, it is read in thousandths.
    constexpr double kPlaces = 1000;
    const double rounded = std::round(*given * kPlaces) / kPlaces;
    return std::abs(rounded - *own) < 1 ? rounded : own;
}

}  // namespace

std::optional<double> Widths::of(std::string_view glyphName, uint8_t code, std::optional<double> given) const {
    return closestOf(of(glyphName, code), given);
}

std::optional<double> Widths::ofCharacter(uint16_t cid, std::optional<double> given) const {
    const FT_Face face = face_->face();
    if (!face || face->units_per_EM == 0) return std::nullopt;
    // A font dictionary of a CID-keyed program may measure its glyphs in units of its own, which FreeType's advances
    // leave out: the glyph loaded at a thousand pixels to the em measures its advance in thousandths.
    constexpr FT_F26Dot6 kThousandPixels = 1000 * 64;
    if (FT_Set_Char_Size(face, 0, kThousandPixels, 72, 72) != 0) return std::nullopt;
    if (FT_Load_Glyph(face, cid, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
    constexpr double kSixtyFourths = 64;
    return closestOf(static_cast<double>(face->glyph->advance.x) / kSixtyFourths, given);
}

bool Widths::lacks(std::string_view glyphName, uint8_t code) const {
    return face_->face() && FT_HAS_GLYPH_NAMES(face_->face()) && !of(glyphName, code);
}

bool Widths::lacksCharacter(uint16_t cid) const {
    const FT_Face face = face_->face();
    if (!face) return false;
    // FreeType finds the glyph of a CID-keyed program's id through its charset, and refuses an id without one.
    FT_Fixed advance = 0;
    return cid == 0 || FT_Get_Advance(face, cid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0;
}

std::optional<double> Widths::of(std::string_view glyphName, uint8_t code) const {
    const FT_Face face = face_->face();
    if (!face || face->units_per_EM == 0) return std::nullopt;
    FT_UInt index = 0;
    if (!glyphName.empty()) {
        if (!FT_HAS_GLYPH_NAMES(face)) return std::nullopt;
        const std::string name(glyphName);
        index = FT_Get_Name_Index(face, name.c_str());
        // Index 0 is .notdef, which a name other than its own does not find.
        if (index == 0 && glyphName != ".notdef") return std::nullopt;
    } else {
        const FT_CharMap own = face->charmap;
        if (!own || own->encoding == FT_ENCODING_UNICODE) return std::nullopt;
        index = FT_Get_Char_Index(face, code);
        if (index == 0) return std::nullopt;
    }
    // Unscaled, the advance is in the units of the em; the drivers of Type 1 and CFF programs read it without
    // decoding the outline.
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0) return std::nullopt;
    constexpr double kThousandths = 1000;
    return static_cast<double>(advance) * kThousandths / face->units_per_EM;
}

}  // namespace woxPDFFontProgram
