#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// Files that the library opens or draws only in part while it only warns.
class DamagedContent : public test::PoolTest {
protected:
    DamagedContent() { theIni().setCodePagePath(codePages.c_str()); }

    woxPDFDocumentParser& open(const std::string& pdf) {
        const std::string path = dir / "damaged.pdf";
        std::ofstream(path, std::ios::binary) << pdf;
        parser = std::make_unique<woxPDFDocumentParser>();
        parser->setStreamType(woxStream::TYPE_FILE);
        parser->setFileName(path.c_str());
        parser->initialize();
        return *parser;
    }

    /// Parses every page and gives the number of pages read.
    int parseAll(woxPDFDocumentParser& opened) {
        int pages = 0;
        for (std::unique_ptr<woxDocument> document = opened.parseFirst(nullptr); document;
             document = opened.parseNext(nullptr)) {
            pages += document->getPageCount();
        }
        return pages;
    }

    const std::string codePages = test::programPath("afpcp") + "/";
    std::unique_ptr<woxPDFDocumentParser> parser;
};

const std::string kKept = "BT /F1 24 Tf 72 700 Td (Kept) Tj ET 0 0 1 rg 72 600 100 50 re f ";
const std::string kLost = "BT /F1 24 Tf 72 500 Td (Lost) Tj ET";
constexpr const char* kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

/// A letter page whose content stream is as given, with the font F1 in object 5 and the further resources given.
std::string page(const std::string& contentDict, const std::string& content, const std::string& font = kHelvetica,
                 const std::string& resources = "") {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
        ">> " +
        resources + " >> >>");
    pdf.addStream(contentDict, content);
    pdf.add(font);
    return pdf.text();
}

// The library draws what it can of such a page and only warns of the rest: the page must not pass for a whole one.
TEST_F(DamagedContent, CountsAPageThatLostSomeOfItsContent) {
    const std::string compressed = test::deflated(kKept + kLost);
    const struct {
        const char* name;
        std::string pdf;
        int leftOut;
    } cases[] = {
        {"sound", page("", kKept + kLost), 0},
        {"sound and compressed", page("/Filter /FlateDecode", compressed), 0},
        // Careless producers write these, and the library draws all the rest.
        {"unknown operator and stray arguments", page("", kKept + "1 2 zz 7 " + kLost), 0},
        {"font object missing", page("", kKept + kLost, "null"), 1},
        {"font resource missing", page("", kKept + "BT /F9 24 Tf 72 500 Td (Lost) Tj ET"), 1},
        {"XObject missing", page("", kKept + "/X1 Do", kHelvetica, "/XObject << /X1 9 0 R >>"), 1},
        {"compressed content cut short", page("/Filter /FlateDecode", compressed.substr(0, compressed.size() / 2)), 1},
        {"content ends inside an array", page("", kKept + "BT /F1 24 Tf [(Lost) 10 (more"), 1},
        // The library calls these internal errors, and stopped the page and the run at them.
        {"stray ID operator", page("", kKept + "ID " + kLost), 1},
        {"stray EI operator", page("", kKept + "EI " + kLost), 1},
    };
    for (const auto& [name, pdf, leftOut] : cases) {
        SCOPED_TRACE(name);
        woxPDFDocumentParser& opened = open(pdf);
        EXPECT_EQ(parseAll(opened), 1);
        EXPECT_EQ(opened.getUnsupportedObjectCount(), leftOut);
        const std::string said = console.take();
        EXPECT_EQ(said.find("Page 1 of the PDF lost some of its content") != std::string::npos, leftOut != 0) << said;
    }
}

/// A page that shows a word and a 40 by 40 grey image, whose dictionary and data are as given, and where a mask's
/// dictionary is given, a second 40 by 40 image in object 7 for the image's /SMask or /Mask.
std::string imagePage(const std::string& imageDict, const std::string& data, const std::string& maskDict = "",
                      const std::string& maskData = "") {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        "/XObject << /Im1 6 0 R >> >> >>");
    pdf.addStream("", kKept + "q 200 0 0 200 72 300 cm /Im1 Do Q");
    pdf.add(kHelvetica);
    pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 40 /Height 40 /ColorSpace /DeviceGray /BitsPerComponent 8 " + imageDict,
        data);
    if (!maskDict.empty()) pdf.addStream("/Type /XObject /Subtype /Image /Width 40 /Height 40 " + maskDict, maskData);
    return pdf.text();
}

