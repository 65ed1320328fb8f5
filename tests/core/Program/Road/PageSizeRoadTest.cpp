// Pages whose descriptor gives a size that no output can draw: none at all, or one whose page image would take
// gigabytes. Each road that draws such a page refuses it in the same words and says so in its status; none makes up
// a size of its own.
#include <gmock/gmock.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// Minus the number of E100, as the shell shows it.
constexpr int kRefused = 256 - 100;

/// One page of the given size in units of 240 to the inch, with a line of text.
std::string pageOfSize(int width, int height) {
    return afp::document(enclosed(FieldId::BeginPage, "P1",
                                  afp::environment(afp::pageDescriptor(0, 2400, width, height) + afp::mappedFont(1)) +
                                      afp::text("Page of a given size")));
}

/// One PDF page of the given size in points, with a blue square.
std::string pdfPageOfSize(int width, int height) {
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
            "] /Contents 4 0 R >>");
    pdf.addStream("", "0 0 1 rg 100 100 500 500 re f");
    return pdf.text();
}

struct Case {
    const char* name;
    int width, height;  ///< In units of 240 to the inch, or in points for a PDF page.
    std::vector<std::string> options;
    int status;
    const char* told;  ///< What the console says; nothing for a page that converts.
    bool pdf = false;
};

const Case kCases[] = {
    {"no size in PDF", 0, 0, {"-PDF"}, kRefused, "E100: Memory allocation error: Unable to create page of 0 x 0 units"},
    {"no height in PDF", 1984, 0, {"-PDF"}, kRefused, "Unable to create page of 1984 x 0 units"},
    {"no size as G4 TIFF", 0, 0, {"-TIFF", "-G4"}, kRefused, "Unable to create page image of 0 x 0 pixels"},
    {"no size in ASCII", 0, 0, {"-ASCII"}, kRefused, "Unable to create page of 0 x 0 units"},
    {"no height in HTML", 1984, 0, {"-HTML"}, kRefused, "Unable to create page of 1984 x 0 units"},
    // 136 inches square: a gigabyte of palette pixels, four of colour.
    {"136 inches as G4 TIFF",
     32767,
     32767,
     {"-TIFF", "-G4"},
     kRefused,
     "E100: Memory allocation error: Unable to create page image of 32767 x 32767 pixels, more than the 268435456 "
     "pixels that a page image may have"},
    {"136 inches as colour JPEG", 32767, 32767, {"-JPEG", "-c"}, kRefused, "32767 x 32767 pixels, more than"},
    {"136 inches as PNG", 32767, 32767, {"-PNG"}, kRefused, "32767 x 32767 pixels, more than"},
    // A PDF page holds 200 inches, or more in a larger unit, and the page image of a large drawing still fits.
    {"136 inches in PDF", 32767, 32767, {"-PDF"}, 0, nullptr},
    {"250 inches in PDF, in a user unit", 60000, 60000, {"-PDF"}, 0, nullptr},
    {"a drawing of 34 x 44 inches as G4 TIFF", 8160, 10560, {"-TIFF", "-G4"}, 0, nullptr},
    // A PDF page of 200 inches square, drawn whole or object by object.
    {"200 inches of PDF as G4 TIFF",
     14400,
     14400,
     {"-TIFF", "-G4"},
     kRefused,
     "E100: Memory allocation error: Unable to create page image of 48000 x 48000 pixels, more than the 268435456 "
     "pixels that a page image may have",
     true},
    // A page drawn whole is one pixel wider and taller.
    {"200 inches of PDF drawn whole as G4 TIFF",
     14400,
     14400,
     {"-nco", "-TIFF", "-G4"},
     kRefused,
     "E100: Memory allocation error: Unable to create page image of 48001 x 48001 pixels, more than the 268435456 "
     "pixels that a page image may have",
     true},
    {"200 inches of PDF drawn whole as colour PNG",
     14400,
     14400,
     {"-nco", "-PNG", "-c"},
     kRefused,
     "48001 x 48001 pixels, more than",
     true},
    {"34 x 44 inches of PDF drawn whole as G4 TIFF", 2448, 3168, {"-nco", "-TIFF", "-G4"}, 0, nullptr, true},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PageSize : public ::testing::TestWithParam<Case> {};

// A refused page takes no more than the program's start; AddressSanitizer's allocator and shadow add a few hundred
// megabytes of their own, still far below the gigabytes of the page image.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kRefusedPeakKilobytes = 1024 * 1024;
#else
constexpr long kRefusedPeakKilobytes = 256 * 1024;
#endif

TEST_P(PageSize, IsDrawnOrRefusedInTheSameWordsOnEveryRoad) {
    const Case& c = GetParam();
    const Converter converter;
    const ProcessResult result = c.pdf ? converter.convert(pdfPageOfSize(c.width, c.height), c.options, "input.pdf")
                                       : converter.convert(pageOfSize(c.width, c.height), c.options);
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    if (c.told) {
        EXPECT_TRUE(toldOnce(result, c.told)) << result.out << result.err;
        EXPECT_THAT(converter.outputs(), ::testing::IsEmpty());
        // Refused before the page image is made, not after the memory was taken.
        EXPECT_LT(result.peakKilobytes, kRefusedPeakKilobytes);
    } else {
        EXPECT_THAT(converter.outputs(), ::testing::SizeIs(1));
    }
}

INSTANTIATE_TEST_SUITE_P(All, PageSize, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
}  // namespace test
