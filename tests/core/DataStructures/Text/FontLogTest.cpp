#include "core/DataStructures/Fonts/woxFontLog.h"
#include "tests/core/DataStructures/Text/TextTest.h"

namespace test {
namespace {

class FontLog : public TextTest {
protected:
    FontLog() {
        characterSet->getAFPRepresentation()->setAFPTypeFaceName("Courier");
        characterSet->setFGIDName(nullptr);
        characterSet->setBold(true);
        characterSet->setHeight(120);
        characterSet->setOriginalFontHeight(120);
    }

    std::string input(woxAFPFont* font) {
        return logOf("FONT", [&] { logInputFontDetails(theLog(), pdfRun("A").get(), &mapped, font); });
    }

    std::string output(OutputFormat format, woxAFPFont* font) {
        theIni().setOutputFormat(format);
        return logOf("FONT", [&] {
            logOutputFontDetails(theLog(), theIni(), pdfRun("A").get(), &mapped, font,
                                 {100, "Helvetica", "Helvetica", "SF"}, &record);
        });
    }

    tagCODEPAGE_USEDCHAR record;
};

TEST_F(FontLog, DescribesWhatTheInputAsksFor) {
    EXPECT_EQ(input(codedFont), "\n==>CF=X0ABC, CS=C0H20000, TF=Courier, W=B, S=12.00, RF, CP=T1V10500");

    characterSet->setCharSetFound(false);
    characterSet->setCodePageFound(false);
    characterSet->setOriginalFontHeight(-1);
    EXPECT_EQ(input(codedFont), "\n==>CF=X0ABC, CS=C0H20000(*), TF=Courier, W=B, S=10.00(D), RF, CP=T1V10500(*)");

    pdfFont.setAfpFontName("Arial");
    pdfFont.setItalic(true);
    pdfFont.setFontType(woxAFPFont::FONT_TYPE::CIDTrueType);
    pdfFont.setFontEmbeded(true);
    EXPECT_EQ(input(&pdfFont), "\n==>TF=Arial, W=I, S=10.00, TrueType(CID), ENC=ANSI, Emb");
}

TEST_F(FontLog, DescribesWhatPDFAndRasterOutputUse) {
    using enum WOX_OP_FONT_TYPE;
    using Flag = WOX_MD_CSR_FLAG;
    const struct {
        OutputFormat format;
        WOX_OP_FONT_TYPE type;
        WOX_MD_CSR_FLAG flag;
        const char* line;
    } cases[] = {
        {OutputFormat::PDF, DefaultFont, Flag::Reference,
         "UsedFont=Helvetica, TF=Helvetica(D), W=M, S=10.00, SF,  ACP=INI:500.cp, ENC=Ansi"},
        {OutputFormat::PDFA, TrueType, Flag::Embed,
         "UsedFont=/fonts/arial.ttf, TF=Arial, W=I, S=12.00, TT, Emb, ACP=MD-DEF:37.cp, ENC=ANSI"},
        {OutputFormat::PDF, Type3, Flag::AFPFont,
         "UsedFont=C0H20000, TF=Arial, W=B, S=12.00, RF, ACP=MD-DEF:37.cp, ENC=T1V10500"},
        {OutputFormat::PNG, DefaultTypeface, Flag::Reference,
         "UsedFont=Arial, TF=Arial(D), W=M, S=12.00, SF, ACP=MD-DEF:37.cp, ENC=OEM"},
        {OutputFormat::TIFF, Type1, Flag::AFPFont,
         "UsedFont=C0H20000, TF=Arial, W=B, S=12.00, OF, RF, ACP=MD-DEF:37.cp, ENC=(null)"},
        {OutputFormat::ASCII, TrueType, Flag::Embed, ""},
    };
    theMappingDef().add(FOCA_CODEPAGEMAP{"T1GIG500", "500", "ANSI"});
    codePage.setMapFileLocation(woxCodePage::woxMapFileLocation::MappingDefDefault);
    codePage.setMapFileName("37.cp");
    codePage.setEncoding("OEM");
    record.outputFontName = "Arial";
    record.outputFontFileName = "/fonts/arial.ttf";
    record.italic = true;

    for (const auto& expected : cases) {
        record.outputFontType = expected.type;
        record.renderingFlag = expected.flag;
        EXPECT_EQ(output(expected.format, codedFont), std::string("\n-->") + expected.line);
    }
}

TEST_F(FontLog, DescribesWhatAFPOutputUses) {
    pdfFont.setHeight(100);
    pdfFont.setCharSetFound(true);
    EXPECT_EQ(output(OutputFormat::AFP, &pdfFont), "\n-->TF= , W=M, S=10.00, RF, ACP=PG-DEF:500.cp");

    pdfFont.setFontTypeFaceName("Arial");
    pdfFont.setPhysicalFileName(100, nullptr, "CZH200", "T1V10500", nullptr, nullptr, nullptr, &codePage, nullptr,
                                woxAFPFont::PhysicalFile::Origin::ProgramDefault);
    EXPECT_EQ(output(OutputFormat::AFP, &pdfFont),
              "\n-->CS=CZH200(PG-DEF), TF=Arial, W=M, S=10.00, OF, CP=T1V10500(*), ACP=PG-DEF");
    EXPECT_EQ(output(OutputFormat::AFP, nullptr), "\n-->CS=Undefined, TF=Undefined, CP=Undefined");
}

}  // namespace
}  // namespace test