/// The roads that draw a PDF page: converted into objects, and drawn whole by the library.
const std::vector<std::vector<std::string>> kRoads = {
    {"-c"}, {"-AFP"}, {"-PNG", "-c", "-pr:100"}, {"-TIFF", "-G4", "-pr:100"}, {"-TIFF", "-G4", "-nco", "-pr:100"}};

/// Converts the PDF on every road and expects each run to end with the status given, and to tell of a loss, once,
/// with the words given, or not at all where none are given.
void expectOnEveryRoad(const std::string& pdf, int status, const char* told) {
    const std::string lost = "Page 1 of the PDF lost some of its content";
    for (const std::vector<std::string>& road : kRoads) {
        SCOPED_TRACE(road.front() + " " + road.back());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf, road, "damaged.pdf");
        const std::string said = result.out + result.err;
        EXPECT_EQ(result.status, status) << said;
        if (!told) {
            EXPECT_THAT(said, Not(HasSubstr(lost)));
            continue;
        }
        EXPECT_TRUE(test::toldOnce(result, lost)) << said;
        EXPECT_THAT(said, HasSubstr(told));
    }
}

// An image whose data is damaged or breaks off comes out in part or blank, while the library says little or nothing.
TEST(DamagedImages, EndWithAWarningOnEveryRoad) {
    std::string garbage;
    for (int i = 0; i < 600; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
    const std::string samples(40 * 40, '\x60');
    const std::string kGreyMask = "/ColorSpace /DeviceGray /BitsPerComponent 8";
    const std::string kStencilMask = "/ImageMask true /BitsPerComponent 1";
    const std::string stencil(40 * 5, '\x0f');
    const struct {
        const char* name;
        std::string pdf;
        const char* told;
    } cases[] = {
        {"sound", imagePage("", samples), nullptr},
        {"sound and compressed", imagePage("/Filter /FlateDecode", test::deflated(samples)), nullptr},
        {"garbage under DCTDecode", imagePage("/Filter /DCTDecode", garbage), "image Im1 decoded only in part"},
        {"garbage under FlateDecode", imagePage("/Filter /FlateDecode", garbage), "image Im1 decoded only in part"},
        {"garbage under JPXDecode", imagePage("/Filter /JPXDecode", garbage), "JPX Stream"},
        {"data shorter than the image", imagePage("", samples.substr(0, 800)), "image Im1 decoded only in part"},
        {"compressed data shorter than the image",
         imagePage("/Filter /FlateDecode", test::deflated(samples.substr(0, 800))), "image Im1 decoded only in part"},
        {"soft-masked", imagePage("/SMask 7 0 R", samples, kGreyMask, samples), nullptr},
        {"soft-masked, garbage under FlateDecode",
         imagePage("/SMask 7 0 R /Filter /FlateDecode", garbage, kGreyMask, samples), "image Im1 decoded only in part"},
        {"soft mask shorter than the image", imagePage("/SMask 7 0 R", samples, kGreyMask, samples.substr(0, 800)),
         "soft mask of image Im1 decoded only in part"},
        {"soft mask garbage under FlateDecode",
         imagePage("/SMask 7 0 R", samples, kGreyMask + " /Filter /FlateDecode", garbage),
         "soft mask of image Im1 decoded only in part"},
        {"stencil-masked, data shorter than the image",
         imagePage("/Mask 7 0 R", samples.substr(0, 800), kStencilMask, stencil), "image Im1 decoded only in part"},
    };
    for (const auto& [name, pdf, told] : cases) {
        SCOPED_TRACE(name);
        expectOnEveryRoad(pdf, told ? 2 : 0, told);
    }
}

// An inline image operator out of its place ended the run with E231, and the pages already written were removed.
TEST(StrayInlineImageOperators, EndWithAWarningOnEveryRoad) {
    for (const char* stray : {"ID", "EI"}) {
        SCOPED_TRACE(stray);
        expectOnEveryRoad(page("", kKept + stray + " " + kLost), 2,
                          (std::string("Got '") + stray + "' operator").c_str());
    }
}

// Each graphics state saved and not restored holds a copy of the whole state, in the library and in the devices: a
// page that nests a hundred thousand levels took more than a gigabyte on the road that draws the page whole.
TEST(DeeplyNestedStates, StopTheDrawingAndKeepWhatCameBefore) {
    constexpr int kLevels = 150'000;
    std::string content = kKept;
    for (int level = 0; level < kLevels; ++level) content += "q ";
    content += kLost;
    for (int level = 0; level < kLevels; ++level) content += " Q";
    const std::string pdf = page("", content);
    for (const std::vector<std::string>& road : kRoads) {
        SCOPED_TRACE(road.front() + " " + road.back());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf, road, "deep.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_TRUE(test::toldOnce(result, "Page 1 of the PDF lost some of its content")) << result.out << result.err;
        EXPECT_THAT(result.out + result.err,
                    HasSubstr("lost some of its content: graphics states nested deeper than 10000 levels"));
        EXPECT_THAT(result.out + result.err, Not(HasSubstr("library error")));
        EXPECT_LT(result.peakKilobytes, test::peakBoundKilobytes(128 * 1024));
        if (road.front() == "-c") {
            EXPECT_THAT(test::outputOf({"pdftotext", converter.onlyOutput(), "-"}), HasSubstr("Kept"));
        }
    }
}

/// A page that shows a word, then draws a chain of forms, each drawing the next, the innermost showing another word.
std::string nestedFormsPage(int levels) {
    test::PdfText pdf = test::PdfText::letterPage("/Font << /F1 5 0 R >> /XObject << /X 6 0 R >>", kKept + "/X Do");
    pdf.add(kHelvetica);
    for (int level = 1; level <= levels; ++level) {
        const int next = pdf.next() + 1;
        const std::string resources =
            level < levels ? "/XObject << /X " + std::to_string(next) + " 0 R >>" : "/Font << /F2 5 0 R >>";
        pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + resources + " >>",
                      level < levels ? "/X Do" : "BT /F2 24 Tf 72 500 Td (Inner) Tj ET");
    }
    return pdf.text();
}

