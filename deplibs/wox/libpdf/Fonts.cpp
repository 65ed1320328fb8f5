#include "deplibs/wox/libpdf/Fonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libpdf/Error.h"
#include "deplibs/wox/libpdf/File.h"

namespace zpdf {
namespace {

/// Clear text, encrypted part and closing zeros.
using Type1Sections = std::array<std::string, 3>;

constexpr uint8_t kSegmentMarker = 0x80, kBinarySegment = 2, kEndSegment = 3;

Type1Sections joinSegments(woxByteSpan data) {
    Type1Sections sections;
    woxByteReader reader(data);
    while (reader.u8() == kSegmentMarker) {
        const uint8_t type = reader.u8();
        if (type == kEndSegment) break;
        const uint32_t length = reader.littleEndian<uint32_t>();
        const size_t section = type == kBinarySegment ? 1 : sections[1].empty() ? 0 : 2;
        sections[section] += asText(reader.take(std::min<size_t>(length, reader.remaining())));
    }
    return sections;
}

Type1Sections splitPlainProgram(std::string_view text) {
    constexpr std::string_view kSwitch = "currentfile eexec";
    const size_t keyword = text.find(kSwitch);
    if (keyword == std::string_view::npos) return {};
    const size_t begin = std::min(text.find_first_not_of(" \t\r\n", keyword + kSwitch.size()), text.size());
    const size_t end = std::min(text.find(std::string(32, '0'), begin), text.size());
    return {std::string(text.substr(0, begin)), std::string(text.substr(begin, end - begin)),
            std::string(text.substr(end))};
}

/// Some producers write a font name with PostScript's delimiters in it, "/FontName /Face[varl,varqu]Regular def",
/// which a strict reader takes for a name and an array, and then cannot read the program at all. Such characters
/// become hyphens, one for one, so the clear text keeps its length; nothing else refers to the program's own name.
void makeFontNameReadable(std::string& clear) {
    constexpr std::string_view kKey = "/FontName";
    const size_t key = clear.find(kKey);
    if (key == std::string::npos) return;
    const size_t name = clear.find_first_not_of(" \t\r\n", key + kKey.size());
    if (name == std::string::npos || clear[name] != '/') return;
    const size_t end = std::min(clear.find_first_of(" \t\r\n", name + 1), clear.size());
    for (size_t i = name + 1; i < end; ++i) {
        if (std::string_view("()<>[]{}/%").find(clear[i]) != std::string_view::npos) clear[i] = '-';
    }
}

/// Some producers give codes without a glyph an empty name in the encoding, "dup 127 / put", which FreeType reads as
/// no glyph and a strict reader cannot read at all. Such entries become blanks, so the clear text keeps its length.
void dropEmptyGlyphNames(std::string& clear) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (size_t slash = clear.find('/'); slash != std::string::npos; slash = clear.find('/', slash + 1)) {
        if (slash + 1 >= clear.size() || !isBlank(clear[slash + 1])) continue;
        size_t end = slash + 1;
        while (end < clear.size() && isBlank(clear[end])) ++end;
        if (clear.compare(end, 3, "put") != 0) continue;
        size_t begin = slash;
        while (begin > 0 && isBlank(clear[begin - 1])) --begin;
        const size_t digitsEnd = begin;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(clear[begin - 1]))) --begin;
        if (begin == digitsEnd) continue;
        while (begin > 0 && isBlank(clear[begin - 1])) --begin;
        if (begin < 3 || clear.compare(begin - 3, 3, "dup") != 0) continue;
        std::fill(clear.begin() + static_cast<ptrdiff_t>(begin - 3), clear.begin() + static_cast<ptrdiff_t>(end + 3),
                  ' ');
    }
}

/// The program's stream, whose bytes are the stored data where they decode to it.
Ref addProgramStream(File& file, Dict entries, std::string_view program, const StoredProgram* stored) {
    if (stored && asText(stored->decoded) == program) {
        return file.addStream(std::move(entries), program, asText(stored->flate));
    }
    return file.addStream(std::move(entries), program);
}

Ref addType1Program(File& file, woxByteSpan data, const StoredProgram* stored) {
    const bool segmented = !data.empty() && data[0] == kSegmentMarker;
    auto [clear, encrypted, trailer] = segmented ? joinSegments(data) : splitPlainProgram(asText(data));
    makeFontNameReadable(clear);
    dropEmptyGlyphNames(clear);
    if (clear.empty() || encrypted.empty()) throw Error("A Type 1 font program is damaged");
    return addProgramStream(
        file, Dict().set("Length1", clear.size()).set("Length2", encrypted.size()).set("Length3", trailer.size()),
        clear + encrypted + trailer, stored);
}

