// Page images drawn whole from the file read a page's content into objects only where an object may matter: where
// the page may be one image of its size, which then stands for the page. The other pages are made without their
// content, and must come out named, sized and turned as if it had been read.
#include <gtest/gtest.h>

#include <Catalog.h>
#include <PDFDoc.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFPageParser.h"
#include "tests/core/Parser/PDFParser/PdfPageFile.h"
#include "tests/support/PdfText.h"

namespace {

constexpr const char* kText = "BT /F1 12 Tf 20 100 Td (Statement) Tj ET 10 10 m 190 10 l S";

enum class Storage { Flate, Plain, CutFlate };

/// One page with Helvetica as /F1 and the extra resources, whose content is stored with Flate, as it is, or with
/// Flate data cut short.
struct PageFile {
    std::string fonts = {};  ///< Further entries of the font dictionary.
    std::string resources = {};
    std::string content = kText;
    std::string pageEntries = {};
    Storage storage = Storage::Flate;
    std::vector<std::string> extra = {};  ///< The texts of objects 6 on, which the resources may name.
};

std::string pdfOf(const PageFile& file) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R " + file.fonts +
            " >> " + file.resources + " >> /Contents 4 0 R " + file.pageEntries + " >>");
    switch (file.storage) {
    case Storage::Flate: pdf.addStream("/Filter /FlateDecode", test::deflated(file.content)); break;
    case Storage::Plain: pdf.addStream("", file.content); break;
    case Storage::CutFlate: pdf.addStream("/Filter /FlateDecode", test::deflated(file.content).substr(0, 12)); break;
    }
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (const std::string& object : file.extra) pdf.add(object);
    return pdf.text();
}

const std::string kImage =
    test::pdfStream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                    std::string("\x00\xff\xff\x00", 4));

class PageImagesWithoutObjects : public test::PdfPageTest {
protected:
    void drawPagesWhole() {
        theIni().setCodedOutput("off");
        theIni().setOutputFormat(OutputFormat::TIFF);
    }

    /// Opens the file as a run does and gives a page parser of its own over the library's document.
    woxPDFPageParser& open(const std::string& text) {
        if (!parse("page.pdf", text)) throw std::runtime_error("the page does not parse");
        PDFDoc* pdf = page->getPDFDocumentRef();
        device_ = std::make_unique<woxIPSOutputDev>(theIni());
        device_->setDocumentReference(pdf);
        pages_ = std::make_unique<woxPDFPageParser>(theIni());
        pages_->setDocumentReference(pdf);
        pages_->setOutputDeviceReference(device_.get());
        return *pages_;
    }
    Page& libraryPage() { return *page->getPDFDocumentRef()->getCatalog()->getPage(1); }

private:
    std::unique_ptr<woxIPSOutputDev> device_;
    std::unique_ptr<woxPDFPageParser> pages_;
};

struct ReadCase {
    const char* name;
    PageFile file;
    bool needed;  ///< Whether the page's objects may matter.
};

TEST_F(PageImagesWithoutObjects, ReadsTheContentOnlyOfPagesThatMayBeOneImage) {
    const ReadCase cases[] = {
        {"text and lines", {}, false},
        {"an image resource", {.resources = "/XObject << /Im1 6 0 R >>", .extra = {kImage}}, true},
        {"an inline image", {.content = "q 200 0 0 200 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q"}, true},
        {"an image in a form",
         {.resources = "/XObject << /Fm1 6 0 R >>",
          .extra = {test::pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Im1 7 "
                                    "0 R >> >>",
                                    "/Im1 Do"),
                    kImage}},
         true},
        {"an inline image in a form",
         {.resources = "/XObject << /Fm1 6 0 R >>",
          .extra = {test::pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]",
                                    "BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI")}},
         true},
        {"an image in a tiling pattern",
         {.resources = "/Pattern << /P1 6 0 R >>",
          .extra = {test::pdfStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
                                    "/Resources << /XObject << /Im1 7 0 R >> >>",
                                    "/Im1 Do"),
                    kImage}},
         true},
        {"a Type 3 font",
         {.fonts = "/T3 6 0 R",
          .extra = {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs << >> "
                    "/Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [0] >>"}},
         true},
        {"content stored without Flate", {.storage = Storage::Plain}, true},
        {"content that does not inflate", {.storage = Storage::CutFlate}, true},
    };
    drawPagesWhole();
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        woxPDFPageParser& pages = open(pdfOf(c.file));
        EXPECT_EQ(pages.needsObjects(libraryPage()), c.needed);
    }
}

