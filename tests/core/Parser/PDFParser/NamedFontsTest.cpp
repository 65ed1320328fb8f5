#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PrinterFontMetrics.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// Fonts that a PDF names without including them: a standard font, the usual stand-ins for the standard fonts, and
/// one that nothing stands for.
constexpr const char* kFonts[] = {"Helvetica-Bold", "ArialMT", "TimesNewRomanPS-ItalicMT", "CourierNewPSMT", "Verdana"};

std::string pageOfNamedFonts() {
    test::PdfPageFile pdf;
    std::string resources = "/Font <<", content = "BT";
    for (int i = 0; i < std::ssize(kFonts); ++i) {
        const int font = pdf.add(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + kFonts[i] +
                                 " /Encoding /WinAnsiEncoding >>");
        resources += " /F" + std::to_string(i) + " " + std::to_string(font) + " 0 R";
        content += " /F" + std::to_string(i) + " 10 Tf 1 0 0 1 10 " + std::to_string(180 - 20 * i) + " Tm (Line" +
                   std::to_string(i) + " Paid) Tj";
    }
    return pdf.text(resources + " >>", content + " ET");
}

TEST(NamedFonts, AreEmbeddedFromTheirFacesWhereThePDFOutputsNeedThem) {
    for (const char* format : {"-PDF", "-PDFA", "-PDFUA"}) {
        SCOPED_TRACE(format);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pageOfNamedFonts(), {format}, "named.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string pdf = converter.onlyOutput();
        const std::string text = test::outputOf({"pdftotext", pdf, "-"});
        for (int i = 0; i < std::ssize(kFonts); ++i) EXPECT_THAT(text, HasSubstr("Line" + std::to_string(i) + " Paid"));
        // Plain PDF names the standard font as it is.
        if (std::string(format) == "-PDF") {
            EXPECT_THAT(test::fontsNotEmbedded(pdf), ElementsAre("Helvetica-Bold"));
        } else {
            EXPECT_THAT(test::fontsNotEmbedded(pdf), IsEmpty());
        }
        if (std::string(format) == "-PDFA") {
            EXPECT_EQ(test::pdfA1bFindings(pdf), "");
        }
    }
}

/// Characters beyond WinAnsiEncoding in fonts that the PDF only names: Greek and mathematical signs in Symbol
/// (αβγ∆Ωµ°±), dingbats in ZapfDingbats (✓ ✔■), and Polish letters in Helvetica, named in a Differences array.
std::string pageOfCharactersBeyondWinAnsi() {
    test::PdfPageFile pdf;
    const int symbol = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>");
    const int dingbats = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
    const int latin = pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding /BaseEncoding "
        "/WinAnsiEncoding /Differences [128 /Lslash /lslash /oacute /zacute] >> >>");
    const std::string resources = "/Font << /S " + std::to_string(symbol) + " 0 R /D " + std::to_string(dingbats) +
                                  " 0 R /H " + std::to_string(latin) + " 0 R >>";
    return pdf.text(resources,
                    "BT /S 24 Tf 20 150 Td (abgDWm\\260\\261) Tj ET BT /D 24 Tf 20 100 Td (3 4n) Tj ET "
                    "BT /H 24 Tf 20 50 Td (\\200\\201\\202d\\203) Tj ET");
}

/// The grey levels of the page at 72 pixels per inch.
std::string pixelsOf(const std::string& pdf) {
    const std::string pgm = test::outputOf({"pdftoppm", "-gray", "-r", "72", "-singlefile", pdf});
    // "P5", the width, the height and 255, each followed by one white space.
    size_t at = 0;
    for (int field = 0; field < 4; ++field) at = pgm.find_first_of(" \n", at) + 1;
    return pgm.substr(at);
}

/// How many pixels of two pages of one size differ clearly.
long differingPixels(const std::string& a, const std::string& b) {
    long count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        count += std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])) > 96;
    }
    return count;
}