// Setting up the fonts of a page walked its forms on the machine stack, one call for each level: a chain of a hundred
// thousand forms ended every road with SIGSEGV, and no output.
TEST(DeeplyNestedForms, StopTheDrawingAndKeepWhatCameBefore) {
    const std::string pdf = nestedFormsPage(100'000);
    for (const std::vector<std::string>& road : kRoads) {
        SCOPED_TRACE(road.front() + " " + road.back());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf, road, "forms.pdf");
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        EXPECT_TRUE(test::toldOnce(result, "Page 1 of the PDF lost some of its content")) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr("lost some of its content: forms nested deeper than"));
        EXPECT_LT(result.peakKilobytes, test::peakBoundKilobytes(256 * 1024));
        if (road.front() == "-c") {
            EXPECT_THAT(test::outputOf({"pdftotext", converter.onlyOutput(), "-"}), HasSubstr("Kept"));
        }
    }
}

// Forms are drawn whole, with their fonts, as deep as the library draws them; a level deeper is told of.
TEST(NestedForms, AreDrawnWholeAsDeepAsTheLibraryDrawsThem) {
    const struct {
        int levels;
        int status;
        bool inner;
    } cases[] = {{20, 0, true}, {100, 0, true}, {101, 2, false}};
    for (const auto& [levels, status, inner] : cases) {
        SCOPED_TRACE(levels);
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(nestedFormsPage(levels), {"-c"}, "forms.pdf");
        EXPECT_EQ(result.status, status) << result.out << result.err;
        EXPECT_EQ(test::toldOnce(result, "forms nested deeper than 100 levels"), !inner) << result.out << result.err;
        const std::string text = test::outputOf({"pdftotext", converter.onlyOutput(), "-"});
        EXPECT_THAT(text, HasSubstr("Kept"));
        EXPECT_EQ(text.find("Inner") != std::string::npos, inner) << text;
    }
}

