#include <ft2build.h>
#include FT_FREETYPE_H

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/Builder/woxType1PFBBuilder.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"
#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"
#include "deplibs/wox/libfont/Parser/woxType1PFMParser.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;
using enum WOX_FONTLIB_ORIENTATION;

const std::string kNimbus = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

std::string segment(uint8_t type, const std::string& data) {
    std::string header = {'\x80', static_cast<char>(type)};
    for (int i = 0; i < 4; ++i) header += static_cast<char>(data.size() >> (8 * i));
    return header + data;
}

struct Parts {
    std::string clearText, binary, trailer;
};

Parts partsOf(const std::string& pfb) {
    woxType1PFBParser parser;
    const auto font = parser.parseProgram(asBytes(pfb));
    return {std::string(asText(font->getASCII1Data())), std::string(asText(font->getBinaryData())),
            std::string(asText(font->getASCII2Data()))};
}

using Type1 = PoolTest;

TEST_F(Type1, GlyphNamesAreReadFromTheEncryptedPartInBinaryOrHexadecimal) {
    // The faces beside the program have their encrypted part in binary; t1ascii writes it in hexadecimal.
    const std::string binary = readFile(programPath("extfont/NimbusRoman-Italic.t1"));
    const std::string hex = outputOf({"t1ascii"}, binary);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(binary.data()),
                                 static_cast<FT_Long>(binary.size()), 0, &face),
              0);
    const auto glyphs = static_cast<size_t>(face->num_glyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    for (const std::string& program : {binary, hex}) {
        const std::vector<std::string> names = woxType1PFBParser::glyphNames(asBytes(program));
        EXPECT_THAT(names, testing::Contains("Q"));
        EXPECT_THAT(names, testing::Contains("space"));
        EXPECT_THAT(names, Not(testing::Contains(".notdef")));
        EXPECT_EQ(names.size() + 1, glyphs);
    }
    EXPECT_THAT(woxType1PFBParser::glyphNames(asBytes(binary.substr(0, binary.size() / 2))), testing::IsEmpty());
    EXPECT_THAT(woxType1PFBParser::glyphNames(asBytes(std::string("%!PS-AdobeFont-1.0 no program"))),
                testing::IsEmpty());
}

TEST_F(Type1, JoinsTheSegmentsOfEachPartAndTurnsClearTextLineEndsIntoLineFeeds) {
    const std::string one = segment(1, "%!PS\r/FontName /X def\r") + segment(2, "\r\x01\x02\x03") +
                            segment(1, "0000\rcleartomark\r") + "\x80\x03";
    const std::string split = segment(1, "%!PS\r") + segment(1, "/FontName /X def\r") + segment(2, "\r\x01") +
                              segment(2, "\x02\x03") + segment(1, "0000\rcleartomark\r") + "\x80\x03";
    for (const std::string& pfb : {one, split}) {
        const Parts parts = partsOf(pfb);
        EXPECT_EQ(parts.clearText, "%!PS\n/FontName /X def\n");
        EXPECT_EQ(parts.binary, "\r\x01\x02\x03");
        EXPECT_EQ(parts.trailer, "0000\ncleartomark\n");
    }

    std::string cut = segment(1, "%!PS\n") + segment(2, "abc");
    cut.resize(cut.size() - 1);
    const Parts parts = partsOf(cut);
    EXPECT_EQ(parts.clearText, "%!PS\n");
    EXPECT_EQ(parts.binary, "");
}

TEST_F(Type1, ReadsTheFontProgramsThatDebianShips) {
    woxType1PFBParser parser;
    const auto font = parser.parse(kNimbus.c_str());
    const auto& program = dynamic_cast<const woxType1PFBRepresentation&>(*font);
    EXPECT_THAT(std::string(asText(program.getASCII1Data())), HasSubstr("/FontName /NimbusSans-Regular def"));
    EXPECT_GT(program.getBinaryDataLen(), 10000u);
    EXPECT_THAT(std::string(asText(program.getASCII2Data())), HasSubstr("cleartomark"));
}

/// An outline character set whose program is Nimbus Sans, with "A" at code 193 and the space at 64.
class OutlineFont : public PoolTest {
protected:
    OutlineFont() {
        const std::string program = readFile(kNimbus);
        font.setData(woxBytes(program.begin(), program.end()));
        font.setCharacterSetName("CZH200");
        auto metrics = std::make_unique<woxAFPFontMetrics>();
        metrics->setMaxAscender(Deg0, 718);
        metrics->setMaxDescender(Deg0, 207);
        metrics->setMaximumXBoundary(1000);
        metrics->setMaximumYBoundary(1100);
        metrics->setCapHeight(Deg0, 718);
        metrics->setXHeight(Deg0, 523);
        woxFontMetrics::CharMetricsArray characters;
        for (const auto& [gcgid, psName, width] : {std::tuple{"LA010000", "A", 667}, {"SP010000", "space", 278}}) {
            auto character = std::make_unique<woxAFPCharMetrics>();
            character->setId(gcgid);
            character->setPSName(psName);
            character->setWidth(Deg0, static_cast<uint16_t>(width));
            characters.push_back(std::move(character));
        }
        metrics->setCharMetricsArr(std::move(characters));
        font.setFontMetrics(std::move(metrics));
        ids[193] = "LA010000";
        ids[64] = "SP010000";
        font.setUsedCharIdArray(ids);
        font.setUsedCharCount(2);
        font.setFirstUsedChar(32);
        font.setLastUsedChar(255);
        font.setSpaceCharCodePoint(64);
        font.setSpaceCharGCGID("SP010000");
    }

