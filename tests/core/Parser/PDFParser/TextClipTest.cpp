#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

// Text shown in a render mode that clips (4 to 7): what is painted after the text object shows only through the
// glyphs, until the state saved before the text is restored.

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// "ABC123" in large letters that only clip, a black panel painted through them, and, once the state is restored, a
/// bar below them that nothing clips.
constexpr const char* kClippedPanel =
    "q BT 7 Tr /F1 60 Tf 40 600 Td (ABC123) Tj ET 0 g 30 580 400 80 re f Q 0 g 40 500 300 20 re f";

/// The grey page of a PDF or of a page image, at 72 pixels per inch.
test::GreyPage greyPageOf(const std::string& path) {
    return path.ends_with(".pdf") ? test::greyPdfPageOf(path) : test::greyPictureOf(path);
}

/// The same panel painted by a form, whose box is a clip of its own set while the glyphs clip.
std::string clippedPanelOfAForm() {
    test::PdfText pdf = test::PdfText::letterPage("/Font << /F1 5 0 R >> /XObject << /Panel 6 0 R >>",
                                                  "q BT 7 Tr /F1 60 Tf 40 600 Td (ABC123) Tj ET /Panel Do Q "
                                                  "0 g 40 500 300 20 re f");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", "0 g 30 580 400 80 re f");
    return pdf.text();
}

