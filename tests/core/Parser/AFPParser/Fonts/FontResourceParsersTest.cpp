#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalQFM.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResourceSource.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Resources/woxCharSetParser.h"
#include "core/Parser/AFPParser/Resources/woxCodePageParser.h"
#include "core/Parser/AFPParser/Resources/woxCodedFontParser.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/PoolTest.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;
using Location = woxCodePage::woxMapFileLocation;

constexpr auto kInline = woxResLocation::Inline;
constexpr auto kExternal = woxResLocation::External;

/// One group of a Code Page Index.
std::string indexGroup(std::string_view gcgid, int codePoint, int size = 1, int flags = 0) {
    return name(gcgid) + u8(flags) + number(codePoint, size);
}

std::string descriptor(int cpgid, int scheme = 0x6100) {
    return ebcdic(std::string(32, ' ')) + u16(8) + u32(3) + u16(0xFFFF) + u16(cpgid) + u16(scheme);
}

std::string control(int groupLength = 0x0A, int spaceSection = 0, int spaceCodePoint = 0x40) {
    return name("LA020000") + u8(0) + u8(groupLength) + u8(spaceSection) + u8(spaceCodePoint) + u8(0x80);
}

std::string codePage(std::string_view pageName, std::string_view fields) {
    return enclosed(FieldId::BeginCodePage, pageName, fields);
}

/// The usual single-byte code page: A at X'C1', the space at X'40', split over two index fields.
std::string singleByte(std::string_view pageName, int cpgid = 0) {
    return codePage(pageName,
                    field(FieldId::CodePageDescriptor, descriptor(cpgid)) + field(FieldId::CodePageControl, control()) +
                        field(FieldId::CodePageIndex, indexGroup("LA020000", 0xC1) + indexGroup("SP010000", 0x40)) +
                        field(FieldId::CodePageIndex, indexGroup("LB020000", 0xC2) + indexGroup("SP300000", 0xFF)));
}

std::string codedFont(std::string_view fontName, std::string_view groups, std::string_view beginName = "") {
    return field(FieldId::BeginCodedFont, name(beginName)) + field(FieldId::CodedFontControl, hex("1C 00")) +
           field(FieldId::CodedFontIndex, groups) + field(FieldId::EndCodedFont, name(fontName));
}

std::string fontIndexGroup(std::string_view characterSet, std::string_view codePageName, int verticalSize) {
    return name(characterSet) + name(codePageName) + u16(verticalSize) + u16(0) + u8(0) + hex("000000") + u8(0);
}

class FontResourceParsers : public PoolTest {
protected:
    /// Parses the bytes as a resource at the current place of the shared stream.
    template <typename Resource, typename Parser>
    std::unique_ptr<Resource> parseInline(Parser& parser, const std::string& bytes, const char* resourceName) {
        input.open(asBytes(bytes));
        woxParser::pmIOStream = &input;
        std::unique_ptr<woxRes> parsed = parser.parse(resourceName, kInline, nullptr);
        woxParser::pmIOStream = nullptr;
        return std::unique_ptr<Resource>(static_cast<Resource*>(parsed.release()));
    }

    std::unique_ptr<woxCodePage> parseCodePage(const std::string& bytes, const char* resourceName = "T1V10500") {
        return parseInline<woxCodePage>(*woxGlobalDSPool::getSingleton()->getCodePageParser(), bytes, resourceName);
    }

    std::unique_ptr<woxAFPFont> parseCodedFont(const std::string& bytes, const char* resourceName = "X0H20020") {
        return parseInline<woxAFPFont>(*woxGlobalDSPool::getSingleton()->getCodedFontParser(), bytes, resourceName);
    }

    std::unique_ptr<woxAFPFont> parseCharSet(const std::string& bytes, const char* resourceName = "C0H200B0") {
        return parseInline<woxAFPFont>(*woxGlobalDSPool::getSingleton()->getCharSetParser(), bytes, resourceName);
    }

    woxIOStream input;
    const std::string path = dir.path() + "/";
};

// ---- Code pages

