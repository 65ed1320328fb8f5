// Clip paths of PDF input through the outputs: what a clip cuts away stays away, whatever its shape, its fill rule or
// the clip that it narrows.

#include <gmock/gmock.h>

#include <string>

#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"
#include "tests/support/Road.h"

namespace test {
namespace {

/// A triangle filled, or stroked, with a coloured tiling pattern of black squares, one to a cell of 100 points.
std::string patternInATriangle(bool stroked = false) {
    PdfText pdf = PdfText::letterPage("/Pattern << /P1 5 0 R >>",
                                      stroked ? "/Pattern CS /P1 SCN 20 w 100 100 m 500 100 l 300 600 l h S"
                                              : "/Pattern cs /P1 scn 100 100 m 500 100 l 300 600 l h f");
    pdf.addStream(
        "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 100 100] /XStep 100 /YStep 100 "
        "/Resources << >>",
        "0 0 0 rg 10 10 80 80 re f");
    return pdf.text();
}

/// A square inside a square, clipped to by the even-odd rule, over a fill of the outer square: a frame.
std::string evenOddRing() {
    return PdfText::letterPage("", "q 100 100 400 400 re 200 200 200 200 re W* n 0 0 0 rg 100 100 400 400 re f Q")
        .text();
}

/// A five-pointed star drawn in one stroke, clipped to by the even-odd rule, which leaves its middle out.
std::string evenOddStar() {
    return PdfText::letterPage("",
                               "q 300 600 m 420 200 l 100 450 l 500 450 l 180 200 l h W* n "
                               "0 0 0 rg 100 200 400 400 re f Q")
        .text();
}

/// A triangle and a circle of four curves, each clipping a fill of its own box.
std::string triangleOverItsBox() {
    return PdfText::letterPage("", "q 100 100 m 500 100 l 300 600 l h W n 0 0 0 rg 100 100 400 500 re f Q").text();
}
std::string circleOverItsBox() {
    return PdfText::letterPage("",
                               "q 300 400 m 300 482.85 232.84 550 150 550 c 67.16 550 0 482.85 0 400 c "
                               "0 317.15 67.16 250 150 250 c 232.84 250 300 317.15 300 400 c h W n "
                               "0 0 0 rg 0 250 300 300 re f Q")
        .text();
}

/// Two squares, one inside the other, filled and stroked by the even-odd rule: frames, where clips of the same rule
/// must agree with them.
std::string evenOddFills() {
    return PdfText::letterPage("",
                               "0 0 0 rg 0 0 0 RG 50 50 250 250 re 100 100 150 150 re f* "
                               "320 50 250 250 re 370 100 150 150 re B*")
        .text();
}

/// The first two cells of a table's heading as FOP borders them: each side a stroke 1.2 points wide, clipped to the
/// half of it inside the cell, or to all of it on the table's edge, with its ends cut at 45 degrees to meet the next
/// side in a mitre.
std::string tableCellsOfFOP() {
    return PdfText::letterPage("",
                               "q 1 0 0 -1 0 792 cm q 1 0 0 1 56.692 56.692 cm 0 g q 1 0 0 1 2.6 76.2 cm q 1 0 0 1 "
                               "-2.6 0.6 cm 0 0 m -0.6 -0.6 l 120.472 -0.6 l 120.472 0 l 119.872002 0.6 l 0.6 0.6 l h "
                               "W n 0 G [] 0 d 1.2 w -0.6 0 m 120.472 0 l S Q "
                               "q 1 0 0 1 117.872002 0.6 cm 0 1 -1 0 0 0 cm 0 0 m 16 0 l 15.4 0.6 l 0.6 0.6 l h W n 0 "
                               "G [] 0 d 1.2 w 0 0 m 16 0 l S Q "
                               "q 1 0 0 1 117.872002 16.6 cm -1 0 0 -1 0 0 cm 0 0 m 120.472 0 l 119.872002 0.6 l 0.6 "
                               "0.6 l h W n 0 G [] 0 d 1.2 w 0 0 m 120.472 0 l S Q "
                               "q 1 0 0 1 -2.6 16.6 cm 0 -1 1 0 0 0 cm 0 0 m 0 -0.6 l 16.6 -0.6 l 16 0 l 15.4 0.6 l "
                               "0.6 0.6 l h W n 0 G [] 0 d 1.2 w 0 0 m 16.6 0 l S Q "
                               "Q q 1 0 0 1 123.072 76.2 cm q 1 0 0 1 -2.6 0.6 cm 0 0 m 0 -0.6 l 120.472 -0.6 l "
                               "120.472 0 l 119.872002 0.6 l 0.6 0.6 l h W n 0 G [] 0 d 1.2 w 0 0 m 120.472 0 l S Q "
                               "q 1 0 0 1 117.872002 0.6 cm 0 1 -1 0 0 0 cm 0 0 m 16 0 l 15.4 0.6 l 0.6 0.6 l h W n 0 "
                               "G [] 0 d 1.2 w 0 0 m 16 0 l S Q "
                               "q 1 0 0 1 117.872002 16.6 cm -1 0 0 -1 0 0 cm 0 0 m 120.472 0 l 119.872002 0.6 l 0.6 "
                               "0.6 l h W n 0 G [] 0 d 1.2 w 0 0 m 120.472 0 l S Q "
                               "q 1 0 0 1 -2.6 16.6 cm 0 -1 1 0 0 0 cm 0 0 m 16 0 l 15.4 0.6 l 0.6 0.6 l h W n 0 G [] "
                               "0 d 1.2 w 0 0 m 16 0 l S Q "
                               "Q Q Q ")
        .text();
}

TEST(ClipPathsRoad, WhatAClipCutsAwayStaysAwayOnEveryRoad) {
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"pattern cells inside the shape they fill", patternInATriangle()},
        {"pattern cells along the stroke they paint", patternInATriangle(true)},
        {"even-odd ring", evenOddRing()},
        {"even-odd star", evenOddStar()},
        {"triangle over its box", triangleOverItsBox()},
        {"circle over its box", circleOverItsBox()},
        {"even-odd fills beside them", evenOddFills()},
    };
    const Road roads[] = {kPdfRoad, kAfpRoad, kTiffG4Road, kPngRoad, {"HTML", {"-HTML"}, ReadBack::HtmlPage}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "input.pdf", c.input);
        const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
        ASSERT_GT(inkedSquares(wanted, 1).size(), 10000u);
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            Converter converter;
            const ProcessResult result = convertOn(road, c.input, converter);
            const GreyPage shown = shownPage(converter, road.readBack);
            if (road.readBack == ReadBack::HtmlPage && result.status == 2) {
                // HTML output leaves out the areas that no script draws, and says so; what it does show is in place.
                EXPECT_THAT(result.err + result.out, ::testing::HasSubstr("left out"));
                if (!inkedSquares(shown, 1).empty()) {
                    EXPECT_GE(matchedInk(shown, wanted), 0.95);
                }
                continue;
            }
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            EXPECT_GE(inkScore(shown, wanted), 0.95);
        }
    }
}

