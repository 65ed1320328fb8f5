#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

// Fonts of the collections of Chinese, Japanese and Korean that a PDF names without embedding a program. Readers,
// and the PDF library, draw their characters in an installed face of the collection's language.

namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

/// "ABC" in Helvetica, then あいうえお in Ryumin-Light of Adobe-Japan1, as a Japanese word processor writes them:
/// by their character ids with Identity-H, or by their codes in EUC-H.
std::string pageOfJapanese(bool identity) {
    test::PdfPageFile pdf;
    const int helvetica = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const int descriptor = pdf.add(
        "<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 6 /FontBBox [-170 -331 1024 903] /ItalicAngle 0 "
        "/Ascent 723 /Descent -241 /CapHeight 709 /StemV 69 >>");
    const int glyphs = pdf.add(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Japan1) /Supplement 2 >> /DW 1000 /W [231 632 500] /FontDescriptor " +
        std::to_string(descriptor) + " 0 R >>");
    const std::string encoding = identity ? "Identity-H" : "EUC-H";
    const int font = pdf.add("<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light-" + encoding + " /Encoding /" +
                             encoding + " /DescendantFonts [" + std::to_string(glyphs) + " 0 R] >>");
    const std::string word = identity ? "<034B034D034F03510353>" : "<A4A2A4A4A4A6A4A8A4AA>";
    return pdf.text("/Font << /H " + std::to_string(helvetica) + " 0 R /J " + std::to_string(font) + " 0 R >>",
                    "BT /H 20 Tf 10 140 Td (ABC) Tj ET BT /J 24 Tf 10 90 Td " + word + " Tj ET");
}

/// The grey page of a PDF or of a page image, at 72 pixels per inch.
test::GreyPage greyPageOf(const std::string& path) {
    return path.ends_with(".pdf") ? test::greyPdfPageOf(path) : test::greyPictureOf(path);
}

std::string textOf(const std::string& pdf) {
    return test::outputOf({"pdftotext", "-enc", "UTF-8", pdf, "-"});
}

/// Points fontconfig, and so the PDF library, at a configuration of the Latin faces alone while it lives.
class LatinFacesOnly {
public:
    explicit LatinFacesOnly(const test::TempDir& dir) {
        const char* previous = std::getenv("FONTCONFIG_FILE");
        if (previous) previous_ = previous;
        const std::string file =
            dir.write("latin.conf",
                      "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/liberation"
                      "</dir><cachedir>" +
                          dir / "cache" + "</cachedir></fontconfig>\n");
        setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }
    ~LatinFacesOnly() {
        if (previous_.empty()) {
            unsetenv("FONTCONFIG_FILE");
        } else {
            setenv("FONTCONFIG_FILE", previous_.c_str(), 1);
        }
    }
    LatinFacesOnly(const LatinFacesOnly&) = delete;
    LatinFacesOnly& operator=(const LatinFacesOnly&) = delete;

private:
    std::string previous_;
};

TEST(CollectionFonts, ShowTheirCharactersAsTheInputDoesOnEveryRoad) {
    for (const bool identity : {true, false}) {
        SCOPED_TRACE(identity ? "Identity-H" : "EUC-H");
        const std::string input = pageOfJapanese(identity);
        const test::TempDir dir;
        const std::string inputPath = dir.write("input.pdf", input);
        const test::GreyPage original = greyPageOf(inputPath);
        ASSERT_THAT(textOf(inputPath), HasSubstr("あいうえお"));

        const std::vector<std::vector<std::string>> roads = {
            {"-PDF"},          {"-c"}, {"-PDFA"}, {"-TIFF", "-G4", "-pr:72"}, {"-TIFF", "-G4", "-pr:72", "-nco"},
            {"-PNG", "-pr:72"}};
        for (const std::vector<std::string>& road : roads) {
            SCOPED_TRACE(road.front());
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(input, road, "japanese.pdf");
            EXPECT_EQ(result.status, 0) << result.out << result.err;
            ASSERT_EQ(converter.outputs().size(), 1U);
            // Boxes, or Latin glyphs, in the characters' place would match far less. PDF/A, which embeds every font,
            // draws them as an image, with their words in a layer of text over it.
            EXPECT_GE(test::inkScore(greyPageOf(converter.onlyOutput()), original), 0.95);
            const bool pdf = converter.onlyOutput().ends_with(".pdf");
            if (pdf) {
                EXPECT_THAT(textOf(converter.onlyOutput()), AllOf(HasSubstr("ABC"), HasSubstr("あいうえお")));
            }
            if (road.front() == "-PDFA") {
                EXPECT_EQ(test::pdfA1bFindings(converter.onlyOutput()), "");
            }
            if (road.front() == "-PDF") {
                // Named with its collection, so that a reader draws its characters as it did the input's.
                const std::string fonts = test::outputOf({"pdffonts", converter.onlyOutput()});
                EXPECT_THAT(fonts, ContainsRegex("Ryumin-Light +CID Type 0 +Identity-H +no"));
                const std::string objects = test::outputOf({"qpdf", "--qdf", converter.onlyOutput(), "-"});
                EXPECT_THAT(objects, ContainsRegex("/Ordering \\(Japan1\\)\\s*/Registry \\(Adobe\\)\\s*/Supplement 2"));
            }
        }

        // AFP output draws the characters as an image of their place, which AFP read back keeps.
        const test::Converter converter;
        ASSERT_EQ(converter.convert(input, {"-AFP"}, "japanese.pdf").status, 2);
        std::filesystem::create_directories(converter.dir / "back");
        const test::ProcessResult back =
            converter.run({"-c", "-op:" + converter.dir / "back", converter.outputPath("japanese.afp")});
        ASSERT_EQ(back.status, 0) << back.out << back.err;
        EXPECT_GE(test::inkScore(greyPageOf(converter.dir / "back/japanese.pdf"), original), 0.9);
    }
}

TEST(CollectionFonts, GiveTheirCharactersToTheRoadsOfTextOrSayThatTheyCannot) {
    for (const bool identity : {true, false}) {
        SCOPED_TRACE(identity ? "Identity-H" : "EUC-H");
        const std::string input = pageOfJapanese(identity);
        const test::Converter html;
        ASSERT_EQ(html.convert(input, {"-of:HTML"}, "japanese.pdf").status, 0);
        EXPECT_THAT(test::readFile(html.outputEndingIn(".html")), AllOf(HasSubstr(">ABC<"), HasSubstr(">あいうえお<")));
        // Its one code page has none of them.
        const test::Converter ascii;
        const test::ProcessResult result = ascii.convert(input, {"-ASCII"}, "japanese.pdf");
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.out + result.err, HasSubstr("no character U+3042"));
        EXPECT_THAT(test::readFile(ascii.onlyOutput()), HasSubstr("ABC"));
    }
}

TEST(CollectionFonts, WithoutAFaceOfTheLanguageAreSaidToShowAsBoxes) {
    const std::string input = pageOfJapanese(true);
    const test::TempDir dir;
    const LatinFacesOnly latin(dir);
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-TIFF", "-G4", "-pr:72"}, {"-PDFA"}}) {
        SCOPED_TRACE(road.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road, "japanese.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.out + result.err,
                    AllOf(HasSubstr("Ryumin-Light"), HasSubstr("Adobe-Japan1"), HasSubstr("empty boxes")));
    }
    // Plain PDF names the font for the reader, whose faces are not this machine's.
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(input, {"-PDF"}, "japanese.pdf");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("empty boxes")));
}

}  // namespace
