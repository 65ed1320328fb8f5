// What the PDF output reads from the bytes of font programs that other producers embedded, and the WinAnsiEncoding
// that its standard and Type 1 fonts share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/Builder/PDF/woxPDFStandardFonts.h"
#include "tests/support/Paths.h"

namespace {

using Kind = woxPDFFontProgram::Kind;

woxByteSpan bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(FontProgram, IsKnownByItsFirstBytesAndNothingElse) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view bytes;
        Kind kind;
    } cases[] = {
        {"%!PS-AdobeFont-1.0: Foo 001.000\n", Kind::Type1},
        {"%!FontType1-1.0: Foo\n", Kind::Type1},
        {"\x80\x01\x10\x00\x00\x00%!PS"sv, Kind::Type1},  // a segment of clear text opens a PFB file
        {"\x80\x02\x10\x00\x00\x00"sv, Kind::Unknown},    // a binary segment cannot open one
        {"\0\1\0\0\0\x0C\0\x80"sv, Kind::TrueType},
        {"true\0\x0C\0\x80"sv, Kind::TrueType},
        {"OTTO\0\x0C\0\x80"sv, Kind::OpenType},
        {"\1\0\4\2\0\1"sv, Kind::CFF},
        {"\1\0\4\5\0\1"sv, Kind::Unknown},  // no offset is five bytes long
        {"\1\0\3\2\0\1"sv, Kind::Unknown},  // a CFF header is at least four bytes
        {"\1\0\4\2"sv, Kind::Unknown},      // nothing after the header
        {"\x80"sv, Kind::Unknown},
        {""sv, Kind::Unknown},
        {"<html><body>"sv, Kind::Unknown},
    };
    for (const auto& [bytes, kind] : cases) {
        EXPECT_EQ(woxPDFFontProgram::kindOf(bytesOf(bytes)), kind) << testing::PrintToString(std::string(bytes));
    }
}