TEST_F(FontResourceParsers, ACodePageNamesEveryCodePointOfAllItsIndexFields) {
    const auto page = parseCodePage(singleByte("T1ALIAS0"));
    ASSERT_TRUE(page);
    EXPECT_STREQ(page->getName(), "T1V10500");
    EXPECT_STREQ(page->getCodePageName(), "T1V10500");
    EXPECT_STREQ(page->getAliasName(), "T1ALIAS0");
    EXPECT_STREQ(page->getCPGID(), "500");
    EXPECT_EQ(page->getMapFileLocation(), Location::BuiltIn);
    EXPECT_EQ(page->getMaxSize(), woxCodePage::kSingleByteSize);
    EXPECT_EQ(page->getEncodingScheme(), 0x6100);
    EXPECT_EQ(page->getUseFlags(), 0x80);

    EXPECT_STREQ(page->getCharName(0xC1), "LA020000");
    EXPECT_STREQ(page->getCharName(0xC2), "LB020000");
    EXPECT_EQ(page->getCharName(0xC3), nullptr);
    EXPECT_EQ(page->getSpaceCharCodePoint(), 0x40);
    EXPECT_STREQ(page->getSpaceCharName(), "SP010000");
    EXPECT_STREQ(page->getDefaultCharName(), "LA020000");

    // The count and the range cover both index fields, not only the last.
    EXPECT_EQ(page->getCodePointsCount(), 4);
    EXPECT_EQ(page->getMinCodePoint(), 0x40);
    EXPECT_EQ(page->getMaxCodePoint(), 0xFF);
}

TEST_F(FontResourceParsers, TheDescriptorsIdWinsOverTheOneInTheName) {
    const struct {
        const char* name;
        int cpgid;
        const char* expected;
        Location location;
    } cases[] = {
        {"T1000850", 0, "850", Location::BuiltIn},
        {"T1000850", 0xFFFF, "850", Location::BuiltIn},
        {"T1000850", 1148, "1148", Location::Descriptor},
        {"T1XYZ1SS", 0, "XYZ1", Location::BuiltIn},
        {"T1XYZ1SA", 0, "", Location::BuiltIn},
        {"T10037", 0, "37", Location::BuiltIn},
        {"T1V1050", 0, "", Location::BuiltIn},
    };
    for (const auto& given : cases) {
        const auto page = parseCodePage(singleByte(given.name, given.cpgid), given.name);
        ASSERT_TRUE(page) << given.name;
        EXPECT_STREQ(page->getCPGID(), given.expected) << given.name << " " << given.cpgid;
        EXPECT_EQ(page->getMapFileLocation(), given.location) << given.name;
    }
}

TEST_F(FontResourceParsers, ADoubleByteCodePageHasAllItsCodePoints) {
    const auto page =
        parseCodePage(codePage("T1DB0300", field(FieldId::CodePageDescriptor, descriptor(300, 0x6200)) +
                                               field(FieldId::CodePageControl, control(0x0B, 0x40, 0x40)) +
                                               field(FieldId::CodePageIndex, indexGroup("SP010000", 0x4040, 2) +
                                                                                 indexGroup("JA010000", 0x8141, 2))));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getMaxSize(), woxCodePage::kDoubleByteSize);
    EXPECT_EQ(page->getSpaceCharCodePoint(), 0x4040);
    EXPECT_STREQ(page->getSpaceCharName(), "SP010000");
    EXPECT_STREQ(page->getCharName(0x8141), "JA010000");
    EXPECT_EQ(page->getMinCodePoint(), 0x4040);
    EXPECT_EQ(page->getMaxCodePoint(), 0x8141);
}

TEST_F(FontResourceParsers, AnIndexNeedsADescriptorAndAControlBeforeIt) {
    const std::string index = field(FieldId::CodePageIndex, indexGroup("LA020000", 0xC1));

    const auto withoutDescriptor =
        parseCodePage(codePage("T1V10500", field(FieldId::CodePageControl, control()) + index));
    ASSERT_TRUE(withoutDescriptor);
    EXPECT_EQ(withoutDescriptor->getMaxSize(), 0);
    EXPECT_EQ(withoutDescriptor->getCodePointsCount(), 1);

    const auto withoutControl =
        parseCodePage(codePage("T1V10500", field(FieldId::CodePageDescriptor, descriptor(500)) + index));
    ASSERT_TRUE(withoutControl);
    EXPECT_EQ(withoutControl->getCharName(0xC1), nullptr);
    EXPECT_EQ(withoutControl->getCodePointsCount(), 0);
    EXPECT_EQ(withoutControl->getMinCodePoint(), 0xFFFF);

    // A second table cannot be made: that is no input error to pass over.
    const std::string twice = field(FieldId::CodePageDescriptor, descriptor(500));
    EXPECT_THROW(parseCodePage(codePage("T1V10500", twice + twice)), const char*);
}

