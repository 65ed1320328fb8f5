#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <GfxState.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <ft2build.h>
#include <goo/GooString.h>
#include FT_FREETYPE_H

#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxXPDFParams.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/PdfText.h"

// The font programs that other producers embed in their PDF files, on the roads that write PDF.

namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kPDFRoads[] = {"-PDF", "-c", "-PDFA"};

/// An error from E100 to E199 as the console tells it. The console also shows the made-up names of temporary
/// folders, which may hold "E1".
constexpr const char* kErrorE1 = "E1[0-9][0-9]: ";

/// A program of the faces laid beside the program, which no font of the pages below is named after.
std::string extFont(const std::string& name) {
    return test::readFile(test::programPath("extfont/" + name));
}

/// The advances of glyphs of a program, in thousandths of the em, as a W array of a CID font gives them.
std::string advancesOf(const std::string& program, const std::vector<int>& glyphs) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()),
                                                              static_cast<FT_Long>(program.size()), 0, &face) != 0) {
        throw std::runtime_error("FreeType cannot read the program");
    }
    std::string array = "[";
    for (const int glyph : glyphs) {
        FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE);
        array += " " + std::to_string(glyph) + " [" +
                 std::to_string(face->glyph->metrics.horiAdvance * 1000 / face->units_per_EM) + "]";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return array + " ]";
}

/// The widths by code of an AFM file, from the space to the tilde.
std::string afmWidths(const std::string& afm) {
    std::map<int, int> widths;
    for (size_t at = afm.find("\nC "); at != std::string::npos; at = afm.find("\nC ", at + 1)) {
        const int code = std::atoi(afm.c_str() + at + 3);
        const size_t wx = afm.find("WX ", at);
        if (code >= 32 && code <= 126 && wx != std::string::npos) widths[code] = std::atoi(afm.c_str() + wx + 3);
    }
    std::string array = "[";
    for (int code = 32; code <= 126; ++code) array += " " + std::to_string(widths[code]);
    return array + " ]";
}

std::string type1FontFile(test::PdfPageFile& pdf, const std::string& pfa) {
    return std::to_string(pdf.add(test::type1Stream(pfa)));
}

std::string descriptor(test::PdfPageFile& pdf, const std::string& name, const std::string& fileEntry) {
    return std::to_string(pdf.add("<< /Type /FontDescriptor /FontName /" + name +
                                  " /Flags 32 /FontBBox [-200 -300 1100 1000] /ItalicAngle 0 /Ascent 900 "
                                  "/Descent -250 /CapHeight 700 /StemV 80 " +
                                  fileEntry + " >>"));
}

/// Two lines in a font of one byte per code, whose program `makeFile` adds, and which the PDF names "Quill", a
/// name that stands for no face.
template <typename MakeFile>
std::string pageWithProgram(const std::string& subtype, const std::string& fileKey, MakeFile makeFile,
                            const std::string& widths, const std::string& encoding = "",
                            const std::string& lines = "(Paid 12) (Quill)") {
    test::PdfPageFile pdf;
    const std::string file = makeFile(pdf);
    const std::string font = std::to_string(pdf.add(
        "<< /Type /Font /Subtype /" + subtype + " /BaseFont /ABCDEF+Quill /FirstChar 32 /LastChar 126 /Widths " +
        widths + " " + encoding + " /FontDescriptor " +
        descriptor(pdf, "ABCDEF+Quill", "/" + fileKey + " " + file + " 0 R") + " 0 R >>"));
    const size_t second = lines.find(") (") + 2;
    return pdf.text("/Font << /F " + font + " 0 R >>", "BT /F 30 Tf 10 140 Td " + lines.substr(0, second) +
                                                           " Tj ET BT /F 30 Tf 10 80 Td " + lines.substr(second) +
                                                           " Tj ET");
}

/// How many pixels of two pages of one size are ink on one and paper on the other.
long differingPixels(const test::GreyPage& a, const test::GreyPage& b) {
    long count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) count += a.isInk(x, y) != b.isInk(x, y);
    }
    return count;
}

long inkOf(const test::GreyPage& page) {
    long count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) count += page.isInk(x, y);
    }
    return count;
}

struct ConvertedPage {
    test::ProcessResult result;
    std::string said;  ///< Console and logs.
    std::string text;
    std::string inputText;
    std::string fonts;
    std::string pdfaFindings;  ///< Of PDF/A output.
    long differing = 0;
    long differingSquares = 0;
    long lostSquares = 0;  ///< Inked on the input's page, not on the output's.
};

/// Converts the page on one road, and compares what the output shows with what the input shows.
ConvertedPage convertAndCompare(const test::Converter& converter, const std::string& input, const char* road,
                                std::vector<std::string> options = {}) {
    const test::TempDir dir;
    const std::string inputPath = dir.write("input.pdf", input);
    ConvertedPage page;
    options.insert(options.begin(), road);
    page.result = converter.convert(input, options, "embedded.pdf");
    page.said = page.result.out + page.result.err + converter.logs();
    if (converter.outputs().size() != 1) return page;
    const std::string pdf = converter.onlyOutput();
    page.text = test::outputOf({"pdftotext", "-enc", "UTF-8", pdf, "-"});
    page.inputText = test::outputOf({"pdftotext", "-enc", "UTF-8", inputPath, "-"});
    page.fonts = test::outputOf({"pdffonts", pdf});
    const test::GreyPage output(test::greyPdfPageOf(pdf)), original(test::greyPdfPageOf(inputPath));
    page.differing = differingPixels(output, original);
    page.differingSquares = test::differingSquares(output, original);
    page.lostSquares = test::lostSquares(original, output);
    if (std::string(road) == "-PDFA") page.pdfaFindings = test::pdfA1bFindings(pdf);
    return page;
}

/// Converts the page on each road to PDF and hands what came out to the check.
template <typename Check>
void onEveryPDFRoad(const std::string& input, Check check) {
    for (const char* road : kPDFRoads) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        check(convertAndCompare(converter, input, road));
    }
}

/// Converts the page to each kind of page image at 72 dpi, which must succeed, and hands the picture to the check.
template <typename Check>
void onEveryPageImageRoad(const std::string& input, Check check) {
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-PNG", "-pr:72"}, {"-TIFF", "-G4", "-pr:72"}}) {
        SCOPED_TRACE(road.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road, "page.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        check(test::greyPictureOf(converter.onlyOutput()));
    }
}

std::string withoutSpaces(std::string text) {
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::string replaced(std::string program, const std::string& from, const std::string& to) {
    return program.replace(program.find(from), from.size(), to);
}

TEST(EmbeddedFonts, AType1ProgramIsEmbeddedAgainAndShowsItsOwnGlyphsWithEitherHeader) {
    // Named as pdfTeX names its subsets, which PDF/A must list the glyphs of.
    const std::string pfa = replaced(extFont("NimbusRoman-Italic.t1"), "/FontName /NimbusRoman-Italic",
                                     "/FontName /ABCDEF+NimbusRoman-Italic");
    const std::string widths = afmWidths(extFont("NimbusRoman-Italic.afm"));
    ASSERT_TRUE(pfa.starts_with("%!PS-AdobeFont-1.0"));
    for (const std::string header : {"%!PS-AdobeFont-1.0", "%!FontType1-1.0"}) {
        const std::string input = pageWithProgram(
            "Type1", "FontFile",
            [&](test::PdfPageFile& pdf) { return type1FontFile(pdf, replaced(pfa, "%!PS-AdobeFont-1.0", header)); },
            widths);
        for (const char* road : kPDFRoads) {
            SCOPED_TRACE(header + " " + road);
            const test::Converter converter;
            const ConvertedPage page = convertAndCompare(converter, input, road);
            ASSERT_EQ(page.result.status, 0) << page.said;
            EXPECT_THAT(page.said, Not(ContainsRegex(kErrorE1)));
            EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
            EXPECT_THAT(page.fonts, HasSubstr("Type 1"));
            EXPECT_THAT(test::fontsNotEmbedded(converter.onlyOutput()), IsEmpty());
            // An upright face in its place would differ in hundreds of pixels.
            EXPECT_LT(page.differing, 60);
            EXPECT_EQ(page.pdfaFindings, "");
        }
        // Page images draw the glyphs that the codes name in the program.
        const test::TempDir dir;
        const test::GreyPage original(test::greyPdfPageOf(dir.write("input.pdf", input)));
        onEveryPageImageRoad(input, [&](const test::GreyPage& image) {
            EXPECT_LT(test::lostSquares(original, image), 2);
            EXPECT_LT(test::differingSquares(original, image), 8);
        });
    }
}

TEST(EmbeddedFonts, AFontThePDFOnlyNamesWithoutAFaceInTheFontFolderIsDrawnInAStandardFont) {
    test::PdfPageFile pdf;
    const int font =
        pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /SymbolMT /FirstChar 97 /LastChar 98 /Widths [631 549] >>");
    const std::string input = pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>",
                                       "BT /F 30 Tf 10 140 Td (abba) Tj ET BT /F 30 Tf 10 80 Td (baab) Tj ET");
    // PDF/A would embed the standard font, whose face is not there either.
    for (const char* road : {"-PDF", "-c"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        const std::string folder = converter.dir / "fonts/";
        std::filesystem::create_directories(folder);
        const ConvertedPage page = convertAndCompare(converter, input, road, {"-fp:" + folder});
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_THAT(page.said, Not(HasSubstr("Memory allocation")));
        EXPECT_THAT(page.text, AllOf(HasSubstr("αββα"), HasSubstr("βααβ")));
        EXPECT_THAT(page.fonts, HasSubstr("Symbol"));
    }
}

TEST(EmbeddedFonts, ATrueTypeProgramWithTheHeaderTrueIsEmbeddedAgain) {
    std::string program = extFont("LiberationSerif-Italic.ttf");
    program.replace(0, 4, "true");
    const std::string input = pageWithProgram(
        "TrueType", "FontFile2",
        [&](test::PdfPageFile& pdf) {
            return std::to_string(pdf.addStream("/Length1 " + std::to_string(program.size()), program));
        },
        afmWidths(extFont("NimbusRoman-Italic.afm")), "/Encoding /WinAnsiEncoding");
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_THAT(page.said, Not(ContainsRegex(kErrorE1)));
        EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
        EXPECT_THAT(page.fonts, HasSubstr("LiberationSerif-Italic"));
        EXPECT_LT(page.differing, 60);
        EXPECT_EQ(page.pdfaFindings, "");
    });
}

// A program stored with Flate is inflated in one call, and left to the library where that fails: the library reads
// data whose checksum is wrong whole.
TEST(EmbeddedFonts, ATrueTypeProgramStoredWithFlateIsEmbeddedAgainEvenWithAWrongChecksum) {
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    for (const bool wrongChecksum : {false, true}) {
        SCOPED_TRACE(wrongChecksum ? "wrong checksum" : "right checksum");
        std::string stored = test::deflated(program);
        if (wrongChecksum) stored.back() = static_cast<char>(stored.back() ^ 0x55);
        const std::string input = pageWithProgram(
            "TrueType", "FontFile2",
            [&](test::PdfPageFile& pdf) {
                return std::to_string(
                    pdf.addStream("/Filter /FlateDecode /Length1 " + std::to_string(program.size()), stored));
            },
            afmWidths(extFont("NimbusRoman-Italic.afm")), "/Encoding /WinAnsiEncoding");
        onEveryPDFRoad(input, [&](const ConvertedPage& page) {
            ASSERT_EQ(page.result.status, 0) << page.said;
            EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
            EXPECT_THAT(page.fonts, HasSubstr("LiberationSerif-Italic"));
            EXPECT_LT(page.differing, 60);
        });
    }
}

