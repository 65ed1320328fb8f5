#include "core/Builder/woxVisitor.h"
#include "tests/core/DataStructures/Text/TextTest.h"

namespace test {
namespace {

using CodeState = tagCODEPAGE_USEDCHAR::CodeState;

class UsedCharacters : public TextTest {
protected:
    /// Records the run, and fetches the record as an output would.
    const tagCODEPAGE_USEDCHAR& record(const std::unique_ptr<woxTextObject>& text) {
        text->fillCodePageUsedChar();
        return *woxVisitor::getCodePageUsedCharObj(text.get(), characterSet, true);
    }

    woxAFPCIDFontData& loadCIDKeyedFont() {
        characterSet->getAFPRepresentation()->setPatTechId(woxPatternTechnology::CIDKeyed);
        characterSet->getAFPRepresentation()->setCIDFontData(std::make_unique<woxAFPCIDFontData>());
        return *characterSet->getAFPRepresentation()->getCIDFontData();
    }
};

TEST_F(UsedCharacters, OfARasterFontAreItsCodePoints) {
    const tagCODEPAGE_USEDCHAR& used = record(run("\xC1\xC1\xC2", "AAB"));
    EXPECT_EQ(used.codePageName, "T1V10500");
    EXPECT_EQ(std::tuple(used.firstCode, used.lastCode, used.usedCount), std::tuple(0xC1, 0xC2, 2));
    EXPECT_STREQ(used.charMetrics[0xC2]->getId(), "LB020000");

    EXPECT_EQ(&record(run("\xC2\x40", "B ")), &used);
    EXPECT_EQ(std::tuple(used.firstCode, used.lastCode, used.usedCount), std::tuple(0x40, 0xC2, 3));
}

TEST_F(UsedCharacters, OfAFontMappedToAFPResourcesAreNamedByTheirCodePage) {
    pdfFont.setPhysicalFileName(100, "X0ABC", "C0H20000", "T1V10500", "X0ABC", "C0H20000", "T1V10500", &codePage,
                                characterSet, woxAFPFont::PhysicalFile::Origin::Mapped);
    pdfRun("\xC1\xC2")->fillCodePageUsedChar();

    const tagCODEPAGE_USEDCHAR* used = characterSet->getCodePageUsedChar("T1V10500", kWholeFont);
    ASSERT_NE(used, nullptr);
    EXPECT_STREQ(used->glyphNames[0xC2].get(), "LB020000");
    EXPECT_EQ(characterSet->getMappedCodePage(), &codePage);
}

TEST_F(UsedCharacters, OfASubstitutedFontAreThePresentedOnes) {
    theMappingDef().add(tagCHARSET_RENDERING{"C0H*", WOX_MD_CSR_FLAG::Embed});
    const tagCODEPAGE_USEDCHAR& used = record(run("\xC1", "Az"));
    EXPECT_STREQ(used.glyphNames['A'].get(), "LA020000");
    EXPECT_EQ(used.codeBytes['A'], 0xC1);
    EXPECT_EQ(used.codeBytes['z'], 'z');

    characterSet->setCharSetFound(false);
    const auto withoutReadText = run("?", "user");
    withoutReadText->setOrgText(nullptr);
    EXPECT_EQ(record(withoutReadText).codePageName, "ALLCDEPG");
    EXPECT_EQ(record(withoutReadText).usedCount, 4);
}

TEST_F(UsedCharacters, WithoutANameAreLoggedUnlessAllLackOne) {
    codePage.setDefaultCharName("SP010000");
    EXPECT_EQ(logOf("5", [&] { record(run("\xC4", "D")); }), "");
    const std::string log = logOf("5", [&] { record(run("\xC1\xC3\xC2", "ACB")); });
    EXPECT_TRUE(contains(log, "on applied font (CS=C0H20000, CP=T1V10500), Using default GCGID (SP010000)")) << log;
    EXPECT_TRUE(log.ends_with("C: 195 (0xC3)")) << log;
    EXPECT_STREQ(record(run("\xC3", "C")).glyphNames[0xC3].get(), "SP010000");
}

TEST_F(UsedCharacters, OfAnOutlineFontInPageImagesAreTheWholeCodePage) {
    load(AfpFontBuilder::type1("CZH200", characters, "program"));
    theIni().setOutputFormat(OutputFormat::PNG);
    codePage.setDefaultCharName("LB020000");

    const tagCODEPAGE_USEDCHAR& used = record(run("\xC1", "A"));
    EXPECT_EQ(std::tuple(used.firstCode, used.lastCode, used.usedCount), std::tuple(0, 255, 256));
    EXPECT_EQ(used.codeStates[0xC2], CodeState::Used);
    EXPECT_TRUE(logOf("5", [&] {
                    record(run("\xC1\xC3", "AC"));
                }).ends_with("GCGID not assigned for Code Point 195 (0xC3). Using Default GCGID: LB020000"));
}

TEST_F(UsedCharacters, OfACIDKeyedFontAreKeptBySubset) {
    const std::string_view description =
        "%ADOStartRearrangedFont\n/Mixed\n[\n/Template\n/FontA\n] beginrearrangedfont\n"
        "1 usefont\n1 beginbfrange\n<4141> <4143> 65\nendbfrange\nendrearrangedfont\n";
    woxAFPCIDFontData& data = loadCIDKeyedFont();
    data.addCIDFontEntity(CID_ENTITY_RAF, "Mixed", woxBytes(description.begin(), description.end()));
    data.addCIDFontEntity(CID_ENTITY_PFB, "FontA", {1});
    ASSERT_EQ(data.processRearrangedFont(), 0);

    const auto text = run("AB", "B");
    text->setTextChunks({{{}, "B", 1}});
    text->setFontSubsetId(1);
    const tagCODEPAGE_USEDCHAR& used = record(text);
    EXPECT_EQ(std::tuple(used.firstCode, used.lastCode, used.usedCount), std::tuple(65, 67, 3));
    EXPECT_EQ(characterSet->getCodePageUsedChar("t1v10500", kWholeFont), nullptr);
}

TEST_F(UsedCharacters, OfABrokenCIDKeyedFontAreNamedByTheirDoubleBytes) {
    loadCIDKeyedFont();
    codePage.setDefaultCharName("SP010000");
    const tagCODEPAGE_USEDCHAR& used = record(run({"\0\xC1\x77\x77", 4}, "A?!"));
    EXPECT_STREQ(used.glyphNames['A'].get(), "LA020000");
    EXPECT_STREQ(used.charMetrics['?']->getId(), "SP010000");
    EXPECT_FALSE(used.glyphNames['!']);
    EXPECT_EQ(used.usedCount, 3);
}

}  // namespace
}  // namespace test
