// HTML output as a browser lays it out, with the browser's own default faces: every word where the page has it, in
// the family, weight and slant of its font.

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace test {
namespace {

/// A span as the browser drew it: its box in CSS pixels of the window and its computed font.
struct DrawnSpan {
    std::string text;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string family, weight, style;
};

/// A small script, run after the page's own, that lists every span's box and font in an element of its own.
constexpr const char* kMeasuring = R"(<script>
(function () {
  var lines = [];
  document.querySelectorAll('.page span').forEach(function (span) {
    var box = span.getBoundingClientRect(), font = getComputedStyle(span);
    lines.push([box.left, box.top, box.right, box.bottom, font.fontFamily, font.fontWeight, font.fontStyle,
                span.textContent].join('\t'));
  });
  var list = document.createElement('pre');
  list.id = 'measured';
  list.textContent = '\n' + lines.join('\n') + '\n';
  document.body.appendChild(list);
})();
</script>
)";

constexpr int kWindowWidth = 900, kWindowHeight = 600;

/// Runs headless Chromium on a file with a profile of its own, as a user's browser would open it.
ProcessResult browse(const std::string& html, const std::vector<std::string>& what) {
    const TempDir profile;
    std::vector<std::string> command = {
        "chromium",
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--hide-scrollbars",
        "--user-data-dir=" + profile.path(),
        "--window-size=" + std::to_string(kWindowWidth) + "," + std::to_string(kWindowHeight)};
    if (geteuid() == 0) command.emplace_back("--no-sandbox");
    command.insert(command.end(), what.begin(), what.end());
    command.push_back("file://" + html);
    return run(command);
}

std::string unescaped(std::string text) {
    for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

/// The spans of an HTML output as the browser drew them, from a copy of the file with the measuring script added.
std::vector<DrawnSpan> drawnSpans(const std::string& html) {
    std::string page = readFile(html);
    const size_t end = page.rfind("</body>");
    EXPECT_NE(end, std::string::npos);
    page.insert(end, kMeasuring);
    const std::string copy = html + ".measured.html";
    writeFile(copy, page);
    const ProcessResult result = browse(copy, {"--dump-dom"});
    EXPECT_EQ(result.status, 0) << result.err;
    const size_t from = result.out.find("<pre id=\"measured\">"), to = result.out.find("</pre>", from);
    if (from == std::string::npos || to == std::string::npos) {
        ADD_FAILURE() << "The browser measured nothing: " << result.err;
        return {};
    }
    std::istringstream lines(unescaped(result.out.substr(from, to - from)));
    std::vector<DrawnSpan> spans;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        DrawnSpan span;
        std::string number;
        for (double* value : {&span.left, &span.top, &span.right, &span.bottom}) {
            std::getline(fields, number, '\t');
            *value = std::stod(number);
        }
        std::getline(fields, span.family, '\t');
        std::getline(fields, span.weight, '\t');
        std::getline(fields, span.style, '\t');
        std::getline(fields, span.text);
        spans.push_back(span);
    }
    return spans;
}

/// A screenshot of the window as grey pixels, one byte each, row by row.
struct Screenshot {
    int width = 0, height = 0;
    std::string pixels;

    bool inked(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               static_cast<uint8_t>(
                   pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]) < 160;
    }
    /// Whether the column holds ink anywhere between the rows.
    bool columnInked(int x, int top, int bottom) const {
        for (int y = top; y < bottom; ++y) {
            if (inked(x, y)) return true;
        }
        return false;
    }
};

Screenshot screenshotOf(const std::string& html) {
    const std::string png = html + ".png";
    const ProcessResult result = browse(html, {"--screenshot=" + png});
    EXPECT_EQ(result.status, 0) << result.err;
    std::istringstream in(outputOf({"convert", png, "-colorspace", "gray", "-depth", "8", "pgm:-"}));
    Screenshot shot;
    std::string magic;
    int maximum = 0;
    in >> magic >> shot.width >> shot.height >> maximum;
    in.get();
    shot.pixels.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(shot.pixels.size(), static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height));
    return shot;
}

