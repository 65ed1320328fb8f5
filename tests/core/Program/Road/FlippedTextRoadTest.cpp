// Text of a PDF whose matrices, font size and horizontal scale flip its glyphs, as forms set their labels: where the
// flips undo each other the glyphs stand upright, or turned by a right angle, and every output keeps them as text.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// How the lines of a page are set, as a tax form sets its labels, in Helvetica at 12 points: each line in a text
/// object of its own that sets `set` and then the text matrix `matrix` at the line's place.
struct Flips {
    const char* name;
    const char* before;  ///< what the content sets before the text object
    const char* set;     ///< the size and the horizontal scale
    const char* matrix;  ///< the first four numbers of the text matrix
    int x;               ///< where the lines start: text set backwards ends where the others start
    bool mirrored;       ///< the glyphs come out mirrored, which AFP text cannot show
};

constexpr Flips kFlips[] = {
    // Upright.
    {"turned about, scaled back and flipped by the text matrix", "", "-12 Tf -100 Tz", "1 0 0 -1", 72, false},
    {"turned about, scaled back and flipped by the transformation", "1 0 0 -1 0 792 cm ", "-12 Tf -100 Tz", "1 0 0 1",
     72, false},
    // Reading up the page.
    {"turned a quarter, scaled back and flipped by the text matrix", "", "-12 Tf -100 Tz", "0 1 1 0", 200, false},
    // Upside down.
    {"scaled back and flipped by the text matrix", "", "12 Tf -100 Tz", "1 0 0 -1", 240, false},
    // Mirrored.
    {"flipped by the text matrix alone", "", "12 Tf", "1 0 0 -1", 72, true},
    {"turned about and flipped by the text matrix", "", "-12 Tf", "1 0 0 -1", 240, true},
};

/// The lines of a page and where each starts: in the text space of a transformation that flips the page, they stand
/// where they do on it.
struct Line {
    int x, y;
    const char* words;
};

std::vector<Line> linesOf(const Flips& flips) {
    if (std::string(flips.matrix).starts_with("0")) {
        return {{flips.x, 300, "Partner's name"}, {flips.x + 100, 300, "Second column"}};
    }
    return {{flips.x, 700, "Partner's name"}, {flips.x, 670, "Second line below"}, {flips.x, 100, "Foot"}};
}

std::string pageOf(const Flips& flips) {
    const bool pageFlipped = *flips.before != '\0';
    std::string content = std::string("q ") + flips.before;
    for (const Line& line : linesOf(flips)) {
        content += "BT /F1 " + std::string(flips.set) + " " + flips.matrix + " " + std::to_string(line.x) + " " +
                   std::to_string(pageFlipped ? 792 - line.y : line.y) + " Tm (" + line.words + ") Tj ET\n";
    }
    return PdfText::helveticaLetterPage("F1", content + "Q").text();
}

TEST(FlippedTextRoad, EveryOutputDrawsTheGlyphsAsTheInputDoes) {
    for (const Flips& flips : kFlips) {
        SCOPED_TRACE(flips.name);
        const std::string input = pageOf(flips);
        const Converter source;
        const GreyPage wanted = greyPdfPageOf(source.dir.write("input.pdf", input));
        // AFP output draws mirrored glyphs as an image of their place, and says that their words are gone.
        const Road afp = {"AFP, read back", {"-AFP"}, ReadBack::Afp, flips.mirrored ? 2 : 0};
        for (const Road& road : {kPdfRoad, afp, kTiffG4Road, kPngRoad}) {
            SCOPED_TRACE(road.name);
            const Converter converter;
            const ProcessResult result = convertOn(road, input, converter);
            EXPECT_EQ(result.status, road.status) << result.out << result.err;
            EXPECT_GE(inkScore(shownPage(converter, road.readBack), wanted), 0.95);
        }
    }
}

TEST(FlippedTextRoad, AfpOutputKeepsTheWordsOfGlyphsThatAreNotMirrored) {
    for (const Flips& flips : kFlips) {
        SCOPED_TRACE(flips.name);
        const std::string input = pageOf(flips);
        const Converter converter;
        const ProcessResult result = convertOn(kAfpRoad, input, converter);
        EXPECT_EQ(result.status, flips.mirrored ? 2 : 0) << result.out << result.err;
        const Converter reader;
        const std::string back = readBackAfp(converter, reader, {"-PDF"});
        const std::string read = outputOf({"pdftotext", "-layout", back, "-"});
        if (flips.mirrored) {
            EXPECT_THAT(sortedWordsOf(read), testing::IsEmpty());
            continue;
        }
        // The words that the page sets: poppler reads those of upside-down glyphs that two flips set backwards from
        // their last letter, though it draws them as it draws text that a matrix turns about, whose words it reads.
        std::string words;
        for (const Line& line : linesOf(flips)) words += std::string(line.words) + "\n";
        EXPECT_EQ(sortedWordsOf(read), sortedWordsOf(words));
    }
}

}  // namespace
}  // namespace test
