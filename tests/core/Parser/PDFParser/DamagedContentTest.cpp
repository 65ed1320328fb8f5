#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::HasSubstr;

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
    // A page tree that is there and empty says that the document has no page.
    test::PdfText empty;
    empty.add("<< /Type /Catalog /Pages 2 0 R >>");
    empty.add("<< /Type /Pages /Kids [] /Count 0 >>");
    EXPECT_EQ(open(empty.text()).getPageCount(), 0);
}

}  // namespace