/// A page that shows the codes given in a Type 3 font whose code 65 draws as the procedure given and whose code 66 has
/// no procedure at all.
std::string type3Page(const std::string& procedure, const std::string& codes) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
        "/T3 6 0 R >> >> >>");
    pdf.addStream("", kKept + "BT /T3 1 Tf 72 500 Td (" + codes + ") Tj ET");
    pdf.add(kHelvetica);
    pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 100 100] /FontMatrix [0.5 0 0 0.5 0 0] /CharProcs << /box 7 0 "
        "R >> /Encoding << /Type /Encoding /Differences [65 /box /none] >> /FirstChar 65 /LastChar 66 /Widths [100 "
        "100] >>");
    pdf.addStream("", procedure);
    return pdf.text();
}

// A glyph that the font lacks draws nothing, and on the coded roads the library does not even see it shown. Nor does
// a procedure of garbage, of which the library only says that it met unknown operators: only a glyph that neither
// draws nor sets its width is lost, since careless producers leave out the one or write the other in a sound font.
TEST(DamagedType3Glyphs, EndWithAWarningOnEveryRoad) {
    const std::string box = "100 0 d0 0 0 100 100 re f";
    const std::string garbage = "\x8f\x11zz 7 ]] >> }} ww \x01q) 3 fz";
    const struct {
        const char* name;
        std::string pdf;
        const char* told;
    } cases[] = {
        {"sound", type3Page(box, "AA"), nullptr},
        {"no procedure for a shown code", type3Page(box, "AB"), "code 66 of the Type 3 font"},
        {"procedure of garbage", type3Page(garbage, "AA"), "code 65 of the Type 3 font T3 draws nothing"},
        {"procedure of garbage, not shown", type3Page(garbage, ""), nullptr},
        {"procedure that draws without a width", type3Page("0 0 100 100 re f", "AA"), nullptr},
        {"procedure that sets a width and draws nothing", type3Page("100 0 d0", "AA"), nullptr},
        {"unknown operator in a sound procedure", type3Page("100 0 d0 1 zz " + box.substr(9), "AA"), nullptr},
    };
    for (const auto& [name, pdf, told] : cases) {
        SCOPED_TRACE(name);
        expectOnEveryRoad(pdf, told ? 2 : 0, told);
    }
}

// The library passes over a page of the page tree that is not there, and the pages after it move up: a page range
// that ends before the gap shows does not tell of it at its end.
TEST_F(DamagedContent, CountsAPageLostFromThePageTree) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 9 0 R 5 0 R] /Count 3 >>");
    for (const char* word : {"One", "Three"}) {
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(pdf.next() + 1) +
                " 0 R /Resources << /Font << /F1 7 0 R >> >> >>");
        pdf.addStream("", std::string("BT /F1 24 Tf 72 700 Td (") + word + ") Tj ET");
    }
    pdf.add(kHelvetica);
    theIni().setEndPageId(2);
    woxPDFDocumentParser& opened = open(pdf.text());
    EXPECT_EQ(parseAll(opened), 2);
    EXPECT_EQ(opened.getUnsupportedObjectCount(), 1);
    EXPECT_THAT(console.take(), HasSubstr("Kid object (page 2) is wrong type"));
}

// A file cut short can keep a cross-reference section at its start and lose the page tree: the library then opens a
// document of no pages, which would convert to nothing and pass.
TEST_F(DamagedContent, RefusesADocumentWhosePageTreeIsLost) {
    for (const char* tree : {"null", "<< /Type /Font /Kids [] >>"}) {
        SCOPED_TRACE(tree);
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add(tree);
        EXPECT_THAT(test::messageThrownBy([&] { open(pdf.text()); }),
                    HasSubstr("E231: libXPDF Error (rc=3): The document has no page that can be read"));
    }
}