TEST(FontProgram, NamesItselfOnlyWhereItsClearTextSaysSo) {
    const struct {
        std::string_view text;
        std::string name;
    } cases[] = {
        {"%!PS-AdobeFont-1.0\n/FontName /Foo-Bold def\n", "Foo-Bold"},
        {"/FontName/Foo-Bold/Private", "Foo-Bold"},
        {"/FontName /Foo", "Foo"},
        {"/FontName", ""},
        {"/FullName (Foo Bold) readonly def", ""},
        {"", ""},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(woxPDFFontProgram::nameOf(bytesOf(text)), name) << text;
}

TEST(FontProgram, TakesTheFirstFaceOfACollectionOnlyWhenAllOfItIsThere) {
    using namespace std::string_view_literals;
    // Two faces; the first has one table of five bytes, "glyf" at 36, which its own file puts at 28 and pads.
    const std::string_view collection =
        "ttcf\0\1\0\0\0\0\0\2\0\0\0\x14\0\0\0\x14"
        "\0\1\0\0\0\1\0\x10\0\0\0\0"
        "glyf\0\0\0\0\0\0\0\x30\0\0\0\5"
        "ABCDE"sv;
    const std::optional<woxBytes> face = woxPDFFontProgram::firstFaceOf(bytesOf(collection));
    ASSERT_TRUE(face);
    EXPECT_EQ(asText(*face), "\0\1\0\0\0\1\0\x10\0\0\0\0glyf\0\0\0\0\0\0\0\x1C\0\0\0\5ABCDE\0\0\0"sv);
    EXPECT_EQ(woxPDFFontProgram::kindOf(*face), Kind::TrueType);

    const std::string_view broken[] = {
        collection.substr(0, collection.size() - 1),  // the table ends past the bytes
        collection.substr(0, 30),                     // the directory does
        "ttcf\0\1\0\0\0\0\0\0"sv,                     // no face
        "ttcf\0\1\0\0\0\0\0\1\xFF\xFF\xFF\xF0"sv,     // a directory far beyond the bytes
        collection.substr(4),                         // no collection at all
    };
    for (const std::string_view bytes : broken) {
        EXPECT_FALSE(woxPDFFontProgram::firstFaceOf(bytesOf(bytes))) << testing::PrintToString(std::string(bytes));
    }
}

TEST(FontProgram, GivesItsBoxOnlyWhenAllFourNumbersAreThere) {
    const std::optional<zpdf::Rect> box =
        woxPDFFontProgram::boundingBoxOf(bytesOf("/FontBBox {-168 -218.5 1000 898} readonly def"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, -168);
    EXPECT_EQ(box->bottom, -218.5);
    EXPECT_EQ(box->right, 1000);
    EXPECT_EQ(box->top, 898);
    EXPECT_TRUE(woxPDFFontProgram::boundingBoxOf(bytesOf("/FontBBox[0 0 500 700]")));

    for (const std::string_view broken : {"/FontBBox {0 0 500}", "/FontBBox {0 0 500 x}", "/FontBBox {0 0 500 700",
                                          "/FontBBox", "/FontMatrix [0.001 0 0 0.001 0 0]"}) {
        EXPECT_FALSE(woxPDFFontProgram::boundingBoxOf(bytesOf(broken))) << broken;
    }
}

/// A collection of `faces` fonts, each of two tables "abcd" and "wxyz" (of 5 and 2 bytes, which ask for padding),
/// that all share the table "wxyz".
std::string collectionOf(int faces) {
    const auto u16 = [](int value) { return std::string{char(value >> 8), char(value & 0xFF)}; };
    const auto u32 = [&](int value) { return u16(value >> 16) + u16(value & 0xFFFF); };
    const int directory = 12 + 16 * 2;
    const int tablesStart = 12 + 4 * faces + directory * faces;
    std::string collection = "ttcf" + u32(0x10000) + u32(faces);
    for (int face = 0; face < faces; ++face) collection += u32(12 + 4 * faces + directory * face);
    for (int face = 0; face < faces; ++face) {
        collection += u32(0x10000) + u16(2) + u16(32) + u16(1) + u16(0);
        collection += "abcd" + u32(0) + u32(tablesStart + 2 + 8 * face) + u32(5);
        collection += "wxyz" + u32(0) + u32(tablesStart) + u32(2);
    }
    collection += "WZ";
    for (int face = 0; face < faces; ++face) collection += "face" + std::to_string(face) + "ABC";
    return collection;
}

TEST(FontProgram, TakesTheFirstFaceOfACollectionWhoseFacesShareATableWithItsOwnTablesOnly) {
    const std::string collection = collectionOf(2);
    const std::optional<woxBytes> first = woxPDFFontProgram::firstFaceOf(bytesOf(collection));
    ASSERT_TRUE(first);
    const std::string lone(first->begin(), first->end());
    // The directory of the first face, its tables at offsets in the lone face, each on a four-byte boundary, and the
    // last padded to one as well.
    ASSERT_EQ(lone.size(), 44U + 8 + 4);
    EXPECT_EQ(lone.substr(0, 6), std::string("\0\1\0\0\0\2", 6));
    EXPECT_EQ(lone.substr(12, 4), "abcd");
    EXPECT_EQ(lone.substr(20, 4), std::string("\0\0\0\x2C", 4));
    EXPECT_EQ(lone.substr(44, 5), "face0");
    EXPECT_EQ(lone.substr(36, 4), std::string("\0\0\0\x34", 4));
    EXPECT_EQ(lone.substr(52, 2), "WZ");
    EXPECT_EQ(woxPDFFontProgram::kindOf(*first), Kind::TrueType);
}

TEST(FontProgram, FindsNoFaceInWhatIsNoWholeCollection) {
    const std::string whole = collectionOf(1);
    std::string tableBeyondTheEnd = whole;
    tableBeyondTheEnd[12 + 4 + 12 + 12] = '\x7F';  // the length of the table "abcd"
    const std::string cases[] = {
        whole.substr(0, 40),                      // the directory is cut
        whole.substr(0, whole.size() - 4),        // so is a table
        tableBeyondTheEnd,                        //
        std::string("ttcf\0\1\0\0\0\0\0\0", 12),  // no font
        std::string("\0\1\0\0\0\x0C\0\x80", 8),   // a lone font
        "",
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(woxPDFFontProgram::firstFaceOf(bytesOf(bytes))) << testing::PrintToString(bytes);
    }
}

// The inputs of a run embed the same programs again and again, and a program that came before is not opened again:
// each program still gives its own widths, from bytes that the caller need not keep, where programs of one length
// differ, and when so many others came since that it is opened anew.
TEST(FontProgramWidths, AreEachProgramsOwnWhenProgramsComeAgain) {
    std::string mono = test::readFile(test::programPath("extfont/NimbusMonoPS-Regular.t1"));
    std::string roman = test::readFile(test::programPath("extfont/NimbusRoman-Regular.t1"));
    // A comment after the program, as long as it takes to give both one length.
    const size_t length = std::max(mono.size(), roman.size()) + 2;
    for (std::string* program : {&mono, &roman}) *program += "%" + std::string(length - program->size() - 1, ' ');
    const auto widthOfI = [](std::string program) { return woxPDFFontProgram::Widths(bytesOf(program)).of("i", 0); };
    const woxPDFFontProgram::Widths kept(bytesOf(mono));
    EXPECT_EQ(widthOfI(mono), 600);
    EXPECT_EQ(widthOfI(roman), 278);
    EXPECT_EQ(widthOfI(mono), 600);
    EXPECT_EQ(widthOfI("%!PS-AdobeFont-1.0: Cut\n" + roman.substr(roman.size() / 2)), std::nullopt);
    // More than any number of recent programs that a thread keeps.
    for (int other = 0; other < 40; ++other) EXPECT_EQ(widthOfI(roman + std::to_string(other)), 278);
    EXPECT_EQ(kept.of("i", 0), 600);
    EXPECT_EQ(widthOfI(mono), 600);
}

TEST(WinAnsiEncoding, CodesEveryCharacterItShowsAsItReadsItBack) {
    for (int code = 0x20; code <= 0xFF; ++code) {
        const char32_t character = woxPDFStandardFonts::fromWinAnsi(static_cast<uint8_t>(code));
        const bool free = character == U'?' && code != '?';
        EXPECT_EQ(woxPDFStandardFonts::toWinAnsi(character), free ? '?' : code) << std::hex << code;
    }
    EXPECT_EQ(woxPDFStandardFonts::toWinAnsi(U'\u20AC'), 0x80);
    EXPECT_EQ(woxPDFStandardFonts::toWinAnsi(U'\u0178'), 0x9F);
    EXPECT_EQ(woxPDFStandardFonts::toWinAnsi(U'\u0100'), '?');
    EXPECT_EQ(woxPDFStandardFonts::toWinAnsi(U'\u00A0'), 0xA0);
}

}  // namespace