TEST(NamedFonts, DrawSymbolDingbatsAndLettersBeyondWinAnsiAsTheInputHasThem) {
    const std::string input = pageOfCharactersBeyondWinAnsi();
    const test::TempDir dir;
    const std::string inputPath = dir.write("input.pdf", input);
    const std::string inputText = test::outputOf({"pdftotext", "-enc", "UTF-8", inputPath, "-"});
    ASSERT_THAT(inputText, HasSubstr("αβγ∆\u2126µ°±"));
    ASSERT_THAT(inputText, HasSubstr("✓ ✔■"));
    ASSERT_THAT(inputText, HasSubstr("Łłódź"));
    const std::string inputPixels = pixelsOf(inputPath);

    for (const char* format : {"-PDF", "-PDFA", "-PDFUA"}) {
        SCOPED_TRACE(format);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, {format}, "beyond.pdf");
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string pdf = converter.onlyOutput();
        EXPECT_EQ(test::outputOf({"pdftotext", "-enc", "UTF-8", pdf, "-"}), inputText);
        // A glyph of another font, or a question mark, would differ in hundreds of pixels.
        EXPECT_LT(differingPixels(pixelsOf(pdf), inputPixels), 40);
        if (std::string(format) == "-PDF") {
            EXPECT_THAT(test::fontsNotEmbedded(pdf), ElementsAre("Symbol", "ZapfDingbats", "Helvetica"));
        } else {
            EXPECT_THAT(test::fontsNotEmbedded(pdf), IsEmpty());
        }
        if (std::string(format) == "-PDFA") {
            EXPECT_EQ(test::pdfA1bFindings(pdf), "");
        }
    }
}

/// The words of a text, in order.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream split(text);
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

TEST(NamedFonts, GiveASCIIEveryCharacterOfItsCodePageAndKeepTheRestOfTheRun) {
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(pageOfCharactersBeyondWinAnsi(), {"-ASCII"}, "beyond.pdf");
    // The characters that it lacks are named, and counted for the status.
    ASSERT_EQ(result.status, 2) << result.err;
    // ASCII output is single-byte text. The characters it lacks stand in as the code page default character, a
    // blank, and the characters after them are kept: °, ± and µ of Symbol, ó of the Polish letters and their "d".
    std::string text;
    for (const unsigned char c : test::readFile(converter.onlyOutput())) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    EXPECT_THAT(wordsOf(text), ElementsAre("µ°±", "ód", "-", "Page", "1", "-"));
}

/// A Helvetica whose codes from A stand for 38 letters of Latin Extended-A (Ā to ġ and Ĥ to ħ), and the next one
/// for 一 (U+4E00).
std::string pageOfManyCharactersBeyondWinAnsi() {
    test::PdfPageFile pdf;
    const int toUnicode = pdf.addStream(
        "",
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Beyond def "
        "1 begincodespacerange <00> <FF> endcodespacerange 3 beginbfrange <41> <62> <0100> <63> <66> <0124> "
        "<67> <67> <4E00> "
        "endbfrange endcmap CMapName currentdict /CMap defineresource pop end end");
    const int font = pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
        "/ToUnicode " +
        std::to_string(toUnicode) + " 0 R >>");
    return pdf.text("/Font << /H " + std::to_string(font) + " 0 R >>",
                    "BT /H 8 Tf 5 150 Td <4142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F6061626364"
                    "656667> Tj ET");
}

TEST(NamedFonts, NameCharactersBeyondWinAnsiWhileFreeCodesLastAndSayWhichShowAsQuestionMarks) {
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(pageOfManyCharactersBeyondWinAnsi(), {"-PDF"}, "many.pdf");
    ASSERT_EQ(result.status, 0) << result.err;
    std::u32string expected;
    for (char32_t c = 0x100; c <= 0x121; ++c) expected += c;
    expected += U"ĤĥĦ";
    // Each letter stands where the input's glyph of its code stood, whose width is another letter's: pdftotext may
    // see a gap between two of them as a blank.
    std::string text = test::outputOf({"pdftotext", "-enc", "UTF-8", converter.onlyOutput(), "-"});
    std::erase(text, ' ');
    std::string shown;
    for (const char32_t c : expected) {
        // UTF-8 of two bytes: all these letters lie below U+0800.
        shown += static_cast<char>(0xC0 | (c >> 6));
        shown += static_cast<char>(0x80 | (c & 0x3F));
    }
    // The two beyond the free codes show as question marks, which readers read as the characters.
    EXPECT_THAT(text, HasSubstr(shown + "ħ一"));
    const std::string said = result.out + result.err + converter.logs();
    EXPECT_THAT(said, HasSubstr("U+0127"));
    EXPECT_THAT(said, HasSubstr("U+4E00"));
    EXPECT_THAT(said, Not(HasSubstr("U+0126")));
}

