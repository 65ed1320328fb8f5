#include "tests/support/AfpBuilder.h"

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpFontBuilder.h"

#include <iconv.h>

#include <stdexcept>

namespace test {

std::string hex(std::string_view digits) {
    std::string bytes, pair;
    for (char digit : digits) {
        if (digit == ' ') continue;
        pair += digit;
        if (pair.size() < 2) continue;
        bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
        pair.clear();
    }
    if (!pair.empty()) throw std::invalid_argument("odd number of hexadecimal digits");
    return bytes;
}

std::string number(int64_t value, int size) {
    std::string bytes;
    while (size-- > 0) bytes += static_cast<char>(value >> 8 * size);
    return bytes;
}

std::string ebcdic(std::string_view text) {
    std::string source(text), result(text.size(), '\0');
    char *in = source.data(), *out = result.data();
    size_t inLeft = source.size(), outLeft = result.size();
    const iconv_t converter = iconv_open("IBM500", "ISO-8859-1");
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    return result;
}

std::string name(std::string_view text) {
    std::string padded(text);
    padded.resize(8, ' ');
    return ebcdic(padded);
}

namespace afp {

std::string qualifiedName(int type, std::string_view text) {
    return triplet(TripletId::FullyQualifiedName, u8(type) + u8(0) + ebcdic(text));
}

std::string tag(std::string_view attribute, std::string_view value, std::string_view triplets) {
    const std::string pair =
        qualifiedName(0x0B, attribute) + triplet(TripletId::AttributeValue, u16(0) + ebcdic(value));
    return field(FieldId::TagLogicalElement, pair + std::string(triplets));
}

std::string pageDescriptor(int unitBase, int units, int width, int height) {
    return field(FieldId::PageDescriptor,
                 u8(unitBase) + u8(unitBase) + u16(units) + u16(units) + u24(width) + u24(height) + u24(0));
}

std::string mappedFont(int localId, std::string_view characterSet, std::string_view codePage) {
    const std::string group = qualifiedName(0x86, characterSet) + qualifiedName(0x85, codePage) +
                              triplet(TripletId::ResourceLocalId, u8(0x05) + u8(localId));
    return field(FieldId::MapCodedFont, u16(group.size() + 2) + group);
}

std::string environment(std::string_view fields) {
    return enclosed(FieldId::BeginActiveEnvironmentGroup, "", fields);
}

std::string text(std::string_view words, int x, int y) {
    const std::string sequences =
        hex("2BD3 03F1 01 04C7") + u16(x) + hex("04D3") + u16(y) + u8(words.size() + 2) + hex("DA") + ebcdic(words);
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

std::string movedText(const std::vector<MovedString>& strings, int x, int y) {
    std::string sequences = hex("2BD3 03F1 01 04C7") + u16(x) + hex("04D3") + u16(y);
    for (size_t i = 0; i < strings.size(); ++i) {
        // The last control sequence ends the chain.
        const bool last = i + 1 == strings.size();
        sequences += u8(strings[i].text.size() + 2) + hex(last ? "DA" : "DB") + ebcdic(strings[i].text);
        if (!last) sequences += hex("04C9") + u16(strings[i].move & 0xFFFF);
    }
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

std::string lettersPlacedOneByOne(std::string_view words, int (*advance)(char), int space, int x, int y) {
    std::string sequences = hex("2BD3 03F1 01 04D3") + u16(y);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == ' ') {
            x += space;
            continue;
        }
        sequences += hex("04C7") + u16(x) + hex(i + 1 < words.size() ? "03DB" : "03DA") + ebcdic(words.substr(i, 1));
        x += advance(words[i]);
    }
    return enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
}

int sansAdvance(char letter) {
    switch (letter) {
    case 'f':
    case 'r':
    case 't': return 10;
    case 'm': return 28;
    case 'w': return 24;
    default: return 18;
    }
}

std::string kernedLine(int space, int kerning) {
    return movedText({{"the grof", -1}, {"f", space}, {"do", kerning}, {"cument", space}, {"softw", -2}, {"are", 0}});
}

std::vector<KernedLineCase> kernedLineCases() {
    return {
        {"a character set of the file", mappedFont(1, "C0TEST00", "T1001140"), 12, 1},
        {"Helvetica by its name", mappedFont(1), 9, 1},
        {"a character set of the file, kerned wide", mappedFont(1, "C0TEST00", "T1001140"), 12, 5},
        {"Helvetica by its name, kerned wide", mappedFont(1), 9, 4},
        {"a character set of the file, its words a pel closer than its space", mappedFont(1, "C0TEST00", "T1001140"),
         11, 1},
    };
}

std::string kernedLineFonts() {
    return resourceGroup(AfpFontBuilder::rasterLetters("C0TEST00", "thegrofdcumnswa", sansAdvance, 12).build());
}

std::string page(std::string_view pageName, std::string_view content, std::string_view triplets) {
    return enclosed(FieldId::BeginPage, pageName, environment().append(content), triplets);
}

std::string overlay(std::string_view overlayName, std::string_view content) {
    return enclosed(FieldId::BeginOverlay, overlayName, environment().append(content));
}

std::string pageGroup(std::string_view groupName, std::string_view content, std::string_view triplets) {
    return enclosed(FieldId::BeginPageGroup, groupName, content, triplets);
}

std::string document(std::string_view content) {
    return enclosed(FieldId::BeginDocument, "DOC", content, u16(0));
}

std::string resourceGroup(std::string_view resources) {
    return enclosed(FieldId::BeginResourceGroup, "", resources);
}

std::string resource(std::string_view resourceName, int type, std::string_view fields) {
    return enclosed(FieldId::BeginResource, resourceName, fields,
                    u16(0) + triplet(TripletId::ResourceObjectType, u8(type) + std::string(7, '\0')));
}

std::string codePageOfOne(std::string_view gcgid) {
    const std::string descriptor =
        ebcdic(std::string(32, ' ')) + u16(8) + u32(2) + u16(0xFFFF) + u16(0xFFFF) + u16(0x6100);
    const std::string control = name("SP010000") + u8(0) + u8(0x0A) + u8(0) + u8(0x40) + u8(0x80);
    const std::string index = name(gcgid) + u8(0) + u8(0xC1) + name("SP010000") + u8(0) + u8(0x40);
    return enclosed(FieldId::BeginCodePage, "T1AAAAAA",
                    field(FieldId::CodePageDescriptor, descriptor) + field(FieldId::CodePageControl, control) +
                        field(FieldId::CodePageIndex, index));
}

std::string codePage(std::string_view codePageName, const std::vector<CodePoint>& characters, int cpgid, int scheme) {
    std::string descriptor = ebcdic(std::string(32, ' ')) + u16(8) + u32(characters.size()) + u16(0xFFFF) + u16(cpgid);
    if (scheme != 0) descriptor += u16(scheme);
    const CodePoint& space = characters.front();
    const std::string control = name(space.gcgid) + u8(0) + u8(0x0A) + u8(0) + u8(space.code) + u8(0x80);
    std::string index;
    for (const CodePoint& character : characters) index += name(character.gcgid) + u8(0) + u8(character.code);
    return enclosed(FieldId::BeginCodePage, codePageName,
                    field(FieldId::CodePageDescriptor, descriptor) + field(FieldId::CodePageControl, control) +
                        field(FieldId::CodePageIndex, index));
}

std::string graphicsWindow(int extent) {
    return hex("F6 12 50 00 00 00") + u16(2400) + u16(2400) + u16(2400) + u16(0) + u16(extent) + u16(0) + u16(extent);
}

std::string objectArea(int extent, int x, int y, int xAxis, int yAxis) {
    return field(FieldId::ObjectAreaDescriptor,
                 hex("03 43 01 08 4B 00 00") + u16(2400) + u16(2400) + hex("09 4C 02") + u24(extent) + u24(extent)) +
           field(FieldId::ObjectAreaPosition,
                 hex("01 17") + u24(x) + u24(y) + u16(xAxis) + u16(yAxis) + hex("00 000000 000000 0000 2D00 00"));
}

std::string imSquare(int pels) {
    const int rowBytes = (pels + 7) / 8;
    const std::string descriptor = field(FieldId::ImageInputDescriptor,
                                         hex("0000 0960 0960 0000 0000 0000 0000") + u16(2400) + u16(2400) + u16(pels) +
                                             u16(pels) + hex("0000 0000 2D00") + u16(0) + u16(0) + hex("0001"));
    return enclosed(FieldId::BeginIMImage, "IM1",
                    descriptor + field(FieldId::ImageRasterData, std::string(rowBytes * pels, '\xFF')));
}

}  // namespace afp

}  // namespace test