// A page tree that is there and empty is sound, but converting it would write nothing and pass.
TEST_F(DamagedContent, RefusesADocumentWithoutPages) {
    for (const char* tree : {"<< /Type /Pages /Kids [] /Count 0 >>", "<< /Type /Pages /Count 0 >>"}) {
        SCOPED_TRACE(tree);
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add(tree);
        EXPECT_THAT(test::messageThrownBy([&] { open(pdf.text()); }),
                    HasSubstr("E231: libXPDF Error (rc=3): The document has no pages: its page tree is empty"));
    }
}

/// A page tree whose root holds the given kids and counts as given, with pages of a word each as objects 3 on.
std::string treeOf(const std::vector<const char*>& words, const std::string& count, const std::string& moreKids = "") {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (size_t i = 0; i < words.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    pdf.add("<< /Type /Pages /Kids [" + kids + moreKids + "] /Count " + count + " >>");
    const int font = 3 + 2 * static_cast<int>(words.size());
    for (const char* word : words) {
        pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(pdf.next() + 1) +
                " 0 R /Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >> >>");
        pdf.addStream("", std::string("BT /F1 24 Tf 72 700 Td (") + word + ") Tj ET");
    }
    pdf.add(kHelvetica);
    return pdf.text();
}

// The library believes the root's /Count: one that no file can hold opens a document of no page, and one too small
// ends it early, so the run would convert part of the file, or nothing, and pass.
TEST_F(DamagedContent, ReadsEveryPageThatThePageTreeHolds) {
    const std::vector<const char*> words = {"One", "Two", "Three", "Four", "Five", "Six"};
    for (const char* count : {"6", "0", "-1", "3", "65536", "999999", "2147483647", "4294967295", "(six)"}) {
        SCOPED_TRACE(count);
        woxPDFDocumentParser& opened = open(treeOf(words, count));
        EXPECT_EQ(parseAll(opened), 6);
        EXPECT_EQ(opened.getUnsupportedObjectCount(), 0);
        EXPECT_EQ(console.take().find("/Count of the PDF's page tree is wrong") != std::string::npos,
                  std::string(count) != "6");
    }
    // A kid that leads back to the root is passed over as the library passes over it; one that the tree names twice
    // is a page twice.
    EXPECT_EQ(parseAll(open(treeOf(words, "0", "2 0 R"))), 6);
    EXPECT_EQ(parseAll(open(treeOf(words, "0", "3 0 R"))), 7);
    // The pages the tree says it has and lacks stay counted as lost.
    EXPECT_EQ(open(treeOf(words, "8")).getPageCount(), 8);
}

/// The pages of the outputs of a run: of a PDF as qpdf counts them, of AFP its Begin Page fields, of TIFF its
/// directories, and one for each PNG file.
size_t pagesOut(const test::Converter& converter) {
    size_t pages = 0;
    for (const std::string& name : converter.outputs()) {
        const std::string path = converter.outputPath(name);
        if (name.ends_with(".pdf")) {
            pages += std::stoul(test::outputOf({"qpdf", "--show-npages", path}));
        } else if (name.ends_with(".afp")) {
            pages += test::dataOf(test::walkAfp(test::readFile(path)), FieldId::BeginPage).size();
        } else if (name.ends_with(".tif")) {
            const std::string info = test::outputOf({"tiffinfo", path});
            for (size_t at = info.find("TIFF Directory"); at != std::string::npos;
                 at = info.find("TIFF Directory", at + 1)) {
                ++pages;
            }
        } else {
            ++pages;
        }
    }
    return pages;
}