TEST(NamedFonts, TakeAType1FaceOfTheFontFolderWithTheMetricsBesideIt) {
    test::PdfPageFile pdf;
    const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Brand /Encoding /WinAnsiEncoding >>");
    const std::string input =
        pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>", "BT /F 20 Tf 10 140 Td (Paid 12) Tj ET");
    for (const char* road : {"-PDF", "-c", "-PDFA"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        // A face as fonts for Windows come: the program and its printer font metrics.
        const std::string folder = converter.dir / "fonts/";
        std::filesystem::create_directories(folder);
        test::writeFile(folder + "Brand.pfb", test::readFile("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"));
        test::writeFile(folder + "Brand.pfm",
                        test::printerFontMetrics("NimbusSans-Regular", 32, std::vector<int16_t>(224, 556)));
        const test::ProcessResult result = converter.convert(input, {road, "-fp:" + folder}, "brand.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        const std::string pdf = converter.onlyOutput();
        EXPECT_THAT(test::outputOf({"pdffonts", pdf}), testing::ContainsRegex("NimbusSans-Regular +Type 1 .* yes"));
        EXPECT_THAT(test::outputOf({"pdftotext", pdf, "-"}), HasSubstr("Paid 12"));
    }
}

/// The grey page of a PDF or of a page image, at 72 pixels per inch.
test::GreyPage greyPageOf(const std::string& path) {
    return path.ends_with(".pdf") ? test::greyPdfPageOf(path) : test::greyPictureOf(path);
}

TEST(NamedFonts, DrawASymbolFontByAnyNameInTheGlyphsOfSymbolOnEveryRoad) {
    const std::vector<std::vector<std::string>> roads = {
        {"-PDF"}, {"-PDFA"}, {"-PNG", "-pr:72"}, {"-TIFF", "-G4", "-pr:72"}};
    // As Office files name it, and as the standard font: αβγ∆Ωµ°± by the codes of Symbol's own encoding.
    for (const char* name : {"SymbolMT", "Symbol"}) {
        test::PdfPageFile pdf;
        const int font = pdf.add(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + name + " >>");
        const std::string input = pdf.text("/Font << /S " + std::to_string(font) + " 0 R >>",
                                           "BT /S 24 Tf 20 150 Td (abgDWm\\260\\261) Tj ET");
        const test::TempDir dir;
        const test::GreyPage original = greyPageOf(dir.write("input.pdf", input));
        for (const std::vector<std::string>& road : roads) {
            SCOPED_TRACE(std::string(name) + " " + road.front());
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(input, road, "symbol.pdf");
            ASSERT_EQ(result.status, 0) << result.out << result.err;
            const std::string output = converter.onlyOutput();
            if (output.ends_with(".pdf")) {
                EXPECT_THAT(test::outputOf({"pdftotext", "-enc", "UTF-8", output, "-"}), HasSubstr("αβγ∆\u2126µ°±"));
            }
            // One glyph for every character, or none, would differ in dozens of squares.
            EXPECT_LT(test::differingSquares(greyPageOf(output), original), 6);
        }
    }
}

TEST(NamedFonts, AreDrawnInTheFaceThatTheFontMappingGivesThemOnEveryRoad) {
    test::PdfPageFile pdf;
    const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string input = pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>",
                                       "BT /F 30 Tf 10 140 Td (Paid 12) Tj ET BT /F 30 Tf 10 80 Td (Quill gag) Tj ET");
    // The shipped mapping, but for a serif face that stands for Helvetica.
    std::string mapping = test::readFile(test::programPath("afpcp/mapping.def"));
    const std::string sans = "\nHelvetica*=LiberationSans-Regular,LiberationSans\n";
    ASSERT_NE(mapping.find(sans), std::string::npos);
    mapping.replace(mapping.find(sans), sans.size(), "\nHelvetica*=LiberationSerif-Regular,LiberationSerif\n");
    const test::TempDir dir;
    const std::string mappingFile = dir.write("serif.def", mapping);

    const auto pageOn = [&](std::vector<std::string> road, bool mapped) {
        const test::Converter converter;
        if (mapped) road.push_back("-mf:" + mappingFile);
        const test::ProcessResult result = converter.convert(input, road, "named.pdf");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("Warning")));
        if (road.front() == "-PDFA") {
            EXPECT_THAT(test::outputOf({"pdffonts", converter.onlyOutput()}), HasSubstr("LiberationSerif"));
        }
        return greyPageOf(converter.onlyOutput());
    };
    // Page images drawn whole draw it as the mapping says.
    const test::GreyPage whole = pageOn({"-PNG", "-pr:72", "-nco"}, true);
    // Squares of two pixels tell the strokes of one face from those of another.
    constexpr int kSide = 2;
    const long otherFace = test::differingSquares(whole, pageOn({"-PNG", "-pr:72"}, false), kSide);
    ASSERT_GT(otherFace, 150);
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-PNG", "-pr:72"}, {"-TIFF", "-G4", "-pr:72"}}) {
        SCOPED_TRACE(road.front());
        EXPECT_LT(test::differingSquares(pageOn(road, true), whole, kSide), otherFace / 4);
    }
    // PDF/A embeds the face, whose own widths it sets the text by.
    pageOn({"-PDFA"}, true);
}

