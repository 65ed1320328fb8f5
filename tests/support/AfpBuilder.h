#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Builds AFP input for tests. Bytes are held in texts, so that pieces join with `+`:
///
///     field(FieldId::BeginPage, name("P1") + triplet(0x02, hex("01 00") + ebcdic("Long name")))
namespace test {

/// Bytes from hexadecimal digits; blanks are skipped.
std::string hex(std::string_view digits);
/// A big-endian number of `size` bytes.
std::string number(int64_t value, int size);
inline std::string u8(int64_t value) {
    return number(value, 1);
}
inline std::string u16(int64_t value) {
    return number(value, 2);
}
inline std::string u24(int64_t value) {
    return number(value, 3);
}
inline std::string u32(int64_t value) {
    return number(value, 4);
}

/// Latin-1 text in code page 500.
std::string ebcdic(std::string_view text);
/// An eight-byte, blank-padded EBCDIC name.
std::string name(std::string_view text);

/// A structured field, with its 0x5A, from a `FieldId` or a three-byte number.
std::string field(auto id, std::string_view data = {}) {
    return (u8(0x5A) + u16(data.size() + 8) + u24(static_cast<int64_t>(id)) + u24(0)).append(data);
}

std::string triplet(auto id, std::string_view data) {
    return (u8(data.size() + 2) + u8(static_cast<int64_t>(id))).append(data);
}

/// A begin field, the content and the matching end field, both named.
std::string enclosed(auto beginId, std::string_view objectName, std::string_view content,
                     std::string_view triplets = {}) {
    constexpr int64_t kBeginToEnd = 0x000100;
    return field(beginId, name(objectName).append(triplets)).append(content) +
           field(static_cast<int64_t>(beginId) + kBeginToEnd, name(objectName));
}

/// Whole pieces of a print file.
namespace afp {

/// A Fully Qualified Name triplet.
std::string qualifiedName(int type, std::string_view text);
/// A Tag Logical Element.
std::string tag(std::string_view attribute, std::string_view value, std::string_view triplets = {});

/// A4 at 240 units to the inch, unless told otherwise.
std::string pageDescriptor(int unitBase = 0, int units = 2400, int width = 1984, int height = 2806);
/// A Map Coded Font field for one font.
std::string mappedFont(int localId, std::string_view characterSet = "C0H20000", std::string_view codePage = "T1V10500");
std::string environment(std::string_view fields = pageDescriptor() + mappedFont(1));
/// A text object with one run in font 1.
std::string text(std::string_view words, int x = 100, int y = 100);

/// One string of a line of presentation text, and the Relative Move Inline that follows it, in units of the page.
struct MovedString {
    std::string text;
    int move = 0;
};
/// A text object with one line in font 1 from (x, y): its strings one after the other, each placed by the move after
/// the one before it, as a typesetter sets kerned letters and the gaps between words.
std::string movedText(const std::vector<MovedString>& strings, int x = 100, int y = 100);
/// A text object in font 1 that places each letter of its words with an Absolute Move Inline of its own, at the
/// advance of the letter before it, and leaves a gap of `space` units between the words, where it writes no space.
std::string lettersPlacedOneByOne(std::string_view words, int (*advance)(char), int space, int x = 100, int y = 100);

/// Increments of letters like those of a sans face at 10 points, in units of 240 to the inch.
int sansAdvance(char letter);
/// "the groff document software" as a typesetter sets it in font 1: a word's strings a small Relative Move Inline
/// apart where it kerns two letters, closer or wider, and the words a move of the font's space apart, `space` units.
/// "do" and "cument" are `kerning` units apart.
std::string kernedLine(int space, int kerning = 1);
/// A font that a page maps as font 1 and the space and kerning of the kerned line set in it.
struct KernedLineCase {
    const char* what;
    std::string font;
    int space;
    int kerning;
};
/// The kerned line in a character set of the file, C0TEST00, and in Helvetica by its name: kerned a unit or wide,
/// and its words a move of the font's space apart or a pel closer.
std::vector<KernedLineCase> kernedLineCases();
/// The resource group that holds C0TEST00, whose space is 12 units.
std::string kernedLineFonts();

/// Both put the default environment in front of the content.
std::string page(std::string_view pageName, std::string_view content = {}, std::string_view triplets = {});
std::string overlay(std::string_view overlayName, std::string_view content = {});
std::string pageGroup(std::string_view groupName, std::string_view content, std::string_view triplets = {});
std::string document(std::string_view content);
std::string resourceGroup(std::string_view resources);
/// A resource of the group: its name, its type as Resource Object Type gives it, and its fields.
std::string resource(std::string_view resourceName, int type, std::string_view fields);
/// A code page T1AAAAAA of the file's own that puts one character at X'C1' and the space at X'40'.
std::string codePageOfOne(std::string_view gcgid);
/// One character of a code page: its id and its code point.
struct CodePoint {
    std::string gcgid;
    int code;
};
/// A code page of the file's own, whose descriptor gives its code page id and encoding scheme (0 for none); the
/// first character is its space and its default character.
std::string codePage(std::string_view codePageName, const std::vector<CodePoint>& characters, int cpgid = 0xFFFF,
                     int scheme = 0);
/// The descriptor of a graphics object whose window is `extent` units square at 240 units to the inch.
std::string graphicsWindow(int extent);
/// An object area `extent` units square at (x, y), its axes turned as the codes give them (X'0000' and X'2D00'
/// upright), in the fields of an object environment group.
std::string objectArea(int extent, int x, int y, int xAxis = 0x0000, int yAxis = 0x2D00);
/// A black square of that many pels as an IM image.
std::string imSquare(int pels = 32);

}  // namespace afp

}  // namespace test
