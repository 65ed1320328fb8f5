// A long spool must fit in the memory of a short one: what a road keeps of a page must go when the page is written.

#include <gmock/gmock.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxHandles.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"
#include "tests/support/GreyPage.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/SanitizerOptions.h"

namespace test {
namespace {

using namespace afp;

std::string statementLine(int line) {
    return "Account 000" + std::to_string(line) + "  opening balance 1,234.56  closing balance 7,890.12";
}

/// One document of pages full of text, as a statement run gives them.
std::string afpStatements(int pages) {
    std::string lines;
    for (int line = 0; line < 120; ++line) lines += text(statementLine(line), 100, 100 + 20 * line);
    std::string content;
    for (int number = 1; number <= pages; ++number) content += page("P" + std::to_string(number), lines);
    return document(content);
}

/// The same as a PDF whose pages share one content stream.
std::string pdfStatements(int pages) {
    std::string lines = "BT /F1 8 Tf\n";
    for (int line = 0; line < 120; ++line) {
        lines += "1 0 0 1 40 " + std::to_string(780 - 6 * line) + " Tm (" + statementLine(line) + ") Tj\n";
    }
    lines += "ET\n";
    PdfText pdf;
    std::string kids;
    for (int number = 0; number < pages; ++number) kids += std::to_string(5 + number) + " 0 R ";
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.addStream("", lines);
    for (int number = 0; number < pages; ++number) {
        pdf.add(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents 4 0 R >>");
    }
    return pdf.text();
}

/// The same with private data of their producer on the pages, as layout programs leave it: one object that each
/// page's dictionary names, or a copy of it in each page's dictionary where `ownCopy` is set. A road that keeps what
/// the PDF library made of each page keeps a copy of the data for each, though the file holds it once; one that keeps
/// the dictionaries that it read to number the pages keeps every copy. Each statement has its bookmark, whose target
/// the library tells by making every page before the first is drawn.
std::string pdfStatementsWithPrivateData(int pages, bool ownCopy) {
    std::string data;
    for (int value = 0; value < 4000; ++value) data += std::to_string(value % 1000) + " ";
    const auto ref = [](int number) { return " " + std::to_string(number) + " 0 R "; };
    constexpr int kOutlines = 6;
    const int firstPage = kOutlines + 1 + pages;
    std::string kids;
    for (int number = 0; number < pages; ++number) kids += ref(firstPage + number);
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines" + ref(kOutlines) + ">>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.addStream("", "BT /F1 10 Tf 40 700 Td (" + statementLine(1) + ") Tj ET");
    pdf.add("<< /Layout << /LastModified (D:20261230) /Private [" + data + "] >> >>");
    pdf.add("<< /Type /Outlines /First" + ref(kOutlines + 1) + "/Last" + ref(kOutlines + pages) + "/Count " +
            std::to_string(pages) + " >>");
    for (int number = 0; number < pages; ++number) {
        const int item = kOutlines + 1 + number;
        pdf.add("<< /Title (Statement " + std::to_string(number + 1) + ") /Parent" + ref(kOutlines) +
                (number > 0 ? "/Prev" + ref(item - 1) : "") + (number + 1 < pages ? "/Next" + ref(item + 1) : "") +
                "/Dest [" + ref(firstPage + number) + "/Fit] >>");
    }
    const std::string pieceInfo = ownCopy ? "<< /Layout << /Private [" + data + "] >> >>" : ref(5);
    for (int number = 0; number < pages; ++number) {
        pdf.add(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents 4 0 R /PieceInfo " +
            pieceInfo + " >>");
    }
    return pdf.text();
}

std::string pdfStatementsWithPrivateData(int pages) {
    return pdfStatementsWithPrivateData(pages, false);
}

std::string pdfStatementsWithPrivateDataOfTheirOwn(int pages) {
    return pdfStatementsWithPrivateData(pages, true);
}

/// A PDF of a catalog and a tree of `pages` pages, the first of them object `firstPage` and each after it
/// `objectsOfAPage` objects on.
PdfText pdfWithPageTree(int pages, int firstPage, int objectsOfAPage) {
    std::string kids;
    for (int number = 0; number < pages; ++number)
        kids += " " + std::to_string(firstPage + objectsOfAPage * number) + " 0 R ";
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return pdf;
}

/// Adds a descriptor and a font object of NimbusRoman-Regular whose program is object `program`; gives the font's
/// number.
int addFontEmbedding(PdfText& pdf, int program) {
    const int descriptor = pdf.add(
        "<< /Type /FontDescriptor /FontName /NimbusRoman-Regular /Flags 34 /FontBBox [-168 -281 1000 924] "
        "/ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 /FontFile " +
        std::to_string(program) + " 0 R >>");
    return pdf.add(
        "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusRoman-Regular /Encoding /WinAnsiEncoding /FontDescriptor " +
        std::to_string(descriptor) + " 0 R >>");
}

/// The same with a font object of its own on each page, as statements joined into a spool carry them, all embedding
/// one program: a road that keeps each font object apart keeps a copy of the program for each.
std::string pdfStatementsWithEmbeddedFonts(int pages) {
    const auto ref = [](int number) { return " " + std::to_string(number) + " 0 R "; };
    // The page tree, the content and the program, then a descriptor, a font and a page for each page.
    constexpr int kFirstPage = 7;
    constexpr int kObjectsOfAPage = 3;
    PdfText pdf = pdfWithPageTree(pages, kFirstPage, kObjectsOfAPage);
    const int content = pdf.addStream("", "BT /F1 10 Tf 40 700 Td (Account 0001 opening balance 1,234.56) Tj ET");
    const int program = pdf.add(type1Stream(readFile(programPath("extfont/NimbusRoman-Regular.t1"))));
    for (int number = 0; number < pages; ++number) {
        const int font = addFontEmbedding(pdf, program);
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1" + ref(font) +
                ">> >> /Contents" + ref(content) + ">>");
    }
    return pdf.text();
}

/// The same with a box around each line, as a manual's index and cross references frame their links: each box an
/// annotation of its own, all drawn by one appearance. A road that keeps what it read of a page's annotations keeps
/// every one of the file.
std::string pdfStatementsWithBoxes(int pages) {
    const auto ref = [](int number) { return " " + std::to_string(number) + " 0 R "; };
    constexpr int kBoxes = 60;
    // The page tree, the font, the content and the appearance, then for each page its boxes and itself.
    constexpr int kFirstPage = 6 + kBoxes;
    constexpr int kObjectsOfAPage = kBoxes + 1;
    PdfText pdf = pdfWithPageTree(pages, kFirstPage, kObjectsOfAPage);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string lines = "BT /F1 8 Tf\n";
    for (int line = 0; line < kBoxes; ++line) {
        lines += "1 0 0 1 40 " + std::to_string(780 - 12 * line) + " Tm (" + statementLine(line) + ") Tj\n";
    }
    const int content = pdf.addStream("", lines + "ET");
    const int appearance =
        pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 362 10]", "1 0 0 RG 0 0 362 10 re S");
    for (int number = 0; number < pages; ++number) {
        std::string annotations;
        for (int line = 0; line < kBoxes; ++line) {
            const int bottom = 778 - 12 * line;
            annotations += ref(pdf.add("<< /Type /Annot /Subtype /Square /F 4 /C [1 0 0] /Border [0 0 0] /Rect [38 " +
                                       std::to_string(bottom) + " 400 " + std::to_string(bottom + 10) + "] /AP << /N" +
                                       ref(appearance) + ">> >>"));
        }
        pdf.add(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents" +
            ref(content) + "/Annots [" + annotations + "] >>");
    }
    return pdf.text();
}

/// A line-data spool of the same statements: pages of 60 records with ASA carriage control.
std::string lineDataStatements(int pages) {
    std::string spool;
    for (int number = 0; number < pages; ++number) {
        for (int line = 0; line < 60; ++line) spool += (line == 0 ? "1" : " ") + statementLine(line) + "\n";
    }
    return spool;
}

/// Line data is read in the mode where the shipped script builds the documents.
std::string lineDataSettings() {
    const std::string bin = programPath("");
    return "[Settings]\nInputFormat=LPD\nSpoolFileType=Report\nFileCreationMode=DOC_COLD\nScriptProcedure=" + bin +
           "skarvel.pm\nCpPath=" + bin + "afpcp\nExtFontPath=" + bin +
           "extfont\n[Report]\nDEF=ASA,ASCII,LF,133\n"
           "BODY=Report\n";
}

struct Road {
    const char* name;
    std::string (*input)(int pages);
    const char* inputName;
    std::vector<std::string> options;
    /// The settings file the run is given, where the road needs one.
    std::string (*settings)() = nullptr;
    friend void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
};

/// Runs `convert` on 30 pages and on 300, each run to succeed, and expects the long run's peak of memory to exceed
/// the short one's by less than the short one's part `divisor`.
void expectLongRunWithin(long divisor, const std::function<ProcessResult(Converter&, int pages)>& convert) {
    [[maybe_unused]] const FreedMemoryGivenUp givenUp;
    const auto peakOf = [&convert](int pages) {
        Converter converter;
        const ProcessResult result = convert(converter, pages);
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        return result.peakKilobytes;
    };
    const long shortRun = peakOf(30);
    const long longRun = peakOf(300);
    ASSERT_GT(shortRun, 0);
    EXPECT_LT(longRun, shortRun + shortRun / divisor)
        << "30 pages: " << shortRun << " KB, 300 pages: " << longRun << " KB";
}

class FlatMemory : public testing::TestWithParam<Road> {};

// Ten times the pages may not take much more than the short run: a road that keeps each page's objects grows by
// tens of megabytes here.
TEST_P(FlatMemory, TenTimesThePagesNeedAboutTheSameMemory) {
    expectLongRunWithin(4, [this](Converter& converter, int pages) {
        std::vector<std::string> options = GetParam().options;
        if (GetParam().settings) options.push_back("-if:" + converter.dir.write("road.ini", GetParam().settings()));
        return converter.convert(GetParam().input(pages), options, GetParam().inputName);
    });
}

// A program started from a test carries none of the test's own memory into the peak it is measured by.
TEST(PeakMemory, IsThatOfTheProgramAloneHoweverMuchTheTestHolds) {
    constexpr size_t kHeld = size_t{128} << 20;
    const std::vector<char> held(kHeld, 1);
    const ProcessResult result = run({"true"});
    ASSERT_EQ(result.status, 0);
    EXPECT_GT(result.peakKilobytes, 0);
    EXPECT_LT(result.peakKilobytes, 16 * 1024) << "with " << (kHeld >> 20) << " MB held by the test";
    EXPECT_EQ(held.back(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, FlatMemory,
    testing::Values(
        Road{"AFPToHTML", afpStatements, "input.afp", {"-html"}},
        Road{"AFPToPDF", afpStatements, "input.afp", {"-PDF"}},
        Road{"PDFToHTML", pdfStatements, "input.pdf", {"-html"}},
        Road{"LineDataToPDF", lineDataStatements, "input.txt", {"-PDF"}, lineDataSettings},
        Road{"LineDataToAFP", lineDataStatements, "input.txt", {"-AFP"}, lineDataSettings},
        Road{"PDFWithAFontOnEachPageToPDF", pdfStatementsWithEmbeddedFonts, "input.pdf", {"-PDF"}},
        Road{"PDFWithAFontOnEachPageToAFP", pdfStatementsWithEmbeddedFonts, "input.pdf", {"-AFP"}},
        Road{"PDFWithBoxesOnEachPageToPDF", pdfStatementsWithBoxes, "input.pdf", {"-PDF"}},
        Road{"PDFWithBoxesOnEachPageToAFP", pdfStatementsWithBoxes, "input.pdf", {"-AFP"}},
        Road{"PDFWithPrivateDataOnEachPageToPDF", pdfStatementsWithPrivateData, "input.pdf", {"-PDF"}},
        Road{"PDFWithPrivateDataOnEachPageToAFP", pdfStatementsWithPrivateData, "input.pdf", {"-AFP"}},
        Road{"PDFWithPrivateDataOfTheirOwnToPDF", pdfStatementsWithPrivateDataOfTheirOwn, "input.pdf", {"-PDF"}},
        Road{"PDFWithPrivateDataOnEachPageToRenderedTIFF",
             pdfStatementsWithPrivateData,
             "input.pdf",
             {"-TIFF", "-G4", "-pr:100", "-nco"}},
        // Drawn by the PDF library. Short pages keep small the multi-page TIFF file, whose pages wait
        // in memory up to a budget of megabytes.
        Road{"PDFWithAFontOnEachPageToRenderedTIFF",
             pdfStatementsWithEmbeddedFonts,
             "input.pdf",
             {"-TIFF", "-G4", "-pr:100", "-nco"}}),
    [](const auto& road) { return std::string(road.param.name); });

/// Long statements, each page with text of its own and a font of its own, as a spool of documents joined into one
/// file gives them: the file is megabytes long, and each of its fonts is used on one page only.
std::string pdfStatementsOfTheirOwn(int pages) {
    const auto ref = [](int number) { return " " + std::to_string(number) + " 0 R "; };
    // The page tree and the program, then a descriptor, a font, a content and a page for each page.
    constexpr int kFirstPage = 7;
    constexpr int kObjectsOfAPage = 4;
    PdfText pdf = pdfWithPageTree(pages, kFirstPage, kObjectsOfAPage);
    const int program = pdf.add(type1Stream(readFile(programPath("extfont/NimbusRoman-Regular.t1"))));
    for (int number = 0; number < pages; ++number) {
        const int font = addFontEmbedding(pdf, program);
        std::string lines = "BT /F1 4 Tf 20 780 Td 4.5 TL\n";
        for (int line = 0; line < 170; ++line) {
            lines += "(" + std::to_string(number) + " " + statementLine(line) + " " + statementLine(line + 1) + ") '\n";
        }
        const int content = pdf.addStream("", lines + "ET");
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1" + ref(font) +
                ">> >> /Contents" + ref(content) + ">>");
    }
    return pdf.text();
}

// What the PDF road keeps of the file it reads and of the fonts of pages gone by is bounded well below what a long
// spool would grow by: ten times the pages of a file of megabytes stay within a tenth of the memory of the short run.
TEST(FlatMemoryOfPdfInput, KeepsLittleOfTheFileAndOfTheFontsOfPagesGoneBy) {
    expectLongRunWithin(10, [](Converter& converter, int pages) {
        return converter.convert(pdfStatementsOfTheirOwn(pages), {"-PDF"}, "input.pdf");
    });
}

/// Pages of lines that never repeat in each of a few fonts, as a manual's are, beside a shading, which the page must
/// draw as an image: the text it might hide is then measured with the fonts' programs.
std::string pdfManualPagesWithShadings(int pages) {
    constexpr const char* kFonts[] = {"Helvetica", "Times-Roman", "Courier", "Helvetica-Bold"};
    constexpr int kLinesOfAFont = 16;
    const auto ref = [](int number) { return " " + std::to_string(number) + " 0 R "; };
    // The page tree and the fonts, then a page and its content for each page.
    constexpr int kFirstPage = 3 + static_cast<int>(std::size(kFonts));
    PdfText pdf = pdfWithPageTree(pages, kFirstPage, 2);
    std::string fonts;
    for (size_t font = 0; font < std::size(kFonts); ++font) {
        fonts += "/F" + std::to_string(font) +
                 ref(pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(kFonts[font]) + " >>"));
    }
    const std::string resources =
        "<< /Font << " + fonts +
        ">> /Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [400 0 500 0] /Function << "
        "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >>";
    for (int number = 0; number < pages; ++number) {
        std::string lines = "q 400 600 100 100 re W n /Sh0 sh Q BT\n";
        int line = 0;
        for (size_t font = 0; font < std::size(kFonts); ++font) {
            for (int row = 0; row < kLinesOfAFont; ++row, ++line) {
                lines += "/F" + std::to_string(font) + " 6 Tf 1 0 0 1 30 " + std::to_string(780 - 9 * line) +
                         " Tm (Page " + std::to_string(number) + " line " + std::to_string(line) + ") Tj\n";
            }
        }
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources + " /Contents" +
                ref(pdf.next() + 1) + ">>");
        pdf.addStream("", lines + "ET");
    }
    return pdf.text();
}