// The page asks the mapping of every run whether to draw it as an image, and of runs in turn in one font once.
TEST(NamedFonts, TheMappingDrawsTheRunsOfTheFontItRasterisesAsImagesAmongRunsOfOthers) {
    test::PdfPageFile pdf;
    const int sans = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const int mono = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    const std::string input =
        pdf.text("/Font << /S " + std::to_string(sans) + " 0 R /M " + std::to_string(mono) + " 0 R >>",
                 "BT /S 10 Tf 10 150 Td (Sans1) Tj /M 10 Tf 0 -30 Td (Mono1) Tj /M 10 Tf 0 -30 Td (Mono2) Tj "
                 "/S 10 Tf 0 -30 Td (Sans2) Tj /M 10 Tf 0 -30 Td (Mono3) Tj ET");
    const test::TempDir dir;
    const std::string mapping = dir.write(
        "mono.def", test::readFile(test::programPath("afpcp/mapping.def")) + "\n[CHARSET RENDERING]\nCourier*=0,1\n");
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(input, {"-c", "-mf:" + mapping}, "runs.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    // The list opens with two lines of headings.
    std::istringstream list(test::outputOf({"pdfimages", "-list", converter.onlyOutput()}));
    int images = -2;
    for (std::string line; std::getline(list, line);) ++images;
    EXPECT_EQ(images, 3) << "an image for each run in Courier, and none for those in Helvetica";
}

/// Where each word of a PDF's text begins on its first page, in points from the left edge, as pdftotext finds it.
std::vector<double> wordStartsOf(const std::string& pdf) {
    const std::string boxes = test::outputOf({"pdftotext", "-bbox", pdf, "-"});
    std::vector<double> starts;
    for (size_t at = boxes.find("<word xMin=\""); at != std::string::npos; at = boxes.find("<word xMin=\"", at + 1)) {
        starts.push_back(std::stod(boxes.substr(at + std::strlen("<word xMin=\""))));
    }
    return starts;
}

/// The /Widths of the printable characters, 32 to 126, each of the width that `widthOf` gives it.
template <typename WidthOf>
std::string printableWidths(WidthOf widthOf) {
    std::string widths;
    for (char code = 32; code <= 126; ++code) widths += " " + std::to_string(widthOf(code));
    return widths;
}

TEST(NamedFonts, KeepEachGlyphWhereTheInputPlacesItInTheFaceThatTheMappingGives) {
    // Helvetica by the standard widths, and a font that nothing stands for by widths of its own: both mapped to a
    // serif face, narrower than either.
    test::PdfPageFile pdf;
    const int helvetica = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string widths = printableWidths([](char) { return 600; });
    const int brand = pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Brand /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 126 "
        "/Widths [" +
        widths + "] >>");
    const std::string input =
        pdf.text("/Font << /H " + std::to_string(helvetica) + " 0 R /B " + std::to_string(brand) + " 0 R >>",
                 "BT /H 20 Tf 10 140 Td (Paid 12 Quill gag) Tj ET BT /B 20 Tf 10 80 Td (Paid 12 Quill gag) Tj ET");
    std::string mapping = test::readFile(test::programPath("afpcp/mapping.def"));
    const std::string sans = "\nHelvetica*=LiberationSans-Regular,LiberationSans\n";
    ASSERT_NE(mapping.find(sans), std::string::npos);
    mapping.replace(mapping.find(sans), sans.size(),
                    "\nHelvetica*=LiberationSerif-Regular,LiberationSerif\nBrand*=LiberationSerif-Regular,"
                    "LiberationSerif\n");
    const test::TempDir dir;
    const std::string mappingFile = dir.write("serif.def", mapping);
    const std::vector<double> wanted = wordStartsOf(dir.write("input.pdf", input));
    ASSERT_EQ(wanted.size(), 8U);

    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-PDF"}, {"-PDF", "-c"}, {"-PDFA"}}) {
        SCOPED_TRACE(road.back());
        const test::Converter converter;
        std::vector<std::string> options = road;
        options.push_back("-mf:" + mappingFile);
        const test::ProcessResult result = converter.convert(input, options, "named.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        // A glyph set further on or back may part a word in two, but every word of the input begins where it did.
        const std::vector<double> starts = wordStartsOf(converter.onlyOutput());
        for (const double start : wanted) {
            EXPECT_TRUE(std::ranges::any_of(starts, [&](double at) { return std::abs(at - start) < 0.5; }))
                << "no word begins at " << start;
        }
    }
}