TEST_F(FontResourceParsers, AShortFieldGivesWhatItHolds) {
    // The descriptor stops inside the CPGID, the control after the group length, and the index in a group.
    const std::string bytes = codePage(
        "T1V10500",
        field(FieldId::CodePageDescriptor, descriptor(1148).substr(0, 41)) +
            field(FieldId::CodePageControl, control().substr(0, 10)) +
            field(FieldId::CodePageIndex, indexGroup("LA020000", 0xC1) + indexGroup("LB020000", 0xC2).substr(0, 9)));
    const auto page = parseCodePage(bytes);
    ASSERT_TRUE(page);
    EXPECT_STREQ(page->getCPGID(), "500");
    EXPECT_EQ(page->getMaxSize(), woxCodePage::kSingleByteSize);
    EXPECT_STREQ(page->getCharName(0xC1), "LA020000");
    EXPECT_EQ(page->getCodePointsCount(), 1);
    EXPECT_EQ(page->getUseFlags(), 0);
}

TEST_F(FontResourceParsers, OnlyABeginCodePageStartsACodePage) {
    console.take();
    EXPECT_FALSE(parseCodePage(codedFont("X0H20020", fontIndexGroup("C0H200B0", "T1V10500", 0))));
    EXPECT_THAT(console.take(), HasSubstr("Warning! Unexpected SFType ID : 0xa88a\n"));
}

TEST_F(FontResourceParsers, ACodePageResourceKeepsItsGlyphNamesAndTakesUnicodeFromItsFile) {
    theIni().setCodePagePath(path.c_str());
    dir.write("1148.cp", "SP010000 40 0020 20\nOTHER000 C1 0041 41\nLB020000 C2 0042 42\n");
    auto page = parseCodePage(singleByte("T1ALIAS0", 1148), "T1001148");
    ASSERT_TRUE(page);
    EXPECT_STREQ(page->getCodePagePath(), path.c_str());
    page->setFound(true);
    page->mapCodePage(true, theIni());

    EXPECT_STREQ(page->getMapFileName(), "1148.cp");
    EXPECT_EQ(page->getMapFileLocation(), Location::Descriptor);
    EXPECT_STREQ(page->getCharName(0xC1), "LA020000");
    EXPECT_EQ(page->mapDataToUnicode(asBytes("\xC1\xC2\x40")), (std::vector{0x41, 0x42, 0x20}));
    const char* names[] = {"LA020000", "OTHER000"};
    EXPECT_EQ(page->mapCharNameToUnicode(names), (std::vector{0x41, 0}));
}

TEST_F(FontResourceParsers, TheTraceOfFontResourcesShowsTheValuesOfACodePage) {
    startLog("5");
    ASSERT_TRUE(parseCodePage(singleByte("T1ALIAS0", 1148)));
    ASSERT_TRUE(parseCodedFont(codedFont("X0H20020", fontIndexGroup("C0H200B0", "T1V10500", 240))));
    const std::string log = finishLog();
    for (const char* line : {"Code Page Global Identifier (CPGID): 1148", "Encoding Scheme: 24832 (0x6100)",
                             "  BasicEncodingStructure: 6 (EBCDIC Presentation), Bytes/CodePoint: 1 (single byte), "
                             "CodeExtensionMethod: 00",
                             "CPI Repeating Group Length: 0x0A - Single-byte code point",
                             "  Bit 0: 1 - Code Page Index "
                             "(CPI) repeating groups are sorted in Ascending code point Order",
                             "LA020000 0xc1   0x41  A         0   0   0", "Number of Code Points: 2",
                             "Font Character Set Name C0H200B0", "Specified Vertical Font Size 240"}) {
        EXPECT_THAT(log, HasSubstr(line));
    }

    // Without the trace only the id is logged.
    startLog("1");
    ASSERT_TRUE(parseCodePage(singleByte("T1ALIAS0", 0xFFFF)));
    const std::string quieter = finishLog();
    EXPECT_THAT(quieter, HasSubstr("Code Page Global Identifier (CPGID): 65535 - No CPGID is assigned"));
    EXPECT_THAT(quieter, Not(HasSubstr("Encoding Scheme")));
}

