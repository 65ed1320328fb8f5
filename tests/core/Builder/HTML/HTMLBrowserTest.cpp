// HTML output as a browser lays it out, with the browser's own default faces: every word where the page has it, in
// the family, weight and slant of its font.

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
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

// A picture that the page turns, by the matrix that draws it or by a turn of the whole page, stood upright at the
// corner of its place where it was not turned, beside or below where the page has it.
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

}  // namespace
}  // namespace test
