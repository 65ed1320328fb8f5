#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxArrayFontMapper.h"
#include "core/DataStructures/Fonts/woxFileFontMapper.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxAliasFont.h"
#include "core/DataStructures/Resources/woxResourceSource.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;

woxArrayFontMapper& arrayMapper() {
    return *woxGlobalDSPool::getSingleton()->getArrayFontMapper();
}

woxFileFontMapper& fileMapper() {
    return *woxGlobalDSPool::getSingleton()->getFileFontMapper();
}

struct Face {
    const char* name;
    const char* typeface;
    int height;
    bool bold;
    bool italic;
};

void expectFace(const woxAFPFont* font, const Face& face, const char* typeface) {
    ASSERT_NE(font, nullptr) << face.name;
    EXPECT_STREQ(font->getAfpFontName(), typeface) << face.name;
    EXPECT_EQ(font->getHeight(), face.height) << face.name;
    EXPECT_EQ(font->isBold(), face.bold) << face.name;
    EXPECT_EQ(font->isItalic(), face.italic) << face.name;
}

/// The character sets that tests/samples/letter.afp names without including them.
constexpr Face kLetterFaces[] = {
    {"C0H20000", "Helvetica", 100, false, false}, {"C0H20090", "Helvetica", 90, false, false},
    {"C0H200D0", "Helvetica", 140, false, false}, {"C0H30080", "Helvetica", 80, false, true},
    {"C0H400B0", "Helvetica", 120, true, false},  {"C0H40090", "Helvetica", 90, true, false},
    {"C0H400H0", "Helvetica", 180, true, false},  {"C0N20000", "Times-Roman", 100, false, false},
    {"C0N30080", "Times-Roman", 80, false, true}, {"C0N400B0", "Times-Roman", 120, true, false},
    {"C0420000", "Courier", 100, false, false},   {"C0430080", "Courier", 80, false, true},
    {"C04400B0", "Courier", 120, true, false},
};

class FontMapper : public test::PoolTest {
protected:
    /// The definition that ships with the program.
    void loadShipped(OutputFormat format = OutputFormat::PDF) {
        theIni().setOutputFormat(format);
        theIni().setCodePagePath(test::programPath("afpcp").c_str());
        theIni().setMappingDefFileName("mapping.def");
        ASSERT_TRUE(theMappingDef().load(theIni()));
    }
};

TEST_F(FontMapper, BuiltInTablesHoldTheRowsOfTheStandardFonts) {
    EXPECT_STREQ(woxArrayFontMapper::aAFPFontMap[woxArrayFontMapper::kDefaultCharSetRow].key, "DEFAULT");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName("X0H210AC"), "C0H200A0");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName("X1H2100A"), "C1H20000");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName("X0N41092"), "C0N40090");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName("X02051HF"), "C0N41092");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName("X0AOA"), "C0L00AOA");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName("X0A11"), "C0D0GT10");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName("X0NOSUCH"), "");
    EXPECT_EQ(woxArrayFontMapper::getCharSetName(964), "");
    EXPECT_EQ(woxArrayFontMapper::getIndexOfCSFromAFPFonts("C1H300A0"), 56);
    EXPECT_EQ(woxArrayFontMapper::getIndexOfCSFromAFPFonts("CZH300A0"), woxArrayFontMapper::kDefaultCharSetRow);
    EXPECT_EQ(woxArrayFontMapper::getIndexOfCSFromAFPFonts(nullptr), woxArrayFontMapper::kDefaultCharSetRow);

    const auto row = [](const char* key) {
        return woxArrayFontMapper::aAFPFontMap[woxArrayFontMapper::getIndexOfCSFromAFPFonts(key)];
    };
    EXPECT_EQ(row("C0D0GL12").height, 100);
    EXPECT_STREQ(row("C0D0GL12").weight, "LIGHT");
    EXPECT_NE(row("C0D0SO12").strikeOver, 0);
    EXPECT_NE(row("C0L00GUC").underLine, 0);
    EXPECT_STREQ(row("C0S0SR12").family, "SCRIPT");
    EXPECT_EQ(row("C0J055Z0").height, 360);
}