TEST(TextClip, PaintsOnlyThroughTheGlyphsOnEveryCodedRoad) {
    for (const std::string& input :
         {test::PdfText::helveticaLetterPage("F1", kClippedPanel).text(), clippedPanelOfAForm()}) {
        SCOPED_TRACE(input.find("/Panel Do") == std::string::npos ? "painted in the page" : "painted by a form");
        const test::TempDir dir;
        const test::GreyPage original = greyPageOf(dir.write("input.pdf", input));
        const std::vector<std::vector<std::string>> roads = {{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4", "-pr:72"}};
        for (const std::vector<std::string>& road : roads) {
            SCOPED_TRACE(road.front());
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(input, road, "clip.pdf");
            ASSERT_TRUE(result.status == 0 || result.status == 2) << result.out << result.err;
            std::string output = converter.onlyOutput();
            if (road.front() == "-AFP") {
                std::filesystem::create_directories(converter.dir / "back");
                ASSERT_EQ(converter.run({"-PDF", "-op:" + converter.dir / "back", output}).status, 0);
                output = converter.dir / "back/clip.pdf";
            }
            const test::GreyPage page = greyPageOf(output);
            ASSERT_EQ(page.width(), original.width());
            // A panel drawn whole inks every square between the letters as well, some four times as many as the
            // letters and the bar; the rasteriser's face may differ from poppler's at the letters' edges.
            EXPECT_LT(test::differingSquares(page, original),
                      static_cast<long>(test::inkedSquares(original).size()) / 5);
        }
    }
}

TEST(TextClip, KeepsTheWordsButShowsNoneOfTheTextThatOnlyClips) {
    const std::string input = test::PdfText::helveticaLetterPage("F1", kClippedPanel).text();
    const test::Converter pdf;
    ASSERT_EQ(pdf.convert(input, {"-PDF"}, "clip.pdf").status, 0);
    EXPECT_THAT(test::outputOf({"pdftotext", pdf.onlyOutput(), "-"}), HasSubstr("ABC123"));

    const test::Converter html;
    html.convert(input, {"-HTML"}, "clip.pdf");
    EXPECT_THAT(test::spansOf(test::readFile(html.outputEndingIn(".html"))),
                Not(testing::Contains(HasSubstr("ABC123"))));
}

class TextClipObjects : public test::PdfPageTest {
protected:
    /// The kinds of the page's objects in order: "clip(", ")" for the brackets of a clip, "text" and "fill".
    std::vector<std::string> kinds() const {
        std::vector<std::string> named;
        for (woxGraphicObject* object : objects()) {
            switch (object->getType()) {
            case GraphObjectType::BeginControl: {
                const auto* begin = static_cast<woxBeginControlObject*>(object);
                named.push_back(begin->clipsToOutlines() ? "glyphs(" : "clip(");
                break;
            }
            case GraphObjectType::EndControl: named.push_back(")"); break;
            case GraphObjectType::Text: named.push_back(object->isSuppressed() ? "unseen text" : "text"); break;
            default: named.push_back("fill");
            }
        }
        return named;
    }
};

TEST_F(TextClipObjects, BracketWhatIsPaintedUntilTheStateBeforeTheTextIsRestored) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"clip only",
         "q BT 7 Tr /F1 20 Tf 20 100 Td (Clip) Tj ET 0 0 200 200 re f Q 0 0 200 200 re f",
         {"unseen text", "glyphs(", "fill", ")", "fill"}},
        {"fill and clip",
         "q BT 4 Tr /F1 20 Tf 20 100 Td (Clip) Tj ET 0 0 200 200 re f Q",
         {"text", "glyphs(", "fill", ")"}},
        {"two strings of one text object make one clip",
         "q BT 7 Tr /F1 20 Tf 20 100 Td (Clip) Tj 0 -30 Td (Two) Tj ET 0 0 200 200 re f Q",
         {"unseen text", "unseen text", "glyphs(", "fill", ")"}},
        {"a state saved after the text keeps the clip",
         "q BT 7 Tr /F1 20 Tf 20 100 Td (Clip) Tj ET q 0 0 200 200 re f Q 0 0 100 100 re f Q",
         {"unseen text", "glyphs(", "fill", "fill", ")"}},
        {"no clipping mode", "q BT /F1 20 Tf 20 100 Td (Clip) Tj ET 0 0 200 200 re f Q", {"text", "fill"}},
        // The library shows it in the mode that only clips and paints the pattern through the glyphs itself.
        {"text filled with a pattern is seen",
         "/Pattern cs /P1 scn BT /F1 20 Tf 20 100 Td (Clip) Tj ET",
         {"text", "fill"}},
        // What shows lies inside both, so the rasteriser draws it as it draws what shows through glyphs.
        {"a clip path narrows the clip of text",
         "BT 7 Tr /F1 20 Tf 20 100 Td (Clip) Tj ET 0 0 100 100 re W n 0 0 200 200 re f",
         {"unseen text", "glyphs(", ")", "glyphs(", "fill", ")"}},
        {"the clip of text holds again once a clip path inside it is restored",
         "BT 7 Tr /F1 20 Tf 20 100 Td (Clip) Tj ET q 0 0 100 100 re W n 0 0 200 200 re f Q 0 0 200 200 re f",
         {"unseen text", "glyphs(", ")", "glyphs(", "fill", ")", "glyphs(", "fill", ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PdfPageFile file;
        const int font = file.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const int pattern = file.addStream(
            "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8 /Resources << >>",
            "0 g 0 0 4 4 re f");
        ASSERT_TRUE(parse("clip.pdf", file.text("/Font << /F1 " + std::to_string(font) + " 0 R >> /Pattern << /P1 " +
                                                    std::to_string(pattern) + " 0 R >>",
                                                c.content)));
        EXPECT_EQ(kinds(), c.kinds);
    }
}

TEST_F(TextClipObjects, BoundTheClipByTheBoxesOfItsText) {
    test::PdfPageFile file;
    const int font = file.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    ASSERT_TRUE(parse("clip.pdf", file.text("/Font << /F1 " + std::to_string(font) + " 0 R >>",
                                            "BT 7 Tr /F1 20 Tf 20 100 Td (Clip) Tj ET 0 0 200 200 re f")));
    const std::vector<woxGraphicObject*> all = objects();
    ASSERT_GE(all.size(), 2U);
    ASSERT_EQ(all[1]->getType(), GraphObjectType::BeginControl);
    const woxAreaObject* area = static_cast<woxBeginControlObject*>(all[1])->getClipObject();
    ASSERT_NE(area, nullptr);
    // The baseline lies at 100 points down from the top of a page 200 high; "Clip" is about 36 points wide.
    // The font's box reaches a little beyond the advances.
    EXPECT_LE(area->getMinPoint().x, 20);
    EXPECT_GE(area->getMinPoint().x, 14);
    EXPECT_GE(area->getMaxPoint().x, 56);
    EXPECT_LE(area->getMaxPoint().x, 66);
    EXPECT_LT(area->getMinPoint().y, 86);
    EXPECT_GT(area->getMaxPoint().y, 100);
    EXPECT_LT(area->getMaxPoint().y, 106);
}

}  // namespace
