#include "core/Parser/PDFParser/woxSplashOutputDev.h"

#include <PDFDoc.h>
#include <gmock/gmock.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxXPDFParams.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(SplashFontNames, TakeTheStyleWordsOffTheBaseName) {
    struct Case {
        const char* name;
        const char* baseName;
        bool bold, italic;
    };
    const Case cases[] = {
        {"Arial,BoldItalic", "Arial", true, true},
        {"Helvetica-BoldOblique", "Helvetica", true, true},
        {"Times-Oblique", "Times", false, true},
        {"  Courier-Bold ", "Courier", true, false},
        {"FuturaBook", "FuturaBook", false, false},
        {"SemiBoldSans", "Semi", true, false},
        {"ItalicBold", "", true, true},
        {"", "", false, false},
        {nullptr, "", false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name ? test.name : "null");
        bool bold = !test.bold;
        bool italic = !test.italic;
        EXPECT_EQ(woxSplashOutputDev::parseFontname(nullptr, test.name, &bold, &italic), test.baseName);
        EXPECT_EQ(bold, test.bold);
        EXPECT_EQ(italic, test.italic);
    }
}

/// A character map that reads the codes 9 and 13 as "R", so that the face gives them a glyph that shows.
constexpr const char* kControlCodesAsR =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /ControlsAsR def "
    "1 begincodespacerange <00> <FF> endcodespacerange "
    "2 beginbfchar <09> <0052> <0D> <0052> endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";

/// Renders one-line pages in fonts that the PDF only names, drawn from the faces that "mapping.def" gives.
class SplashDevice : public test::PoolTest {
protected:
    SplashDevice() {
        woxXPDFParams::create(nullptr, "/");
        theIni().setCodePagePath((test::programPath("afpcp") + "/").c_str());
        theIni().setExtFontDir(test::programPath("extfont/").c_str());
        useMapping(test::programPath("afpcp/mapping.def"));
    }
    ~SplashDevice() override { woxXPDFParams::destroy(); }

    /// In place of the mapping read before, which a second read would add to.
    static void useMapping(const std::string& path) {
        woxGlobalDSPool::getSingleton()->setMappingDef(std::make_unique<woxMappingDef>());
        theIni().setMappingDefFileName(path.c_str());
        EXPECT_TRUE(theMappingDef().load(theIni()));
    }

    /// A page of 200 x 40 points that shows the string (PDF syntax, with its brackets) in that font at 24 points.
    std::string page(const std::string& font, const std::string& string = "(R)") {
        return pageDrawing(font, "BT /F1 24 Tf 10 10 Td " + string + " Tj ET");
    }

    /// The same page with content of its own.
    std::string pageDrawing(const std::string& font, const std::string& content) {
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 40] /Contents 4 0 R "
            "/Resources << /Font << /F1 5 0 R >> >> >>");
        pdf.addStream("", content);
        pdf.add(font);
        // Object 6, for a font that refers to it.
        pdf.addStream("", kControlCodesAsR);
        return dir.write("page" + std::to_string(++pages) + ".pdf", pdf.text());
    }

    /// With widths of its own, so that the library neither takes the metrics of a standard font nor stretches the
    /// face to its widths: the pixels show the face alone.
    static std::string namedFont(const std::string& baseFont, const std::string& encoding = "/WinAnsiEncoding",
                                 const std::string& more = "") {
        // Proportional widths: a narrow i, so that the font is not taken for one of fixed pitch.
        std::string widths;
        for (int code = 0; code < 256; ++code) widths += code == 'i' ? " 278" : " 500";
        return "<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont + " /Encoding " + encoding +
               " /FirstChar 0 /LastChar 255 /Widths [" + widths + "] " + more + " >>";
    }

    /// The pixels of the page, and the message of the failure that stopped its drawing.
    struct Rendered {
        std::string pixels;
        std::string failure;
    };

    static Rendered render(const std::string& path, woxLogStream* log = nullptr, bool solidText = false) {
        PDFDoc doc(std::make_unique<GooString>(path));
        SplashColor paper = {255, 255, 255, 0};
        woxSplashOutputDev device(theIni(), splashModeMono8, 1, false, paper, true, true);
        device.setLogStreamReference(log);
        device.setSolidText(solidText);
        device.startDoc(&doc);
        doc.displayPage(&device, 1, 72, 72, 0, false, true, false, woxDeviceFailure::abortCheck, &device.failure());
        Rendered rendered;
        try {
            device.failure().rethrowPending();
        } catch (woxException* caught) {
            rendered.failure = std::unique_ptr<woxException>(caught)->getExcMsg();
        }
        const SplashBitmap* bitmap = device.getBitmap();
        rendered.pixels.assign(reinterpret_cast<const char*>(bitmap->getDataPtr()),
                               static_cast<size_t>(bitmap->getRowSize()) * static_cast<size_t>(bitmap->getHeight()));
        return rendered;
    }

    std::string pixelsOf(const std::string& font, const std::string& string = "(R)") {
        const Rendered rendered = render(page(font, string));
        EXPECT_EQ(rendered.failure, "");
        return rendered.pixels;
    }

    int pages = 0;
};

