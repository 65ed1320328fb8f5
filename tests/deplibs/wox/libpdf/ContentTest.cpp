#include "deplibs/wox/libpdf/Content.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zpdf {
namespace {

/// What a text's codes advance by in a font whose widths run from 400 for 'a' by 10 a letter, in thousandths of the em.
double widthOf(char code) {
    return 400 + 10 * (code - 'a');
}

double widthOf(std::string_view codes) {
    double width = 0;
    for (const char code : codes) width += widthOf(code);
    return width;
}

/// Where a reader draws each glyph of upright text, read from the operators alone with the widths above: the text
/// operators of one text object, strings without escapes.
std::vector<Point> glyphsAsRead(std::string_view operators) {
    std::vector<Point> glyphs;
    std::vector<double> operands;
    double size = 0, lineX = 0, lineY = 0, x = 0;
    bool inArray = false;
    for (size_t i = 0; i < operators.size();) {
        const char c = operators[i];
        if (c == ' ' || c == '\n') {
            ++i;
        } else if (c == '[' || c == ']') {
            inArray = c == '[';
            ++i;
        } else if (c == '(') {
            const size_t end = operators.find(')', i);
            for (const char code : operators.substr(i + 1, end - i - 1)) {
                glyphs.push_back({x, lineY});
                x += widthOf(code) / 1000 * size;
            }
            i = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
            char* end = nullptr;
            const double number = std::strtod(operators.data() + i, &end);
            i = static_cast<size_t>(end - operators.data());
            // A number of an array moves the text back by thousandths of the size.
            if (inArray) {
                x -= number / 1000 * size;
            } else {
                operands.push_back(number);
            }
        } else {
            const size_t end = operators.find_first_of(" \n[(", i);
            const std::string_view op = operators.substr(i, end - i);
            if (op == "Tf") size = operands.back();
            if (op == "Tm") lineX = x = operands[4], lineY = operands[5];
            if (op == "Td") lineX = x = lineX + operands[0], lineY += operands[1];
            operands.clear();
            i = end;
        }
    }
    return glyphs;
}

/// A piece of text that a caller places on its own, and where its glyphs go.
struct Piece {
    Point at;
    std::string codes;
    std::vector<double> extraAdvances;
};

std::vector<Point> glyphsOf(const Piece& piece, double size) {
    std::vector<Point> glyphs;
    Point at = piece.at;
    for (size_t i = 0; i < piece.codes.size(); ++i) {
        glyphs.push_back(at);
        const double extra = i < piece.extraAdvances.size() ? piece.extraAdvances[i] : 0;
        at.x += (widthOf(piece.codes[i]) + extra) / 1000 * size;
    }
    return glyphs;
}

void show(Content& content, const Piece& piece) {
    content.setTextMatrix(Matrix::translation(piece.at.x, piece.at.y));
    content.showText(piece.codes, 1, piece.extraAdvances, widthOf(piece.codes));
}

void expectGlyphsWhereTheyWereMeant(std::string_view operators, const std::vector<Piece>& pieces, double size) {
    std::vector<Point> meant;
    for (const Piece& piece : pieces) {
        for (const Point& glyph : glyphsOf(piece, size)) meant.push_back(glyph);
    }
    const std::vector<Point> read = glyphsAsRead(operators);
    ASSERT_EQ(read.size(), meant.size()) << operators;
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_NEAR(read[i].x, meant[i].x, 0.0005) << "glyph " << i << " of " << operators;
        EXPECT_EQ(read[i].y, meant[i].y) << "glyph " << i << " of " << operators;
    }
}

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

// A line of words, each placed by a matrix of its own, took three times the room of the input that it came from.
TEST(PdfContent, ShowsTheWordsOfALineInOneArrayThatPutsEachGlyphWhereItsMatrixWould) {
    constexpr double kSize = 9.9626;
    const std::vector<Piece> pieces = {
        {{155.293, 664.927}, "for", {}},
        {{174.152, 664.927}, "calling", {0, 0, 0, -12.5, 0, 0, 0}},
        {{209.494, 664.927}, "a", {}},
        {{213.4, 664.927}, "function", {}},  // kerned back a little into the advance of the word before
        {{257.8, 664.927}, "abc", {}},
    };
    Content content;
    content.setFont(Ref{4}, kSize);
    for (const Piece& piece : pieces) show(content, piece);
    const std::string operators(content.finish());
    EXPECT_EQ(operators,
              "BT\n/F4 9.9626 Tf\n1 0 0 1 155.293 664.927 Tm\n"
              "[(for)-333(call)12.5(ing)-249.9(a)7.9(function)-316.7(abc)]TJ\nET\n");
    expectGlyphsWhereTheyWereMeant(operators, pieces, kSize);
}

