// A page image drawn whole shows the page's annotations as a viewer does, so a run of such images loses nothing for
// them; the coded roads leave annotations out and say so with status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Road.h"

namespace {

/// A letter page of a word under a link, and a black square annotation of 200 by 100 points at (100, 300) that only
/// its appearance draws.
std::string annotatedPage() {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
        "/Annots [6 0 R 8 0 R] >>");
    pdf.addStream("", "BT /F1 24 Tf 72 700 Td (Pay here) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add("<< /Type /Annot /Subtype /Square /Rect [100 300 300 400] /F 4 /AP << /N 7 0 R >> >>");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 100]", "0 g 0 0 200 100 re f");
    pdf.add(
        "<< /Type /Annot /Subtype /Link /Rect [72 690 200 720] /Border [0 0 0] /A << /S /URI /URI "
        "(https://example.com/pay) >> >>");
    return pdf.text();
}

TEST(AnnotationRoads, PageImagesDrawThemAndEndZeroWhereCodedRoadsEndTwo) {
    struct Road {
        std::vector<std::string> options;
        int status;
    };
    const Road roads[] = {
        {{"-TIFF", "-G4", "-nco", "-pr:72"}, 0},
        {{"-PNG", "-c", "-nco", "-pr:72"}, 0},
        {{"-JPEG", "-nco", "-pr:72"}, 0},
        {{"-TIFF", "-G4", "-pr:72"}, 2},
        {{"-PDF", "-nco"}, 2},
    };
    const std::string input = annotatedPage();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.options.front() + " " + road.options[1]);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road.options, "annotated.pdf");
        EXPECT_EQ(result.status, road.status) << result.out << result.err;
        if (road.status != 0) continue;
        // The square lies from x 100 to 300 and from y 392 to 492 of the page image at 72 dpi.
        const test::GreyPage page = test::greyPictureOf(converter.onlyOutput());
        EXPECT_TRUE(page.isInk(200, 442));
        EXPECT_FALSE(page.isInk(200, 520));
    }
}

/// A letter page with an interactive form of three text fields, whose appearances are black boxes.
std::string formPage() {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 7 0 R] >> >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R] >>");
    pdf.addStream("", "0 g 72 72 10 10 re f");
    for (int field = 0; field < 3; ++field) {
        pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (field" + std::to_string(field) + ") /Rect [100 " +
                std::to_string(600 - 100 * field) + " 300 " + std::to_string(650 - 100 * field) +
                "] /P 3 0 R /AP << /N 8 0 R >> >>");
    }
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 200 50]", "0 g 0 0 200 50 re f");
    return pdf.text();
}

// The fields are drawn as they look, but no output keeps a form that can be filled in: the run must not pass for one
// that kept everything. A page image drawn whole is only a picture of the page, as it is for a link.
TEST(AnnotationRoads, AFormIsToldWhereTheOutputLosesIt) {
    const std::string told = "The PDF holds an interactive form of 3 field(s), which the output leaves out";
    const struct {
        std::vector<std::string> options;
        int status;
    } roads[] = {
        {{"-PDF", "-c"}, 2},
        {{"-PDF", "-nco"}, 2},
        {{"-AFP", "-c"}, 2},
        {{"-TIFF", "-G4", "-pr:72"}, 2},
        {{"-TIFF", "-G4", "-nco", "-pr:72"}, 0},
    };
    for (const auto& [options, status] : roads) {
        SCOPED_TRACE(options.front() + " " + options[1]);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(formPage(), options, "form.pdf");
        EXPECT_EQ(result.status, status) << result.out << result.err;
        EXPECT_EQ(test::toldOnce(result, told), status != 0) << result.out << result.err;
        // Each field shows its appearance: for the last, a black box from y 342 to 392 of the page at 72 dpi.
        if (options.front() == "-TIFF") {
            EXPECT_TRUE(test::greyPictureOf(converter.onlyOutput()).isInk(200, 367));
        }
    }
}

/// Two letter pages with three web links and one named action between them, which only the log tells of one by one.
std::string linkedPages() {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Annots [6 0 R 7 0 R] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Annots [8 0 R 9 0 R] >>");
    pdf.addStream("", "0 g 72 72 10 10 re f");
    for (const char* action : {"/S /URI /URI (https://example.com/a)", "/S /URI /URI (https://example.com/b)",
                               "/S /Named /N /NextPage", "/S /URI /URI (https://example.com/c)"}) {
        pdf.add(std::string("<< /Type /Annot /Subtype /Link /Rect [72 690 200 720] /Border [0 0 0] /A << ") + action +
                " >> >>");
    }
    return pdf.text();
}