TEST_F(FontResourceParsers, TheCharacterMapOfACodePageHasItsGlyphNamesByCodePoint) {
    const auto page = parseCodePage(singleByte("T1ALIAS0"));
    const auto map = woxCodePageParser::buildCharacterMap(*page, page->getMinCodePoint(), page->getMaxCodePoint());
    EXPECT_STREQ((*map)[0xC1].name, "LA020000");
    EXPECT_EQ((*map)[0xC1].width, 0);
    EXPECT_STREQ((*map)[0x40].name, "SP010000");
    EXPECT_STREQ((*map)[0xC3].name, "");
}

// ---- Coded fonts

TEST_F(FontResourceParsers, ACodedFontNamesItsCharacterSetAndCodePage) {
    const auto font = parseCodedFont(codedFont(
        "X0H20020", fontIndexGroup("C0H200B0", "T1V10500", 0xFFFF) + fontIndexGroup("C0N20000", "T1V10037", 240),
        "XALIAS"));
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->getName(), "X0H20020");
    EXPECT_STREQ(font->getCodedFontName(), "X0H20020");
    EXPECT_STREQ(font->getAliasName(), "XALIAS");
    EXPECT_STREQ(font->getCharacterSetName(), "C0H200B0");
    EXPECT_STREQ(font->getCodePageName(), "T1V10500");
    EXPECT_TRUE(font->isCodedFontFound());
    EXPECT_FALSE(font->isOutlineFont());
    EXPECT_TRUE(font->isAFPFont());
    EXPECT_STREQ(font->getFontTypeFaceName(), "Helvetica");
}

TEST_F(FontResourceParsers, ACodedFontsVerticalSizeMakesItAnOutlineFont) {
    const auto font = parseCodedFont(codedFont("X0H20020", fontIndexGroup("CZH200", "T1V10500", 240)));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getAliasName(), nullptr);
    EXPECT_EQ(font->getNominalVerticalSize(), 120);
    EXPECT_EQ(font->getHeight(), 120);
    EXPECT_TRUE(font->isOutlineFont());
}

TEST_F(FontResourceParsers, ACodedFontMustBeginWithItsBeginField) {
    console.take();
    EXPECT_FALSE(parseCodedFont(singleByte("T1V10500")));
    EXPECT_THAT(console.take(), HasSubstr("Warning! Unexpected SFType ID : 0xa887\n"));
}

// ---- Character sets

TEST_F(FontResourceParsers, ACharacterSetBecomesAFontWithItsRepresentation) {
    AfpFontBuilder set = AfpFontBuilder::raster("CALIAS00", {{"LA020000", 12, {".#.", "###", "#.#"}}});
    const auto font = parseCharSet(set.build());
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->getName(), "C0H200B0");
    EXPECT_EQ(font->getCodedFontName(), nullptr);
    EXPECT_STREQ(font->getAliasName(), "CALIAS00");
    EXPECT_TRUE(font->isCharSetFound());
    EXPECT_EQ(font->getFontType(), woxAFPFont::FONT_TYPE::AFPRaster);
    ASSERT_TRUE(font->getAFPRepresentation());
    EXPECT_TRUE(font->getAFPRepresentation()->getFontMetrics()->getCharMetrics("LA020000"));
    EXPECT_EQ(font->getHeight(), font->getAFPRepresentation()->getNominalVerticalSize());
    EXPECT_EQ(font->getOriginalFontHeight(), font->getHeight());
    EXPECT_GT(font->getHeight(), 0);
}

TEST_F(FontResourceParsers, AnOutlineCharacterSetIsAnOutlineFont) {
    const auto font = parseCharSet(
        AfpFontBuilder::type1("CZH200", {{.gcgid = "LA020000", .increment = 667, .psName = "A"}}, "program").build(),
        "CZH200");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getFontType(), woxAFPFont::FONT_TYPE::AFPOutline);
}

TEST_F(FontResourceParsers, WhatIsNoCharacterSetGivesNoFont) {
    console.take();
    EXPECT_FALSE(parseCharSet(singleByte("T1V10500")));
    EXPECT_THAT(console.take(), HasSubstr("E094: AFP font representation object for Characterset C0H200B0 is null."));
}

