#pragma once

// Opens the small PDF files of the tests of the library layer.

#include <PDFDoc.h>

#include <memory>
#include <string>

#include "tests/support/PdfText.h"

namespace test {

/// Opens the text as a document from memory; the document keeps the text.
std::unique_ptr<PDFDoc> openPdf(const std::string& text);

std::unique_ptr<PDFDoc> openPdfFile(const std::string& path);

}  // namespace test