/// Words of a narrow sans-serif face, bold, 12-point, each a string of its own at the advances of the face: a heading
/// parted by spaces, and a line of justified text whose words stand closer than a space. The face is Helvetica Bold
/// drawn to four fifths of its width, as narrow faces are, which the browser's sans-serif face is not.
std::string separateWords() {
    const std::map<char, int> helvetica = {{'C', 722}, {'o', 611}, {'n', 611}, {'t', 333}, {'i', 278}, {'u', 611},
                                           {'g', 611}, {'H', 722}, {'e', 556}, {'a', 556}, {'l', 278}, {'h', 611},
                                           {'v', 556}, {'r', 389}, {'s', 556}, {'d', 611}, {'p', 611}, {'y', 556},
                                           {'Y', 667}, {'b', 611}, {'c', 556}, {' ', 278}};
    const auto advance = [&](char letter) {
        const auto found = helvetica.find(letter);
        return (found == helvetica.end() ? 556 : found->second) * 4 / 5;
    };
    std::string content;
    const auto line = [&](const std::vector<std::string>& words, double y, double gap) {
        double x = 72;
        for (const std::string& word : words) {
            content += "BT /F1 12 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + word + ") Tj ET\n";
            for (const char letter : word) x += advance(letter) * 12 / 1000.0;
            x += gap * 12;
        }
    };
    line({"Continuing", "Health", "Coverage"}, 740, 0.222);
    line({"Your", "deductible", "is", "paid", "this", "year"}, 720, 0.12);
    std::string widths;
    for (char letter = ' '; letter <= 'z'; ++letter) widths += std::to_string(advance(letter)) + " ";
    PdfText pdf = PdfText::letterPage("/Font << /F1 5 0 R >>", content);
    pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /ArialNarrow-Bold /Encoding /WinAnsiEncoding /FirstChar 32 "
        "/LastChar 122 /Widths [" +
        widths + "] /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ArialNarrow-Bold /Flags 32 /FontBBox [-100 -210 900 930] "
        "/ItalicAngle 0 /Ascent 930 /Descent -210 /CapHeight 716 /StemV 140 >>");
    return pdf.text();
}