TEST_F(FontMapper, ArrayMapperGivesTheFaceOfTheTables) {
    std::unique_ptr<woxAFPFont> helvetica = arrayMapper().fetchAfpFont("C0H200B0", nullptr);
    expectFace(helvetica.get(), {"C0H200B0", "", 120, false, false}, "Helvetica");
    EXPECT_STREQ(helvetica->getFamilyName(), "SWISS");
    EXPECT_STREQ(helvetica->getName(), "C0H200B0");
    EXPECT_STREQ(arrayMapper().getKeyName(), "C0H200B0");
    ASSERT_NE(helvetica->getAliasNamesList(), nullptr);
    EXPECT_STREQ(helvetica->getAliasNamesList()->getElementAt(1)->getName(), "Arial");

    expectFace(arrayMapper().fetchAfpFont("C0N20000", nullptr).get(), {"C0N20000", "", 100, false, false},
               "TimesNewRoman");
    expectFace(arrayMapper().fetchAfpFont("C1H300A0", nullptr).get(), {"C1H300A0", "", 110, false, true}, "Helvetica");
    expectFace(arrayMapper().fetchAfpFont("C0QQQQQQ", nullptr).get(), {"C0QQQQQQ", "", 80, false, false},
               "TimesNewRoman");

    std::unique_ptr<woxAFPFont> coded = arrayMapper().fetchAfpFont("X0H210AC");
    ASSERT_NE(coded, nullptr);
    EXPECT_STREQ(coded->getCharacterSetName(), "C0H200A0");
    EXPECT_STREQ(coded->getCodePageName(), "T1DABASE");
    EXPECT_EQ(coded->getHeight(), 110);
    EXPECT_EQ(arrayMapper().fetchAfpFont(nullptr), nullptr);
}

TEST_F(FontMapper, ShippedDefinitionGivesTheLetterItsStandardPDFFaces) {
    loadShipped();
    for (const Face& face : kLetterFaces) {
        std::unique_ptr<woxAFPFont> font = fileMapper().fetchAfpFont(face.name, nullptr);
        expectFace(font.get(), face, face.typeface);
    }
    std::unique_ptr<woxAFPFont> coded = fileMapper().fetchAfpFont("X0H210BC");
    ASSERT_NE(coded, nullptr);
    EXPECT_STREQ(coded->getCharacterSetName(), "C0H200B0");
    EXPECT_STREQ(coded->getAfpFontName(), "Helvetica");
    EXPECT_EQ(coded->getHeight(), 120);
    EXPECT_STREQ(theMappingDef().getCodePage("T1GIG500", false)->cpgid.c_str(), "500");
    EXPECT_STREQ(theMappingDef().getCharSetNamefromGCSGID(255, 255), "C0H20000");
}

TEST_F(FontMapper, RegistryTakesTheDefinitionOnceItIsOpen) {
    woxResourceSource source;
    EXPECT_FALSE(source.isMappingOpen());
    EXPECT_STREQ(source.fetchCharacterSet("C0N20000")->getAfpFontName(), "TimesNewRoman");
    EXPECT_STREQ(source.fetchCodedFont("X0H210AC")->getCodePageName(), "T1DABASE");
    EXPECT_EQ(source.defaultCharSetHeight(), std::nullopt);

    loadShipped();
    EXPECT_TRUE(source.isMappingOpen());
    EXPECT_STREQ(source.fetchCharacterSet("C0N20000")->getAfpFontName(), "Times-Roman");
    EXPECT_EQ(source.defaultCharSetHeight(), 100);
    std::unique_ptr<woxAFPFont> byGroup = source.fetchFGIDFont("99999", 100, 0);
    ASSERT_NE(byGroup, nullptr);
    EXPECT_STREQ(byGroup->getAfpFontName(), "Helvetica") << "the DEFAULT line of [FGID]";
    EXPECT_TRUE(source.allowsFontMetric(nullptr));
    EXPECT_FALSE(source.allowsFontMetric("C0H20000"));
}

TEST_F(FontMapper, ShippedDefinitionNamesTheFontFilesForRasterOutput) {
    loadShipped(OutputFormat::TIFF);
    EXPECT_STREQ(fileMapper().fetchAfpFont("C0N400B0", nullptr)->getAfpFontName(), "TimesNewRoman");
    EXPECT_STREQ(fileMapper().fetchAfpFont("C04200B0", nullptr)->getAfpFontName(), "Courier");
}