/// A program and the entries of its stream, as a PDF embeds it.
struct StreamedProgram {
    std::string program;
    std::string entries;  ///< Of its lengths, which the data's filters do not change.
};

/// The serif face's Type 1 program with the lengths of its three sections, or its TrueType program.
StreamedProgram streamedProgram(bool trueType) {
    if (trueType) {
        const std::string program = extFont("LiberationSerif-Italic.ttf");
        return {program, "/Length1 " + std::to_string(program.size())};
    }
    const std::string stream = test::type1Stream(extFont("NimbusRoman-Italic.t1"));
    const size_t data = stream.find(">>\nstream\n") + std::string_view(">>\nstream\n").size();
    return {stream.substr(data, stream.rfind("\nendstream") - data), stream.substr(3, stream.find(" /Length ") - 3)};
}

/// The page of `pageWithProgram` in the face, whose program is stored as `data` with the filter entries.
std::string pageStoring(bool trueType, const std::string& filters, const std::string& data) {
    return pageWithProgram(
        trueType ? "TrueType" : "Type1", trueType ? "FontFile2" : "FontFile",
        [&](test::PdfPageFile& pdf) {
            return std::to_string(pdf.addStream(filters + " " + streamedProgram(trueType).entries, data));
        },
        afmWidths(extFont("NimbusRoman-Italic.afm")), trueType ? "/Encoding /WinAnsiEncoding" : "");
}

std::string hexOf(const std::string& bytes) {
    std::string hex;
    for (const unsigned char c : bytes) hex += formatText("%02X", c);
    return hex + ">";
}

// Compressing the program again would give it other bytes of about the same size: the program that the output
// embeds unchanged keeps the input's own Flate data. Only whole zlib data with no other filter, no parameters and no
// encryption, which inflate to the very end of the stream, are copied; the output of any other embeds the program
// that the library reads, compressed anew.
TEST(EmbeddedFonts, AProgramStoredAsWholeFlateDataAloneKeepsThoseDataInTheOutput) {
    for (const bool trueType : {false, true}) {
        const std::string program = streamedProgram(trueType).program;
        const std::string flate = test::deflated(program);
        std::string wrongChecksum = flate;
        wrongChecksum.back() = static_cast<char>(wrongChecksum.back() ^ 0x55);
        const test::TempDir dir;
        const std::string encrypted = dir.write("encrypted.pdf", "");
        test::outputOf({"qpdf", "--encrypt", "", "owner", "256", "--",
                        dir.write("plain.pdf", pageStoring(trueType, "/Filter /FlateDecode", flate)), encrypted});
        const struct {
            const char* name;
            std::string input;
            bool copied;
        } cases[] = {
            {"whole Flate data", pageStoring(trueType, "/Filter /FlateDecode", flate), true},
            {"decode parameters", pageStoring(trueType, "/Filter /FlateDecode /DecodeParms << /Predictor 1 >>", flate),
             false},
            {"another filter", pageStoring(trueType, "/Filter [/ASCIIHexDecode /FlateDecode]", hexOf(flate)), false},
            {"a wrong checksum", pageStoring(trueType, "/Filter /FlateDecode", wrongChecksum), false},
            {"bytes after the data", pageStoring(trueType, "/Filter /FlateDecode", flate + "\r\n\r\n"), false},
            {"an encrypted input", test::readFile(encrypted), false},
        };
        for (const auto& c : cases) {
            const std::vector<const char*> roads =
                c.copied ? std::vector(std::begin(kPDFRoads), std::end(kPDFRoads)) : std::vector{"-c"};
            for (const char* road : roads) {
                SCOPED_TRACE(std::string(trueType ? "TrueType, " : "Type 1, ") + c.name + ", " + road);
                const test::Converter converter;
                const ConvertedPage page = convertAndCompare(converter, c.input, road);
                ASSERT_EQ(page.result.status, 0) << page.said;
                EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
                EXPECT_LT(page.differing, 60);
                EXPECT_EQ(page.pdfaFindings, "");
                const std::string output = test::readFile(converter.onlyOutput());
                EXPECT_EQ(output.find(flate) != std::string::npos, c.copied);
                const std::string decoded =
                    test::outputOf({"qpdf", "--qdf", "--object-streams=disable", converter.onlyOutput(), "-"});
                EXPECT_NE(decoded.find(program), std::string::npos) << "the program embedded as the input has it";
            }
        }
    }
}

// A program that the output changes to embed it is not the one that the input's data inflate to: the output
// compresses the program it embeds.
TEST(EmbeddedFonts, AProgramStoredAsWholeFlateDataThatTheOutputRepairsIsCompressedAgain) {
    const std::string original = streamedProgram(false).program;
    // Of the same length, so that the stream's lengths still hold.
    const std::string stored = replaced(original, "/FontName /NimbusRoman-Italic", "/FontName /Nimbus[oman-Italic");
    const std::string flate = test::deflated(stored);
    const test::Converter converter;
    const ConvertedPage page = convertAndCompare(converter, pageStoring(false, "/Filter /FlateDecode", flate), "-c");
    ASSERT_EQ(page.result.status, 0) << page.said;
    EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
    EXPECT_EQ(test::readFile(converter.onlyOutput()).find(flate), std::string::npos);
    const std::string decoded =
        test::outputOf({"qpdf", "--qdf", "--object-streams=disable", converter.onlyOutput(), "-"});
    EXPECT_NE(decoded.find(replaced(stored, "/Nimbus[oman", "/Nimbus-oman")), std::string::npos);
}

/// The page in a TrueType font whose program is no font program at all.
std::string pageWithUnusableProgram() {
    return pageWithProgram(
        "TrueType", "FontFile2",
        [](test::PdfPageFile& pdf) {
            const std::string garbage(4096, 'x');
            return std::to_string(pdf.addStream("/Length1 4096", garbage));
        },
        afmWidths(extFont("NimbusRoman-Italic.afm")), "/Encoding /WinAnsiEncoding");
}

// Each form that uses a font has a model font of its own for it. Writing the program out and reading its glyph ids
// again for each form took minutes for a page of some hundred forms that share one font.
TEST(EmbeddedFonts, AProgramThatManyFormsShareIsSetUpOnce) {
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    constexpr int kForms = 2000;
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string forms;
    std::string content;
    for (int form = 0; form < kForms; ++form) {
        forms += "/Fm" + std::to_string(form) + " " + std::to_string(7 + form) + " 0 R ";
        content += "/Fm" + std::to_string(form) + " Do ";
    }
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /XObject << " + forms +
            ">> >> >>");
    pdf.addStream("", content);
    std::string widths;
    for (int code = 32; code <= 126; ++code) widths += " 500";
    pdf.add(
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+LiberationSerif-Italic /FirstChar 32 /LastChar 126 "
        "/Widths [" +
        widths + " ] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    pdf.add(
        "<< /Type /FontDescriptor /FontName /ABCDEF+LiberationSerif-Italic /Flags 32 /FontBBox [0 -200 1000 900] "
        "/ItalicAngle -12 /Ascent 890 /Descent -216 /CapHeight 650 /StemV 80 /FontFile2 " +
        std::to_string(7 + kForms) + " 0 R >>");
    for (int form = 0; form < kForms; ++form) {
        pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>",
                      "BT /F1 4 Tf " + std::to_string(10 + form % 40 * 15) + " " + std::to_string(10 + form / 40 * 15) +
                          " Td (Quill) Tj ET");
    }
    pdf.addStream("/Length1 " + std::to_string(program.size()), program);
    for (const char* road : {"-c", "-ASCII"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        const auto started = std::chrono::steady_clock::now();
        const test::ProcessResult result = converter.convert(pdf.text(), {road}, "forms.pdf");
        EXPECT_LT(std::chrono::steady_clock::now() - started, test::runTimeBound(std::chrono::seconds(5)));
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        std::string text = road == std::string("-c") ? test::outputOf({"pdftotext", converter.onlyOutput(), "-"})
                                                     : test::readFile(converter.onlyOutput());
        // The widths of the font dictionary are not the program's, so pdftotext may see gaps inside the words.
        std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        size_t shown = 0;
        for (size_t at = text.find("Quill"); at != std::string::npos; at = text.find("Quill", at + 1)) ++shown;
        EXPECT_EQ(shown, static_cast<size_t>(kForms));
    }
}

TEST(EmbeddedFonts, AProgramThatCannotBeUsedIsReplacedWithAWarningThatNamesIt) {
    const std::string input = pageWithUnusableProgram();
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        EXPECT_EQ(page.result.status, 2) << page.said;
        EXPECT_THAT(page.said, AllOf(HasSubstr("Quill"), Not(HasSubstr("Memory allocation"))));
        EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
    });
}

// A page image draws such text in a substitute too, and must say so: the page then shows letters the file does not.
TEST(EmbeddedFonts, AProgramThatCannotBeUsedIsNamedOnEveryPageImageRoad) {
    const std::string input = pageWithUnusableProgram();
    const test::TempDir dir;
    const test::GreyPage original(test::greyPdfPageOf(dir.write("input.pdf", input)));
    ASSERT_GT(inkOf(original), 0);
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-PNG", "-pr:72"},
                                               {"-TIFF", "-G4", "-pr:150"},
                                               {"-JPEG", "-pr:72"},
                                               {"-TIFF", "-G4", "-pr:150", "-nco"},
                                               {"-PNG", "-pr:72", "-nco"}}) {
        SCOPED_TRACE(road[0] + " " + road[1] + (road.size() > 2 ? " " + road.back() : ""));
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road, "embedded.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr("Quill cannot be read"));
        ASSERT_EQ(converter.outputs().size(), 1U);
        // The text is drawn in a face that stands in, not left out: at least a tenth of the ink of the input's lines.
        const test::GreyPage image(test::greyPictureOf(converter.onlyOutput()));
        const double scale = static_cast<double>(image.width()) / original.width();
        EXPECT_GT(static_cast<double>(inkOf(image)), inkOf(original) * scale * scale / 10);
    }
}

/// The place in the program of the directory record of a table: its tag, checksum, offset and length.
size_t tableRecord(const std::string& program, const char* tag) {
    const size_t tables = static_cast<unsigned char>(program[4]) << 8 | static_cast<unsigned char>(program[5]);
    for (size_t record = 12; record < 12 + 16 * tables; record += 16) {
        if (program.compare(record, 4, tag) == 0) return record;
    }
    throw std::runtime_error(std::string("no table ") + tag);
}