TEST_F(SplashDevice, FindsTheFaceByTheBaseNameAndStyleOfASubsetName) {
    const std::string boldItalic = pixelsOf(namedFont("Helvetica-BoldOblique"));
    EXPECT_TRUE(pixelsOf(namedFont("ABCDEF+Arial,BoldItalic")) == boldItalic);
    EXPECT_FALSE(pixelsOf(namedFont("Arial,Bold")) == boldItalic);
    EXPECT_FALSE(pixelsOf(namedFont("Arial")) == pixelsOf(namedFont("Arial,Bold")));
}

TEST_F(SplashDevice, DrawsTheFaceThatTheMappingNamesRatherThanTheSystemsOwn) {
    const std::string sans = pixelsOf(namedFont("Helvetica"));
    const std::string serif = pixelsOf(namedFont("Times-Roman"));
    EXPECT_FALSE(sans == serif);

    useMapping(dir.write("serif.def",
                         "[INPUT FONT ALIASES]\nHelvetica*=LiberationSerif-Regular\nTimes*=LiberationSerif-Regular\n"));
    EXPECT_TRUE(pixelsOf(namedFont("Helvetica")) == serif);
}

TEST_F(SplashDevice, DrawsAFontWithoutFaceInTheDefaultFaceOrEndsThePageWithE231) {
    EXPECT_TRUE(pixelsOf(namedFont("Nowhere")) == pixelsOf(namedFont("Helvetica")));

    useMapping(dir.write("nodefault.def", "[INPUT FONT ALIASES]\nHelvetica*=LiberationSans-Regular\n"));
    EXPECT_THAT(render(page(namedFont("Nowhere"))).failure,
                StartsWith("E231: libXPDF Error (rc=-1): \nExternal Fontfile Nowhere not found. at "
                           "woxSplashOutputDev::getExtFontFile()"));
}

TEST_F(SplashDevice, ReportsAFontWithoutNameAndLeavesItToTheLibrary) {
    startLog("PDFINFO");
    const Rendered rendered = render(page("<< /Type /Font /Subtype /Type1 /Encoding /WinAnsiEncoding >>"), &theLog());
    EXPECT_EQ(rendered.failure, "");
    EXPECT_THAT(finishLog(), HasSubstr("\nWarning! Fontname is null woxSplashOutputDev"));
}

TEST_F(SplashDevice, DrawsControlCodesOfAStandardEncodingAsSpaces) {
    // Drawn as themselves, the codes would show the face's "R".
    const std::string asR = "/ToUnicode 6 0 R";
    for (const char* encoding : {"/WinAnsiEncoding", "/MacRomanEncoding", "/StandardEncoding"}) {
        SCOPED_TRACE(encoding);
        const std::string font = namedFont("Helvetica", encoding, asR);
        EXPECT_TRUE(pixelsOf(font, "(R\ta\rg)") == pixelsOf(font, "(R a g)"));
    }
    // Differences make each code a glyph of its own.
    const std::string custom = namedFont("Helvetica", "<< /BaseEncoding /WinAnsiEncoding /Differences [66 /B] >>", asR);
    EXPECT_TRUE(pixelsOf(custom, "(R\ta\rg)") == pixelsOf(custom, "(RRaRg)"));
}

TEST_F(SplashDevice, DrawsTextOfAnyColourButWhiteInBlackAndKeepsTheColoursOfWhatFollows) {
    theIni().setFontAntiAliasing(false);
    // Letters 12 points apart from x = 10: black, grey, black, then one stroked in grey around a black fill (whose
    // edges the vector anti-aliasing greys), then a grey box at the right.
    const std::string content =
        "BT /F1 24 Tf 10 10 Td 0 g (R) Tj 0.5 g (R) Tj 0 g (R) Tj 0.5 G 1 Tr (R) Tj ET 0.5 g 150 5 40 30 re f";
    const std::string pixels = render(pageDrawing(namedFont("Helvetica"), content), nullptr, true).pixels;
    ASSERT_EQ(pixels.size(), 200U * 40U);
    std::set<unsigned char> filled, stroked, box;
    for (size_t row = 0; row < 40; ++row) {
        for (size_t column = 0; column < 200; ++column) {
            const auto pixel = static_cast<unsigned char>(pixels[row * 200 + column]);
            (column < 46 ? filled : column < 140 ? stroked : box).insert(pixel);
        }
    }
    EXPECT_THAT(filled, ::testing::ElementsAre(0, 255));
    // A grey stroke would be no darker than 128.
    EXPECT_THAT(stroked, ::testing::Contains(0));
    EXPECT_THAT(box, ::testing::Contains(128));
    EXPECT_THAT(box, ::testing::Not(::testing::Contains(0)));
}

