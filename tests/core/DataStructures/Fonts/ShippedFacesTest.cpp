#include <gtest/gtest.h>

#include <string>

#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "tests/support/Paths.h"
#include "tests/support/PoolTest.h"

namespace {

/// The shipped mapping definition over the shipped external fonts.
class ShippedFaces : public test::PoolTest {
protected:
    ShippedFaces() {
        theIni().setCodePagePath(test::programPath("afpcp/").c_str());
        theIni().setMappingDefFileName("mapping.def");
        theIni().setExtFontDir(fonts.c_str());
        EXPECT_TRUE(theMappingDef().load(theIni()));
    }

    /// Reads the definition again as the output of this format reads it.
    static void reloadFor(OutputFormat format) {
        woxGlobalDSPool::getSingleton()->setMappingDef(nullptr);
        theIni().setOutputFormat(format);
        theIni().setCodedOutput("on");
        ASSERT_TRUE(theMappingDef().load(theIni()));
    }

    const std::string fonts = test::programPath("extfont/");
};

/// A font that a PDF names, as the PDF input hands it to the search: its name, the family and the style that the
/// name gives, and the file that draws it.
struct NamedFont {
    const char* name;
    const char* family;
    bool bold, italic;
    const char* file;
    int found = woxUtils::kFontFileFound;
};

constexpr NamedFont kNamedFonts[] = {
    {"Helvetica", "Helvetica", false, false, "LiberationSans-Regular.ttf"},
    {"Helvetica-Bold", "Helvetica", true, false, "LiberationSans-Bold.ttf"},
    {"Helvetica-Oblique", "Helvetica", false, true, "LiberationSans-Italic.ttf"},
    {"Helvetica-BoldOblique", "Helvetica", true, true, "LiberationSans-BoldItalic.ttf"},
    {"Times-Roman", "Times-Roman", false, false, "LiberationSerif-Regular.ttf"},
    {"Times-Bold", "Times", true, false, "LiberationSerif-Bold.ttf"},
    {"Times-Italic", "Times", false, true, "LiberationSerif-Italic.ttf"},
    {"Times-BoldItalic", "Times", true, true, "LiberationSerif-BoldItalic.ttf"},
    {"Courier", "Courier", false, false, "LiberationMono-Regular.ttf"},
    {"Courier-Bold", "Courier", true, false, "LiberationMono-Bold.ttf"},
    {"Courier-Oblique", "Courier", false, true, "LiberationMono-Italic.ttf"},
    {"Courier-BoldOblique", "Courier", true, true, "LiberationMono-BoldItalic.ttf"},
    {"Symbol", "Symbol", false, false, "StandardSymbolsPS.otf"},
    {"ZapfDingbats", "ZapfDingbats", false, false, "D050000L.otf"},
    {"ArialMT", "ArialMT", false, false, "LiberationSans-Regular.ttf"},
    {"Arial-BoldItalicMT", "Arial", true, true, "LiberationSans-BoldItalic.ttf"},
    {"Arial,Bold", "Arial", true, false, "LiberationSans-Bold.ttf"},
    {"ArialNarrow", "ArialNarrow", false, false, "LiberationSansNarrow-Regular.ttf"},
    {"Arial Narrow,Italic", "Arial Narrow", false, true, "LiberationSansNarrow-Italic.ttf"},
    {"TimesNewRomanPSMT", "TimesNewRomanPSMT", false, false, "LiberationSerif-Regular.ttf"},
    {"TimesNewRomanPS-BoldMT", "TimesNewRomanPS", true, false, "LiberationSerif-Bold.ttf"},
    {"TimesNewRoman,Italic", "TimesNewRoman", false, true, "LiberationSerif-Italic.ttf"},
    {"CourierNewPSMT", "CourierNewPSMT", false, false, "LiberationMono-Regular.ttf"},
    {"CourierNew,Bold", "CourierNew", true, false, "LiberationMono-Bold.ttf"},
    // Any other font is drawn as Helvetica, the font that DEFAULT names.
    {"Verdana-Bold", "Verdana", true, false, "LiberationSans-Bold.ttf", 2},
    {"Frutiger", "Frutiger", false, false, "LiberationSans-Regular.ttf", 2},
};

TEST_F(ShippedFaces, DrawTheStandardFontsAndTheirStandInsAndAnyOtherAsHelvetica) {
    for (const NamedFont& font : kNamedFonts) {
        SCOPED_TRACE(font.name);
        const tagInputFontAlias* line = theMappingDef().getInputFontAlias(font.family, true);
        std::string metric, data;
        WOX_FONT_TYPE type = WOX_FT_NONE;
        EXPECT_EQ(woxAFPFont::findExtFontFile(theIni(), font.name, font.family, font.bold, font.italic,
                                              line ? line->aliases.get() : nullptr, metric, data, &type),
                  font.found);
        EXPECT_EQ(data, fonts + font.file);
        EXPECT_EQ(metric, data);
    }
}

TEST_F(ShippedFaces, LeaveAnAFPFontThatIsNotFoundWithItsStandardFont) {
    // It takes the faces of DEFAULT, which name a font and no file.
    woxAFPFont font("C0H40000", nullptr);
    font.setAfpFontName("C0H40000");
    font.setAliasNamesList(theMappingDef().getInputFontAlias("C0H40000", true)->aliases.get());
    for (const bool bold : {false, true}) {
        std::string metric, data;
        WOX_FONT_TYPE type = WOX_FT_NONE;
        EXPECT_EQ(woxVisitor::findExternalFontFile(theIni(), &font, nullptr, bold, false, font.getAliasNamesList(),
                                                   metric, data, true, true, &type, false),
                  woxUtils::kFontFileNotFound);
        EXPECT_EQ(data, "");
    }
}

/// A font that a PDF names, as the PDF input hands it to the mapping: the AFP outline character set that AFP output
/// writes it in, and the standard font that this character set is read back as.
struct OutlineFont {
    const char* name;
    const char* family;
    bool bold, italic;
    const char* characterSet;
    const char* readBackAs;
    const char* file;
};

constexpr OutlineFont kOutlineFonts[] = {
    {"Times-Roman", "Times-Roman", false, false, "CZN200", "Times-Roman", "LiberationSerif-Regular.ttf"},
    {"Times-Bold", "Times", true, false, "CZN400", "Times-Roman", "LiberationSerif-Bold.ttf"},
    {"Times-Italic", "Times", false, true, "CZN300", "Times-Roman", "LiberationSerif-Italic.ttf"},
    {"Times-BoldItalic", "Times", true, true, "CZN500", "Times-Roman", "LiberationSerif-BoldItalic.ttf"},
    {"TimesNewRomanPSMT", "TimesNewRomanPSMT", false, false, "CZN200", "Times-Roman", "LiberationSerif-Regular.ttf"},
    {"TimesNewRomanPS-BoldItalicMT", "TimesNewRomanPS", true, true, "CZN500", "Times-Roman",
     "LiberationSerif-BoldItalic.ttf"},
    {"TimesNewRoman,Italic", "TimesNewRoman", false, true, "CZN300", "Times-Roman", "LiberationSerif-Italic.ttf"},
    {"Courier", "Courier", false, false, "CZ4200", "Courier", "LiberationMono-Regular.ttf"},
    {"Courier-BoldOblique", "Courier", true, true, "CZ4500", "Courier", "LiberationMono-BoldItalic.ttf"},
    {"CourierNew,Bold", "CourierNew", true, false, "CZ4400", "Courier", "LiberationMono-Bold.ttf"},
    {"CourierNewPS-ItalicMT", "CourierNewPS", false, true, "CZ4300", "Courier", "LiberationMono-Italic.ttf"},
    {"Helvetica", "Helvetica", false, false, "CZH200", "Helvetica", "LiberationSans-Regular.ttf"},
    {"Helvetica-Oblique", "Helvetica", false, true, "CZH300", "Helvetica", "LiberationSans-Italic.ttf"},
    {"Arial-BoldMT", "Arial", true, false, "CZH400", "Helvetica", "LiberationSans-Bold.ttf"},
    {"ArialMT", "ArialMT", false, false, "CZH200", "Helvetica", "LiberationSans-Regular.ttf"},
    {"LiberationSerif-BoldItalic", "LiberationSerif", true, true, "CZN500", "Times-Roman",
     "LiberationSerif-BoldItalic.ttf"},
    // A name without a style word, in a font whose descriptor says bold.
    {"Times", "Times", true, false, "CZN400", "Times-Roman", "LiberationSerif-Bold.ttf"},
};

TEST_F(ShippedFaces, WriteTheStandardFontsInAFPOutlineFontsOfTheirFaceAndStyle) {
    reloadFor(OutputFormat::AFP);
    for (const OutlineFont& font : kOutlineFonts) {
        SCOPED_TRACE(font.name);
        const tagAFP_FONTNAME* line = theMappingDef().getAFPFontName(
            font.name, font.family, font.bold ? WOX_FONT_WEIGHT::Bold : WOX_FONT_WEIGHT::Regular, font.italic, 100);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->characterSetName, font.characterSet);
        EXPECT_EQ(line->codePageName, "T1001141");
        EXPECT_TRUE(line->outline);
    }
    // Any other font is left to the Helvetica of its style.
    EXPECT_EQ(theMappingDef().getAFPFontName("Verdana-Bold", "Verdana", WOX_FONT_WEIGHT::Bold, false, 100), nullptr);
}