/// The bare table can be embedded in every PDF version and in PDF/A-1; the OpenType file around it cannot.
woxByteSpan compactFontTable(woxByteSpan data) {
    woxByteReader reader(data);
    if (asText(reader.take(4)) != "OTTO") return data;
    int tables = reader.u16();
    reader.skip(6);
    while (tables-- > 0 && !reader.overran()) {
        const std::string_view tag = asText(reader.take(4));
        reader.skip(4);
        const uint32_t offset = reader.u32(), length = reader.u32();
        if (tag == "CFF " && hasBytes(data, offset, length)) return data.subspan(offset, length);
    }
    throw Error("An OpenType font has no CFF table");
}

/// `cidSet` names the CIDs that a composite font defines.
Ref addDescriptor(File& file, const std::string& name, const FontDescriptor& font,
                  std::optional<Ref> cidSet = std::nullopt) {
    constexpr int kFixedPitch = 1, kSerif = 2, kSymbolic = 4, kNonSymbolic = 32, kItalic = 64, kForceBold = 1 << 18;
    const int flags = font.fixedPitch * kFixedPitch | font.serif * kSerif | font.italic * kItalic |
                      font.bold * kForceBold | (font.symbolic ? kSymbolic : kNonSymbolic);
    Dict entries("FontDescriptor");
    entries.setName("FontName", name).set("Flags", flags).set("FontBBox", font.boundingBox);
    entries.set("ItalicAngle", font.italicAngle).set("Ascent", font.ascent).set("Descent", font.descent);
    entries.set("CapHeight", font.capHeight).set("StemV", font.stemV);
    if (!font.charSet.empty()) entries.setText("CharSet", font.charSet);
    if (cidSet) entries.set("CIDSet", *cidSet);
    if (font.program) {
        entries.set(font.program->kind == FontProgram::Kind::Type1      ? "FontFile"
                    : font.program->kind == FontProgram::Kind::TrueType ? "FontFile2"
                                                                        : "FontFile3",
                    font.program->stream);
    }
    return file.add(entries);
}

Ref addToUnicode(File& file, const Characters& characters, int codeSize) {
    constexpr size_t kLargestBlock = 100;
    const int digits = 2 * codeSize;
    std::vector<std::string> lines;
    for (const auto& [code, character] : characters) {
        if (character.unicode.empty()) continue;
        appendHex(lines.emplace_back(formatText("<%0*X> <", digits, code)), toUtf16(character.unicode));
    }

    std::string map = formatText(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<%.*s> <%.*s>\nendcodespacerange\n",
        digits, "0000", digits, "FFFF");
    for (size_t first = 0; first < lines.size(); first += kLargestBlock) {
        const size_t count = std::min(kLargestBlock, lines.size() - first);
        map += formatText("%zu beginbfchar\n", count);
        for (size_t i = first; i < first + count; ++i) map.append(lines[i]).append(">\n");
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return file.addStream({}, map);
}

void setSingleByteCharacters(File& file, Dict& entries, const Characters& characters) {
    const int first = characters.empty() ? 0 : characters.begin()->first;
    const int last = characters.empty() ? 0 : characters.rbegin()->first;
    std::vector<double> widths(last - first + 1);
    for (const auto& [code, character] : characters) widths[code - first] = character.width;
    entries.set("FirstChar", first).set("LastChar", last).set("Widths", Array::of(widths));
    entries.set("ToUnicode", addToUnicode(file, characters, 1));
}

Array differences(const Characters& characters) {
    Array names;
    int next = -1;
    for (const auto& [code, character] : characters) {
        if (character.glyphName.empty()) continue;
        if (code != next) names.add(code);
        names.add(Value::name(character.glyphName));
        next = code + 1;
    }
    return names;
}

/// One bit for each CID that the font maps to a glyph, the first the highest of its byte; CID 0 is always there.
Ref addCIDSet(File& file, const Characters& characters) {
    std::string set(characters.empty() ? 1 : characters.rbegin()->first / 8 + 1, '\0');
    set[0] = static_cast<char>(0x80);
    for (const auto& [code, character] : characters) set[code / 8] |= static_cast<char>(0x80 >> (code % 8));
    return file.addStream({}, set);
}

Ref addGlyphMap(File& file, const Characters& characters) {
    woxBytes map(characters.empty() ? 2 : 2 * (characters.rbegin()->first + 1));
    for (const auto& [code, character] : characters) storeBigEndian<2>(&map[2 * code], character.glyphId);
    return file.addStream({}, asText(map));
}

}  // namespace