// What the library says while the page is looked through is not told, for the page is then read as ever and told of
// while it is read.
TEST_F(PageImagesWithoutObjects, ReadsAPageOverWhichTheLookHeardTheLibrary) {
    drawPagesWhole();
    const std::string form = test::pdfStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Filter /FlateDecode",
                                             test::deflated("0 0 1 1 re f").substr(0, 6));
    woxPDFPageParser& pages = open(pdfOf({.resources = "/XObject << /Fm1 6 0 R >>", .extra = {form}}));
    const unsigned told = woxPDFDocumentParser::getWarningCount();
    EXPECT_TRUE(pages.needsObjects(libraryPage()));
    EXPECT_EQ(woxPDFDocumentParser::getWarningCount(), told);
}

// Content that does not inflate is read as ever, so that the page is told of while it is read.
TEST_F(PageImagesWithoutObjects, TellsOfDamagedContentAsItIsRead) {
    drawPagesWhole();
    ASSERT_NE(parse("page.pdf", pdfOf({.storage = Storage::CutFlate})), nullptr);
    EXPECT_EQ(unsupported(), 1);
}

TEST_F(PageImagesWithoutObjects, ReadsEveryPageForCodedOutputAndLeavesThemOutOfPageImages) {
    ASSERT_NE(parse("page.pdf", pdfOf({})), nullptr);
    EXPECT_FALSE(objects().empty());
    // Page images drop the objects of a page drawn whole, whether they were read or not.
    drawPagesWhole();
    ASSERT_NE(parse("page.pdf", pdfOf({})), nullptr);
    EXPECT_TRUE(objects().empty());
}

TEST_F(PageImagesWithoutObjects, MakesAPageAsReadingItWould) {
    theIni().setIPSPageResolution(240);
    for (const char* entries : {"", "/Rotate 90", "/Rotate 180", "/Rotate -90", "/Rotate 450",
                                "/CropBox [20 30 150 190] /Rotate 90", "/CropBox [20 30 150 190]"}) {
        SCOPED_TRACE(entries);
        woxPDFPageParser& pages = open(pdfOf({.pageEntries = entries}));
        const std::unique_ptr<woxPDFPage> read = pages.parse(1);
        const std::unique_ptr<woxPDFPage> framed = pages.frame(1, libraryPage());
        ASSERT_TRUE(read && framed);
        ASSERT_TRUE(read->getObjectList() && read->getObjectList()->getCount() > 0);
        EXPECT_TRUE(!framed->getObjectList() || framed->getObjectList()->getCount() == 0);
        EXPECT_STREQ(framed->getName(), read->getName());
        EXPECT_EQ(framed->getWidth(), read->getWidth());
        EXPECT_EQ(framed->getHeight(), read->getHeight());
        EXPECT_EQ(framed->getId(), read->getId());
        EXPECT_EQ(framed->getParseId(), read->getParseId());
        EXPECT_EQ(framed->getPageRotation(), read->getPageRotation());
        EXPECT_EQ(framed->getResolution(), read->getResolution());
        EXPECT_EQ(std::vector<double>(framed->getDefaultCTM(), framed->getDefaultCTM() + 6),
                  std::vector<double>(read->getDefaultCTM(), read->getDefaultCTM() + 6));
        EXPECT_EQ(framed->getPDFDocumentRef(), read->getPDFDocumentRef());
    }
}

}  // namespace
