// A code page of the print file's own that names a character the program has no Unicode value for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kCharacterSet = 0x40;
constexpr int kCodePage = 0x41;

/// "xx x" of the character, and "D" from the code page of the font.
std::string file(std::string_view gcgid) {
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0H20000", "T1AAAAAA") +
                         afp::mappedFont(2, "C0H20000", "T1V10500"));
    const std::string sequences = hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) +
                                  hex("06 DB C1 C1 40 C1") + hex("03 F1 02 03 DA C4");
    const std::string text =
        enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    return afp::resourceGroup(afp::resource("T1AAAAAA", kCodePage, afp::codePageOfOne(gcgid))) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + text));
}

const std::vector<std::vector<std::string>> kOutputs = {{"-PDF"}, {"-ASCII"}, {"-HTML"}, {"-TIFF", "-G4", "-pr:150"}};

// Code page 500 has "A" where the file's code page has Cyrillic small a: the run showed "AA A" and ended 0.
TEST(UnknownCharacter, IsNamedOnceAndTheRunEndsTwo) {
    for (const auto& options : kOutputs) {
        SCOPED_TRACE(options.front());
        Converter converter;
        const ProcessResult result = converter.convert(file("KA010000"), options);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(toldOnce(result, "No Unicode value is known for the character KA010000; the character of 500.cp"))
            << result.out << result.err;
    }
}

// The stand-in file gives the values of the characters that the file's code page names: nothing failed to load.
TEST(UnknownCharacter, ACodePageOfTheFileIsNotSaidToBeMissing) {
    for (const char* gcgid : {"KA010000", "GA010000"}) {
        SCOPED_TRACE(gcgid);
        Converter converter;
        const ProcessResult result = converter.convert(file(gcgid), {"-HTML"});
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("Unable to load codepage")));
        if (gcgid[0] == 'G') {
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("\u03B1\u03B1 \u03B1"));
        }
    }
}

/// A code page of private ids, as a producer writes for the characters of a document: EMC00001 for the space and
/// EMC00002 to EMC00004 for three letters at the code points given, with the raster character set that draws them.
/// The text is "ab ca".
std::string privateFile(const std::vector<int>& codes, int cpgid, int scheme, bool inGraphics = false) {
    std::vector<afp::CodePoint> ids;
    for (size_t i = 0; i < codes.size(); ++i) ids.push_back({"EMC0000" + std::to_string(i + 1), codes[i]});
    std::vector<FontCharacter> characters;
    for (const afp::CodePoint& id : ids) characters.push_back({id.gcgid, 12, {"##", "##"}});
    const std::string environment =
        afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0CS0001", "T1000EMC"));
    std::string words;
    for (int letter : {1, 2, 0, 3, 1}) words += static_cast<char>(codes[letter]);
    const std::string sequences =
        hex("2BD3 03F1 01 04C7") + u16(240) + hex("04D3") + u16(240) + u8(words.size() + 2) + hex("DB") + words;
    const std::string string = u16(240) + u16(2566) + words;
    const std::string text =
        inGraphics ? enclosed(FieldId::BeginGraphicsObject, "G1",
                              field(FieldId::GraphicsDataDescriptor, afp::graphicsWindow(2806)) +
                                  field(FieldId::GraphicsData, hex("38 01 C3") + u8(string.size()) + string))
                   : enclosed(FieldId::BeginPresentationText, "", field(FieldId::PresentationTextData, sequences));
    return afp::resourceGroup(
               afp::resource("T1000EMC", kCodePage, afp::codePage("T1000EMC", ids, cpgid, scheme)) +
               afp::resource("C0CS0001", kCharacterSet, AfpFontBuilder::raster("C0CS0001", characters).build())) +
           afp::document(enclosed(FieldId::BeginPage, "P1", environment + text));
}

// Its glyphs were drawn, but every code read as a blank: no word in ASCII or HTML output, and status 0. Its space is
// the one that the code page names. Page images, which have no text, lose nothing of it.
TEST(UnknownCharacter, APrivateIdOfADrawnCharacterIsNamedAndTheRunEndsTwo) {
    // In presentation text, and in a character string of graphics.
    for (const bool ofGraphics : {false, true}) {
        for (const auto& options : kOutputs) {
            SCOPED_TRACE(options.front() + (ofGraphics ? " graphics" : " text"));
            const bool losesText = options.front() != "-TIFF";
            Converter converter;
            const ProcessResult result =
                converter.convert(privateFile({0x01, 0x02, 0x03, 0x04}, 0, 0x6100, ofGraphics), options);
            EXPECT_EQ(result.status, losesText ? 2 : 0) << result.out << result.err;
            for (const char* id : {"EMC00002", "EMC00003", "EMC00004"}) {
                const std::string warning = std::string("No Unicode value is known for the character ") + id +
                                            "; its glyph is drawn, but reads as no text";
                if (losesText) {
                    EXPECT_TRUE(toldOnce(result, warning)) << result.out << result.err;
                } else {
                    EXPECT_THAT(result.out + result.err, Not(HasSubstr(warning)));
                }
            }
            EXPECT_THAT(result.out, Not(HasSubstr("EMC00001")));
        }
    }
}

// Where the code page's id or encoding scheme says what a code point is, its private id reads as that. EBCDIC code
// pages differ even in their letters, so an EBCDIC scheme alone says nothing (see the test above).
TEST(UnknownCharacter, APrivateIdReadsAsWhatTheCodePageSaysItsCodePointIs) {
    const struct {
        const char* what;
        std::vector<int> codes;
        int cpgid;
        int scheme;
    } cases[] = {
        {"CPGID 500", {0x40, 0x81, 0x82, 0x83}, 500, 0x6100},
        {"CPGID 1252", {0x20, 0x61, 0x62, 0x63}, 1252, 0x2100},
        {"PC data without a CPGID", {0x20, 0x61, 0x62, 0x63}, 0xFFFF, 0x2100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Converter converter;
        const ProcessResult result = converter.convert(privateFile(c.codes, c.cpgid, c.scheme), {"-ASCII"});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("ab ca"));
    }
}

// AFP output carries the code page and character set as they came, and so the code points of the text: each was
// written as the code page's space, and the output read back drew no letter, with status 0. Neither the AFP output
// nor the page images lose anything of the characters, and end 0.
TEST(UnknownCharacter, APrivateIdKeepsItsCodePointInAFPOutput) {
    const std::string input = privateFile({0x01, 0x02, 0x03, 0x04}, 0, 0x6100);
    Converter direct;
    ASSERT_EQ(direct.convert(input, {"-PNG", "-pr:72"}).status, 0);
    Converter converter;
    const ProcessResult written = converter.convert(input, {"-AFP"});
    EXPECT_EQ(written.status, 0) << written.out << written.err;
    std::vector<std::string> options = {"-PNG", "-pr:72", converter.outputPath("input.afp")};
    for (const std::string& name : converter.outputs()) {
        if (name.ends_with(".rgp")) options.push_back("-rf:" + converter.outputPath(name));
    }
    Converter reader;
    EXPECT_EQ(reader.run(options).status, 0);
    const GreyPage wanted = greyPictureOf(direct.onlyOutput());
    ASSERT_FALSE(inkedSquares(wanted).empty());
    EXPECT_GE(inkScore(greyPictureOf(reader.onlyOutput()), wanted), 0.95);
}

}  // namespace
}  // namespace test