// What a road keeps to measure the runs of a font again is bounded well below what the many fonts of a long manual
// would grow by.
TEST(FlatMemoryOfPdfInput, KeepsLittleOfTheRunsMeasuredInEachFont) {
    expectLongRunWithin(10, [](Converter& converter, int pages) {
        return converter.convert(pdfManualPagesWithShadings(pages), {"-PDF"}, "input.pdf");
    });
}

/// Three pages, each with a black square of its own place, and a form field on each where `form` is set.
std::string pdfOfThreeSquares(bool form) {
    PdfText pdf;
    pdf.add(std::string("<< /Type /Catalog /Pages 2 0 R ") +
            (form ? "/AcroForm << /Fields [9 0 R 10 0 R 11 0 R] >> " : "") + ">>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (int page = 0; page < 3; ++page) {
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(6 + page) + " 0 R" +
                (form ? " /Annots [" + std::to_string(9 + page) + " 0 R]" : "") + " >>");
    }
    for (int page = 0; page < 3; ++page)
        pdf.addStream("", "0 g " + std::to_string(50 + 180 * page) + " 300 100 100 re f");
    for (int page = 0; page < 3; ++page) {
        pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (field" + std::to_string(page) +
                ") /Rect [50 600 150 620] /P " + std::to_string(3 + page) + " 0 R >>");
    }
    return pdf.text();
}

