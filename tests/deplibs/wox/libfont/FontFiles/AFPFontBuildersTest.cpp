#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Resources/woxCharSetParser.h"
#include "core/Parser/AFPParser/Resources/woxCodePageParser.h"
#include "deplibs/wox/libafp/Fonts/ResCharacterSet.h"
#include "deplibs/wox/libafp/Fonts/ResCodePage.h"
#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPOutputRepresentations.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "tests/deplibs/wox/libafp/Written.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Type3FontBuilder.h"

namespace test {
namespace {

using testing::HasSubstr;
using enum WOX_FONTLIB_ORIENTATION;

/// One entry of a written Code Page Index.
std::string indexEntry(std::string_view gcgid, int codePoint) {
    return ebcdic(gcgid) + u8(0) + u8(codePoint);
}

/// A Type 3 font as PDF input leaves it, in pels at 240 per inch: one slot per code from the first used one, and an
/// empty slot for a code without a procedure. Its code page names the same glyphs.
class Type3Font : public PoolTest {
protected:
    Type3Font() {
        font.setUniqueId("C0TEST3A");
        font.setName("F1");
        font.setFontTypeFaceName("Test Face");
        font.setFontResolution(240);
        font.setHeight(100);
        codePage.setCodePageName("T1TEST3A");
        codePage.createAndInitMappingTable(woxCodePage::kSingleByteSize);
        setGlyphs({
            {65, {"LA010000", 12, {"#.......#", ".#######.", "#.......#"}}, 3, 0, 1},
            {66, {"LB010000", 10, {"###", "#.#", "###", "#.."}}, 2, 2, 0},
            {68, {"SP100000", 9, {"########", "########"}}, 0, 2, 1},
        });
    }

    void setGlyphs(const std::vector<Type3Glyph>& glyphs) {
        setType3Glyphs(font, glyphs, &codePage);
        static_cast<woxType3FontMetrics*>(font.getFontMetrics())->setSpaceCharIncrement(7.9f);
    }

    wox::Ref<wox::afp::ResCharacterSet> buildCharacterSet() {
        woxFontConverter converter;
        const std::unique_ptr<woxRepresentation> built = converter.convert(&font, WOX_RT_AFP_CHARSET);
        const auto* characterSet = dynamic_cast<woxAFPCSRepresentation*>(built.get());
        return characterSet ? characterSet->getResCharacterSet() : nullptr;
    }

    wox::Ref<wox::afp::ResCodePage> buildCodePage() {
        woxCodePageConverter converter;
        const std::unique_ptr<woxRepresentation> built = converter.convert(&codePage, WOX_RT_AFP_CODEPAGE);
        const auto* page = dynamic_cast<woxAFPCPRepresentation*>(built.get());
        return page ? page->getResCodePage() : nullptr;
    }

    /// Reads the bytes with the program's own parser of such resources.
    template <typename Resource>
    std::unique_ptr<Resource> parse(woxResParser& parser, const std::string& bytes, const char* resourceName) {
        input.open(asBytes(bytes));
        woxParser::pmIOStream = &input;
        std::unique_ptr<woxRes> parsed = parser.parse(resourceName, woxResLocation::Inline, nullptr);
        woxParser::pmIOStream = nullptr;
        return std::unique_ptr<Resource>(static_cast<Resource*>(parsed.release()));
    }

    /// The entries of the written code page's index, in their order.
    std::string writtenIndex() {
        const auto index = dataOf(walkAfp(written(buildCodePage())), FieldId::CodePageIndex);
        return index.empty() ? std::string() : index.front();
    }