TEST_F(ShippedFaces, ReadTheAFPOutlineFontsBackAsTheirStandardFont) {
    reloadFor(OutputFormat::PDF);
    for (const OutlineFont& font : kOutlineFonts) {
        SCOPED_TRACE(font.characterSet);
        const FOCA_CHARACTERSET* characterSet = theMappingDef().getCharSet(font.characterSet, false);
        ASSERT_NE(characterSet, nullptr);
        const tagFOCA_FONTGROUP* group = theMappingDef().getFontGroup(characterSet->fgid.c_str(), false);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->weight, font.bold ? "BOLD" : "MED");
        EXPECT_EQ(group->italic, font.italic);
        const tagFOCA_FONTNAME* output = theMappingDef().getFontName(group->logicalName.c_str(), false);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->fontName, font.readBackAs);

        const char* typeface = group->logicalName.c_str();
        const tagInputFontAlias* faces = theMappingDef().getInputFontAlias(typeface, true);
        std::string metric, data;
        WOX_FONT_TYPE type = WOX_FT_NONE;
        EXPECT_EQ(woxAFPFont::findExtFontFile(theIni(), typeface, typeface, font.bold, font.italic,
                                              faces ? faces->aliases.get() : nullptr, metric, data, &type),
                  woxUtils::kFontFileFound);
        EXPECT_EQ(data, fonts + font.file);
    }
}

}  // namespace