// As a user damages a file with sed: every road reads the six pages of the statements twin.
TEST(WrongPageCount, ConvertsEveryPageOnEveryRoad) {
    std::string pdf = test::readFile(test::samplePath("statements.pdf"));
    pdf.replace(pdf.find("/Count 6"), 8, "/Count 0");
    for (const std::vector<std::string>& road : kRoads) {
        SCOPED_TRACE(road.front() + " " + road.back());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf, road, "statements.pdf");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(pagesOut(converter), 6U) << test::filesIn(converter.dir / "out").size();
    }
}

/// Three letter pages that show their numbers, the second with the boxes given in place of its media box.
std::string threePages(const std::string& secondBoxes) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>");
    for (const char* word : {"One", "Two", "Three"}) {
        const std::string boxes = std::string(word) == "Two" ? secondBoxes : "/MediaBox [0 0 612 792]";
        pdf.add("<< /Type /Page /Parent 2 0 R " + boxes + " /Contents " + std::to_string(pdf.next() + 1) +
                " 0 R /Resources << /Font << /F1 9 0 R >> >> >>");
        pdf.addStream("", std::string("BT /F1 24 Tf 72 700 Td (") + word + ") Tj ET");
    }
    pdf.add(kHelvetica);
    return pdf.text();
}

// A page of no size ended the run, and the pages converted before it were lost with it.
TEST(PageBoxWithoutArea, CostsThePageAndNotTheRun) {
    const struct {
        const char* name;
        std::string boxes;
        size_t pages;
        const char* told;
    } cases[] = {
        {"crop box of no width", "/MediaBox [0 0 612 792] /CropBox [100 100 100 500]", 3, "drawn in its media box"},
        {"crop box of no height", "/MediaBox [0 0 612 792] /CropBox [100 100 400 100]", 3, "drawn in its media box"},
        {"crop box off the media box", "/MediaBox [0 0 612 792] /CropBox [700 100 800 500]", 3,
         "drawn in its media box"},
        {"crop box a hundredth of a point wide", "/MediaBox [0 0 612 792] /CropBox [100 100 100.01 500]", 3,
         "drawn in its media box"},
        {"media box of no height", "/MediaBox [0 0 612 0]", 2, "Page 2 of the PDF is left out"},
        {"sound boxes", "/MediaBox [0 0 612 792] /CropBox [100 100 400 500]", 3, nullptr},
    };
    for (const auto& [name, boxes, pages, told] : cases) {
        for (const std::vector<std::string>& road : kRoads) {
            SCOPED_TRACE(std::string(name) + ", " + road.front() + " " + road.back());
            const test::Converter converter;
            const test::ProcessResult result = converter.convert(threePages(boxes), road, "boxes.pdf");
            EXPECT_EQ(result.status, told ? 2 : 0) << result.out << result.err;
            EXPECT_EQ(pagesOut(converter), pages);
            if (told) {
                EXPECT_TRUE(test::toldOnce(result, told)) << result.out << result.err;
            }
        }
    }
}

// Readers open a PDF whose header follows other bytes, such as the lines a mail gateway puts before it.
TEST(BytesBeforeTheHeader, DoNotHideThePdfOnAnyRoad) {
    const std::string pdf = "Received: from gateway\r\n\r\n" + threePages("/MediaBox [0 0 612 792]");
    for (const std::vector<std::string>& road : kRoads) {
        SCOPED_TRACE(road.front() + " " + road.back());
        const test::Converter converter;
        const test::ProcessResult result = converter.convert(pdf, road, "mailed.pdf");
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(pagesOut(converter), 3U);
    }
}

// A tree that names one subtree many times over holds an astronomical number of pages in a few objects.
TEST_F(DamagedContent, CountsTheTreeOfASharedSubtreeQuickly) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 3 0 R 3 0 R 3 0 R] /Count 0 >>");
    for (int level = 3; level < 40; ++level) {
        const std::string next = std::to_string(level + 1) + " 0 R ";
        pdf.add("<< /Type /Pages /Kids [" + next + next + next + next + "] >>");
    }
    pdf.add("<< /Type /Pages /Kids [] >>");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THAT(test::messageThrownBy([&] { open(pdf.text()); }), HasSubstr("The document has no pages"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, test::runTimeBound(std::chrono::seconds(2)));
}

