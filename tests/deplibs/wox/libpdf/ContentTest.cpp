#include "deplibs/wox/libpdf/Content.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace zpdf {
namespace {

TEST(PdfContent, WritesADashOnlyWhereItChangesWithItsPhaseWithinOnePeriod) {
    struct Step {
        std::vector<double> lengths;
        double phase;
        const char* written;
    };
    const Step steps[] = {
        {{}, 0, ""},  // solid from the start
        {{3, 2}, 0, "[3 2]0 d\n"},
        {{3, 2}, 0, ""},
        {{3, 2}, 12, "[3 2]2 d\n"},
        {{3, 2}, 7, ""},        // the same place in the pattern
        {{4}, -1, "[4]7 d\n"},  // an odd count repeats with dashes and gaps exchanged
        {{0.0005, 8.6399999}, 0, "[0.001 8.64]0 d\n"},
        {{0, 0}, 5, "[]0 d\n"},  // nothing to draw: solid
        {{-1, 3}, 0, ""},        // refused: solid
        {{2, NAN}, 0, ""},
        {{}, 0, ""},
    };
    Content content;
    std::string written;
    for (const Step& step : steps) {
        content.setDash(step.lengths, step.phase);
        written += step.written;
    }
    EXPECT_EQ(content.finish(), written);
}

TEST(PdfContent, ARestoredStateHasTheDashOfItsSave) {
    Content content;
    const std::vector<double> dashes = {3, 2};
    content.save();
    content.setDash(dashes);
    content.restore();
    content.setDash({});
    content.setDash(dashes);
    EXPECT_EQ(content.finish(), "q\n[3 2]0 d\nQ\n[3 2]0 d\n");
}

TEST(PdfContent, WritesTheShapesOfASavedStateFromWhereTheFirstBegins) {
    Content content;
    content.moveTo({56.6924, 708.383});  // outside any saved state: from the page's corner
    content.lineTo({177.164, 708.383});
    content.stroke();
    content.save();
    content.moveTo({56.6924, 708.383});
    content.lineTo({56.0916, 708.9834});  // rounded as from the corner: 56.092 708.983
    content.closePath();
    content.clip();
    content.rectangle({177.1644, 692.383}, 2, -3);  // a second path keeps the origin however far it begins
    content.fill();
    content.setTextMatrix(Matrix::translation(59.292, 712));
    content.showText("a");
    content.save();  // a nested state moves on from the outer origin
    content.moveTo({60, 700});
    content.endPath();
    content.restore();
    content.moveTo({57, 709});
    content.stroke();
    content.restore();
    content.moveTo({1, 2});  // restored: from the corner again
    content.stroke();
    EXPECT_EQ(content.finish(),
              "56.692 708.383 m\n177.164 708.383 l\nS\n"
              "1 0 0 1 56.692 708.383 cm\nq\n0 0 m\n-0.6 0.6 l\nh\nW n\n120.472 -16 2 -3 re\nf\n"
              "BT\n1 0 0 1 2.6 3.617 Tm\n(a)Tj\nET\n"
              "1 0 0 1 3.308 -8.383 cm\nq\n0 0 m\nn\nQ\n-3 9 m\nS\nQ\n-55.692 -706.383 m\nS\n");
}

// Each border of a table's cells is a stroke clipped in a state of its own. Written from the page's corner, every
// state began with a translation of its own, and the page compressed half as well as from one border to the next.
TEST(PdfContent, MovesTheOriginFromOneSavedStateToTheNextWhereTheStateHasPlacedNothingBeforeIt) {
    Content content;
    const auto border = [&](Point from, Point to) {
        content.save();
        content.setLineWidth(1.2);  // a setting between the save and the path stays in the state
        content.moveTo(from);
        content.lineTo(to);
        content.stroke();
        content.restore();
    };
    for (const double left : {56.692, 177.164}) {
        border({left, 708.383}, {left + 120.472, 708.383});
        border({left + 120.472, 708.383}, {left + 120.472, 692.383});
        content.setTextMatrix(Matrix::translation(left + 2.6, 698.084));
        content.showText("a");
    }
    const std::string cell =
        "1 0 0 1 120.472 0 cm\nq\n1.2 w\n0 0 m\n0 -16 l\nS\nQ\nBT\n1 0 0 1 -117.872 -10.299 Tm\n(a)Tj\nET\n";
    // The second cell begins where the first one's last border did.
    const std::string top = "q\n1.2 w\n0 0 m\n120.472 0 l\nS\nQ\n";
    EXPECT_EQ(content.finish(), "1 0 0 1 56.692 708.383 cm\n" + top + cell + top + cell);
}

// An area's pen and fill were set between its path and its paint, where a path takes no other operators.
TEST(PdfContent, WritesASettingMadeWhileAPathIsMadeBeforeThePathInItsState) {
    Content content;
    content.save();
    content.moveTo({10, 20});
    content.lineTo({30, 20});
    content.setLineWidth(2);
    content.setStrokeColor(Color::rgb(1, 0, 0));
    const double dash[] = {3, 2};
    content.setDash(dash);
    content.fillAndStroke();
    content.setLineWidth(3);  // after the paint: in its place
    content.restore();
    content.rectangle({0, 0}, 5, 5);
    content.setFillPattern(Ref{4});
    content.fill();
    EXPECT_EQ(content.finish(),
              "1 0 0 1 10 20 cm\nq\n2 w\n1 0 0 RG\n[3 2]0 d\n0 0 m\n20 0 l\nB\n3 w\nQ\n"
              "/Pattern cs /P4 scn\n-10 -20 5 5 re\nf\n");
}

TEST(PdfContent, MovesTheOriginWithinTheSavedStateWhereItHasPlacedSomethingBeforeItsFirstPath) {
    Content text;
    text.save();
    text.setTextMatrix(Matrix::translation(10, 20));
    text.showText("a");
    text.moveTo({100, 200});
    text.stroke();
    text.restore();
    text.moveTo({1, 2});
    text.stroke();
    EXPECT_EQ(text.finish(), "q\nBT\n1 0 0 1 10 20 Tm\n(a)Tj\nET\n1 0 0 1 100 200 cm\n0 0 m\nS\nQ\n1 2 m\nS\n");

    // What is kept of a path that begins beyond the box lies far from where it begins: it moves no origin.
    Content cut;
    cut.keepWithin({0, 0, 612, 792});
    cut.save();
    cut.moveTo({-40000, 100});
    cut.lineTo({100, 100});
    cut.stroke();
    cut.moveTo({200, 300});
    cut.stroke();
    cut.restore();
    EXPECT_EQ(cut.finish(), "q\n-792 100 m\n100 100 l\nS\n1 0 0 1 200 300 cm\n0 0 m\nS\nQ\n");

    Content image;
    image.save();
    image.drawImage(Ref{7}, Matrix{50, 0, 0, 20, 110, 220});
    image.moveTo({100, 200});
    image.stroke();
    image.restore();
    EXPECT_EQ(image.finish(), "q\nq\n50 0 0 20 110 220 cm\n/I7 Do\nQ\n1 0 0 1 100 200 cm\n0 0 m\nS\nQ\n");
}

TEST(PdfContent, RoundsPositionsAndShownAdvancesHalfAwayFromZero) {
    // A sixteenth is 62.5 thousandths exactly, and 0.25 of a thousandth of the font size is a quarter tenth.
    Content content;
    content.moveTo({0.0625, -0.0625});
    content.lineTo({0.1875, 1e12});  // beyond any page: bounded
    content.curveTo({-0.1875, 0}, {2.0004999, 0.0005001}, {-1e-9, 32767.0005});
    content.stroke();
    content.setTextMatrix(Matrix::translation(-0.0625, 0.0625));
    const double advances[] = {0.25, -0.35, 12.04, 0};
    content.showText("abcd", 1, advances);
    EXPECT_EQ(content.finish(),
              "0.063 -0.063 m\n0.188 2000000000 l\n-0.188 0 2 0.001 0 32767.001 c\nS\n"
              "BT\n1 0 0 1 -0.063 0.063 Tm\n[(a)-0.3(b)0.4(c)-12(d)]TJ\nET\n");
    EXPECT_TRUE(content.exceedsRealLimit());
}

TEST(PdfContent, PlacesImagesAndTransformationsOfASavedStateFromItsOrigin) {
    Content content;
    content.save();
    content.moveTo({100, 200});
    content.endPath();
    content.drawImage(Ref{7}, Matrix{50, 0, 0, 20, 110, 220});
    content.transform(Matrix{0, 1, -1, 0, 300, 400});  // its space has the origin where the matrix puts it
    content.moveTo({5, 6});
    content.stroke();
    content.restore();
    EXPECT_EQ(content.finish(),
              "1 0 0 1 100 200 cm\nq\n0 0 m\nn\n"
              "q\n50 0 0 20 10 20 cm\n/I7 Do\nQ\n"
              "0 1 -1 0 200 200 cm\n5 6 m\nS\nQ\n");
}

// A stroke to x = 40000 made PDF/A output a PDF that did not claim PDF/A.
TEST(PdfContent, CutsAPathThatReachesBeyondTheLimitsToABoxAroundThePage) {
    Content content;
    content.keepWithin({0, 0, 612, 792});
    content.moveTo({72, 72});
    content.lineTo({40000, 72});
    content.setLineWidth(2);  // a setting between the path and its paint stays
    content.stroke();
    content.rectangle({-100000, 10}, 200000, 20);
    content.fill();
    content.moveTo({40000, 0});
    content.lineTo({50000, 0});
    content.stroke();  // nothing of it is left to stroke
    EXPECT_EQ(content.finish(), "2 w\n72 72 m\n1404 72 l\nS\n-792 30 m\n-792 10 l\n1404 10 l\n1404 30 l\nh\nf\n");
    EXPECT_FALSE(content.exceedsRealLimit());

    // A dash goes on where the kept piece begins, 39208 points along its figure: 3 into the period of 5.
    Content dashed;
    dashed.keepWithin({0, 0, 612, 792});
    const double dash[] = {3, 2};
    dashed.setDash(dash, 0);
    dashed.moveTo({-40000, 100});
    dashed.lineTo({100, 100});
    dashed.stroke();
    EXPECT_EQ(dashed.finish(), "[3 2]0 d\n[3 2]3 d\n-792 100 m\n100 100 l\nS\n");

    // In the space of a transformation the box is not known.
    Content transformed;
    transformed.keepWithin({0, 0, 612, 792});
    transformed.transform(Matrix::scaling(0.5, 0.5));
    transformed.moveTo({0, 0});
    transformed.lineTo({40000, 0});
    transformed.stroke();
    EXPECT_TRUE(transformed.exceedsRealLimit());
}

// Words spaced 91 ems apart made PDF/A output a PDF that did not claim PDF/A.
TEST(PdfContent, MovesTextFartherThanTheLimitsInStepsWithinThem) {
    Content content;
    content.setTextMatrix(Matrix::translation(72, 700));
    const double advances[] = {0, -91471.2, 0};
    content.showText("abc", 1, advances);
    EXPECT_EQ(content.finish(), "BT\n1 0 0 1 72 700 Tm\n[(ab)22867.8 22867.8 22867.8 22867.8(c)]TJ\nET\n");
    EXPECT_FALSE(content.exceedsRealLimit());
}

}  // namespace
}  // namespace zpdf
