#pragma once

// Small one-page PDF files written object by object, with a correct cross-reference table, and the document
// parser run over them, for the tests of the PDF input's drawing code.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataStructures/Document/woxDocument.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "tests/support/PdfText.h"
#include "tests/support/PoolTest.h"

class woxGraphicObject;

namespace test {

/// Objects 1 to 4 are the catalog, the page tree, the page and its content; those added get 5 on.
class PdfPageFile {
public:
    int add(std::string body);
    /// `dict` without its << >> and without /Length.
    int addStream(std::string_view dict, std::string_view data);

    /// A page of 200 x 200 points with the given resources (the inside of the dictionary) and content, and further
    /// entries of the page dictionary.
    std::string text(std::string_view resources, std::string_view content, std::string_view page = "") const;

private:
    std::vector<std::string> objects_;
};

/// A fresh pool and a page resolution of 72 units per inch, so that device units are points (y counted down).
class PdfPageTest : public PoolTest {
protected:
    PdfPageTest();

    /// Writes the text to a file of the test's directory and parses its first page.
    woxPDFPage* parse(const std::string& name, const std::string& text);
    std::vector<woxGraphicObject*> objects() const;
    int unsupported() const { return parser->getUnsupportedObjectCount(); }

    std::unique_ptr<woxPDFDocumentParser> parser;
    std::unique_ptr<woxDocument> document;
    woxPDFPage* page = nullptr;
};

}  // namespace test
