#include "core/Parser/PDFParser/woxPDFPage.h"

#include <algorithm>

woxPDFPage::woxPDFPage(int /*resolution*/, int /*width*/, int /*height*/) {
    setMediaType(mediaType::PDFPage);
    setSize(595, 842);
    setResolution(72);
}

void woxPDFPage::setDefaultCTM(const double* matrix) {
    if (matrix) std::copy_n(matrix, defaultCTM_.size(), defaultCTM_.begin());
}