uint32_t bigEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void putBigEndian(std::string& bytes, size_t at, uint32_t value, size_t size) {
    for (size_t i = size; i-- > 0; value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

/// A serif TrueType program changed as another producer's subset may be, in a page whose text it shows.
std::string pageWithChangedTrueType(void (*change)(std::string& program)) {
    std::string program = extFont("LiberationSerif-Italic.ttf");
    change(program);
    return pageWithProgram(
        "TrueType", "FontFile2",
        [&](test::PdfPageFile& pdf) {
            return std::to_string(pdf.addStream("/Length1 " + std::to_string(program.size()), program));
        },
        afmWidths(extFont("NimbusRoman-Italic.afm")), "/Encoding /WinAnsiEncoding");
}

// Ghostscript's subsets of Microsoft's faces end the horizontal metrics after the advances, without the side
// bearings of the other glyphs; every reader of fonts takes those as 0.
TEST(EmbeddedFonts, ATrueTypeProgramWhoseMetricsLackTheLastSideBearingsIsEmbeddedAgain) {
    const std::string input = pageWithChangedTrueType([](std::string& program) {
        // All glyphs but the last, which the text does not use, have their advance; none has a bearing after them.
        const uint32_t glyphs =
            bigEndianAt(program, bigEndianAt(program, tableRecord(program, "maxp") + 8) + 2) & 0xFFFF;
        putBigEndian(program, bigEndianAt(program, tableRecord(program, "hhea") + 8) + 34, glyphs - 1, 2);
        putBigEndian(program, tableRecord(program, "hmtx") + 12, 4 * (glyphs - 1), 4);
    });
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_THAT(page.said, Not(ContainsRegex(kErrorE1)));
        EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
        EXPECT_THAT(page.fonts, HasSubstr("LiberationSerif-Italic"));
    });
}

// The subsets of some PHP producers hold the 78 bytes of an OS/2 table of version 0 under a later version number.
TEST(EmbeddedFonts, ATrueTypeProgramWhoseOS2TableIsShorterThanItsVersionIsEmbeddedAgain) {
    const std::string input = pageWithChangedTrueType([](std::string& program) {
        constexpr uint32_t kVersion0Size = 78;
        putBigEndian(program, tableRecord(program, "OS/2") + 12, kVersion0Size, 4);
    });
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_THAT(page.said, Not(HasSubstr("E1")));
        EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
        EXPECT_THAT(page.fonts, HasSubstr("LiberationSerif-Italic"));
    });
}

constexpr uint32_t kUnknownPlatform = 9;

/// The place in the program of the cmap subtable of the platform and encoding.
size_t cmapSubtable(const std::string& program, uint16_t platform, uint16_t encoding) {
    const size_t cmap = bigEndianAt(program, tableRecord(program, "cmap") + 8);
    const size_t count = bigEndianAt(program, cmap) & 0xFFFF;
    for (size_t record = cmap + 4; record < cmap + 4 + 8 * count; record += 8) {
        if (bigEndianAt(program, record) == (uint32_t{platform} << 16 | encoding)) {
            return cmap + bigEndianAt(program, record + 4);
        }
    }
    throw std::runtime_error("no such cmap subtable");
}

