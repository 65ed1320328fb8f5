#include "core/Parser/PDFParser/woxPDFPage.h"

#include <strings.h>
#include <algorithm>

woxPDFPage::woxPDFPage(int /*resolution*/, int /*width*/, int /*height*/) {
    setMediaType(mediaType::PDFPage);
    setSize(595, 842);
    setResolution(72);
}

void woxPDFPage::setDefaultCTM(const double* matrix) {
    if (matrix) std::copy_n(matrix, defaultCTM_.size(), defaultCTM_.begin());
}

tagWOX_PDFFONT* woxPDFPage::createPDFFont(const char* name, float height, woxAFPFont* font) {
    auto record = std::make_unique<tagWOX_PDFFONT>();
    record->id = static_cast<int>(pdfFonts_.size()) + 1;
    record->name = name ? name : "";
    record->afpFont = font;
    record->height = height;
    return pdfFonts_.emplace_back(std::move(record)).get();
}

tagWOX_PDFFONT* woxPDFPage::getPDFFont(const char* name, float height) const {
    if (!name) return nullptr;
    for (const auto& record : pdfFonts_) {
        if (record->height == height && strcasecmp(record->name.c_str(), name) == 0) return record.get();
    }
    return nullptr;
}