TEST_F(FontMapper, ShippedDefinitionAndBuiltInTablesAgree) {
    loadShipped();
    for (const woxArrayFontMapper::CharSetRow& row : woxArrayFontMapper::aAFPFontMap) {
        std::string name = row.key;
        if (name == "DEFAULT") continue;
        if (name[1] == '?') name[1] = '0';
        std::unique_ptr<woxAFPFont> fromTable = arrayMapper().fetchAfpFont(name.c_str(), nullptr);
        std::unique_ptr<woxAFPFont> fromFile = fileMapper().fetchAfpFont(name.c_str(), nullptr);
        ASSERT_NE(fromFile, nullptr) << name;
        EXPECT_STREQ(fromFile->getFontTypeFaceName(), fromTable->getAfpFontName()) << name;
        EXPECT_STREQ(fromFile->getFamilyName(), fromTable->getFamilyName()) << name;
        EXPECT_EQ(fromFile->getHeight(), fromTable->getHeight()) << name;
        EXPECT_EQ(fromFile->isBold(), fromTable->isBold()) << name;
        EXPECT_EQ(fromFile->isItalic(), fromTable->isItalic()) << name;
        EXPECT_EQ(fromFile->isStrikeOver(), fromTable->isStrikeOver()) << name;
        EXPECT_EQ(fromFile->isUnderLine(), fromTable->isUnderLine()) << name;
    }
    EXPECT_EQ(console.take(), "") << "every character set of the tables has its own line";
}

TEST_F(FontMapper, UnlistedCharacterSetKeepsTheSizeOfItsName) {
    loadShipped();
    std::unique_ptr<woxAFPFont> font = fileMapper().fetchAfpFont("C0H200K0", nullptr);
    expectFace(font.get(), {"C0H200K0", "", 210, false, false}, "Helvetica");
    EXPECT_EQ(console.take(), "Warning! Character set C0H200K0 not found in mapping.def, using DEFAULT CS.\n");

    auto found = std::make_unique<woxAFPFont>("C0H200K0", nullptr);
    found->setFound(true);
    found->setHeight(55);
    fileMapper().fillFromMappingDef(found.get(), woxMappingSections::CharSet);
    EXPECT_EQ(found->getHeight(), 55) << "a font of the input is not completed from the DEFAULT line";
    EXPECT_EQ(console.take(), "");
}

TEST_F(FontMapper, FileMapperAnswersNothingWhileTheDefinitionIsClosed) {
    EXPECT_FALSE(fileMapper().isOpen());
    EXPECT_EQ(fileMapper().fetchAfpFont("X0H210AC"), nullptr);
    EXPECT_EQ(fileMapper().fetchAfpFont("C0H20000", nullptr), nullptr);
    EXPECT_EQ(fileMapper().fetchAfpFont("2304", nullptr, 80, 0), nullptr);
    char name[9] = "KEEP";
    fileMapper().getCodePageName("X0H210AC", name, true);
    EXPECT_STREQ(name, "KEEP");
    char cpgid[10] = {};
    fileMapper().getCodePageID("T1V10500", cpgid);
    EXPECT_STREQ(cpgid, "382");
}

TEST_F(FontMapper, FileMapperAnswersNameQueries) {
    woxMappingDef& mapping = theMappingDef();
    mapping.setOpen(true);
    mapping.add(FOCA_CODEDFONTMAP{"X0A", "C0A", "T1A"});
    mapping.add(FOCA_CODEPAGEMAP{"T1A", "37", "ANSI"});
    mapping.add(FOCA_CODEPAGEMAP{"DEFAULT", "500", "ANSI"});

    char charSet[9] = "x";
    char codePage[9] = "x";
    fileMapper().getCSAndCPNames("X0A", charSet, codePage);
    EXPECT_STREQ(charSet, "C0A");
    EXPECT_STREQ(codePage, "T1A");
    fileMapper().getCharSetName("X0B", charSet);
    EXPECT_STREQ(charSet, "");
    char byId[9] = {};
    EXPECT_STREQ(fileMapper().getCodePageNameFromCPGID("37", byId), "T1A");
    EXPECT_EQ(fileMapper().getCodePageNameFromCPGID("273", byId), nullptr);

    char cpgid[10] = {};
    fileMapper().getCodePageID("T1B", cpgid);
    EXPECT_STREQ(cpgid, "500");
    EXPECT_EQ(console.take(), "Warning! Codepage (T1B) not found, using DEFAULT (500).\n");
}