// Subsets of other producers that the readers of PDF files draw, damage and all: a post table of a version that none
// knows, a directory that lists a table beyond the data, a Macintosh cmap whose count reaches past its subtable, and a
// name table that counts more names than it holds.
TEST(EmbeddedFonts, ATrueTypeProgramThatReadersDrawDespiteItsDamageIsEmbeddedAgain) {
    struct Case {
        const char* name;
        void (*change)(std::string& program);
    };
    const Case cases[] = {
        {"post version",
         [](std::string& program) {
             putBigEndian(program, bigEndianAt(program, tableRecord(program, "post") + 8), 0x03000000, 4);
         }},
        {"table beyond the data",
         [](std::string& program) { putBigEndian(program, tableRecord(program, "FFTM") + 8, 0x7FFFFF00, 4); }},
        {"cmap count",
         [](std::string& program) {
             // The Macintosh subtable alone, as such subsets have it.
             const size_t cmap = bigEndianAt(program, tableRecord(program, "cmap") + 8);
             const size_t mac = cmapSubtable(program, 1, 0);
             for (size_t record = cmap + 4; record < cmap + 4 + 8 * (bigEndianAt(program, cmap) & 0xFFFF);
                  record += 8) {
                 if (bigEndianAt(program, record) >> 16 != 1) putBigEndian(program, record, kUnknownPlatform, 2);
             }
             putBigEndian(program, mac + 8, 0xFFFF, 2);
         }},
        {"name count",
         [](std::string& program) {
             putBigEndian(program, bigEndianAt(program, tableRecord(program, "name") + 8) + 2, 0xFFFF, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onEveryPDFRoad(pageWithChangedTrueType(c.change), [&](const ConvertedPage& page) {
            ASSERT_EQ(page.result.status, 0) << page.said;
            EXPECT_THAT(page.said, Not(ContainsRegex(kErrorE1)));
            EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
            EXPECT_THAT(page.fonts, HasSubstr("LiberationSerif-Italic"));
        });
    }
}

/// The program with its table moved to the end of the bytes and cut to the length, as the last table of a subset
/// whose producer wrote less than its header counts.
void cutAsLastTable(std::string& program, const char* tag, uint32_t length) {
    const size_t record = tableRecord(program, tag);
    const std::string table = program.substr(bigEndianAt(program, record + 8), length);
    putBigEndian(program, record + 8, static_cast<uint32_t>(program.size()), 4);
    putBigEndian(program, record + 12, length, 4);
    program += table;
}

// Subsets that FreeType reads and strict readers refuse: a location table of fewer glyphs than the font counts, one
// of a format other than short or long, and a post table of version 2 without its names.
TEST(EmbeddedFonts, ATrueTypeProgramWithLocationsOrNamesThatStrictReadersRefuseIsRepaired) {
    struct Case {
        const char* name;
        void (*change)(std::string& program);
    };
    const Case cases[] = {
        // Short locations of the first 200 glyphs, which hold those of the text.
        {"locations cut short", [](std::string& program) { cutAsLastTable(program, "loca", 2 * 201); }},
        {"format of locations",
         [](std::string& program) {
             constexpr size_t kLocationFormat = 50;
             const size_t head = bigEndianAt(program, tableRecord(program, "head") + 8);
             // FreeType takes every format but 0 for long locations: those of the first 100 glyphs, as long ones.
             const size_t loca = bigEndianAt(program, tableRecord(program, "loca") + 8);
             std::string locations;
             for (size_t glyph = 0; glyph <= 100; ++glyph) {
                 locations.append(4, '\0');
                 putBigEndian(locations, 4 * glyph, 2 * (bigEndianAt(program, loca + 2 * glyph) >> 16), 4);
             }
             putBigEndian(program, tableRecord(program, "loca") + 8, static_cast<uint32_t>(program.size()), 4);
             putBigEndian(program, tableRecord(program, "loca") + 12, static_cast<uint32_t>(locations.size()), 4);
             program += locations;
             putBigEndian(program, head + kLocationFormat, 0x0100, 2);
         }},
        {"post without its names", [](std::string& program) { cutAsLastTable(program, "post", 32); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onEveryPDFRoad(pageWithChangedTrueType(c.change), [&](const ConvertedPage& page) {
            ASSERT_EQ(page.result.status, 0) << page.said;
            EXPECT_THAT(page.said, Not(ContainsRegex(kErrorE1)));
            EXPECT_EQ(page.pdfaFindings, "");
            EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
            EXPECT_THAT(page.fonts, HasSubstr("LiberationSerif-Italic"));
            EXPECT_EQ(page.lostSquares, 0);
        });
    }
}

// A program whose names can be read but whose glyphs cannot is found out only as its font is made: the file must
// still be written whole, in the standard font that stands in.
TEST(EmbeddedFonts, ATrueTypeProgramFoundUnusableWhileItsFontIsMadeLeavesTheFileWhole) {
    const std::string input = pageWithChangedTrueType([](std::string& program) {
        constexpr size_t kUnitsPerEm = 18;
        putBigEndian(program, bigEndianAt(program, tableRecord(program, "head") + 8) + kUnitsPerEm, 0, 2);
    });
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        EXPECT_EQ(page.result.status, 2) << page.said;
        EXPECT_THAT(page.said, AllOf(HasSubstr("Quill cannot be used"), Not(HasSubstr("E086"))));
        EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
        EXPECT_EQ(page.pdfaFindings, "");
    });
}

// A damaged program whose horizontal header counts no metrics gave its glyphs no widths in PDF/A output, where the
// checker found widths of its own ("Invalid Font definition"), in a file that claimed PDF/A.
TEST(EmbeddedFonts, ATrueTypeProgramWithoutWidthsIsReplacedInPDFAOutput) {
    const std::string input = pageWithChangedTrueType([](std::string& program) {
        constexpr size_t kLongMetricsCount = 34;
        putBigEndian(program, bigEndianAt(program, tableRecord(program, "hhea") + 8) + kLongMetricsCount, 0, 2);
    });
    const test::Converter converter;
    const ConvertedPage page = convertAndCompare(converter, input, "-PDFA");
    EXPECT_EQ(page.result.status, 2) << page.said;
    EXPECT_THAT(page.said, HasSubstr("Quill cannot be used (its glyphs have no widths)"));
    EXPECT_THAT(page.text, AllOf(HasSubstr("Paid 12"), HasSubstr("Quill")));
    EXPECT_EQ(page.pdfaFindings, "");
}

/// The CFF table of an OpenType face beside the program: a bare CFF program, as a PDF embeds one.
std::string compactFontTable(const std::string& openType) {
    const auto u16 = [&](size_t at) {
        return static_cast<unsigned char>(openType[at]) << 8 | static_cast<unsigned char>(openType[at + 1]);
    };
    const auto u32 = [&](size_t at) { return static_cast<size_t>(u16(at)) << 16 | u16(at + 2); };
    for (size_t table = 0; table < static_cast<size_t>(u16(4)); ++table) {
        const size_t record = 12 + 16 * table;
        if (openType.compare(record, 4, "CFF ") == 0) return openType.substr(u32(record + 8), u32(record + 12));
    }
    throw std::runtime_error("no CFF table");
}

/// A CFF program as a PDF embeds one: bare, or in its OpenType file.
struct CFFProgram {
    const char* subtype;  ///< Of a font of one byte per code; a CID font's adds "CIDFontType0C" in place of "Type1C".
    std::string program;
};

std::vector<CFFProgram> cffPrograms() {
    const std::string openType = extFont("StandardSymbolsPS.otf");
    return {{"Type1C", compactFontTable(openType)}, {"OpenType", openType}};
}

TEST(EmbeddedFonts, ABareCFFProgramOfOneByteCodesIsEmbeddedAgain) {
    std::string widths = "[";
    for (int code = 32; code <= 126; ++code) widths += code == 'a' ? " 631" : code == 'b' ? " 549" : " 600";
    widths += " ]";
    // PDF input draws the text of such a font in an OpenType file as an image (see the README).
    for (const CFFProgram& cff : {cffPrograms().front()}) {
        const std::string input = pageWithProgram(
            "Type1", "FontFile3",
            [&](test::PdfPageFile& pdf) {
                return std::to_string(pdf.addStream(std::string("/Subtype /") + cff.subtype, cff.program));
            },
            widths, "/Encoding << /Type /Encoding /Differences [97 /alpha /beta] >>", "(abba) (baab)");
        for (const char* road : kPDFRoads) {
            SCOPED_TRACE(std::string(cff.subtype) + " " + road);
            const test::Converter converter;
            const ConvertedPage page = convertAndCompare(converter, input, road);
            ASSERT_EQ(page.result.status, 0) << page.said;
            EXPECT_THAT(page.fonts, HasSubstr("Type 1C"));
            EXPECT_THAT(test::fontsNotEmbedded(converter.onlyOutput()), IsEmpty());
            EXPECT_THAT(page.text, AllOf(HasSubstr("αββα"), HasSubstr("βααβ")));
            EXPECT_LT(page.differing, 60);
            EXPECT_EQ(page.pdfaFindings, "");
        }
    }
}

/// A Type 1 program in the segments of a PFB file, as some producers embed one, whose own name says it is a subset.
std::string subsetInSegments() {
    const std::string program = extFont("NimbusRoman-Regular.t1");
    const size_t binary = program.find("eexec") + 6;
    size_t trailer = program.rfind("cleartomark");
    while (program[trailer - 1] == '0' || program[trailer - 1] == '\r' || program[trailer - 1] == '\n') --trailer;
    std::string clear = program.substr(0, binary);
    clear.replace(clear.find("/FontName /") + 11, 0, "ABCDEF+");
    const auto segment = [](char kind, const std::string& bytes) {
        std::string header = {'\x80', kind};
        for (int shift = 0; shift < 32; shift += 8) header += static_cast<char>(bytes.size() >> shift & 0xFF);
        return header + bytes;
    };
    return segment(1, clear) + segment(2, program.substr(binary, trailer - binary)) +
           segment(1, program.substr(trailer)) + "\x80\x03";
}

/// The Type 1 program of the serif face with the decrypted text of its encrypted part changed by `edit`, where the
/// faults lie that strict readers refuse and FreeType passes over.
template <typename Edit>
std::string type1WithEncryptedPart(Edit edit) {
    std::string program = extFont("NimbusRoman-Regular.t1");
    const size_t binary = program.find("eexec") + 6;
    size_t trailer = program.rfind("cleartomark");
    while (program[trailer - 1] == '0' || program[trailer - 1] == '\r' || program[trailer - 1] == '\n') --trailer;
    constexpr uint16_t kKey = 55665, kC1 = 52845, kC2 = 22719;
    uint16_t r = kKey;
    std::string plain;
    for (size_t i = binary; i < trailer; ++i) {
        const auto c = static_cast<uint8_t>(program[i]);
        plain += static_cast<char>(c ^ r >> 8);
        r = static_cast<uint16_t>((c + r) * kC1 + kC2);
    }
    edit(plain);
    r = kKey;
    std::string encrypted;
    for (const char p : plain) {
        const auto c = static_cast<uint8_t>(static_cast<uint8_t>(p) ^ r >> 8);
        encrypted += static_cast<char>(c);
        r = static_cast<uint16_t>((c + r) * kC1 + kC2);
    }
    return program.substr(0, binary) + encrypted + program.substr(trailer);
}

/// The CFF program of the symbol face with the first number of its private dictionary, -250 of its blue values,
/// made a real of no digits in as many bytes, as a broken producer wrote one: FreeType reads it as 0, strict readers
/// refuse the program.
std::string cffWithUnreadableNumber() {
    std::string program = cffPrograms().front().program;
    const size_t blueValues = program.find("\xFB\x8E\x8B\x1C\x05\x46\x8B\x06");
    if (blueValues == std::string::npos) throw std::runtime_error("no blue values");
    program.replace(blueValues, 2, "\x1E\xBF");
    return program;
}

/// A CFF index of a few short items: a count below 256 and offsets of one byte.
std::string cffIndex(const std::vector<std::string>& items) {
    std::string bytes = {0, static_cast<char>(items.size()), 1};
    size_t offset = 1;
    bytes += static_cast<char>(offset);
    for (const std::string& item : items) bytes += static_cast<char>(offset += item.size());
    for (const std::string& item : items) bytes += item;
    return bytes;
}

/// A CFF program whose one glyph, a square named "space" by the predefined charset, is drawn by a subroutine of its
/// private dictionary, which also holds a real of no digits ("E-0") where strict readers look for one.
std::string cffWithSubroutineAndUnreadableNumber() {
    // 100 100 rmoveto 500 hlineto 500 vlineto -500 hlineto return
    const std::string square = "\xEF\xEF\x15\xF8\x88\x06\xF8\x88\x07\xFC\x88\x06\x0B";
    const std::string charStrings =
        cffIndex({"\x0E", std::string("\x20\x0A\x0E", 3)});  // endchar; -107 callsubr endchar
    const std::string subrs = cffIndex({square});
    // BlueScale "E-0", then the subroutines right after the dictionary, at its size.
    const std::string privateDictionary = "\x1E\xC0\xFF\x0C\x09\x92\x13";
    const std::string header("\x01\x00\x04\x01", 4), names = cffIndex({"Box"});
    const auto topOf = [&](size_t charStringsAt, size_t privateAt) {
        // -50 -50 650 650 FontBBox, then the offsets in two bytes each.
        return std::string("\x59\x59\xF9\x1E\xF9\x1E\x05\x1C", 8) + static_cast<char>(charStringsAt >> 8) +
               static_cast<char>(charStringsAt & 0xFF) + "\x11" + static_cast<char>(privateDictionary.size() + 139) +
               "\x1C" + static_cast<char>(privateAt >> 8) + static_cast<char>(privateAt & 0xFF) + "\x12";
    };
    const size_t topSize = cffIndex({topOf(0, 0)}).size();
    const size_t charStringsAt = header.size() + names.size() + topSize + 2 + 2;  // empty strings and global subrs
    const size_t privateAt = charStringsAt + charStrings.size();
    return header + names + cffIndex({topOf(charStringsAt, privateAt)}) + std::string(4, '\0') + charStrings +
           privateDictionary + subrs;
}

/// A CID font by Identity-H, without a ToUnicode map, as XeTeX and dvipdfmx embed CJK fonts: glyphs 1 to 10 and 36
/// to 45. With `programWidths`, a /W array gives each glyph its width in the program; else all are 1000 wide. With
/// `vertical`, by Identity-V, as two columns that run down the page. `widths`, where given, are the entries that
/// stand in the place of either.
std::string pageInCIDFont(const std::string& subtype, const std::string& fileKey, const std::string& program,
                          const std::string& fileDict, bool programWidths, bool vertical = false,
                          const std::string& widths = {}, const std::string& toUnicode = {}) {
    test::PdfPageFile pdf;
    const std::string unicodeEntry =
        toUnicode.empty() ? "" : " /ToUnicode " + std::to_string(pdf.addStream("", toUnicode)) + " 0 R";
    const std::string file = std::to_string(pdf.addStream(fileDict, program));
    std::vector<int> used;
    for (int glyph = 1; glyph <= 10; ++glyph) used.insert(used.end(), {glyph, glyph + 35});
    const std::string glyphs = std::to_string(
        pdf.add("<< /Type /Font /Subtype /" + subtype +
                " /BaseFont /GHIJKL+Hanzi /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> " +
                (!widths.empty() ? widths
                 : programWidths ? "/W " + advancesOf(program, used)
                                 : "/DW 1000") +
                " /CIDToGIDMap /Identity /FontDescriptor " +
                descriptor(pdf, "GHIJKL+Hanzi", "/" + fileKey + " " + file + " 0 R") + " 0 R >>"));
    const int font =
        pdf.add(std::string("<< /Type /Font /Subtype /Type0 /BaseFont /GHIJKL+Hanzi /Encoding /Identity-") +
                (vertical ? "V" : "H") + " /DescendantFonts [" + glyphs + " 0 R]" + unicodeEntry + " >>");
    std::string first, second;
    for (int glyph = 1; glyph <= 10; ++glyph) {
        first += formatText("%04X", glyph);
        second += formatText("%04X", glyph + 35);
    }
    const std::string firstPlace = vertical ? "60 190" : "10 140", secondPlace = vertical ? "120 190" : "10 80";
    return pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>", "BT /F 16 Tf " + firstPlace + " Td <" + first +
                                                                           "> Tj ET BT /F 16 Tf " + secondPlace +
                                                                           " Td <" + second + "> Tj ET");
}

/// A CFF program of one square, as FreeType reads it and strict readers refuse it unless `strict`: a bare one under a
/// header of twelve bytes, or a CID-keyed one whose font dictionary lacks its private dictionary. With `halfUnits`, the
/// font dictionary of a CID-keyed one measures its glyph in units of half a thousandth, as the whole font's do not.
std::string cffOfASquare(bool cidKeyed, bool strict, bool halfUnits = false) {
    const auto offset = [](size_t at) {
        return std::string("\x1C", 1) + static_cast<char>(at >> 8) + static_cast<char>(at);
    };
    // 100 100 rmoveto 500 hlineto 500 vlineto -500 hlineto endchar
    const std::string charStrings = cffIndex({"\x0E", "\xEF\xEF\x15\xF8\x88\x06\xF8\x88\x07\xFC\x88\x06\x0E"});
    const std::string privateDictionary("\x1C\x03\xE8\x14", 4);  // 1000 defaultWidthX
    const std::string header = strict || cidKeyed ? std::string("\x01\x00\x04\x01", 4)
                                                  : std::string("\x01\x00\x0C\x01", 4) + std::string(8, '\0');
    const std::string names = cffIndex({"Box"});
    const std::string strings = cidKeyed ? cffIndex({"Adobe", "Identity"}) : std::string(2, '\0');
    const std::string charset("\x00\x00\x01", 3);                         // glyph 1 is character id 1
    const std::string fontSelect("\x03\x00\x01\x00\x00\x00\x00\x02", 8);  // both glyphs in font 0
    const auto topOf = [&](size_t charStringsAt, size_t privateAt, size_t charsetAt, size_t fontsAt, size_t selectAt) {
        std::string top;
        if (cidKeyed) top += std::string("\x1C\x01\x87\x1C\x01\x88\x8B\x0C\x1E", 9);  // Adobe Identity 0 ROS
        top += std::string("\x59\x59\xF9\x1E\xF9\x1E\x05", 7) + offset(charStringsAt) + "\x11";
        if (!cidKeyed) return top + static_cast<char>(privateDictionary.size() + 139) + offset(privateAt) + "\x12";
        return top + offset(charsetAt) + "\x0F" + offset(fontsAt) + "\x0C\x24" + offset(selectAt) + "\x0C\x25";
    };
    const size_t topSize = cffIndex({topOf(0, 0, 0, 0, 0)}).size();
    const size_t charStringsAt = header.size() + names.size() + topSize + strings.size() + 2;  // and global subrs
    const size_t privateAt = charStringsAt + charStrings.size();
    const size_t charsetAt = privateAt + privateDictionary.size(), selectAt = charsetAt + charset.size();
    const size_t fontsAt = selectAt + fontSelect.size();
    const std::string top = topOf(charStringsAt, privateAt, charsetAt, fontsAt, selectAt);
    std::string program =
        header + names + cffIndex({top}) + strings + std::string(2, '\0') + charStrings + privateDictionary;
    if (cidKeyed) {
        // [0.0005 0 0 0.0005 0 0] FontMatrix
        const std::string matrix("\x1E\xA0\x00\x5F\x8B\x8B\x1E\xA0\x00\x5F\x8B\x8B\x0C\x07", 14);
        const std::string font =
            (halfUnits ? matrix : std::string()) +
            (strict ? static_cast<char>(privateDictionary.size() + 139) + offset(privateAt) + "\x12" : std::string());
        program += charset + fontSelect + cffIndex({font});
    }
    return program;
}

// A subset in PFB segments kept its name but lost the list of its glyphs ("CharSet missing for the Type1 subset"), and
// a Type 1 program with an empty glyph name, a cut CFF program, one with a number that strict readers refuse and ones
// whose header or font dictionary they refuse were copied as they came ("Font damaged"), in files that claimed PDF/A. A
// standard font stands in for those that cannot be written again.
TEST(EmbeddedFonts, PDFAOutputListsTheGlyphsOfASubsetAndRepairsOrReplacesADamagedProgram) {
    const std::string pfb = subsetInSegments();
    const std::string cut = cffPrograms().front().program.substr(0, 3000);
    const std::string unreadable = cffWithUnreadableNumber();
    const std::string withSubroutine = cffWithSubroutineAndUnreadableNumber();
    const std::string longHeader = cffOfASquare(false, false);
    // An encoding of its own that gives a code an empty name.
    std::string emptyName = extFont("NimbusRoman-Regular.t1");
    emptyName.replace(emptyName.find("/Encoding StandardEncoding def"), 30,
                      "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for dup 32 /space put dup 49 /one put "
                      "dup 50 /two put dup 80 /P put dup 97 /a put dup 100 /d put dup 105 /i put dup 127 / put "
                      "readonly def");
    // A glyph that the page does not show named by the empty name, and the last subroutine longer by a byte than it
    // says, as a producer that stored the program as text in another encoding wrote one.
    const std::string namelessGlyph =
        type1WithEncryptedPart([](std::string& plain) { plain.replace(plain.find("/yen "), 4, "/"); });
    const std::string longSubroutine = type1WithEncryptedPart([](std::string& plain) {
        const size_t subrs = plain.find("/Subrs ") + 7;
        const std::string last = "dup " + std::to_string(std::stoi(plain.substr(subrs)) - 1) + " ";
        const size_t length = plain.find(last, subrs) + last.size();
        plain.replace(length, plain.find(' ', length) - length, std::to_string(std::stoi(plain.substr(length)) - 1));
    });
    const auto plainDict = [](const std::string& program) {
        return "/Length1 " + std::to_string(program.size()) + " /Length2 0 /Length3 0";
    };
    const auto embedded = [](const std::string& dict, const std::string& program) {
        return [&dict, &program](test::PdfPageFile& pdf) { return std::to_string(pdf.addStream(dict, program)); };
    };
    const std::string type1Dict = "/Length1 " + std::to_string(pfb.size()) + " /Length2 0 /Length3 0";
    const std::string cffDict = "/Subtype /Type1C";
    const std::string greek = "/Encoding << /Type /Encoding /Differences [97 /alpha /beta] >>";
    const std::string widths = afmWidths(extFont("NimbusRoman-Regular.afm"));
    const std::string plain = extFont("NimbusRoman-Regular.t1");
    // A width a whole unit off is not the program's, though single precision can bring it within the unit.
    const auto unitShort = [](const std::string& array) {
        std::istringstream numbers(array.substr(1));
        std::string shorter = "[";
        for (int width = 0; numbers >> width;) shorter += " " + std::to_string(width - 1);
        return shorter + " ]";
    };
    std::string greekWidths = "[";
    for (int code = 32; code <= 126; ++code) greekWidths += code == 'a' ? " 631" : code == 'b' ? " 549" : " 600";
    greekWidths += " ]";
    const struct {
        const char* name;
        std::string input;
        int status;
        const char* shown;
        const char* said = "the program is damaged";
        /// Of a standard font that stands in, each glyph fitted to its width, for glyphs that the input's reader draws.
        bool otherShapes = false;
    } cases[] = {
        {"a Type 1 subset in segments", pageWithProgram("Type1", "FontFile", embedded(type1Dict, pfb), widths), 0,
         "Paid 12"},
        {"a CFF program cut short", pageWithProgram("Type1", "FontFile3", embedded(cffDict, cut), widths), 2, "Paid 12",
         "the program is damaged", true},
        {"a Type 1 program whose encoding gives a code an empty name",
         pageWithProgram("Type1", "FontFile", embedded(plainDict(emptyName), emptyName), widths,
                         "/Encoding /WinAnsiEncoding"),
         0, "Paid 12"},
        {"a Type 1 program whose widths the PDF gives a unit short",
         pageWithProgram("Type1", "FontFile", embedded(plainDict(plain), plain), unitShort(widths)), 0, "Paid 12"},
        {"a Type 1 program with a glyph of an empty name",
         pageWithProgram("Type1", "FontFile", embedded(plainDict(namelessGlyph), namelessGlyph), widths), 2, "Paid 12",
         "a glyph of it has an empty name", true},
        {"a Type 1 program with a subroutine longer than it says",
         pageWithProgram("Type1", "FontFile", embedded(plainDict(longSubroutine), longSubroutine), widths), 2,
         "Paid 12", "a subroutine or glyph of it is longer than it says", true},
        {"a CFF program under a header longer than strict readers read",
         pageWithProgram("Type1", "FontFile3", embedded(cffDict, longHeader), greekWidths,
                         "/Encoding << /Type /Encoding /Differences [97 /space] >>", "(aaa) (a)"),
         2, "", "its header is longer than its four bytes", true},
        {"a CID-keyed CFF program whose font dictionary lacks its private dictionary",
         pageInCIDFont("CIDFontType0", "FontFile3", cffOfASquare(true, false), "/Subtype /CIDFontType0C", false), 2, "",
         "a font dictionary of it has no private dictionary", true},
        {"a CID-keyed CFF program that strict readers read",
         pageInCIDFont("CIDFontType0", "FontFile3", cffOfASquare(true, true), "/Subtype /CIDFontType0C", false), 0, ""},
        {"a CID font of CFF glyphs whose widths the PDF gives otherwise",
         pageInCIDFont("CIDFontType0", "FontFile3", cffPrograms().front().program, "/Subtype /CIDFontType0C", false), 0,
         ""},
        {"a CFF program with a number that strict readers refuse",
         pageWithProgram("Type1", "FontFile3", embedded(cffDict, unreadable), greekWidths, greek, "(abba) (baab)"), 0,
         "αββα"},
        {"a CFF program that draws by a subroutine, with such a number",
         pageWithProgram("Type1", "FontFile3", embedded(cffDict, withSubroutine), greekWidths,
                         "/Encoding << /Type /Encoding /Differences [97 /space] >>", "(aaa) (a)"),
         0, ""},
    };
    for (const auto& [name, input, status, shown, said, otherShapes] : cases) {
        SCOPED_TRACE(name);
        const test::Converter converter;
        const ConvertedPage page = convertAndCompare(converter, input, "-PDFA");
        EXPECT_EQ(page.result.status, status) << page.said;
        EXPECT_EQ(page.pdfaFindings, "");
        EXPECT_THAT(page.text, HasSubstr(shown));
        // A standard font that stands in looks otherwise.
        if (status == 0) {
            EXPECT_LT(page.differing, 60);
        }
        if (!otherShapes) {
            EXPECT_EQ(page.lostSquares, 0);
        }
        if (status != 0) {
            EXPECT_THAT(page.said, HasSubstr(std::string("cannot be used (") + said));
        }
    }
}

// A font dictionary of a CID-keyed CFF program may measure its glyphs in units of its own, as the whole font does not.
// PDF/A output gave the dictionary widths in the whole font's units, twice the glyphs' advances, and text readers set
// each letter of a word apart ("A B C 1 2 3").
TEST(EmbeddedFonts, PDFAOutputGivesACIDFontTheWidthsOfItsGlyphsInTheUnitsOfTheirFontDictionary) {
    const std::string input = pageInCIDFont("CIDFontType0", "FontFile3", cffOfASquare(true, true, true),
                                            "/Subtype /CIDFontType0C", false, false, "/DW 500");
    const test::Converter converter;
    const ConvertedPage page = convertAndCompare(converter, input, "-PDFA");
    EXPECT_EQ(page.result.status, 0) << page.said;
    EXPECT_EQ(page.pdfaFindings, "");
    EXPECT_EQ(page.lostSquares, 0);
    const std::string objects =
        test::outputOf({"qpdf", "--qdf", "--object-streams=disable", converter.onlyOutput(), "-"});
    EXPECT_TRUE(std::regex_search(objects, std::regex(R"(/W \[\s*1\s*\[\s*500\s*\])")));
}

/// A glyph as a reader draws it: where it starts and how far the reader moves on after it, in points, and what the
/// font maps it to.
struct DrawnGlyph {
    double x = 0, advance = 0;
    char32_t unicode = 0;
};

/// Records the glyphs of a page as the PDF library draws them.
class GlyphRecorder : public OutputDev {
public:
    bool upsideDown() override { return false; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    void drawChar(GfxState* /*state*/, double x, double /*y*/, double dx, double /*dy*/, double /*originX*/,
                  double /*originY*/, CharCode /*code*/, int /*nBytes*/, const Unicode* u, int uLen) override {
        glyphs.push_back({x, dx, uLen > 0 ? static_cast<char32_t>(u[0]) : 0});
    }
    std::vector<DrawnGlyph> glyphs;
};

std::vector<DrawnGlyph> drawnGlyphsOf(const std::string& pdf) {
    // The library's settings of the tests that come after are theirs to make.
    const bool ownSettings = !woxXPDFParams::current();
    if (ownSettings) woxXPDFParams::create(nullptr, "/");
    GlyphRecorder recorder;
    {
        PDFDoc document(std::make_unique<GooString>(pdf));
        if (document.isOk()) document.displayPage(&recorder, 1, 72, 72, 0, true, false, false);
    }
    if (ownSettings) woxXPDFParams::destroy();
    return std::move(recorder.glyphs);
}

/// The characters and their widths of a line in a face wider than the standard faces: a CJK face's Latin letters.
struct WideLine {
    std::u32string text;
    std::vector<int> widths;
};
const WideLine kWideLine = {U"Hello World", {859, 549, 324, 324, 594, 258, 1047, 594, 454, 324, 617}};
constexpr double kWideLineSize = 16;

/// The line at 16 points in a CID font by Identity-H of the program, whose character ids 1 on stand for its
/// characters and have its widths.
std::string wideLineInCIDFont(const std::string& program, const std::string& fileDict, const WideLine& line) {
    test::PdfPageFile pdf;
    std::string toUnicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Adobe-Identity-UCS def /CMapType 2 "
        "def 1 begincodespacerange <0000> <FFFF> endcodespacerange " +
        std::to_string(line.text.size()) + " beginbfchar\n";
    std::string codes, widths;
    for (size_t i = 0; i < line.text.size(); ++i) {
        toUnicode += formatText("<%04zX> <%04X>\n", i + 1, static_cast<unsigned>(line.text[i]));
        codes += formatText("%04zX", i + 1);
        widths += " " + std::to_string(line.widths[i]);
    }
    toUnicode += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    const std::string unicode = std::to_string(pdf.addStream("", toUnicode));
    const std::string file = std::to_string(pdf.addStream(fileDict, program));
    const std::string glyphs = std::to_string(pdf.add(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /GHIJKL+Hanzi /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> /W [1 [" +
        widths + "]] /FontDescriptor " + descriptor(pdf, "GHIJKL+Hanzi", "/FontFile3 " + file + " 0 R") + " 0 R >>"));
    const int font = pdf.add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /GHIJKL+Hanzi /Encoding /Identity-H "
        "/DescendantFonts [" +
        glyphs + " 0 R] /ToUnicode " + unicode + " 0 R >>");
    return pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>",
                    formatText("BT /F %g Tf 10 140 Td <%s> Tj ET", kWideLineSize, codes.c_str()));
}

// A standard font that stood in for a damaged program set each glyph in its own width at the input's place, so that
// the letters of a word stood apart, to the eye and to readers ("H e llo W or ld").
TEST(EmbeddedFonts, AStandardFontThatStandsInSetsTheGlyphsOfAWordEdgeToEdgeAtTheInputsWidths) {
    const std::string noProgram(4096, 'x');
    const struct {
        const char* name;
        std::string input;
        std::vector<const char*> roads;
    } cases[] = {
        {"a CID-keyed CFF program whose font dictionary lacks its private dictionary",
         wideLineInCIDFont(cffOfASquare(true, false), "/Subtype /CIDFontType0C", kWideLine),
         {"-PDFA"}},
        {"a CID font of no program at all",
         wideLineInCIDFont(noProgram, "/Subtype /CIDFontType0C", kWideLine),
         {"-PDF", "-c", "-PDFA"}},
    };
    for (const auto& [name, input, roads] : cases) {
        for (const char* road : roads) {
            SCOPED_TRACE(std::string(name) + " " + road);
            const test::Converter converter;
            const ConvertedPage page = convertAndCompare(converter, input, road);
            EXPECT_EQ(page.result.status, 2) << page.said;
            EXPECT_THAT(page.said, HasSubstr("a standard font stands in"));
            EXPECT_EQ(page.pdfaFindings, "");
            EXPECT_THAT(page.text, HasSubstr("Hello World"));
            const std::vector<DrawnGlyph> glyphs = drawnGlyphsOf(converter.onlyOutput());
            ASSERT_EQ(glyphs.size(), kWideLine.text.size());
            for (size_t i = 0; i < glyphs.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(glyphs[i].unicode, kWideLine.text[i]);
                if (kWideLine.text[i] == U' ') continue;
                // Within the hundredth by which a face of the same metrics may differ.
                const double width = kWideLine.widths[i] * kWideLineSize / 1000;
                EXPECT_NEAR(glyphs[i].advance, width, width / 100);
                if (i + 1 < glyphs.size()) {
                    EXPECT_NEAR(glyphs[i + 1].x - glyphs[i].x, width, 0.01);
                }
            }
        }
    }
}

// A standard font showed the characters it has no glyph for, such as Japanese, as question marks, which readers then
// read too.
TEST(EmbeddedFonts, AStandardFontThatStandsInShowsACharacterItLacksAsAQuestionMarkThatReadersReadAsTheCharacter) {
    const WideLine japanese = {U"準会場 Ok", {1000, 1000, 1000, 224, 760, 540}};
    const std::string input = wideLineInCIDFont(std::string(4096, 'x'), "/Subtype /CIDFontType0C", japanese);
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        EXPECT_EQ(page.result.status, 2) << page.said;
        EXPECT_THAT(page.said, AllOf(HasSubstr("no glyph for the character U+6E96; it shows as ?"), HasSubstr("U+4F1A"),
                                     HasSubstr("U+5834")));
        EXPECT_EQ(page.pdfaFindings, "");
        EXPECT_THAT(page.text, HasSubstr("準会場 Ok"));
    });
    const test::Converter converter;
    convertAndCompare(converter, input, "-PDFA");
    const std::vector<DrawnGlyph> glyphs = drawnGlyphsOf(converter.onlyOutput());
    ASSERT_EQ(glyphs.size(), japanese.text.size());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Its own shape, at the place of the character.
        EXPECT_EQ(glyphs[i].unicode, U'?');
        EXPECT_LT(glyphs[i].advance, japanese.widths[i] * kWideLineSize / 1000 * 0.7);
        EXPECT_NEAR(glyphs[i + 1].x - glyphs[i].x, japanese.widths[i] * kWideLineSize / 1000, 0.01);
    }
}

