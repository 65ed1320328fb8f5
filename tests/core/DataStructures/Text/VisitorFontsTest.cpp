#include "tests/core/DataStructures/Text/TextTest.h"
#include "tests/support/NullVisitor.h"

namespace test {
namespace {

class VisitorFonts : public TextTest {
protected:
    VisitorFonts() { theIni().setExtFontDir(fonts.c_str()); }

    void writeOpenType(const std::string& name) { dir.write("fonts/" + name, "OTTO and the rest"); }
    void writePFB(const std::string& name) { dir.write("fonts/" + name, "%!PS" + std::string(300, ' ')); }
    void writePFM(const std::string& name) {
        std::string content(300, '\0');
        content[1] = 1;
        dir.write("fonts/" + name, content.replace(199, 10, "PostScript"));
    }

    /// The names of the two files that stand for the coded font.
    std::string find(bool bold, bool italic) {
        woxVisitor::findExternalFontFile(theIni(), codedFont, nullptr, bold, italic, codedFont->getAliasNamesList(),
                                         metric, data, true, true, &type, false);
        return metric.empty() ? "" : metric.substr(fonts.size()) + " " + data.substr(fonts.size());
    }

    const std::string fonts = dir / "fonts/";
    std::string metric;
    std::string data;
    WOX_FONT_TYPE type = WOX_FT_NONE;
    NullVisitor visitor;
};

TEST_F(VisitorFonts, LogsTheFontOfSuppressedTextsOnce) {
    struct : NullVisitor {
        void logFontDetails(woxTextObject*, woxMappedRes*, woxAFPFont*, bool) override { theLog().log("font"); }
    } logging;
    const auto text = run("\xC1", "A");
    EXPECT_FALSE(logging.isTextSuppresed(text.get()));

    const std::string log = logOf("FONT", [&] {
        text->setSuppress(true);
        EXPECT_TRUE(logging.isTextSuppresed(text.get()));
        text->setRemove(true);
        EXPECT_TRUE(logging.isTextSuppresed(text.get()));
    });
    EXPECT_EQ(log, "font\n  @(500.00,700.00)>A< (Suppressed)\n  @(500.00,700.00)>A< (Removed)");
    EXPECT_EQ(woxVisitor::isPresentable(text.get()), woxVisitor::Presentability::RemovedAndSuppressed);
}

TEST_F(VisitorFonts, SaysWhyATextCannotBeRasterised) {
    const auto text = run("\xC1", "A");
    const auto refusal = [&] {
        return logOf("FONT", [&] { EXPECT_EQ(visitor.checkAFPResources(text.get(), codedFont), 0); });
    };
    const std::string warning = "CS=C0H20000, CP=T1V10500, Text=>A< Warning! Rasterization not done";

    EXPECT_EQ(messageThrownBy([&] { visitor.checkAFPResources(text.get(), codedFont); }),
              "E095: Used code point information is missing. CharacterSet: C0H20000 CodePage: T1V10500");
    run("", "")->fillCodePageUsedChar();
    EXPECT_EQ(refusal(),
              "\n==>CF=X0ABC, " + warning + ", font is subsituted. GCCID information for characters not available.");
    text->fillCodePageUsedChar();
    EXPECT_EQ(visitor.checkAFPResources(text.get(), codedFont), 1);

    characterSet->getAFPRepresentation()->setPatTechId(woxPatternTechnology::Type1);
    EXPECT_EQ(refusal(), "\n==>CF=X0ABC, " + warning + ". Outline Font Data not found.");
    codePage.setFound(false);
    text->fillCodePageUsedChar();
    EXPECT_EQ(refusal(), "\n==>" + warning + ", font is subsituted. Code page T1V10500 not found.");
    codedFont->setCodedFontFound(false);
    EXPECT_EQ(refusal(), "\n==>CF=X0ABC, " + warning + ", font is subsituted. Coded Font X0ABC not found.");

    // What the output has once chosen stands.
    tagCODEPAGE_USEDCHAR& record = *woxVisitor::getCodePageUsedCharObj(text.get(), characterSet, true);
    record.outputFontType = WOX_OP_FONT_TYPE::Type1;
    EXPECT_EQ(refusal(), "");
    record.renderingFlag = WOX_MD_CSR_FLAG::AFPFont;
    EXPECT_EQ(visitor.checkAFPResources(text.get(), codedFont), 1);
}

TEST_F(VisitorFonts, SearchesByNameThenAliasWithTheSuffixesOfTheStyle) {
    theMappingDef().addSuffix(true, false, "b");
    theMappingDef().addSuffix(true, false, "-Bold");
    writeOpenType("Sans.otf");
    writePFM("alias-bold.pfm");
    writePFB("Alias-Bold.pfb");
    dir.write("outside.otf", "OTTO and the rest");

    codedFont->setAfpFontName("Sans");
    EXPECT_EQ(find(false, false), "Sans.otf Sans.otf");
    EXPECT_EQ(find(true, false), "");
    codedFont->addAliasName("Alias", nullptr);
    EXPECT_EQ(find(true, false), "alias-bold.pfm Alias-Bold.pfb");

    for (const char* hostile : {"../outside", "S*", "San?"}) {
        codedFont->setAfpFontName(hostile);
        EXPECT_EQ(find(false, false), "") << hostile;
    }
}

TEST_F(VisitorFonts, WithAliasRecordsPairsFilesOfDifferentNames) {
    theIni().setWOXNOP(true);
    theMappingDef().addSuffix(true, false, "b");
    const std::string generated = "P" + std::string(32, '1');
    writeOpenType(generated + ".otf");
    writePFM("metrics.pfm");
    writePFB("program.pfb");

    codedFont->setAfpFontName(generated.c_str());
    EXPECT_EQ(find(true, false), generated + ".otf " + generated + ".otf");
    codedFont->setAfpFontName("absent");
    codedFont->addAliasName("metrics", "program");
    EXPECT_EQ(find(false, false), "metrics.pfm program.pfb");
}

TEST_F(VisitorFonts, FallsBackOnTheDefaultInputFont) {
    writeOpenType("Family.otf");
    writeOpenType("Fallback.otf");
    const auto result = [&](const char* family) {
        return woxAFPFont::findExtFontFile(theIni(), "Face", family, false, false, nullptr, metric, data, &type);
    };
    EXPECT_EQ(result("Family"), 1);
    EXPECT_EQ(result("Other"), -1);

    auto alias = std::make_unique<woxAliasFont>();
    alias->setName("Fallback");
    tagInputFontAlias line{"DEFAULT", nullptr};
    addToOwningList(line.aliases, std::move(alias));
    theMappingDef().add(std::move(line));
    EXPECT_EQ(result("Other"), 2);
    EXPECT_EQ(data, fonts + "Fallback.otf");
}

TEST_F(VisitorFonts, AFontOfPDFInputUsesItsOwnProgramOrNoneWhereItCannot) {
    const auto search = [&] {
        metric = data = "stale";
        return woxVisitor::findExternalFontFile(theIni(), &pdfFont, nullptr, false, false, nullptr, metric, data, true,
                                                true, &type, false);
    };
    // Without a usable program the font is drawn as one without a file; the run goes on.
    EXPECT_EQ(search(), -1);
    EXPECT_EQ(metric + data, "");

    auto glyphs = std::make_unique<de::tarn::ips::FileGlyphCollection>();
    glyphs->setFilename(dir.write("program", "this is no font").c_str());
    pdfResource().setGlyphCollection(std::move(glyphs));
    EXPECT_EQ(search(), -1);
    EXPECT_EQ(metric + data, "");

    dir.write("program", "OTTO and the rest");
    EXPECT_EQ(search(), 1);
    EXPECT_EQ(metric, dir / "program");
}

}  // namespace
}  // namespace test
