// Text set in a size or at a place beyond what any int holds, beside ordinary text: each road converts the page and
// keeps the ordinary text.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/Process.h"

namespace {

/// A number of `digits` digits, as a file may write one: "1" and zeros.
std::string huge(int digits) {
    return "1" + std::string(digits - 1, '0');
}

std::string pageWith(const std::string& farText) {
    test::PdfPageFile file;
    file.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return file.text("/Font << /F1 5 0 R >>", "BT /F1 12 Tf 20 150 Td (Near) Tj ET " + farText);
}

TEST(FarReachingText, ConvertsOnEveryRoadAndKeepsTheTextBesideIt) {
    const std::string e30 = huge(31), e200 = huge(201);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"SizedBeyondInt", "BT /F1 " + e30 + " Tf 20 50 Td (Big) Tj ET"},
        {"PlacedBeyondInt",
         "BT /F1 12 Tf " + e30 + " 50 Td (Right) Tj ET BT /F1 12 Tf -" + e30 + " 80 Td (Left) Tj ET"},
        // The product of the two is infinite.
        {"SizedInfinitely", "q " + e200 + " 0 0 " + e200 + " 0 0 cm BT /F1 " + e200 + " Tf 0 0 Td (Huge) Tj ET Q"},
    };
    for (const auto& [name, text] : cases) {
        for (const std::vector<std::string>& road : std::vector<std::vector<std::string>>{
                 {"-PDF"}, {"-AFP"}, {"-TIFF", "-G4"}, {"-PNG"}, {"-HTML"}, {"-ASCII"}, {"-TIFF", "-nco"}}) {
            SCOPED_TRACE(std::string(name) + " " + road.front());
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(pageWith(text), road, "far.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            if (road.front() == "-PDF") {
                EXPECT_THAT(test::outputOf({"pdftotext", converter.onlyOutput(), "-"}), testing::HasSubstr("Near"));
            }
        }
    }
}

}  // namespace