TEST(EmbeddedFonts, TextDrawnAsAnImageKeepsTheGlyphsThatReachBeyondTheirAdvance) {
    // The bar of a radical reaches 0.59 em past its advance, and the font's box says so.
    std::string widths = "[";
    for (int code = 32; code <= 126; ++code) widths += code == 'a' ? " 631" : code == 'b' ? " 549" : " 500";
    widths += " ]";
    const std::string input = pageWithProgram(
        "Type1", "FontFile3",
        [&](test::PdfPageFile& pdf) {
            return std::to_string(pdf.addStream("/Subtype /OpenType", extFont("StandardSymbolsPS.otf")));
        },
        widths, "/Encoding << /Type /Encoding /Differences [97 /alpha /beta /radicalex] >>", "(abc) (cab)");
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        EXPECT_EQ(page.result.status, 2) << page.said;
        EXPECT_THAT(page.result.out + page.result.err, HasSubstr("Quill"));
        EXPECT_EQ(page.lostSquares, 0);
        EXPECT_LT(page.differingSquares, 6);
    });
}

// The page image of an uncoded road draws the page with the PDF library, which draws such text in a face of its own
// or in the one that the mapping gives, as the library does for a font that is not embedded.
TEST(EmbeddedFonts, AnUncodedPageImageKeepsTextWhoseProgramOfAnyKindCannotBeRead) {
    const std::string garbage(4096, 'x');
    const auto program = [&](const std::string& dict) {
        return [&garbage, dict](test::PdfPageFile& pdf) { return std::to_string(pdf.addStream(dict, garbage)); };
    };
    const std::string widths = afmWidths(extFont("NimbusRoman-Italic.afm"));
    const std::pair<const char*, std::string> pages[] = {
        {"Type 1", pageWithProgram("Type1", "FontFile", program("/Length1 4096 /Length2 0 /Length3 0"), widths)},
        {"Type 1C", pageWithProgram("Type1", "FontFile3", program("/Subtype /Type1C"), widths)},
        {"CID TrueType", pageInCIDFont("CIDFontType2", "FontFile2", garbage, "/Length1 4096", false)},
        {"CID CFF", pageInCIDFont("CIDFontType0", "FontFile3", garbage, "/Subtype /CIDFontType0C", false)},
    };
    for (const auto& [kind, input] : pages) {
        SCOPED_TRACE(kind);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, {"-TIFF", "-G4", "-pr:150", "-nco"}, "kind.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr(" cannot be read"));
        ASSERT_EQ(converter.outputs().size(), 1U);
        EXPECT_GT(inkOf(test::GreyPage(test::greyPictureOf(converter.onlyOutput()))), 200);
    }
}