// Such clips cut only within the width of their strokes, but drew every page of a statement spool whole as an image
// in AFP output: 25 MB of image data for 1,200 pages, seven times the time, and a page less like its input.
TEST(ClipPathsRoad, BordersClippedToTheirMitresStayVectors) {
    const std::string input = tableCellsOfFOP();
    TempDir dir;
    writeFile(dir / "input.pdf", input);
    const GreyPage wanted = greyPdfPageOf(dir / "input.pdf");
    for (const Road& road : {kAfpRoad, kTiffG4Road}) {
        SCOPED_TRACE(road.name);
        Converter converter;
        const ProcessResult result = convertOn(road, input, converter);
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        // The borders are drawn whole, twice as wide where the clip kept only their inner half: they keep all the
        // ink of the page.
        EXPECT_GE(matchedInk(wanted, shownPage(converter, road.readBack)), 0.95);
        if (road.readBack == ReadBack::Afp) {
            EXPECT_THAT(idsOf(walkAfp(readFile(converter.onlyOutput()))),
                        ::testing::Not(::testing::Contains(FieldId::ImagePictureData)));
        }
    }
}

// Clips came out with the segment back to the start that their close draws, and rectangles as four segments.
TEST(ClipPathsRoad, ClipsAreWrittenWithoutASegmentThatTheirCloseDrawsAndRectanglesAsSuch) {
    const struct {
        const char* name;
        const char* clip;
        const char* written;
    } cases[] = {
        {"a rectangle back at its start", "100 690 m 300 690 l 300 710 l 100 710 l 100 690 l h W n",
         "1 0 0 1 100 690 cm\nq\n0 0 200 20 re\nW n\n"},
        {"a rectangle the other way round", "300 710 m 300 690 l 100 690 l 100 710 l h W n",
         "1 0 0 1 100 690 cm\nq\n0 0 200 20 re\nW n\n"},
        {"a diamond back at its start", "300 600 m 500 800 l 300 1000 l 100 800 l 300 600 l h W n",
         "1 0 0 1 300 600 cm\nq\n0 0 m\n200 200 l\n0 400 l\n-200 200 l\nh\nW n\n"},
        {"a triangle left open", "100 650 m 500 650 l 300 800 l W n",
         "1 0 0 1 100 650 cm\nq\n0 0 m\n400 0 l\n200 150 l\nh\nW n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input =
            PdfText::letterPage("", std::string("q ") + c.clip + " 0 G 2 w 220 700 m 260 700 l S Q").text();
        const Converter converter;
        const ProcessResult result = converter.convert(input, {"-dpc"}, "clip.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(readFile(converter.onlyOutput()), ::testing::HasSubstr(c.written));
    }
}

}  // namespace
}  // namespace test
