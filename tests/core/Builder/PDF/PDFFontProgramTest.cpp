// What the PDF output reads from the bytes of font programs that other producers embedded, and the WinAnsiEncoding
// that its standard and Type 1 fonts share.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Builder/PDF/woxPDFFontProgram.h"
#include "core/Builder/PDF/woxPDFStandardFonts.h"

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