TEST(EmbeddedFonts, ACIDFontWithACFFProgramKeepsItsGlyphs) {
    for (const CFFProgram& cff : cffPrograms()) {
        const std::string subtype = cff.subtype == std::string("Type1C") ? "CIDFontType0C" : cff.subtype;
        const std::string input = pageInCIDFont("CIDFontType0", "FontFile3", cff.program, "/Subtype /" + subtype, true);
        for (const char* road : kPDFRoads) {
            SCOPED_TRACE(subtype + " " + road);
            const test::Converter converter;
            const ConvertedPage page = convertAndCompare(converter, input, road);
            ASSERT_EQ(page.result.status, 0) << page.said;
            EXPECT_THAT(page.fonts, AllOf(HasSubstr("CID Type 0C"), Not(HasSubstr("Liberation"))));
            // The glyphs of this program have names, which give their characters.
            EXPECT_THAT(page.text, HasSubstr("∀"));
            EXPECT_LT(page.differing, 60);
            EXPECT_EQ(page.pdfaFindings, "");
        }
    }
}

/// A TrueType program whose glyphs have no names, as the subsets of CJK fonts in PDF files often are.
std::string withoutGlyphNames(std::string trueType) {
    const auto u16 = [&](size_t at) {
        return static_cast<unsigned char>(trueType[at]) << 8 | static_cast<unsigned char>(trueType[at + 1]);
    };
    for (size_t table = 0; table < static_cast<size_t>(u16(4)); ++table) {
        const size_t record = 12 + 16 * table;
        if (trueType.compare(record, 4, "post") != 0) continue;
        const size_t offset = static_cast<size_t>(u16(record + 8)) << 16 | u16(record + 10);
        trueType.replace(offset, 4, std::string("\0\3\0\0", 4));
        return trueType;
    }
    throw std::runtime_error("no post table");
}

TEST(EmbeddedFonts, ADamagedCFFProgramOfACIDFontInAnEncodingOfItsCollectionCostsNoMoreThanItsText) {
    // The library steps over a first byte that is not the CFF version, as some producers put a blank there.
    test::PdfPageFile pdf;
    const int program = pdf.addStream("/Subtype /CIDFontType0C", "a program");
    const int font = pdf.add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /90ms-RKSJ-H /DescendantFonts [<< /Type "
        "/Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) "
        "/Supplement 2 >> /FontDescriptor " +
        descriptor(pdf, "Ryumin-Light", "/FontFile3 " + std::to_string(program) + " 0 R") + " 0 R >>] >>");
    const std::string input =
        pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>", "BT /F 24 Tf 10 100 Td <8240824182428243> Tj ET");
    for (const std::vector<std::string>& road :
         std::vector<std::vector<std::string>>{{"-PDF"}, {"-AFP"}, {"-TIFF", "-G4"}, {"-ASCII"}}) {
        SCOPED_TRACE(road.front());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, road, "damaged.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_EQ(converter.outputs().size(), 1U);
    }
}

TEST(EmbeddedFonts, ACIDFontWithoutUnicodeOrWidthsKeepsItsGlyphsAndSaysOnceThatItHasNoUnicode) {
    const std::string program = withoutGlyphNames(extFont("LiberationSerif-Italic.ttf"));
    const std::string input =
        pageInCIDFont("CIDFontType2", "FontFile2", program, "/Length1 " + std::to_string(program.size()), false);
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_LT(page.differing, 60);
        EXPECT_EQ(page.pdfaFindings, "");
        // Twenty characters on two lines, and one warning.
        EXPECT_EQ(occurrences(page.result.out + page.result.err, "Hanzi"), 1) << page.said;
        EXPECT_THAT(page.said, HasSubstr("Unicode"));
        // Its characters are unknown: the text layer holds what the input's does, a code for each glyph, though it
        // may space them otherwise.
        EXPECT_EQ(withoutSpaces(page.text), withoutSpaces(page.inputText));
    });
}

// ASCII output writes text by its characters alone, and such text has none: its loss is said, once. HTML output
// shows the glyphs in a picture of their part of the page, as AFP output does.
TEST(EmbeddedFonts, ACIDFontWithoutUnicodeLosesItsTextOnlyInASCIIOutputAndSaysSo) {
    const std::string program = withoutGlyphNames(extFont("LiberationSerif-Italic.ttf"));
    const std::string input =
        pageInCIDFont("CIDFontType2", "FontFile2", program, "/Length1 " + std::to_string(program.size()), false);
    const test::Converter ascii;
    const test::ProcessResult result = ascii.convert(input, {"-ASCII"}, "input.pdf");
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_EQ(occurrences(result.out + result.err, "Hanzi"), 1) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("keeps its glyphs")));

    const test::Converter html;
    const test::ProcessResult written = html.convert(input, {"-HTML"}, "input.pdf");
    EXPECT_EQ(written.status, 0) << written.out << written.err;
    EXPECT_THAT(test::readFile(html.outputPath("input.html")), HasSubstr("<img src="));
}