// What the PDF library made of a page goes once the page is written: a page that waits to be written, to the end of
// the input or because the document has a form, is drawn from it as the PDF shows it.
TEST(HeldPages, AreDrawnAsThePDFShowsThemWhenWrittenLate) {
    const struct {
        const char* name;
        bool form;
        const char* settings;
    } cases[] = {
        {"written at the end of the input", false, "ImmediatePageWrite=off\n"},
        {"of a document with a form", true, ""},
    };
    for (const auto& [name, form, settings] : cases) {
        SCOPED_TRACE(name);
        Converter converter;
        const std::string bin = programPath("");
        const std::string ini =
            converter.dir.write("held.ini", "[Settings]\n" + std::string(settings) + "CpPath=" + bin +
                                                "afpcp\nExtFontPath=" + bin + "extfont\n");
        const ProcessResult result =
            converter.convert(pdfOfThreeSquares(form), {"-if:" + ini, "-TIFF", "-G4", "-pr:72", "-nco"}, "input.pdf");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        for (int page = 0; page < 3; ++page) {
            const GreyPage drawn = greyPictureOf(converter.onlyOutput() + "[" + std::to_string(page) + "]");
            for (int square = 0; square < 3; ++square) {
                EXPECT_EQ(drawn.isInk(100 + 180 * square, 792 - 350), square == page)
                    << "page " << page << ", square " << square;
            }
        }
    }
}

}  // namespace
}  // namespace test