TEST_F(SplashDevice, AntiAliasesGlyphsOnlyWhenTheSettingSaysSo) {
    const auto shades = [&] {
        const std::string pixels = pixelsOf(namedFont("Helvetica"));
        return std::set<char>(pixels.begin(), pixels.end()).size();
    };
    theIni().setFontAntiAliasing(false);
    EXPECT_EQ(shades(), 2U);
    theIni().setFontAntiAliasing(true);
    EXPECT_GT(shades(), 2U);
}

/// Text in twenty fonts that the PDF only names, more than the library's font cache holds, so that their files are
/// dropped and loaded again: the odd ones with widths that make the library narrow the face that stands in, the even
/// ones with widths that leave it as it is. Each line comes back to two fonts at once and to its own font after them,
/// at sizes, scalings, slants and states that the font had before and some that it had not.
std::string manyFontsContent() {
    std::string content = "q BT ";
    const char* slants[] = {"1 0 0 1", "1 0 0.3 1", "1 0 0 1"};
    for (int round = 0; round < 3; ++round) {
        for (int font = 1; font <= 20; ++font) {
            const int size = 8 + (font + round) % 3 * 4;
            content += formatText(
                "%s 10 %d Tm %d Tz /F%d %d Tf (mom) Tj /F1 10 Tf (m) Tj /F2 10 Tf (m) Tj /F%d %d Tf (om) Tj ",
                slants[round], 10 + 20 * (20 * round + font - 1), round == 1 ? 80 : 100, font, size, font, size);
            if (font % 7 == 0) content += "ET Q q BT ";
        }
    }
    return content + "ET Q";
}

TEST_F(SplashDevice, DrawsTextInFontsThatStandInAsTheLibrarysOwnDeviceDoes) {
    theIni().setFontAntiAliasing(false);
    for (const bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "Flate content" : "plain content");
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        std::string fonts;
        for (int font = 1; font <= 20; ++font) fonts += formatText(" /F%d %d 0 R", font, 4 + font);
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 1220] /Contents 4 0 R /Resources << /Font <<" + fonts +
                " >> >> >>");
        const std::string content = manyFontsContent();
        if (compressed) {
            pdf.addStream("/Filter /FlateDecode", test::deflated(content));
        } else {
            pdf.addStream("", content);
        }
        const char* faces[] = {"Helvetica", "Times-Roman", "Courier", "Helvetica-Bold"};
        for (int font = 1; font <= 20; ++font) {
            std::string widths;
            // The library narrows a face whose "m" is much wider than the PDF's, where the PDF's is wider than others.
            for (int code = 0; code < 256; ++code) widths += font % 2 == 0 ? " 1000" : code == 'm' ? " 400" : " 250";
            pdf.add(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + faces[font % 4] +
                    " /Encoding /WinAnsiEncoding /FirstChar 0 /LastChar 255 /Widths [" + widths + "] >>");
        }
        const std::string path = dir.write(compressed ? "fonts-flate.pdf" : "fonts.pdf", pdf.text());
        // Ours first, which tells the library's settings the files of the fonts.
        const Rendered ours = render(path);
        ASSERT_EQ(ours.failure, "");

        PDFDoc doc(std::make_unique<GooString>(path));
        SplashColor paper = {255, 255, 255, 0};
        SplashOutputDev library(splashModeMono8, 1, false, paper, true);
        library.setVectorAntialias(true);
        library.setFontAntialias(false);
        library.setFreeTypeHinting(true, theIni().getTTFFontInterpreter() == woxIni::eTTFFontInterpreter::AutoHint);
        library.startDoc(&doc);
        doc.displayPage(&library, 1, 72, 72, 0, false, true, false);
        const SplashBitmap* bitmap = library.getBitmap();
        const std::string pixels(reinterpret_cast<const char*>(bitmap->getDataPtr()),
                                 static_cast<size_t>(bitmap->getRowSize()) * static_cast<size_t>(bitmap->getHeight()));
        EXPECT_TRUE(ours.pixels == pixels);
        // The narrowed fonts are narrower: the page shows what the fitting does.
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), '\0'), 1000);
    }
}

}  // namespace