/// A TrueType collection of the programs, in their order: the header, the offset of each face's directory, and each
/// program whole, its tables' offsets moved to where it now lies.
std::string collectionOf(const std::vector<std::string>& programs) {
    const auto put32 = [](std::string& to, size_t at, uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) to[at + byte] = static_cast<char>(value >> (24 - 8 * byte));
    };
    const auto get32 = [](const std::string& from, size_t at) {
        uint32_t value = 0;
        for (int byte = 0; byte < 4; ++byte) value = value << 8 | static_cast<unsigned char>(from[at + byte]);
        return value;
    };
    std::string collection("ttcf\0\1\0\0", 8);
    collection.resize(12 + 4 * programs.size());
    put32(collection, 8, static_cast<uint32_t>(programs.size()));
    for (size_t face = 0; face < programs.size(); ++face) {
        std::string program = programs[face];
        const auto start = static_cast<uint32_t>(collection.size());
        put32(collection, 12 + 4 * face, start);
        const size_t tables = static_cast<unsigned char>(program[4]) << 8 | static_cast<unsigned char>(program[5]);
        for (size_t table = 0; table < tables; ++table) {
            put32(program, 12 + 16 * table + 8, get32(program, 12 + 16 * table + 8) + start);
        }
        collection += program;
    }
    return collection;
}

TEST(EmbeddedFonts, ACIDFontWhoseProgramIsACollectionShowsTheGlyphsOfItsFirstFace) {
    // The second face would show upright glyphs of other widths.
    const std::string program =
        collectionOf({extFont("LiberationSerif-Italic.ttf"), extFont("LiberationSans-Regular.ttf")});
    const std::string input =
        pageInCIDFont("CIDFontType2", "FontFile2", program, "/Length1 " + std::to_string(program.size()), true);
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_THAT(page.said, Not(HasSubstr("cannot be used")));
        EXPECT_THAT(page.fonts, HasSubstr("LiberationSerif-Italic"));
        EXPECT_LT(page.differing, 60);
        EXPECT_EQ(page.pdfaFindings, "");
    });
    const test::TempDir dir;
    const test::GreyPage original(test::greyPdfPageOf(dir.write("input.pdf", input)));
    onEveryPageImageRoad(input,
                         [&](const test::GreyPage& image) { EXPECT_LT(test::differingSquares(original, image), 15); });
}

/// Converts a page of ten glyphs that the Unicode table maps to `nothing`, and ten that it maps to letters, on every
/// road.
void checkGlyphsMappedTo(const char* nothing) {
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    std::string toUnicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Adobe-Identity-UCS def /CMapType 2 "
        "def 1 begincodespacerange <0000> <FFFF> endcodespacerange 20 beginbfchar\n";
    for (int glyph = 1; glyph <= 10; ++glyph) {
        toUnicode += formatText("<%04X> <%s>\n<%04X> <%04X>\n", glyph, nothing, glyph + 35, 'A' + glyph - 1);
    }
    toUnicode += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    const std::string input = pageInCIDFont("CIDFontType2", "FontFile2", program,
                                            "/Length1 " + std::to_string(program.size()), true, false, {}, toUnicode);
    const test::TempDir dir;
    const test::GreyPage original(test::greyPdfPageOf(dir.write("input.pdf", input)));
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_LT(page.differingSquares, 8);
        EXPECT_THAT(page.text, HasSubstr("ABCDEFGHIJ"));
    });
    onEveryPageImageRoad(input,
                         [&](const test::GreyPage& image) { EXPECT_LT(test::differingSquares(original, image), 8); });
    const test::Converter converter;
    const test::ProcessResult afp = converter.convert(input, {"-AFP"}, "nothing.pdf");
    EXPECT_EQ(afp.status, 0) << afp.out << afp.err;
    std::filesystem::create_directories(converter.dir / "back");
    const test::ProcessResult back = converter.run({"-c", "-op:" + converter.dir / "back", converter.onlyOutput()});
    ASSERT_EQ(back.status, 0) << back.out << back.err;
    // The ten glyphs of the first line, lost, leave some twenty squares bare.
    EXPECT_LT(test::lostSquares(original, test::greyPdfPageOf(converter.dir / "back/nothing.pdf")), 4);
    // The outputs of text alone have nothing to show for them, and say so.
    for (const char* road : {"-ASCII", "-HTML"}) {
        SCOPED_TRACE(road);
        const test::Converter text;
        const test::ProcessResult written = text.convert(input, {road}, "nothing.pdf");
        EXPECT_EQ(written.status, 2) << written.out << written.err;
        EXPECT_THAT(written.out + written.err, HasSubstr("the text leaves their characters out"));
        EXPECT_THAT(test::readFile(text.outputEndingIn(road == std::string("-HTML") ? ".html" : ".txt")),
                    HasSubstr("ABCDEFGHIJ"));
    }
}

// Some producers map glyphs that have no character to U+0000, others to the replacement character U+FFFD, which tells
// no more: AFP output, whose fonts have characters, not glyphs, draws the line of such glyphs as an image of its place,
// and the outputs of text alone say that they leave them out.
TEST(EmbeddedFonts, GlyphsThatTheUnicodeTableMapsToNothingAreDrawnFromTheProgramOnEveryRoad) {
    for (const char* nothing : {"0000", "FFFD"}) {
        SCOPED_TRACE(nothing);
        checkGlyphsMappedTo(nothing);
    }
}

TEST(EmbeddedFonts, TextInAVerticalCIDFontRunsDownThePageInEveryOutput) {
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    const std::string input =
        pageInCIDFont("CIDFontType2", "FontFile2", program, "/Length1 " + std::to_string(program.size()), false, true);
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        // Drawn as an image, its words are no longer text, which the run must say once, naming the font.
        EXPECT_EQ(page.result.status, 2) << page.said;
        EXPECT_EQ(occurrences(page.result.out + page.result.err, "Hanzi"), 1) << page.said;
        // Written along a baseline, the glyphs of each column would stand in a row across the page (80 squares).
        EXPECT_LT(page.differingSquares, 15);
        EXPECT_EQ(page.pdfaFindings, "");
    });
    const test::Converter converter;
    const test::ProcessResult result = converter.convert(input, {"-PNG", "-pr:72"}, "vertical.pdf");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    ASSERT_EQ(converter.outputs().size(), 1U);
    const test::TempDir dir;
    EXPECT_LT(test::differingSquares(test::greyPictureOf(converter.onlyOutput()),
                                     test::greyPdfPageOf(dir.write("input.pdf", input))),
              15);
    // A page image shows the text whole; the other outputs of text lose its words too.
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("Hanzi")));
    for (const char* road : {"-AFP", "-ASCII"}) {
        SCOPED_TRACE(road);
        const test::Converter text;
        const test::ProcessResult written = text.convert(input, {road}, "vertical.pdf");
        EXPECT_EQ(written.status, 2) << written.out << written.err;
        EXPECT_THAT(written.out + written.err, HasSubstr("Hanzi"));
    }
}

// A negative horizontal scale sets the text from right to left, each glyph mirrored, as readers draw it.
TEST(EmbeddedFonts, TextOfANegativeHorizontalScaleRunsBackwardsMirroredInEveryOutput) {
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    test::PdfPageFile pdf;
    const int file = pdf.addStream("/Length1 " + std::to_string(program.size()), program);
    const int font = pdf.add(
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Quill /FirstChar 32 /LastChar 126 "
        "/Widths " +
        afmWidths(extFont("NimbusRoman-Italic.afm")) + " /Encoding /WinAnsiEncoding /FontDescriptor " +
        descriptor(pdf, "ABCDEF+Quill", "/FontFile2 " + std::to_string(file) + " 0 R") + " 0 R >>");
    // The scale is of the text state, which the end of a text object keeps.
    const std::string input = pdf.text("/Font << /F " + std::to_string(font) + " 0 R >>",
                                       "BT /F 30 Tf -100 Tz 180 140 Td (Paid 12) Tj ET BT 190 80 Td (Quill) Tj ET");
    const test::TempDir dir;
    const test::GreyPage original(test::greyPdfPageOf(dir.write("input.pdf", input)));
    // Glyphs set forwards from the start of the line would leave its squares bare, and ink some twenty others.
    onEveryPDFRoad(input, [&](const ConvertedPage& page) {
        ASSERT_EQ(page.result.status, 0) << page.said;
        EXPECT_LT(page.differingSquares, 8);
        EXPECT_EQ(page.pdfaFindings, "");
    });
    onEveryPageImageRoad(input,
                         [&](const test::GreyPage& image) { EXPECT_LT(test::differingSquares(original, image), 8); });
    // AFP text cannot mirror its characters: AFP output draws such text as an image, and says that its words are lost.
    const test::Converter converter;
    const test::ProcessResult afp = converter.convert(input, {"-AFP"}, "backwards.pdf");
    EXPECT_EQ(afp.status, 2) << afp.out << afp.err;
    std::filesystem::create_directories(converter.dir / "back");
    const test::ProcessResult back = converter.run({"-c", "-op:" + converter.dir / "back", converter.onlyOutput()});
    ASSERT_EQ(back.status, 0) << back.out << back.err;
    // The image is placed on the pels of 240 dpi that it was cut from, so its edges fall otherwise than the glyphs'
    // at 72 dpi; text set forwards inks some twenty other squares.
    EXPECT_LT(test::differingSquares(original, test::greyPdfPageOf(converter.dir / "back/backwards.pdf")), 12);
}

TEST(EmbeddedFonts, ACIDFontGivesTheCharactersThatItsWidthsLeaveOutItsDefaultWidthInEveryOutput) {
    // The first line is of glyphs 1 to 10, which the /W array leaves at the default width of 1000.
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    const std::string input =
        pageInCIDFont("CIDFontType2", "FontFile2", program, "/Length1 " + std::to_string(program.size()), false, false,
                      "/DW 1000 /W [36 [500 500 500 500 500 500 500 500 500 500]]");
    const test::TempDir dir;
    const test::GreyPage original(test::greyPdfPageOf(dir.write("input.pdf", input)));
    onEveryPageImageRoad(input, [&](const test::GreyPage& image) {
        // Glyphs piled up at the start of the line would leave most of its squares bare.
        EXPECT_LT(test::lostSquares(original, image), 4);
        EXPECT_LT(test::differingSquares(original, image), 15);
    });
    // AFP output draws the line whose glyphs have no Unicode values as an image of its place, which must hold all
    // ten: 160 points, at 240 pixels per inch. Its words are then lost, which the status says. Read back, its dark
    // pixels are a stencil.
    const test::Converter converter;
    ASSERT_EQ(converter.convert(input, {"-AFP"}, "widths.pdf").status, 2);
    std::filesystem::create_directories(converter.dir / "back");
    const test::ProcessResult back = converter.run({"-c", "-op:" + converter.dir / "back", converter.onlyOutput()});
    ASSERT_EQ(back.status, 0) << back.out << back.err;
    const std::string images = test::outputOf({"pdfimages", "-list", converter.dir / "back/widths.pdf"});
    EXPECT_THAT(images, testing::ContainsRegex(" stencil +(5[3-9][0-9]|[6-9][0-9][0-9]) ")) << images;
}