TEST_F(FontMapper, FontOfAGroupTakesItsHeightFromTheFamily) {
    woxMappingDef& mapping = theMappingDef();
    mapping.setOpen(true);
    mapping.add(tagFOCA_FONTGROUP{"1", "Courier", "MODERN", "MED", false});
    mapping.add(tagFOCA_FONTGROUP{"2", "Helvetica", "swiss", "BOLD", false});
    mapping.add(tagFOCA_FONTGROUP{"3", "Logo", "DECORATIVE", "MED", false});

    EXPECT_EQ(fileMapper().fetchAfpFont("1", nullptr, 80, 0)->getHeight(), 133);
    std::unique_ptr<woxAFPFont> swiss = fileMapper().fetchAfpFont("2", "T1V10500", 80, 0);
    EXPECT_EQ(swiss->getHeight(), 240);
    EXPECT_TRUE(swiss->isBold());
    EXPECT_STREQ(swiss->getCodePageName(), "T1V10500");
    EXPECT_EQ(fileMapper().fetchAfpFont("3", nullptr, 80, 0)->getHeight(), 100);
    EXPECT_EQ(fileMapper().fetchAfpFont("2", nullptr, 80, 120)->getHeight(), 120);
}

TEST_F(FontMapper, CodedAFPOutputFallsBackOnAnOutlineCharacterSet) {
    theIni().setCodedOutput("on");
    loadShipped(OutputFormat::AFP);
    // The mapper completes fonts for the output that its own settings name, whatever the pool's say.
    woxIni settings;
    settings.setOutputFormat(OutputFormat::AFP);
    settings.setCodedOutput("on");
    theIni().setOutputFormat(OutputFormat::PDF);
    woxFileFontMapper mapper(settings);
    // A bold italic face that the shipped definition gives no AFP font of its own.
    std::unique_ptr<woxAFPFont> font = mapper.fetchAfpFont("C0A175B0", nullptr);
    ASSERT_NE(font, nullptr);
    const woxAFPFont::PhysicalFile* files = font->getPhysicalFileName(120.5F);
    ASSERT_NE(files, nullptr);
    EXPECT_STREQ(files->characterSetName.get(), "CZH500");
    EXPECT_STREQ(files->codePageName.get(), "T1001141");
    EXPECT_EQ(files->origin, woxAFPFont::PhysicalFile::Origin::ProgramDefault);
    EXPECT_TRUE(font->isCharSetFound());

    theMappingDef().add(tagAFP_FONTNAME{"SonoranSansSerif", "SonoranSansSerif", 0, WOX_FONT_WEIGHT::Bold, true, "",
                                        "CZH500", "T1V10500", false});
    std::unique_ptr<woxAFPFont> mapped = mapper.fetchAfpFont("C0A175B0", nullptr);
    EXPECT_STREQ(mapped->getPhysicalFileName(120)->codePageName.get(), "T1V10500");
    EXPECT_EQ(mapped->getPhysicalFileName(120)->origin, woxAFPFont::PhysicalFile::Origin::Mapped);
}

TEST_F(FontMapper, ASizeInTheAFPFontSectionIsInPoints) {
    theIni().setCodedOutput("on");
    loadShipped(OutputFormat::AFP);
    // The lines of other sizes come first, so that only the size chooses.
    for (const auto& [size, codePage] : {std::pair{10, "T1000010"}, {120, "T1000120"}, {12, "T1000012"}}) {
        theMappingDef().add(tagAFP_FONTNAME{"SonoranSansSerif#" + std::to_string(size) + "#bold#italic",
                                            "SonoranSansSerif", static_cast<float>(size), WOX_FONT_WEIGHT::Bold, true,
                                            "", "CZH500", codePage, false});
    }
    std::unique_ptr<woxAFPFont> font = fileMapper().fetchAfpFont("C0A175B0", nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->getHeight(), 120) << "a font of 12 points";
    const woxAFPFont::PhysicalFile* files = font->getPhysicalFileName(120);
    ASSERT_NE(files, nullptr);
    EXPECT_STREQ(files->codePageName.get(), "T1000012");
    EXPECT_EQ(files->origin, woxAFPFont::PhysicalFile::Origin::Mapped);
}

}  // namespace