// Set in the browser's default face, wider than the page's, the words of a line ran into one another.
TEST(HTMLOutputInABrowser, KeepsTheWordsOfALineApartWhereThePageHasThem) {
    const Converter converter;
    const ProcessResult result = converter.convert(separateWords(), {"-HTML"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string html = converter.outputPath("input.html");
    std::vector<DrawnSpan> spans = drawnSpans(html);
    ASSERT_EQ(spans.size(), 9U);
    const Screenshot shot = screenshotOf(html);
    std::ranges::sort(spans, [](const DrawnSpan& a, const DrawnSpan& b) {
        return a.top < b.top - 1 || (a.top < b.top + 1 && a.left < b.left);
    });
    for (size_t i = 0; i + 1 < spans.size(); ++i) {
        const DrawnSpan &word = spans[i], &next = spans[i + 1];
        if (next.top > word.top + 1) continue;
        SCOPED_TRACE(word.text + " " + next.text);
        EXPECT_LT(word.right, next.left - 1);
        // The ink of the screenshot parts them too: some column between their middles is blank along the line.
        bool parted = false;
        for (int x = static_cast<int>((word.left + word.right) / 2); !parted && x < (next.left + next.right) / 2; ++x) {
            parted = !shot.columnInked(x, static_cast<int>(word.top) + 2, static_cast<int>(word.bottom) - 2);
        }
        EXPECT_TRUE(parted);
    }
    for (const DrawnSpan& word : spans) {
        SCOPED_TRACE(word.text);
        EXPECT_EQ(word.weight, "700");
        // Its ink fills its box: most of its columns hold some.
        int inkedColumns = 0;
        for (int x = static_cast<int>(word.left); x < word.right; ++x) {
            inkedColumns += shot.columnInked(x, static_cast<int>(word.top), static_cast<int>(word.bottom));
        }
        EXPECT_GT(inkedColumns, (word.right - word.left) / 2);
    }
}

/// The window's part of a picture, in grey.
GreyPage windowOf(const std::string& picture) {
    const std::string window = std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight) + "+0+0";
    return GreyPage(outputOf({"convert", picture, "-crop", window, "-colorspace", "Gray", "-depth", "8", "pgm:-"}));
}

/// The page of an HTML output alone at the top left corner of the window, as the browser shows it.
GreyPage shownAlone(const std::string& html) {
    std::string page = readFile(html);
    page.insert(page.find("</head>"),
                "<style>body{margin:0!important;padding:0!important}.page{margin:0!important}</style>");
    writeFile(html + ".alone.html", page);
    const ProcessResult shot = browse(html + ".alone.html", {"--screenshot=" + html + ".png"});
    EXPECT_EQ(shot.status, 0) << shot.err;
    return windowOf(html + ".png");
}

/// The window's part of the page of a PDF as poppler draws it at the resolution of CSS pixels.
GreyPage drawnByPoppler(const Converter& converter, const std::string& pdf) {
    writeFile(converter.dir / "input.pdf", pdf);
    outputOf({"pdftoppm", "-gray", "-r", "96", "-singlefile", "-png", converter.dir / "input.pdf",
              converter.dir / "wanted"});
    return windowOf(converter.dir / "wanted.png");
}

// What the page's objects cannot show, such as a stroke painted with a shading, comes out as a picture of its part
// of the page, drawn where the page has it.
TEST(HTMLOutputInABrowser, ShowsThePartsOfAPageThatOnlyAPictureCanShow) {
    const std::string content = "q /Pattern CS /P1 SCN 20 w 60 680 m 300 560 l S Q";
    const std::string pattern =
        "/Pattern << /P1 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [60 0 300 0] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0.6] /C1 [0 0.4 0] /N 1 >> >> >> >>";
    const std::string input = PdfText::letterPage(pattern, content).text();
    const Converter converter;
    const ProcessResult result = converter.convert(input, {"-HTML", "-c"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const GreyPage wanted = drawnByPoppler(converter, input);
    ASSERT_GT(inkedSquares(wanted).size(), 100U);
    // Without the picture the page is blank.
    EXPECT_GE(inkScore(shownAlone(converter.outputPath("input.html")), wanted), 0.9);
}

// A picture that the page turns or mirrors, by the matrix that draws it or by a turn of the whole page, stood upright
// at the corner of its place where it was not turned, beside or below where the page has it, or unmirrored.
TEST(HTMLOutputInABrowser, TurnsEachPictureAsThePageTurnsIt) {
    // Black along its top row and at the first sample of its bottom row, so that each turn of it differs.
    std::string samples(16, '\xff');
    for (int column = 0; column < 4; ++column) samples[column] = '\0';
    samples[12] = '\0';
    const struct {
        const char* name;
        const char* page;  ///< entries of the page dictionary beside its box
        const char* matrix;
    } cases[] = {
        {"a quarter turn", "", "0 144 -144 0 300 480"},
        {"a half turn", "", "-144 0 0 -144 300 624"},
        {"three quarter turns", "", "0 -144 144 0 156 624"},
        {"on a page turned a quarter", "/Rotate 90", "144 0 0 144 72 72"},
        {"on a page turned three quarters", "/Rotate 270", "144 0 0 144 72 576"},
        {"upside down", "", "144 0 0 -144 300 624"},
        {"left to right", "", "-144 0 0 144 444 480"},
        {"a quarter turn, mirrored", "", "0 144 144 0 300 480"},
        {"three quarter turns, mirrored", "", "0 -144 -144 0 444 624"},
        {"upside down on a page turned a quarter", "/Rotate 90", "144 0 0 -144 72 216"},
    };
    for (const auto& [name, turn, matrix] : cases) {
        SCOPED_TRACE(name);
        PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + std::string(turn) +
                " /Contents 4 0 R /Resources << /XObject << /Im0 5 0 R >> >> >>");
        pdf.addStream("", "q " + std::string(matrix) + " cm /Im0 Do Q");
        pdf.addStream("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                      samples);
        const std::string input = pdf.text();
        const Converter converter;
        const ProcessResult result = converter.convert(input, {"-HTML"}, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const GreyPage wanted = drawnByPoppler(converter, input);
        ASSERT_GT(inkedSquares(wanted).size(), 20U);
        EXPECT_GE(inkScore(shownAlone(converter.outputPath("input.html")), wanted), 0.9);
    }
}

// A browser sets the baseline of each face at a depth of its own below the top of the span: the letters of every face
// and size stand on the line where the page has it, just above a rule drawn a little below it, not on the rule.
TEST(HTMLOutputInABrowser, SetsTheLettersOfEveryFaceOnTheBaselineOfThePage) {
    constexpr double kGap = 3;  ///< points between the baseline and the rule below it
    const struct {
        const char* font;
        int size;
        int baseline;
    } lines[] = {{"Helvetica", 24, 700}, {"Times-Roman", 36, 620}, {"Courier", 18, 540}, {"Helvetica-Bold", 48, 460}};
    std::string content, fonts;
    for (size_t i = 0; i < std::size(lines); ++i) {
        const std::string name = "/F" + std::to_string(i), y = std::to_string(lines[i].baseline);
        fonts += name + " << /Type /Font /Subtype /Type1 /BaseFont /" + lines[i].font + " >> ";
        content += "BT " + name + " " + std::to_string(lines[i].size) + " Tf 72 " + y + " Td (HHHH) Tj ET 1 w 72 " +
                   std::to_string(lines[i].baseline - kGap - 0.5) + " m 540 " +
                   std::to_string(lines[i].baseline - kGap - 0.5) + " l S\n";
    }
    const Converter converter;
    const ProcessResult result =
        converter.convert(PdfText::letterPage("/Font << " + fonts + ">>", content).text(), {"-HTML"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string html = converter.outputPath("input.html");
    const std::vector<DrawnSpan> spans = drawnSpans(html);
    ASSERT_EQ(spans.size(), std::size(lines));
    const Screenshot shot = screenshotOf(html);
    for (const DrawnSpan& span : spans) {
        SCOPED_TRACE(span.text + " " + span.family);
        // Below the letters, in the columns of the span, the first row inked all across is the rule's.
        const int left = static_cast<int>(span.left) + 1, right = static_cast<int>(span.right) - 1;
        const auto inkedAcross = [&](int y, bool all) {
            int inked = 0;
            for (int x = left; x < right; ++x) inked += shot.inked(x, y);
            return all ? inked == right - left : inked > 0;
        };
        int rule = static_cast<int>(span.top);
        while (rule < shot.height && !inkedAcross(rule, true)) ++rule;
        ASSERT_LT(rule, shot.height);
        int letters = rule - 1;
        while (letters > span.top && !inkedAcross(letters, false)) --letters;
        // The gap of three points is four pixels; a face whose baseline sinks a tenth of its size touches the rule.
        EXPECT_GE(rule - letters - 1, 2);
        EXPECT_LE(rule - letters - 1, 6);
    }
}

// The browser takes the family, weight and slant from the font as the other outputs do: from its descriptor's flags
// where its name says nothing of them.
TEST(HTMLOutputInABrowser, SetsEachWordInTheFamilyWeightAndSlantOfItsFont) {
    constexpr int kCharacterSet = 0x40;
    const struct {
        const char* typeface;
        int weightClass;
        int designFlags;
        const char* family;
        const char* weight;
        const char* style;
    } fonts[] = {
        {"TEST SANS", 7, 0, "sans-serif", "700", "normal"},
        {"TEST TIMES", 5, 0x8000, "serif", "400", "italic"},
        {"TEST COURIER", 8, 0x8000, "monospace", "700", "italic"},
        {"TEST SANS SERIF", 5, 0, "sans-serif", "400", "normal"},
    };
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.typeface);
        AfpFontBuilder characterSet = AfpFontBuilder::raster("C0TEST00", {{"LA020000", 12, {"#"}}});
        characterSet.typeface = font.typeface;
        characterSet.weightClass = font.weightClass;
        characterSet.designFlags = font.designFlags;
        const std::string environment = afp::environment(afp::pageDescriptor() + afp::mappedFont(1, "C0TEST00"));
        const std::string afp =
            afp::resourceGroup(afp::resource("C0TEST00", kCharacterSet, characterSet.build())) +
            afp::document(enclosed(FieldId::BeginPage, "P1", environment + afp::text("Annual statement", 240, 240)));
        const Converter converter;
        ASSERT_LE(converter.convert(afp, {"-HTML"}).status, 2);
        const std::vector<DrawnSpan> spans = drawnSpans(converter.outputPath("input.html"));
        ASSERT_FALSE(spans.empty());
        EXPECT_EQ(spans.front().family, font.family);
        EXPECT_EQ(spans.front().weight, font.weight);
        EXPECT_EQ(spans.front().style, font.style);
    }
}

/// The page of an HTML output as the browser draws it, set at the window's top left corner, as an 8-bit PGM text of
/// `width` by `height` pixels.
std::string pageShotOf(const std::string& html, int width, int height) {
    std::string page = readFile(html);
    const size_t head = page.find("</head>");
    EXPECT_NE(head, std::string::npos);
    page.insert(head, "<style>body { padding: 0 } .page { margin: 0 }</style>\n");
    const std::string copy = html + ".shot.html", png = html + ".png";
    writeFile(copy, page);
    const ProcessResult result = browse(copy, {"--screenshot=" + png});
    EXPECT_EQ(result.status, 0) << result.err;
    return outputOf({"convert", png, "-crop", std::to_string(width) + "x" + std::to_string(height) + "+0+0", "+repage",
                     "-colorspace", "Gray", "-depth", "8", "pgm:-"});
}

/// The rows from `top` to `bottom` of an 8-bit PGM text, taken `shift` rows lower, white beyond its edges.
GreyPage rowsOf(const std::string& pgm, int top, int bottom, int shift = 0) {
    const GreyPage page(pgm);
    const auto width = static_cast<size_t>(page.width());
    const std::string pixels = pgm.substr(pgm.size() - width * static_cast<size_t>(page.height()));
    std::string rows(width * static_cast<size_t>(bottom - top), '\xff');
    for (int y = top; y < bottom; ++y) {
        if (y + shift < 0 || y + shift >= page.height()) continue;
        std::copy_n(pixels.begin() + static_cast<long>((y + shift) * width), width,
                    rows.begin() + static_cast<long>((y - top) * width));
    }
    return GreyPage("P5\n" + std::to_string(width) + " " + std::to_string(bottom - top) + "\n255\n" + rows);
}

/// The best ink score of the rows of a drawing against those of the drawing wanted, taken up to `reach` rows lower
/// or higher: the browser sets a line in its own face, whose baseline may stand a few pixels from the page's.
double bestInkScoreOfRows(const std::string& drawn, const std::string& wanted, int top, int bottom, int reach) {
    double best = 0;
    for (int shift = -reach; shift <= reach; ++shift) {
        best = std::max(best, inkScore(rowsOf(drawn, top, bottom, shift), rowsOf(wanted, top, bottom)));
    }
    return best;
}

/// Adds, as objects 5 to 7, a Japanese font that the page names without a program, coded in EUC-H.
void addJapaneseFont(PdfText& pdf) {
    pdf.add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light-EUC-H /Encoding /EUC-H /DescendantFonts [6 0 R] >>");
    pdf.add(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Japan1) /Supplement 2 >> /DW 1000 /W [231 632 500] /FontDescriptor 7 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 6 /FontBBox [-170 -331 1024 903] /ItalicAngle 0 "
        "/Ascent 723 /Descent -241 /CapHeight 709 /StemV 69 >>");
}

/// あいうえお in a Japanese font that the page names without a program, coded in EUC-H, and words inside a clip
/// that a shading fills and that cuts them, which the picture of that part of the page shows.
std::string japaneseAndShadedWords() {
    PdfText pdf =
        PdfText::letterPage("/Font << /J 5 0 R /H 8 0 R >> /Shading << /Sh 9 0 R >>",
                            "BT /J 24 Tf 72 720 Td <A4A2A4A4A4A6A4A8A4AA> Tj ET q 72 560 150 120 re W n /Sh sh "
                            "BT /H 28 Tf 0.9 0.1 0.1 rg 90 610 Td (Shaded words) Tj ET Q");
    addJapaneseFont(pdf);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.add(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [72 0 372 0] /Function << /FunctionType 2 /Domain [0 1] "
        "/C0 [1 1 0.6] /C1 [0.4 0.6 1] /N 1 >> /Extend [true true] >>");
    return pdf.text();
}

// A word that the picture of its part of the page shows was also written as text beneath it, where the browser's
// face reached out of the picture, and the picture of the Japanese word, measured in no face of its language, was
// cut and lay lower than the word: each word is drawn once, as the PDF library draws the page, and stays text.
TEST(HTMLOutputInABrowser, DrawsOnceTheWordsThatAPictureOfThePageHolds) {
    const Converter converter;
    const std::string input = japaneseAndShadedWords();
    const ProcessResult result = converter.convert(input, {"-HTML", "-c"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string html = converter.outputPath("input.html");
    // The clip ends within "words": what it hides is left out of the text too.
    EXPECT_THAT(spansOf(readFile(html)), testing::IsSupersetOf({"あいうえお", "Shaded w"}));

    constexpr int kWidth = 816, kHeight = 560;
    const std::string inputPath = converter.dir / "input.pdf";
    writeFile(inputPath, input);
    const std::string wanted = outputOf({"pdftoppm", "-gray", "-r", "96", "-singlefile", "-x", "0", "-y", "0", "-W",
                                         std::to_string(kWidth), "-H", std::to_string(kHeight), inputPath});
    const std::string shot = pageShotOf(html, kWidth, kHeight);
    // The Japanese word, in the browser's face, and the shaded words, in the picture of their part of the page, cut
    // where the clip ends.
    EXPECT_GE(bestInkScoreOfRows(shot, wanted, 60, 140, 16), 0.9);
    EXPECT_GE(bestInkScoreOfRows(shot, wanted, 140, 330, 1), 0.95);
}

/// The box of a page's ink, in its pixels; all zeros on a blank page.
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

InkBox inkBoxOf(const GreyPage& page) {
    InkBox box{page.width(), page.height(), -1, -1};
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!page.isInk(x, y)) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    }
    return box.right < 0 ? InkBox{} : box;
}

/// "Hxgy" in a Type 3 font of bitmap glyphs as mainframe producers write them, in the `state`, such as a colour, that
/// the content sets: in a grid of pels that the font matrix scales, here by 0.0042 at 120 points as in `matrix` and
/// `size`, with a font box of zeros and boxes of their own, so that the em of its glyphs is about a sixth of the size
/// that the page gives the font. Each glyph is ink all over its box: "H" reaches 29 units above the baseline, "x" 21,
/// "g" and "y" from 9 below it to 21 above.
std::string type3Word(const std::string& name, const std::string& matrix, const std::string& placed,
                      const std::string& state = "", const std::string& size = "120",
                      const std::string& box = "0 0 0 0") {
    PdfText pdf = PdfText::letterPage("/Font << /" + name + " 5 0 R >>",
                                      "BT " + state + " /" + name + " " + size + " Tf " + placed + " Tm (Hxgy) Tj ET");
    const struct {
        int code, width, bottom, top;
    } glyphs[] = {{'H', 25, 0, 29}, {'g', 21, -9, 21}, {'x', 20, 0, 21}, {'y', 20, -9, 21}};
    std::string widths;
    for (int code = 'H'; code <= 'y'; ++code) {
        const auto glyph = std::ranges::find(glyphs, code, [](const auto& g) { return g.code; });
        widths += std::to_string(glyph == std::end(glyphs) ? 0 : glyph->width) + " ";
    }
    pdf.add("<< /Type /Font /Subtype /Type3 /FontMatrix [" + matrix + "] /FontBBox [" + box +
            "] /FirstChar 72 /LastChar 121 /Widths [" + widths +
            "] /Encoding << /Type /Encoding /Differences [72 /H 103 /g 120 /x /y] >> /CharProcs << /H 6 0 R /g 7 0 R "
            "/x 8 0 R /y 9 0 R >> /Resources << >> >>");
    for (const auto& glyph : glyphs) {
        const std::string width = std::to_string(glyph.width - 2), height = std::to_string(glyph.top - glyph.bottom);
        pdf.addStream("", std::to_string(glyph.width) + " 0 1 " + std::to_string(glyph.bottom) + " " +
                              std::to_string(glyph.width - 1) + " " + std::to_string(glyph.top) + " d1 q " + width +
                              " 0 0 " + height + " 1 " + std::to_string(glyph.bottom) +
                              " cm BI /W 1 /H 1 /IM true ID " + std::string(1, '\0') + "\nEI Q");
    }
    return pdf.text();
}

// The words of a Type 3 font were set in the size that the page gives the font, as if its glyphs were drawn on an em
// of one unit of text space, as other fonts are; glyphs drawn in pels, which the font matrix scales, came out six times
// as tall and wide as the page has them. The span covers the glyphs of the page, upright, turned or slanted, whether
// the browser sets the word itself or a picture of the glyphs covers it.
TEST(HTMLOutputInABrowser, SetsTheWordsOfAType3FontInTheSizeOfItsGlyphs) {
    const struct {
        const char* name;
        const char* matrix;
        const char* placed;
        /// Named as an AFP character set and code page, which the other outputs build from the glyphs, the font is
        /// written as text alone; another is also drawn as a picture of its glyphs.
        bool pictured;
        /// Drawn at 0.14 points by a larger matrix, a size that tenths of a point hold as 0.1.
        const char* size = "120";
        /// The font's box, which reaches past the advance of a glyph, unlike the glyphs' own boxes.
        const char* box = "0 0 0 0";
        /// What the content sets before the word.
        const char* state = "";
    } cases[] = {
        {"F1", "0.0042 0 0 0.0042 0 0", "1 0 0 1 72 700", true},
        {"C0H200A0_T1V10500", "0.0042 0 0 0.0042 0 0", "1 0 0 1 72 700", false},
        {"F1", "0.0042 0 0 0.0042 0 0", "0 1 -1 0 200 480", true},
        {"C0H200A0_T1V10500", "0.0042 0 0 0.0042 0 0", "0 1 -1 0 200 480", false},
        {"F1", "0.0042 0 0.0015 0.0042 0 0", "1 0 0 1 72 700", true},
        {"C0H200A0_T1V10500", "0.0042 0 0.0015 0.0042 0 0", "1 0 0 1 72 700", false},
        {"F1", "3.6 0 0 3.6 0 0", "1 0 0 1 72 700", true, "0.14", "0 -9 40 29"},
        {"C0H200A0_T1V10500", "3.6 0 0 3.6 0 0", "1 0 0 1 72 700", false, "0.14", "0 -9 40 29"},
        {"F1", "0.0042 0 0 0.0042 0 0", "0 1 -1 0 200 480", true, "120", "0 -9 40 29"},
        {"C0H200A0_T1V10500", "0.0042 0 0 0.0042 0 0", "0 1 -1 0 200 480", false, "120", "0 -9 40 29"},
        // Mirrored by a negative horizontal scale, the word runs back from its position.
        {"F1", "0.0042 0 0 0.0042 0 0", "1 0 0 1 300 700", true, "120", "0 0 0 0", "-100 Tz"},
        {"C0H200A0_T1V10500", "0.0042 0 0 0.0042 0 0", "1 0 0 1 300 700", false, "120", "0 0 0 0", "-100 Tz"},
        // Turned about by a negative size, mirrored so and across its baseline, the word is upright, as conversions
        // from AFP write it.
        {"F1", "0.0042 0 0 0.0042 0 0", "1 0 0 -1 72 700", true, "-120", "0 0 0 0", "-100 Tz"},
        {"C0H200A0_T1V10500", "0.0042 0 0 0.0042 0 0", "1 0 0 -1 72 700", false, "-120", "0 0 0 0", "-100 Tz"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.name) + " [" + each.matrix + "] placed by [" + each.placed + "] at " + each.size +
                     " in [" + each.box + "] after " + each.state);
        const Converter converter;
        const std::string input = type3Word(each.name, each.matrix, each.placed, each.state, each.size, each.box);
        const ProcessResult result = converter.convert(input, {"-HTML"}, "input.pdf");
        ASSERT_LE(result.status, 2) << result.out << result.err;
        const std::string html = converter.outputPath("input.html");
        EXPECT_EQ(readFile(html).find("<img") != std::string::npos, each.pictured);

        constexpr int kWidth = 816, kHeight = 560;
        const std::string inputPath = converter.dir / "input.pdf";
        writeFile(inputPath, input);
        const std::string wanted = outputOf({"pdftoppm", "-gray", "-r", "96", "-singlefile", "-x", "0", "-y", "0", "-W",
                                             std::to_string(kWidth), "-H", std::to_string(kHeight), inputPath});
        const InkBox glyphs = inkBoxOf(GreyPage(wanted));
        // The span's box, in pixels of the page, from the top of the face's ascent to the foot of its descent.
        const std::string shot = pageShotOf(html, kWidth, kHeight);
        std::vector<DrawnSpan> spans = drawnSpans(html + ".shot.html");
        ASSERT_EQ(spans.size(), 1U);
        const DrawnSpan& word = spans.front();
        EXPECT_EQ(word.text, "Hxgy");
        const bool turned = std::string(each.placed)[0] == '0';
        const double across = turned ? glyphs.right - glyphs.left : glyphs.bottom - glyphs.top;
        ASSERT_GT(across, 20);
        EXPECT_NEAR(word.left, glyphs.left, across / 4);
        EXPECT_NEAR(word.right, glyphs.right, across / 4);
        EXPECT_NEAR(word.top, glyphs.top, across / 4);
        EXPECT_NEAR(word.bottom, glyphs.bottom, across / 4);
        // The picture of the glyphs hides the span beneath it.
        if (each.pictured) {
            EXPECT_GE(inkScore(GreyPage(shot), GreyPage(wanted)), 0.95);
        }
    }
}

// The picture of a part of the page in one colour, such as the bitmap glyphs of a Type 3 font in blue, is a mask of
// its ink, which the other outputs paint in that colour: HTML output saved it, and showed the words, in black.
TEST(HTMLOutputInABrowser, ShowsAPictureOfOneColourInThatColour) {
    const Converter converter;
    const std::string input = type3Word("F1", "0.0042 0 0 0.0042 0 0", "1 0 0 1 72 700", "0 0 1 rg");
    const ProcessResult result = converter.convert(input, {"-HTML", "-c"}, "input.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string html = converter.outputPath("input.html");
    ASSERT_NE(readFile(html).find("<img"), std::string::npos);
    pageShotOf(html, kWindowWidth, kWindowHeight);
    // The colours of the word's part of the window, the span beneath the picture and the picture on top.
    const std::string colours =
        outputOf({"convert", html + ".png", "-crop", "100x40+90+100", "+repage", "-format", "%c", "histogram:info:"});
    EXPECT_THAT(colours, testing::HasSubstr("#0000FF"));
    EXPECT_THAT(colours, testing::Not(testing::HasSubstr("#000000")));
}

/// The spans that a browser draws of the HTML output of a page of Japanese text, and the ink that poppler draws of
/// the page's top band as wide as the page and `height` pixels high, at the browser's 96 dpi.
struct JapaneseShot {
    InkBox glyphs;
    std::vector<DrawnSpan> spans;
};

JapaneseShot japaneseShotOf(const std::string& content, int height) {
    PdfText pdf = PdfText::letterPage("/Font << /J 5 0 R >>", content);
    addJapaneseFont(pdf);
    const std::string input = pdf.text();
    const Converter converter;
    const ProcessResult result = converter.convert(input, {"-HTML"}, "input.pdf");
    if (result.status != 0) throw std::runtime_error("the page does not convert: " + result.out + result.err);
    const std::string html = converter.outputPath("input.html");
    constexpr int kWidth = 816;
    writeFile(converter.dir / "input.pdf", input);
    JapaneseShot shot;
    shot.glyphs = inkBoxOf(
        GreyPage(outputOf({"pdftoppm", "-gray", "-r", "96", "-singlefile", "-x", "0", "-y", "0", "-W",
                           std::to_string(kWidth), "-H", std::to_string(height), converter.dir / "input.pdf"})));
    pageShotOf(html, kWidth, height);
    shot.spans = drawnSpans(html + ".shot.html");
    return shot;
}

// The spacing that the page sets between characters was reckoned once for each byte of their codes, so that a word
// of Japanese in a code of two bytes a character came out as wide as if it had twice the characters.
TEST(HTMLOutputInABrowser, SpacesTheCharactersOfACodeOfSeveralBytesAsThePageDoes) {
    const auto [glyphs, spans] = japaneseShotOf("BT /J 24 Tf 72 720 Td 8 Tc <A4A2A4A4A4A6A4A8A4AA> Tj ET", 300);
    ASSERT_EQ(spans.size(), 1U);
    // Five characters of 32 pixels, with 10.67 pixels after each of the first four: 203 pixels, where the spacing
    // after nine of its ten bytes made 256.
    EXPECT_NEAR(spans.front().left, glyphs.left, 6);
    EXPECT_NEAR(spans.front().right, glyphs.right, 6);
}

// Chinese and Japanese are written without spaces between words, and a page justifies their lines by spacing every
// character, here a sixth of the size, in strings of a few characters. The characters of such a line came out a space
// apart, each string a span of its own, where a reader reads one run; a wider move between two strings still parts
// them.
TEST(HTMLOutputInABrowser, ReadsALineOfSpacedIdeographsAsOneRun) {
    // The first line alone, as poppler draws it.
    const auto [glyphs, spans] = japaneseShotOf(
        "BT /J 24 Tf 72 720 Td <C6FC> Tj 4 Tc [<CBDCB8EC> 6 <CAB8> 6 <BBFA>] TJ ET "
        "BT /J 24 Tf 72 660 Td 4 Tc [<C6FCCBDC> -1500 <B8ECCAB8>] TJ ET",
        130);
    std::vector<std::string> texts;
    for (const DrawnSpan& span : spans) texts.push_back(span.text);
    ASSERT_EQ(texts, (std::vector<std::string>{"日本語文字", "日本", "語文"}));
    EXPECT_NEAR(spans.front().left, glyphs.left, 6);
    EXPECT_NEAR(spans.front().right, glyphs.right, 6);
}

}  // namespace
}  // namespace test