// A line that the input kerned by whole numbers, from a place between thousandths of a point: the numbers were worked
// out from where the matrices would have been rounded to, and came out a tenth off, such as 27.9 for 28.
TEST(PdfContent, ShowsWordsThatTheInputKernedByWholeNumbersWithThoseNumbers) {
    constexpr double kSize = 10.9091;
    struct Word {
        const char* codes;
        double kern;  ///< the number of the input's array before the word
    };
    const Word words[] = {{"abc", 0}, {"de", 28}, {"f", -333}, {"ghij", 27}, {"ab", -334}, {"c", 28}};
    std::vector<Piece> pieces;
    Point at{90.1234, 733.948};
    for (const Word& word : words) {
        at.x -= word.kern / 1000 * kSize;
        pieces.push_back({at, word.codes, {}});
        at.x += widthOf(word.codes) / 1000 * kSize;
    }
    Content content;
    content.setFont(Ref{4}, kSize);
    for (const Piece& piece : pieces) show(content, piece);
    const std::string operators(content.finish());
    EXPECT_EQ(operators,
              "BT\n/F4 10.9091 Tf\n1 0 0 1 90.123 733.948 Tm\n[(abc)28(de)-333(f)27(ghij)-334(ab)28(c)]TJ\nET\n");
    expectGlyphsWhereTheyWereMeant(operators, pieces, kSize);
}

// Readers build words, lines and columns of what one array shows together and of how far apart texts stand, and
// compare places that code and tables set in a grid to the last bit.
TEST(PdfContent, JoinsNoTextToTheArrayOfTheOneBeforeAcrossAChangeOrAGap) {
    constexpr double kSize = 10;
    const Piece first{{118.346, 700}, "ab", {}};  // a reader stands at 126.446 after it
    struct Case {
        const char* what;
        std::function<void(Content&)> between;
        Point next;
        const char* written;  ///< what shows the two texts after the first's matrix
    };
    const auto nothing = [](Content&) {};
    const Case cases[] = {
        {"a word space on", nothing, {130.796, 700}, "[(ab)-435(ab)]TJ\n"},
        {"another font",
         [](Content& c) { c.setFont(Ref{5}, kSize); },
         {130.796, 700},
         "(ab)Tj\n/F5 10 Tf\n12.45 0 Td\n(ab)Tj\n"},
        {"another colour",
         [](Content& c) { c.setFillColor(Color::gray(0.5)); },
         {130.796, 700},
         "(ab)Tj\n0.5 g\n12.45 0 Td\n(ab)Tj\n"},
        {"invisible",
         [](Content& c) { c.setTextRender(TextRender::Invisible); },
         {130.796, 700},
         "(ab)Tj\n3 Tr\n12.45 0 Td\n(ab)Tj\n"},
        {"a path",
         [](Content& c) {
             c.rectangle({0, 0}, 1, 1), c.fill();
         },
         {130.796, 700},
         "(ab)Tj\nET\n0 0 1 1 re\nf\nBT\n1 0 0 1 130.796 700 Tm\n(ab)Tj\n"},
        {"back before it", nothing, {118, 700}, "(ab)Tj\n-0.346 0 Td\n(ab)Tj\n"},
        {"back before it, read a bit off", nothing, {109.148, 700}, "(ab)Tj\n1 0 0 1 109.148 700 Tm\n(ab)Tj\n"},
        // Farther away, a move that poppler reads to the very number of the place written whole, and one that it
        // reads a bit off, as it adds up the digits after the point one by one.
        {"a column on", nothing, {140.762, 700}, "(ab)Tj\n22.416 0 Td\n(ab)Tj\n"},
        {"a column on, read a bit off", nothing, {145.245, 700}, "(ab)Tj\n1 0 0 1 145.245 700 Tm\n(ab)Tj\n"},
        {"the next line", nothing, {118.346, 688.045}, "(ab)Tj\n0 -11.955 Td\n(ab)Tj\n"},
        {"the next line, read a bit off", nothing, {118.346, 688.046}, "(ab)Tj\n1 0 0 1 118.346 688.046 Tm\n(ab)Tj\n"},
    };
    for (const Case& c : cases) {
        Content content;
        content.setFont(Ref{4}, kSize);
        show(content, first);
        c.between(content);
        const Piece next{c.next, "ab", {}};
        show(content, next);
        const std::string operators(content.finish());
        EXPECT_EQ(operators, std::string("BT\n/F4 10 Tf\n1 0 0 1 118.346 700 Tm\n") + c.written + "ET\n") << c.what;
        if (operators.find(" re") == std::string::npos) expectGlyphsWhereTheyWereMeant(operators, {first, next}, kSize);
    }

    // Turned text has a matrix of its own.
    Content content;
    content.setFont(Ref{4}, kSize);
    show(content, first);
    content.setTextMatrix({0, 1, -1, 0, 130.796, 700});
    content.showText("ab", 1, {}, widthOf("ab"));
    EXPECT_EQ(content.finish(), "BT\n/F4 10 Tf\n1 0 0 1 118.346 700 Tm\n(ab)Tj\n0 1 -1 0 130.796 700 Tm\n(ab)Tj\nET\n");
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