FontProgram addFontProgram(File& file, FontProgram::Kind kind, woxByteSpan data, const StoredProgram* stored) {
    if (kind == FontProgram::Kind::Type1) return {kind, addType1Program(file, data, stored)};
    if (kind == FontProgram::Kind::TrueType) {
        return {kind, addProgramStream(file, Dict().set("Length1", data.size()), asText(data), stored)};
    }
    const char* subtype = kind == FontProgram::Kind::CFF ? "Type1C" : "CIDFontType0C";
    return {kind, addProgramStream(file, Dict().setName("Subtype", subtype), asText(compactFontTable(data)), stored)};
}

void writeFont(File& file, Ref object, const SimpleFont& font) {
    Dict entries("Font", font.isTrueType ? "TrueType" : "Type1");
    entries.setName("BaseFont", font.name);
    setSingleByteCharacters(file, entries, font.characters);
    // WinAnsiEncoding shows code 160 as a space, but readers and validators look for a glyph "nbspace", which few
    // fonts have: the code names the space outright.
    constexpr uint8_t kNoBreakSpace = 0xA0;
    const auto noBreakSpace = font.characters.find(kNoBreakSpace);
    std::optional<Characters> named;
    if (font.winAnsiBase && noBreakSpace != font.characters.end() && noBreakSpace->second.glyphName.empty()) {
        named.emplace(font.characters).at(kNoBreakSpace).glyphName = "space";
    }
    if (const Array names = differences(named ? *named : font.characters); !names.empty()) {
        Dict encoding("Encoding");
        if (font.winAnsiBase) encoding.setName("BaseEncoding", "WinAnsiEncoding");
        entries.set("Encoding", encoding.set("Differences", names));
    } else if (font.winAnsiBase) {
        entries.setName("Encoding", "WinAnsiEncoding");
    }
    if (font.descriptor) entries.set("FontDescriptor", addDescriptor(file, font.name, *font.descriptor));
    file.write(object, entries);
}

void writeFont(File& file, Ref object, const CompositeFont& font) {
    const bool isTrueType = font.descriptor.program && font.descriptor.program->kind == FontProgram::Kind::TrueType;
    Array widths;
    for (const auto& [code, character] : font.characters) widths.add(code).add(Array{character.width});

    Dict glyphs("Font", isTrueType ? "CIDFontType2" : "CIDFontType0");
    glyphs.setName("BaseFont", font.name).set("W", widths);
    glyphs.set("CIDSystemInfo", Dict()
                                    .setText("Registry", font.collection.registry)
                                    .setText("Ordering", font.collection.ordering)
                                    .set("Supplement", font.collection.supplement));
    // The CIDs of a TrueType font are the ones its map gives a glyph, which PDF/A lists for a subset.
    const std::optional<Ref> cidSet = isTrueType ? std::optional(addCIDSet(file, font.characters)) : std::nullopt;
    glyphs.set("FontDescriptor", addDescriptor(file, font.name, font.descriptor, cidSet));
    if (isTrueType) glyphs.set("CIDToGIDMap", addGlyphMap(file, font.characters));

    Dict entries("Font", "Type0");
    entries.setName("BaseFont", font.name).setName("Encoding", "Identity-H");
    entries.set("DescendantFonts", Array{file.add(glyphs)});
    file.write(object, entries.set("ToUnicode", addToUnicode(file, font.characters, 2)));
}

void writeFont(File& file, Ref object, const Type3Font& font) {
    Dict procedures;
    for (const auto& [name, procedure] : font.procedures) procedures.set(name, file.addStream({}, procedure));

    Dict entries("Font", "Type3");
    entries.set("FontBBox", font.boundingBox).set("FontMatrix", Matrix::scaling(0.001, 0.001));
    entries.set("CharProcs", procedures).set("Resources", Dict());
    entries.set("Encoding", Dict("Encoding").set("Differences", differences(font.characters)));
    setSingleByteCharacters(file, entries, font.characters);
    file.write(object, entries);
}

}  // namespace zpdf
