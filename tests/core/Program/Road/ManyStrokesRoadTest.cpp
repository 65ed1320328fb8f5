// Pages of PDF input that draw very many strokes, as a drawing does, or that multiply them through forms, as a
// hostile file does.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;

constexpr const char* kKept = "BT /F1 24 Tf 72 700 Td (Kept) Tj ET ";

/// A letter page of `count` slanted strokes of one segment each, spread over the page, after a text.
std::string slantedStrokes(int count) {
    std::string content = std::string(kKept) + "0.5 w ";
    char stroke[96];
    for (int i = 0; i < count; ++i) {
        const double x = 20 + (i * 37) % 480, y = 20 + (i * 53) % 600;
        std::snprintf(stroke, sizeof stroke, "%.1f %.1f m %.1f %.1f l S\n", x, y, x + 100, y + 70);
        content += stroke;
    }
    return test::PdfText::helveticaLetterPage("F1", content).text();
}

// Each stroke was drawn as part of an image of the whole page, which took a minute for 250,000 of them.
TEST(SlantedStrokes, StayPathsInPDFOutput) {
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(slantedStrokes(5'000), {"-c"}, "strokes.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string pdf = converter.onlyOutput();
    const std::string images = test::outputOf({"pdfimages", "-list", pdf});
    // The list has two lines of heading.
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    EXPECT_THAT(test::outputOf({"pdftotext", pdf, "-"}), HasSubstr("Kept"));
}

/// A letter page that draws form 1 after a text; each of `levels` forms draws the next twice, the last a short stroke.
std::string multiplyingForms(int levels) {
    test::PdfText pdf =
        test::PdfText::letterPage("/Font << /F1 5 0 R >> /XObject << /X 6 0 R >>", std::string(kKept) + "q /X Do Q");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int level = 0; level < levels; ++level) {
        const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 612 792]";
        if (level + 1 < levels) {
            pdf.addStream(form + " /Resources << /XObject << /X " + std::to_string(pdf.next() + 1) + " 0 R >> >>",
                          "q 1 0 0 1 0.01 0.01 cm /X Do Q /X Do");
        } else {
            pdf.addStream(form, "1 w 100 100 m 102 103 l S");
        }
    }
    return pdf.text();
}

// The page objects are many and small, and the address sanitizer about doubles what each takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSmallObjectsFactor = 2;
#else
constexpr long kSmallObjectsFactor = 1;
#endif

// Thirty such forms, 4 KB, draw a billion strokes: the run held 4 GB before it was stopped. Twenty drew a million
// in 31 s and 2.9 GB, and ended with the status 0.
TEST(MultiplyingForms, StopDrawingThePageAtItsBoundOnEveryRoad) {
    const std::string pdf = multiplyingForms(30);
    for (const std::vector<std::string>& road :
         {std::vector<std::string>{"-c"}, {"-ASCII"}, {"-TIFF", "-G4", "-nco", "-pr:100"}}) {
        SCOPED_TRACE(road.front() + " " + road.back());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf, road, "forms.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_TRUE(test::toldOnce(result, "Page 1 of the PDF lost some of its content")) << result.out << result.err;
        EXPECT_THAT(result.out + result.err,
                    HasSubstr("lost some of its content: more marks than a page may draw (1000000"));
        EXPECT_LT(result.peakKilobytes, test::peakBoundKilobytes(kSmallObjectsFactor * 1200 * 1024));
        if (road.front() == "-c") {
            EXPECT_THAT(test::outputOf({"pdftotext", converter.onlyOutput(), "-"}), HasSubstr("Kept"));
        }
    }
}

}  // namespace
