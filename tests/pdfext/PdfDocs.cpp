#include "tests/pdfext/PdfDocs.h"

#include <Stream.h>

#include <vector>

namespace test {

namespace {

/// Keeps the bytes of documents opened from memory for as long as the test program runs.
std::vector<std::unique_ptr<std::string>>& keptTexts() {
    static std::vector<std::unique_ptr<std::string>> texts;
    return texts;
}

}  // namespace

std::unique_ptr<PDFDoc> openPdf(const std::string& text) {
    keptTexts().push_back(std::make_unique<std::string>(text));
    const std::string& kept = *keptTexts().back();
    auto* stream = new MemStream(kept.data(), 0, static_cast<Goffset>(kept.size()), Object(objNull));
    return std::make_unique<PDFDoc>(stream);
}

std::unique_ptr<PDFDoc> openPdfFile(const std::string& path) {
    return std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
}

}  // namespace test