/// A page showing `content` in a TrueType font of WinAnsi characters that the PDF names but does not include, with
/// the widths of the printable characters and the metrics of its descriptor.
std::string pageInTrueTypeFontNotIncluded(std::string_view name, int flags, const std::string& widths,
                                          const std::string& metrics, const std::string& content) {
    test::PdfPageFile pdf;
    const int descriptor = pdf.add("<< /Type /FontDescriptor /FontName /" + std::string(name) + " /Flags " +
                                   std::to_string(flags) + " " + metrics + " >>");
    const int font = pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /" + std::string(name) +
                             " /FirstChar 32 /LastChar 126 /Widths [" + widths +
                             "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
    return pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>", content);
}

/// The grey page that the program's output on `road` shows of `pdf`, after a run that must succeed.
test::GreyPage greyPageOn(const std::string& pdf, const std::vector<std::string>& road, const char* fileName) {
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(pdf, road, fileName);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    return greyPageOf(converter.onlyOutput());
}

/// A page in a TrueType font of 600 units to every character that the PDF names but does not include, its descriptor
/// saying so or not: "WWW" of a proportional face at that pitch overlap, and "type" falls apart into "t y pe".
std::string pageInFontOfFixedPitch(std::string_view name, int flags) {
    return pageInTrueTypeFontNotIncluded(
        name, flags, printableWidths([](char) { return 600; }),
        "/FontBBox [0 -210 600 789] /ItalicAngle 0 /Ascent 789 /Descent -210 /CapHeight 626 /StemV 80",
        "BT /F 14 Tf 10 150 Td (The type of WWW) Tj 0 -30 Td (fixed pitch 1234) Tj ET");
}

// A font of fixed pitch that the mapping does not name, as Windows' Lucida Console, is set in the face that stands for
// Courier on the roads that draw it from a face, as the AFP road sets it in Courier's character set.
TEST(NamedFonts, AFontOfFixedPitchThatTheMappingDoesNotNameTakesTheFaceOfCourier) {
    constexpr int kFixedPitch = 1, kNonsymbolic = 32;
    const std::string input = pageInFontOfFixedPitch("LucidaConsole", kFixedPitch | kNonsymbolic);
    // What the faces that stand for Courier New and for Arial draw at the same places: plain PDF would leave the
    // standard fonts to the reader.
    const auto pageOn = [](const std::string& pdf, const std::vector<std::string>& road) {
        return greyPageOn(pdf, road, "fixed.pdf");
    };
    const std::string courier = pageInFontOfFixedPitch("CourierNewPSMT", kNonsymbolic);
    const std::string proportional = pageInFontOfFixedPitch("ArialMT", kNonsymbolic);
    constexpr int kSide = 2;
    for (const std::vector<std::string>& road : std::vector<std::vector<std::string>>{{"-PDF", "-c"},
                                                                                      {"-PDF"},
                                                                                      {"-PDFA"},
                                                                                      {"-PNG", "-pr:72"},
                                                                                      {"-TIFF", "-G4", "-pr:72"},
                                                                                      {"-PNG", "-pr:72", "-nco"}}) {
        SCOPED_TRACE(std::accumulate(road.begin(), road.end(), std::string()));
        const test::GreyPage wanted = pageOn(courier, road);
        const long otherFace = test::differingSquares(pageOn(proportional, road), wanted, kSide);
        ASSERT_GT(otherFace, 100);
        EXPECT_LT(test::differingSquares(pageOn(input, road), wanted, kSide), otherFace / 10);
        if (road.front() != "-PDF" && road.front() != "-PDFA") continue;
        const test::Converter converter;
        ASSERT_EQ(converter.convert(input, road, "fixed.pdf").status, 0);
        EXPECT_THAT(test::outputOf({"pdffonts", converter.onlyOutput()}), HasSubstr("LiberationMono"));
        EXPECT_THAT(test::sortedWordsOf(test::outputOf({"pdftotext", converter.onlyOutput(), "-"})),
                    ElementsAre("1234", "The", "WWW", "fixed", "of", "pitch", "type"));
    }
}