    woxType3FontRepresentation font;
    woxCodePage codePage;
    woxIOStream input;
};

TEST_F(Type3Font, ComesBackFromItsCharacterSetAndCodePageWithTheSameGlyphsWidthsAndCodePoints) {
    const auto characterSet = buildCharacterSet();
    const auto page = buildCodePage();
    ASSERT_TRUE(characterSet);
    ASSERT_TRUE(page);
    EXPECT_STREQ(characterSet->getName(), "C0TEST3A");
    EXPECT_STREQ(page->getName(), "T1TEST3A");

    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    const auto read = parse<woxAFPFont>(*pool.getCharSetParser(), written(characterSet), "C0TEST3A");
    ASSERT_TRUE(read);
    const woxAFPFontRepresentation* afp = read->getAFPRepresentation();
    ASSERT_TRUE(afp);
    EXPECT_EQ(afp->getFontResolution(), 240);
    const struct {
        const char* gcgid;
        int increment;
        int ascender, descender, baselineOffset, aSpace;
        FontCharacter shape;
    } expected[] = {
        {"LA010000", 12, 3, 0, 3, 1, {"", 0, {"#.......#", ".#######.", "#.......#"}}},
        {"LB010000", 10, 2, 2, 2, 0, {"", 0, {"###", "#.#", "###", "#.."}}},
        // Hangs from the baseline.
        {"SP100000", 9, 0, 2, -2, 1, {"", 0, {"########", "########"}}},
    };
    EXPECT_EQ(afp->getFontMetrics()->getCharMetricsCount(), 3);
    for (const auto& character : expected) {
        const auto* metrics =
            dynamic_cast<const woxAFPCharMetrics*>(afp->getFontMetrics()->getCharMetrics(character.gcgid));
        ASSERT_TRUE(metrics) << character.gcgid;
        EXPECT_EQ(metrics->getWidth(Deg0), character.increment) << character.gcgid;
        EXPECT_EQ(metrics->getAscender(Deg0), character.ascender) << character.gcgid;
        EXPECT_EQ(metrics->getDescender(Deg0), character.descender) << character.gcgid;
        EXPECT_EQ(metrics->getBaselineOffset(Deg0), character.baselineOffset) << character.gcgid;
        EXPECT_EQ(metrics->getASpace(Deg0), character.aSpace) << character.gcgid;
        ASSERT_TRUE(metrics->getFontGlyph()) << character.gcgid;
        EXPECT_EQ(metrics->getFontGlyph()->getWidth(), character.shape.width()) << character.gcgid;
        EXPECT_EQ(metrics->getFontGlyph()->getHeight(), character.shape.height()) << character.gcgid;
        EXPECT_EQ(asText(metrics->getFontGlyph()->getData()), character.shape.bitmap()) << character.gcgid;
    }

    const auto readPage = parse<woxCodePage>(*pool.getCodePageParser(), written(page), "T1TEST3A");
    ASSERT_TRUE(readPage);
    EXPECT_STREQ(readPage->getCharName(65), "LA010000");
    EXPECT_STREQ(readPage->getCharName(66), "LB010000");
    EXPECT_EQ(readPage->getCharName(67), nullptr);
    EXPECT_STREQ(readPage->getCharName(68), "SP100000");
    EXPECT_EQ(readPage->getSpaceCharCodePoint(), 0x40);
    EXPECT_STREQ(readPage->getDefaultCharName(), "LA010000");
}

TEST_F(Type3Font, DescribesTheFontAsAWholeForZeroDegrees) {
    const std::string bytes = written(buildCharacterSet());
    const auto fields = walkAfp(bytes);
    // Ten points at 240 pels per inch give a baseline increment of 50 pels; the space increment is cut to 7.
    const auto orientation = dataOf(fields, FieldId::FontOrientation);
    ASSERT_EQ(orientation.size(), 1u);
    EXPECT_EQ(orientation.front(), u16(0) + u16(0) + u16(3) + u16(12) + u16(7) + u16(5) + u8(0) + u8(0) + u16(0) +
                                       u16(0) + u16(0) + u16(0) + u16(50) + u16(0));
    const auto position = dataOf(fields, FieldId::FontPosition);
    ASSERT_EQ(position.size(), 1u);
    EXPECT_EQ(position.front().substr(0, 10), u16(0) + u16(0) + u16(0) + u16(3) + u16(2));
    const auto descriptor = dataOf(fields, FieldId::FontDescriptor);
    ASSERT_EQ(descriptor.size(), 1u);
    EXPECT_THAT(descriptor.front(), testing::StartsWith(ebcdic("Test Face")));
    // Medium weight and width, sizes of 10 points high and two thirds of that wide.
    EXPECT_EQ(descriptor.front().substr(32, 14),
              u8(5) + u8(5) + u16(100) + u16(100) + u16(100) + u16(67) + u16(67) + u16(67));
}

TEST_F(Type3Font, HasAUniformBoxOnlyWhenAllItsGlyphsAreOfOneSize) {
    const FontCharacter tall{"LA010000", 24, std::vector<std::string>(24, std::string(20, '#'))};
    for (const int otherWidth : {20, 22}) {
        FontCharacter other = tall;
        other.gcgid = "LB010000";
        other.picture.assign(24, std::string(static_cast<size_t>(otherWidth), '#'));
        setGlyphs({{65, tall, 20, 4, 0}, {66, other, 20, 4, 0}});
        const auto characterSet = buildCharacterSet();
        ASSERT_TRUE(characterSet);
        const wox::afp::FontControl* control = characterSet->getFontControl();
        ASSERT_TRUE(control);
        EXPECT_EQ(control->getFontUseFlags() & 0x02, otherWidth == 20 ? 0x02 : 0) << otherWidth;
        EXPECT_EQ(control->getMaxCharBoxWidth(), otherWidth);
        EXPECT_EQ(control->getMaxCharBoxHeight(), 24);
    }
}

TEST_F(Type3Font, NamesEachGlyphOnceByItsAliasIdElseItsId) {
    setGlyphs({{65, {"a", 10, {"#"}}, 1, 0, 0}, {66, {"A", 10, {"#"}}, 1, 0, 0}, {67, {"x", 10, {"#"}}, 1, 0, 0}});
    font.getFontMetrics()->getCharMetricsArr()[2]->setAliasId("ZULID007");
    const auto index = dataOf(walkAfp(written(buildCharacterSet())), FieldId::FontIndex);
    ASSERT_EQ(index.size(), 1u);
    // "a" and "A" are one name, ignoring case; the library pads a short name to eight characters.
    ASSERT_EQ(index.front().size(), 2u * 28);
    EXPECT_EQ(index.front().substr(28, 8), ebcdic("ZULID007"));
}

TEST_F(Type3Font, RefusesWhatItCannotConvert) {
    EXPECT_EQ(messageThrownBy([&] {
                  woxAFPFontRepresentation afp;
                  woxFontConverter().convert(&afp, WOX_RT_AFP_CHARSET);
              }),
              "E039: Conversion of AFP font to AFP Characterset font not yet supported");

    font.setFirstUsedChar(65);
    font.setLastUsedChar(64);
    EXPECT_EQ(messageThrownBy([&] { buildCharacterSet(); }),
              "E040: Conversion of TYPE3 font to AFP Characterset font failed. FontName: F1 Reason: Code point of last "
              "character (64) is less than the code point of first character (65)");
    font.setLastUsedChar(68);
    // Glyphs drawn with paths leave their slots without a raster, and an index without characters is no font.
    for (size_t slot = 0; slot < 4; ++slot) font.getFontMetrics()->setFontGlyphAt(slot, nullptr);
    EXPECT_THAT(messageThrownBy([&] { buildCharacterSet(); }), HasSubstr("Character Glyphs information not available"));
    font.getFontMetrics()->deleteFontGlyphArr();
    EXPECT_THAT(messageThrownBy([&] { buildCharacterSet(); }), HasSubstr("Character Glyphs information not available"));
    font.getFontMetrics()->deleteCharMetricArr();
    EXPECT_THAT(messageThrownBy([&] { buildCharacterSet(); }),
                HasSubstr("Character Metrics information not available"));
    font.setFontMetrics(nullptr);
    EXPECT_THAT(messageThrownBy([&] { buildCharacterSet(); }), HasSubstr("Reason: Font metrics is null"));

    EXPECT_FALSE(woxFontConverter().convert(&font, WOX_RT_TRUETYPE));
    EXPECT_FALSE(woxCodePageConverter().convert(static_cast<woxRepresentation*>(&font), WOX_RT_AFP_CODEPAGE));
    EXPECT_FALSE(woxCodePageConverter().convert(&codePage, WOX_RT_AFP_CHARSET));
}

TEST_F(Type3Font, ItsCodePageIsInCodePointOrderUnlessItsFlagsAskForNames) {
    codePage.setCharName(0x40, "SP010000");
    codePage.setCharName(0x50, "SP010000");
    codePage.setDifferentName(0x42, "AAAAAAAA");
    const std::string inCodePointOrder = indexEntry("SP010000", 0x40) + indexEntry("LA010000", 0x41) +
                                         indexEntry("AAAAAAAA", 0x42) + indexEntry("SP100000", 0x44) +
                                         indexEntry("SP010000", 0x50);
    const struct {
        uint8_t useFlags;
        bool force;
        std::string index;
    } cases[] = {
        {0x08, false, inCodePointOrder},
        {0x88, true, inCodePointOrder},
        // Only one entry has a Differences name, so all go by glyph name.
        {0x08, true,
         indexEntry("LA010000", 0x41) + indexEntry("AAAAAAAA", 0x42) + indexEntry("SP010000", 0x40) +
             indexEntry("SP010000", 0x50) + indexEntry("SP100000", 0x44)},
    };
    for (const auto& given : cases) {
        codePage.setUseFlags(given.useFlags);
        codePage.setForceUseFlags(given.force);
        EXPECT_EQ(writtenIndex(), given.index) << int{given.useFlags} << given.force;
    }

    // Where all have Differences names, those decide.
    for (const auto& [codePoint, name] :
         {std::pair{0x40, "DDDDDDDD"}, {0x50, "CCCCCCCC"}, {0x41, "EEEEEEEE"}, {0x44, "BBBBBBBB"}})
        codePage.setDifferentName(codePoint, name);
    EXPECT_EQ(writtenIndex(), indexEntry("AAAAAAAA", 0x42) + indexEntry("BBBBBBBB", 0x44) +
                                  indexEntry("CCCCCCCC", 0x50) + indexEntry("DDDDDDDD", 0x40) +
                                  indexEntry("EEEEEEEE", 0x41));
}

TEST_F(Type3Font, ACodePageWithoutATableHasNoCodePoints) {
    woxCodePage empty;
    empty.setCodePageName("T1EMPTY0");
    woxCodePageConverter converter;
    const std::unique_ptr<woxRepresentation> built = converter.convert(&empty, WOX_RT_AFP_CODEPAGE);
    const auto* page = dynamic_cast<woxAFPCPRepresentation*>(built.get());
    ASSERT_TRUE(page);
    const auto fields = walkAfp(written(page->getResCodePage()));
    EXPECT_TRUE(dataOf(fields, FieldId::CodePageIndex).empty());
    const auto control = dataOf(fields, FieldId::CodePageControl);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control.front().substr(0, 8), ebcdic("        "));
}

}  // namespace
}  // namespace test