TEST_F(FontResourceParsers, TheCharacterMapsOfACharacterSetHaveOneRotationEach) {
    AfpFontBuilder set = AfpFontBuilder::raster("C0H200B0", {{"LA020000", 12, {"#"}}, {"LB020000", 20, {"#"}}});
    set.rotations = {0, 90};
    auto font = parseCharSet(set.build());
    ASSERT_TRUE(font);

    woxCharSetParser::copyCharacterMap(*font, "/fonts/C0H200B0");
    const _woxCharMapArray* maps = woxGlobalDSPool::getSingleton()->getGlobalQFM()->getCSCharMap("/fonts/C0H200B0");
    ASSERT_TRUE(maps);
    for (int index : {0, 1}) {
        const woxCharacterMapTable* map = maps->getCharMapArray(index);
        ASSERT_TRUE(map) << index;
        EXPECT_STREQ((*map)[1].name, "LB020000");
        EXPECT_EQ((*map)[1].width, 20);
        EXPECT_EQ(font->getCharacterMap(index ? woxOrientation::Deg90 : woxOrientation::Deg0), map->data());
    }
    EXPECT_FALSE(maps->getCharMapArray(2));
    EXPECT_FALSE(maps->getCharMapArray(3));
}

// ---- Files

TEST_F(FontResourceParsers, ResourcesAreReadFromTheirFiles) {
    theIni().setAFPFontPathList(dir.path().c_str());
    dir.write("T1V10500.cdp", singleByte("T1ALIAS0"));
    dir.write("X0H20020.xfn", codedFont("X0H20020", fontIndexGroup("C0H200B0", "T1V10500", 0)));
    dir.write("C0H200B0.fnt", AfpFontBuilder::raster("C0H200B0", {{"LA020000", 12, {"#"}}}).build());
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();

    const std::unique_ptr<woxRes> page = pool.getCodePageParser()->parse("T1V10500", kExternal, nullptr);
    ASSERT_TRUE(page);
    EXPECT_STREQ(page->getPhysicalName(), (dir / "T1V10500.cdp").c_str());
    EXPECT_STREQ(static_cast<woxCodePage&>(*page).getCharName(0xC1), "LA020000");

    const std::unique_ptr<woxRes> coded = pool.getCodedFontParser()->parse("X0H20020", kExternal, nullptr);
    ASSERT_TRUE(coded);
    EXPECT_STREQ(static_cast<woxAFPFont&>(*coded).getCharacterSetName(), "C0H200B0");

    const std::unique_ptr<woxRes> set = pool.getCharSetParser()->parse("C0H200B0", kExternal, nullptr);
    ASSERT_TRUE(set);
    EXPECT_STREQ(set->getPhysicalName(), (dir / "C0H200B0.fnt").c_str());

    woxResourceSource source;
    EXPECT_TRUE(source.hasCharSetFile("C0H200B0"));
    EXPECT_FALSE(source.hasCharSetFile("C0N20000"));

    // The font mapping stands in for a missing code page or font, which is therefore only logged.
    console.take();
    startLog("LOGGING");
    EXPECT_FALSE(pool.getCodePageParser()->parse("T1V10037", kExternal, nullptr));
    EXPECT_FALSE(pool.getCharSetParser()->parse("C0N20000", kExternal, nullptr));
    EXPECT_EQ(console.take(), "");
    const std::string log = finishLog();
    EXPECT_THAT(log, HasSubstr("E058: Resource (T1V10037) not found"));
    EXPECT_THAT(log, HasSubstr("E058: Resource (C0N20000) not found"));
}

TEST_F(FontResourceParsers, AResourceGroupRegistersItsCodePages) {
    const std::string path = dir.write("group.afp", afp::resourceGroup(singleByte("T1GROUP1", 500)));
    // The copies of the group's resources go where the test tidies up.
    theIni().setTempPath((dir.path() + "/").c_str());
    woxGlobalDSPool::getSingleton()->getResGroupParser()->parse(path.c_str());

    const auto* page = dynamic_cast<woxCodePage*>(theResources().getResource("T1GROUP1", woxRes::ResType::CodePage));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isFound());
}

}  // namespace
}  // namespace test