/// A page in a proportional TrueType font that the PDF names but does not include.
std::string pageInProportionalFont(std::string_view name, int flags) {
    const auto widthOf = [](char code) { return code == 'i' || code == 'l' ? 278 : code == 'W' ? 944 : 500; };
    return pageInTrueTypeFontNotIncluded(
        name, flags, printableWidths(widthOf),
        "/FontBBox [-168 -218 1000 898] /ItalicAngle 0 /Ascent 891 /Descent -216 /CapHeight 662 /StemV 80",
        "BT /F 18 Tf 10 150 Td (Serif faces keep) Tj 0 -30 Td (their feet 1234) Tj ET");
}

// A face with serifs that the mapping does not name, by its descriptor's flag or by its family, is drawn in the face
// that stands for Times on the roads that draw it from a face, as the AFP road sets it in Times' character set.
TEST(NamedFonts, AFontWithSerifsThatTheMappingDoesNotNameTakesTheFaceOfTimes) {
    constexpr int kSerif = 2, kNonsymbolic = 32;
    const auto pageOn = [](const std::string& pdf, const std::vector<std::string>& road) {
        return greyPageOn(pdf, road, "serif.pdf");
    };
    const std::string times = pageInProportionalFont("TimesNewRomanPSMT", kNonsymbolic);
    const std::string sans = pageInProportionalFont("ArialMT", kNonsymbolic);
    constexpr int kSide = 2;
    for (const std::vector<std::string>& road : std::vector<std::vector<std::string>>{
             {"-PDF", "-c"}, {"-PDFA"}, {"-PNG", "-pr:72"}, {"-TIFF", "-G4", "-pr:72"}}) {
        SCOPED_TRACE(std::accumulate(road.begin(), road.end(), std::string()));
        const test::GreyPage wanted = pageOn(times, road);
        const long otherFace = test::differingSquares(pageOn(sans, road), wanted, kSide);
        ASSERT_GT(otherFace, 100);
        for (const auto& [name, flags] : {std::pair<std::string_view, int>{"Georgia", kSerif | kNonsymbolic},
                                          {"BaskervilleOldFace", kNonsymbolic}}) {
            SCOPED_TRACE(name);
            const std::string input = pageInProportionalFont(name, flags);
            EXPECT_LT(test::differingSquares(pageOn(input, road), wanted, kSide), otherFace / 10);
            if (road.front() == "-PNG" || road.front() == "-TIFF") continue;
            const test::Converter converter;
            ASSERT_EQ(converter.convert(input, road, "serif.pdf").status, 0);
            EXPECT_THAT(test::outputOf({"pdffonts", converter.onlyOutput()}), HasSubstr("LiberationSerif"));
        }
    }
}

}  // namespace

namespace {

// Producers that write text of two bytes in a font of one put a code 0 before each letter. The font names no glyph
// for it and gives it no width, so the page shows nothing there: no character stands in for it on any road.
TEST(NamedFonts, ACodeThatNamesNoGlyphShowsNothingOnTheRoadsOfText) {
    const std::string input =
        test::PdfText::helveticaLetterPage("F1", "BT /F1 20 Tf 72 700 Td (\\000D\\000E\\000F) Tj ET").text();
    for (const char* road : {"-PDF", "-AFP", "-ASCII", "-HTML"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, {road}, "codes.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        std::string output = converter.onlyOutput();
        if (std::string_view(road) == "-AFP") {
            std::filesystem::create_directories(converter.dir / "back");
            ASSERT_EQ(converter.run({"-PDF", "-op:" + converter.dir / "back", output}).status, 0);
            output = converter.dir / "back/codes.pdf";
        }
        const std::string text = std::string_view(road) == "-HTML" ? test::spansOf(test::readFile(output)).at(0)
                                 : output.ends_with(".pdf")        ? test::outputOf({"pdftotext", output, "-"})
                                                                   : test::readFile(output);
        EXPECT_EQ(test::sortedWordsOf(text), std::vector<std::string>{"DEF"});
    }
}

}  // namespace
