// A path that no painting operator ends paints nothing, whatever follows it, through the outputs that draw pages.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// The first page of a PDF output, or of the PDF that AFP output reads back as, or of a page image.
GreyPage drawnPage(const Converter& converter, const std::string& road) {
    if (road == "-PDF") return greyPdfPageOf(converter.onlyOutput());
    if (road == "-TIFF") return greyPictureOf(converter.onlyOutput());
    std::vector<std::string> arguments = {"-PDF", converter.outputPath("input.afp")};
    const std::string resources = converter.outputPath("input.rgp");
    if (std::filesystem::exists(resources)) arguments.insert(arguments.begin(), "-rf:" + resources);
    const Converter reader;
    const ProcessResult read = reader.run(arguments);
    EXPECT_EQ(read.status, 0) << read.out << read.err;
    return greyPdfPageOf(reader.onlyOutput());
}

TEST(UnpaintedPathsRoad, LeaveThePageAsTheInputShowsIt) {
    const char* const helvetica = "/Font << /F1 5 0 R >>";
    const struct {
        const char* name;
        const char* resources;
        const char* content;
    } cases[] = {
        {"a colour after it, at the end of the content", "", "100 100 50 50 re f 0 0 600 800 re 0.3 g"},
        {"text after it", helvetica, "0 0 600 800 re 0.3 g BT /F1 24 Tf 72 700 Td (After) Tj ET"},
        {"a state restored after it", helvetica, "q 0 0 600 800 re 0.3 g Q BT /F1 24 Tf 72 700 Td (After) Tj ET"},
        {"a curve, closed", helvetica, "100 100 m 500 100 l 500 700 l h 0.3 g BT /F1 24 Tf 72 700 Td (After) Tj ET"},
    };
    TempDir dir;
    for (const auto& [name, resources, content] : cases) {
        SCOPED_TRACE(name);
        PdfText pdf = PdfText::letterPage(resources, content);
        if (*resources) pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const std::string input = pdf.text();
        writeFile(dir / "input.pdf", input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        // The marks after the path show, and the middle of the page stays paper.
        ASSERT_FALSE(inkedSquares(wanted).empty());
        ASSERT_FALSE(wanted.isInk(wanted.width() / 2, wanted.height() / 2));
        for (const std::vector<std::string>& road :
             {std::vector<std::string>{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4", "-pr:72"}}) {
            SCOPED_TRACE(road.front());
            const Converter converter;
            const ProcessResult result = converter.convert(input, road, "input.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const GreyPage drawn = drawnPage(converter, road.front());
            EXPECT_FALSE(drawn.isInk(drawn.width() / 2, drawn.height() / 2));
            EXPECT_GE(inkScore(drawn, wanted), 0.95);
        }
    }
}

}  // namespace
}  // namespace test