// A run that ends 2 names on the console, once at its end, what it left out and how many, where nothing else did.
TEST(AnnotationRoads, ARunThatLeavesLinksOutNamesThemByKindOnceAtItsEnd) {
    const std::vector<std::vector<std::string>> roads = {{"-PDF", "-c"}, {"-AFP", "-c"}, {"-ASCII"}};
    for (const std::vector<std::string>& options : roads) {
        SCOPED_TRACE(options.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(linkedPages(), options, "links.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        const std::string console = result.out + result.err;
        EXPECT_TRUE(test::toldOnce(result, "3 links (URI) left out")) << console;
        EXPECT_TRUE(test::toldOnce(result, "1 links (Named) left out")) << console;
        EXPECT_LT(console.find("links (URI) left out"), console.find("I002")) << console;
    }
    // Quiet runs say nothing of it.
    const test::Converter converter;
    const test::ProcessResult quiet = converter.convert(linkedPages(), {"-PDF", "-q"}, "links.pdf");
    EXPECT_EQ(quiet.status, 2);
    EXPECT_THAT(quiet.out + quiet.err, testing::Not(testing::HasSubstr("left out")));
}

/// The box of a text markup annotation over 200 by 40 points at (x, y).
std::string markupBox(int x, int y) {
    const std::string left = std::to_string(x), right = std::to_string(x + 200);
    const std::string bottom = std::to_string(y), top = std::to_string(y + 40);
    return "/QuadPoints [" + left + " " + top + " " + right + " " + top + " " + left + " " + bottom + " " + right +
           " " + bottom + "] /Rect [" + left + " " + bottom + " " + right + " " + top + "]";
}

/// A letter page of printable annotations: a yellow highlight over words and a grey one, an underline, a squiggly
/// line and a strike-out, none with an appearance of its own, and a square and a triangle that their appearances draw.
std::string printableAnnotations() {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R "
        "/Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 13 0 R] >>");
    pdf.addStream("", "BT /F1 30 Tf 72 660 Td (Marked words) Tj ET");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add("<< /Type /Annot /Subtype /Highlight " + markupBox(72, 650) + " /C [1 1 0] /F 4 >>");
    pdf.add("<< /Type /Annot /Subtype /Highlight " + markupBox(72, 560) + " /C [0.3 0.3 0.3] /F 4 >>");
    pdf.add("<< /Type /Annot /Subtype /Underline " + markupBox(72, 470) + " /C [0 0 0] /F 4 >>");
    pdf.add("<< /Type /Annot /Subtype /Squiggly " + markupBox(72, 380) + " /C [0 0 0] /F 4 >>");
    pdf.add("<< /Type /Annot /Subtype /StrikeOut " + markupBox(72, 290) + " /C [0 0 0] /F 4 >>");
    pdf.add("<< /Type /Annot /Subtype /Square /Rect [350 600 450 700] /F 4 /AP << /N 12 0 R >> >>");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 g 0 0 100 100 re f");
    pdf.add(
        "<< /Type /Annot /Subtype /Polygon /Rect [350 400 450 500] /Vertices [350 400 450 400 400 500] /F 4 /AP "
        "<< /N 14 0 R >> >>");
    pdf.addStream("/Type /XObject /Subtype /Form /BBox [350 400 450 500]", "0 g 350 400 m 450 400 l 400 500 l h f");
    return pdf.text();
}

// A printed page shows the annotations that are meant to be printed, and so does every road; the words under a
// highlight stay to be seen.
TEST(AnnotationRoads, EveryRoadDrawsThePrintableAnnotationsAsAPrintedPageShowsThem) {
    const std::string input = printableAnnotations();
    const test::Converter source;
    const test::GreyPage wanted = test::greyPdfPageOf(source.dir.write("input.pdf", input));
    const test::Road roads[] = {
        {"PDF", {"-PDF", "-c"}, test::ReadBack::Pdf},
        {"PDF/A", {"-PDFA"}, test::ReadBack::Pdf},
        {"AFP, read back", {"-AFP", "-c"}, test::ReadBack::Afp},
        test::kTiffG4Road,
        {"PNG", {"-PNG", "-c", "-pr:72"}, test::ReadBack::Picture},
    };
    for (const test::Road& road : roads) {
        SCOPED_TRACE(road.name);
        const test::Converter converter;
        const test::ProcessResult result = test::convertOn(road, input, converter);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const test::GreyPage shown = test::shownPage(converter, road.readBack);
        EXPECT_LE(test::lostSquares(wanted, shown), 2) << result.out << result.err;
    }
}

}  // namespace