/// A letter page that shows the word in object 4 with Helvetica in object 5, its content padded to `size` bytes.
std::string wordContent(const char* word, size_t size = 0) {
    std::string content = std::string("BT /F1 24 Tf 72 700 Td (") + word + ") Tj ET";
    content.resize(std::max(content.size(), size), ' ');
    return test::pdfStream("", content);
}

/// A one-page file and an update appended to it, as producers write one, that adds a second page with its content
/// of `size` bytes; `updateAt` is where the update begins and `updateXref` where its cross-reference section does.
struct UpdatedFile {
    explicit UpdatedFile(size_t size = 0) {
        test::PdfText first;
        first.add("<< /Type /Catalog /Pages 2 0 R >>");
        first.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        first.add(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
            ">> >>");
        first.add(wordContent("One"));
        first.add(kHelvetica);
        text = first.text();
        const size_t previous = std::stoul(text.substr(text.rfind("startxref") + 10));
        updateAt = text.size();
        const std::vector<std::pair<int, std::string>> objects = {
            {2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>"},
            {6,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 7 0 R /Resources << /Font << /F1 5 0 R >> "
             ">> >>"},
            {7, wordContent("Two", size)},
        };
        std::vector<size_t> offsets;
        for (const auto& [number, body] : objects) {
            offsets.push_back(text.size());
            text += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        }
        updateXref = text.size();
        char entries[128];
        std::snprintf(entries, sizeof entries, "xref\n2 1\n%010zu 00000 n \n6 2\n%010zu 00000 n \n%010zu 00000 n \n",
                      offsets[0], offsets[1], offsets[2]);
        text += entries;
        text += "trailer\n<< /Size 8 /Root 1 0 R /Prev " + std::to_string(previous) + " >>\nstartxref\n" +
                std::to_string(updateXref) + "\n%%EOF\n";
    }

    std::string text;
    size_t updateAt = 0;
    size_t updateXref = 0;
};

// A transfer that breaks off leaves a file whose last update is cut short. The library opens it as the revision
// before the update, or rebuilds its table from the objects it finds, and says nothing of the pages lost.
TEST_F(DamagedContent, CountsAFileCutShort) {
    const UpdatedFile updated;
    const UpdatedFile large(3000);
    const std::string single = page("", kKept);
    const struct {
        const char* name;
        std::string pdf;
        int pages;
        int leftOut;
    } cases[] = {
        {"whole update", updated.text, 2, 0},
        {"whole, then padding", updated.text + std::string(70000, '\0') + "\r\n", 2, 0},
        {"whole, without its end marker", single.substr(0, single.rfind("%%EOF")), 1, 0},
        {"cut in the update's cross-reference section", updated.text.substr(0, updated.updateXref + 20), 1, 1},
        {"cut inside the update's first object", updated.text.substr(0, updated.updateAt + 30), 1, 1},
        {"cut inside a long update", large.text.substr(0, large.updateXref - 500), 1, 1},
        {"cut after the update's last object", large.text.substr(0, large.updateXref), 1, 1},
    };
    for (const auto& [name, pdf, pages, leftOut] : cases) {
        SCOPED_TRACE(name);
        woxPDFDocumentParser& opened = open(pdf);
        EXPECT_EQ(parseAll(opened), pages);
        EXPECT_EQ(opened.getUnsupportedObjectCount(), leftOut);
        const std::string said = console.take();
        EXPECT_EQ(said.find("The PDF is cut short") != std::string::npos, leftOut != 0) << said;
    }
}

// Read from standard input, the file is held in memory, and its end is looked for there.
TEST(FileCutShort, EndsWithAWarningFromStandardInput) {
    const UpdatedFile updated;
    const test::Converter converter;
    const test::ProcessResult result = converter.run({"-si", "-AFP"}, updated.text.substr(0, updated.updateXref + 20));
    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_TRUE(test::toldOnce(result, "The PDF is cut short")) << result.out << result.err;
}

}  // namespace