    std::unique_ptr<woxRepresentation> convert(WOX_REP_TYPE type, const char* name = "CZH200-500") {
        woxFontConverter converter;
        converter.setOPFontName(name);
        converter.setLogStream(&theLog());
        return converter.convert(&font, type);
    }

    std::vector<woxNullableText> ids = std::vector<woxNullableText>(256);
    woxAFPFontRepresentation font;
};

TEST_F(OutlineFont, GivesMetricsThatThePFMParserReadsBack) {
    const auto built = convert(WOX_RT_PFM, "ABCDEFGHIJ");
    const auto& metrics = dynamic_cast<const woxType1PFMRepresentation&>(*built);
    const WOX_FONT_PFM_Header& header = *metrics.getPFMHeader();
    EXPECT_EQ(header.dfFace, 210u);
    EXPECT_EQ(header.dfDriverInfo, 221u);
    EXPECT_EQ(header.dfExtentTable, 232u);
    EXPECT_EQ(header.dfSize, 680u);

    const std::string path = dir / "font.pfm";
    ASSERT_EQ(metrics.writeToFile(path.c_str()), 0);
    EXPECT_EQ(readFile(path).size(), 680u);
    WOX_FONT_TYPE type = WOX_FT_NONE;
    EXPECT_EQ(woxFontUtils::getFontType(path.c_str(), &type), 0);
    EXPECT_EQ(type, WOX_FT_PFM);

    woxType1PFMParser parser;
    const auto read = parser.parse(path.c_str());
    const auto& back = dynamic_cast<const woxType1PFMRepresentation&>(*read);
    EXPECT_STREQ(back.getPSFontName(), "ABCDEFGHIJ");
    ASSERT_EQ(back.getUsedCharWidthArray().size(), 224u);
    EXPECT_EQ(back.getUsedCharWidthArray()[193 - 32], 667);
    EXPECT_EQ(back.getUsedCharWidthArray()[65 - 32], 0);
    EXPECT_EQ(back.getFontMetrics()->getMaximumYBoundary(), 718 + 5);
}

TEST_F(OutlineFont, RewritesTheProgramForTheCodePage) {
    const auto built = convert(WOX_RT_PFB);
    const std::string path = dir / "font.pfb";
    ASSERT_EQ(dynamic_cast<const woxType1PFBRepresentation&>(*built).writeToFile(path.c_str()), 0);

    const std::string disassembled = outputOf({"t1disasm", path});
    EXPECT_THAT(disassembled, HasSubstr("/FontName /CZH200-500 def"));
    EXPECT_THAT(disassembled, HasSubstr("dup 193 /A put"));
    EXPECT_THAT(disassembled, HasSubstr("dup 64 /space put"));
    EXPECT_THAT(disassembled, Not(HasSubstr("StandardEncoding")));
    const std::string original = outputOf({"t1disasm", kNimbus});
    const auto charStrings = [](const std::string& text) { return text.substr(text.find("/CharStrings")); };
    EXPECT_EQ(charStrings(disassembled), charStrings(original));

    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM), 0);
    char name[64] = {};
    FT_Get_Glyph_Name(face, FT_Get_Char_Index(face, 193), name, sizeof name);
    EXPECT_STREQ(name, "A");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(OutlineFont, TakesTheSpaceForACharacterWithoutMetricsAndFailsWithoutEither) {
    ids[100] = "LB010000";
    EXPECT_THAT(
        std::string(asText(dynamic_cast<const woxType1PFBRepresentation&>(*convert(WOX_RT_PFB)).getASCII1Data())),
        HasSubstr("dup 100 /space put"));
    font.setSpaceCharGCGID(nullptr);
    EXPECT_THAT(messageThrownBy([&] { convert(WOX_RT_PFM); }),
                HasSubstr("E114: Error while setting font. CharsetName: CZH200 Reason: ==>CS=CZH200, Warning! Type1 "
                          "Font conversion:Char Metrics is not found for GCCID LB010000."));
}

TEST_F(OutlineFont, ReplacesAnEncodingArrayUpToItsDefinitionWhereverThatStands) {
    const woxType1PFBBuilder builder;
    const std::string rest = "/Private 8 dict\ncurrentfile eexec\n";
    for (const std::string array : {
             "/Encoding 256 array\ndup 65 /A put\n} readonly def\n",
             "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for dup 65 /A put readonly def\n",
         }) {
        const std::string rewritten = builder.parseAndModifyASCII1Data(font, asBytes("%!PS\n" + array + rest));
        EXPECT_THAT(rewritten, HasSubstr("dup 193 /A put\ndef\n" + rest)) << array;
        EXPECT_THAT(rewritten, Not(HasSubstr("dup 65 /A put"))) << array;
    }
    EXPECT_THAT(messageThrownBy([&] {
                    builder.parseAndModifyASCII1Data(font,
                                                     asBytes("%!PS\n/Encoding 256 array\ndup 65 /A put\n" + rest));
                }),
                HasSubstr("E114: Error while setting font. CharsetName: CZH200 Reason: The encoding array of the font "
                          "program does not end"));
}

}  // namespace
}  // namespace test