TEST(EmbeddedFonts, ACIDFontOfOnlyADefaultWidthSpacesItsGlyphsByItOnPageImages) {
    // Glyphs of about half an em, a full em apart: at their own advances the lines would end half way.
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    const std::string input =
        pageInCIDFont("CIDFontType2", "FontFile2", program, "/Length1 " + std::to_string(program.size()), false);
    ASSERT_THAT(input, HasSubstr("/DW 1000"));
    const test::TempDir dir;
    const test::GreyPage original(test::greyPdfPageOf(dir.write("input.pdf", input)));
    onEveryPageImageRoad(input, [&](const test::GreyPage& image) {
        EXPECT_LT(test::lostSquares(original, image), 4);
        EXPECT_LT(test::differingSquares(original, image), 15);
    });
}

TEST(EmbeddedFonts, ACodeThatTheWidthsOfAFontOfOneByteCodesLeaveOutDoesNotMoveThePenBackInEveryOutput) {
    // The widths give "l" none: the PDF's missing width, 0, sets the l's of a word on one place, as a viewer does.
    // An advance of -1 would draw each letter after one back over those before, and the line would end short.
    // Helvetica's face, which AFP output sets the font in.
    std::string widths = afmWidths(extFont("NimbusSans-Regular.afm"));
    const size_t l = [&] {
        size_t at = 1;
        for (int code = 32; code < 'l'; ++code) at = widths.find(' ', at + 1);
        return at;
    }();
    widths.replace(l + 1, widths.find(' ', l + 1) - l - 1, "0");
    const std::string input = pageWithProgram(
        "Type1", "FontFile",
        [&](test::PdfPageFile& pdf) { return type1FontFile(pdf, extFont("NimbusSans-Regular.t1")); }, widths, "",
        "(Paid) (Quillllllllll Quill)");
    const test::TempDir dir;
    const int end = test::rightmostInk(test::greyPdfPageOf(dir.write("input.pdf", input)));
    onEveryPageImageRoad(input, [&](const test::GreyPage& image) { EXPECT_NEAR(test::rightmostInk(image), end, 3); });
    for (const char* road : kPDFRoads) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        ASSERT_EQ(converter.convert(input, {road}, "widths.pdf").status, 0);
        EXPECT_NEAR(test::rightmostInk(test::greyPdfPageOf(converter.onlyOutput())), end, 3);
    }
    const test::Converter converter;
    ASSERT_EQ(converter.convert(input, {"-AFP"}, "widths.pdf").status, 0);
    std::filesystem::create_directories(converter.dir / "back");
    const test::ProcessResult back = converter.run({"-c", "-op:" + converter.dir / "back", converter.onlyOutput()});
    ASSERT_EQ(back.status, 0) << back.out << back.err;
    EXPECT_NEAR(test::rightmostInk(test::greyPdfPageOf(converter.dir / "back/widths.pdf")), end, 3);
}

TEST(EmbeddedFonts, EveryTextInTheProgramOfTheInputLogsThatProgramAsItsFont) {
    const std::string program = extFont("LiberationSerif-Italic.ttf");
    test::PdfPageFile pdf;
    const std::string file = std::to_string(pdf.addStream("/Length1 " + std::to_string(program.size()), program));
    const std::string font = std::to_string(
        pdf.add("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Quill /FirstChar 32 /LastChar 126 /Widths " +
                afmWidths(extFont("NimbusRoman-Italic.afm")) + " /Encoding /WinAnsiEncoding /FontDescriptor " +
                descriptor(pdf, "ABCDEF+Quill", "/FontFile2 " + file + " 0 R") + " 0 R >>"));
    // Of two sizes, so that the log names the font of each.
    const std::string input = pdf.text("/Font << /F " + font + " 0 R >>",
                                       "BT /F 30 Tf 10 140 Td (Paid 12) Tj ET BT /F 20 Tf 10 80 Td (Quill) Tj ET");
    const test::Converter converter;
    ASSERT_EQ(converter.convert(input, {"-PDF", "-lf"}, "embedded.pdf").status, 0);
    const std::string log = converter.logs();
    EXPECT_EQ(occurrences(log, "-->UsedFont="), 2) << log;
    EXPECT_EQ(occurrences(log, ", TT, Emb"), 2) << log;
}

/// A line "Pay 12" and a word "iego" in a symbolic Type 1 font without a ToUnicode map, whose differences give codes
/// of the word the names of `differences`.
std::string pageOfNamedGlyphs(const std::string& differences) {
    const std::string input = pageWithProgram(
        "Type1", "FontFile",
        [&](test::PdfPageFile& pdf) { return type1FontFile(pdf, extFont("NimbusRoman-Regular.t1")); },
        afmWidths(extFont("NimbusRoman-Regular.afm")),
        "/Encoding << /Type /Encoding /Differences [" + differences + "] >>", "(Pay 12) (iego)");
    // Of the same length, which keeps the offsets of the cross-reference table.
    return replaced(input, "/Flags 32", "/Flags 4 ");
}

/// The text of the page on each road that writes text: PDF, AFP (read back to PDF), ASCII and HTML, the last three
/// of which must end with `status`, the roads to PDF with 0.
std::map<std::string, std::string> textOnEveryRoad(const std::string& input, int status) {
    std::map<std::string, std::string> texts;
    for (const char* road : {"-PDF", "-c", "-PDFA", "-AFP", "-ASCII", "-HTML"}) {
        SCOPED_TRACE(road);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(input, {road}, "named.pdf");
        EXPECT_EQ(result.status, std::string(road).starts_with("-PDF") || std::string(road) == "-c" ? 0 : status)
            << result.out << result.err;
        // An HTML page has the pictures of its raster blocks beside it.
        const bool html = std::string(road) == "-HTML";
        if (!html && converter.outputs().size() != 1) continue;
        std::string& text = texts[road];
        if (std::string(road) == "-AFP") {
            std::filesystem::create_directories(converter.dir / "back");
            const test::ProcessResult back =
                converter.run({"-c", "-op:" + converter.dir / "back", converter.onlyOutput()});
            EXPECT_EQ(back.status, 0) << back.out << back.err;
            text = test::outputOf({"pdftotext", "-enc", "UTF-8", converter.dir / "back/named.pdf", "-"});
        } else if (std::string(road) == "-ASCII" || html) {
            text = test::readFile(html ? converter.outputEndingIn(".html") : converter.onlyOutput());
            text += result.out + result.err;
        } else {
            text = test::outputOf({"pdftotext", "-enc", "UTF-8", converter.onlyOutput(), "-"});
        }
    }
    return texts;
}

TEST(EmbeddedFonts, SmallCapitalsOfASymbolicFontWithoutUnicodeKeepTheirLettersOnEveryRoad) {
    // Each small capital names its letter before the period.
    const std::map<std::string, std::string> texts =
        textOnEveryRoad(pageOfNamedGlyphs("101/e.sc 103/g.sc 105/i.sc 111/o.sc"), 0);
    ASSERT_EQ(texts.size(), 6U);
    for (const auto& [road, text] : texts) EXPECT_THAT(text, AllOf(HasSubstr("Pay 12"), HasSubstr("iego"))) << road;
}

TEST(EmbeddedFonts, AGlyphNameWithoutAUnicodeValueIsSaidToBeLeftOutOfTheTextFile) {
    // Only "zzqq" has no letter, which the text of ASCII and HTML output leaves out; the other roads draw the word as
    // an image or keep the font's glyphs.
    const std::map<std::string, std::string> texts =
        textOnEveryRoad(pageOfNamedGlyphs("101/e.sc 103/g.sc 105/i.sc 111/zzqq"), 2);
    for (const char* road : {"-ASCII", "-HTML"}) {
        ASSERT_TRUE(texts.contains(road)) << road;
        EXPECT_THAT(texts.at(road), AllOf(HasSubstr("ieg"), HasSubstr("The font Quill names glyphs that have no "
                                                                      "Unicode value")))
            << road;
        EXPECT_EQ(occurrences(texts.at(road), "no Unicode value"), 1) << road;
    }
}

// Codes whose glyphs the program lacks, and character id 0, show .notdef, which PDF/A refuses ("Glyph error"): such
// files claimed PDF/A. The glyphs are left out, and the text that they stand for is kept where they stood.
TEST(EmbeddedFonts, PDFAOutputShowsNoNotdefAndKeepsTheTextOfTheGlyphsLeftOut) {
    const std::string symbols = cffPrograms().front().program;
    std::string greekWidths = "[";
    for (int code = 32; code <= 126; ++code) greekWidths += code == 'a' ? " 631" : code == 'b' ? " 549" : " 600";
    greekWidths += " ]";
    const std::string withoutLatin = pageWithProgram(
        "Type1", "FontFile3",
        [&](test::PdfPageFile& pdf) { return std::to_string(pdf.addStream("/Subtype /Type1C", symbols)); }, greekWidths,
        "/Encoding << /Type /Encoding /Differences [97 /alpha /b] >>", "(abba) (baab)");
    // The second line begins with character id 0, the first ends with one that the program has no glyph for; both
    // of the same length as the ids that they replace.
    std::string cidInput = pageInCIDFont("CIDFontType0", "FontFile3", symbols, "/Subtype /CIDFontType0C", true);
    cidInput = replaced(replaced(cidInput, "<0024", "<0000"), "000A>", "7FFF>");
    const struct {
        const char* name;
        std::string input;
        const char* shown;
    } cases[] = {
        {"small capitals that a Type 1 program lacks", pageOfNamedGlyphs("101/e.sc 103/g.sc 105/i.sc 111/o.sc"),
         "iego"},
        {"a Latin letter that a CFF program of symbols lacks", withoutLatin, "αbbα"},
        {"character id 0 and one without a glyph in a CID font", cidInput, "∀"},
    };
    for (const auto& [name, input, shown] : cases) {
        SCOPED_TRACE(name);
        const test::Converter converter;
        const ConvertedPage page = convertAndCompare(converter, input, "-PDFA");
        EXPECT_EQ(page.result.status, 0) << page.said;
        EXPECT_EQ(page.pdfaFindings, "");
        EXPECT_THAT(page.text, HasSubstr(shown));
        EXPECT_EQ(page.lostSquares, 0);
        EXPECT_LT(page.differing, 60);
    }
}

TEST(EmbeddedFonts, ATemporaryFileThatCannotBeMadeIsNamedInTheFileError) {
    const std::string input = pageWithProgram(
        "Type1", "FontFile",
        [&](test::PdfPageFile& pdf) { return type1FontFile(pdf, extFont("NimbusRoman-Italic.t1")); },
        afmWidths(extFont("NimbusRoman-Italic.afm")));
    const test::Converter converter;
    // A directory whose path leaves no room for the name of a file in it, which fails as a full one would.
    std::string temporary = converter.dir / "t";
    while (temporary.size() < 4090) temporary += "/" + std::string(std::min<size_t>(200, 4090 - temporary.size()), 'd');
    std::filesystem::create_directories(temporary);
    const test::ProcessResult result = converter.convert(input, {"-PDF", "-tp:" + temporary + "/"}, "embedded.pdf");
    const std::string said = result.out + result.err + converter.logs();
    EXPECT_NE(result.status, 0);
    EXPECT_THAT(said, AllOf(HasSubstr("E098"), HasSubstr("Quill_"), Not(HasSubstr("Memory allocation"))));
}

}  // namespace
