#include "core/Parser/PDFParser/woxPDFRenderer.h"

#include "deplibs/wox/common/woxNotBuilt.h"

// TODO(pdf-parser): the whole renderer. Object containers already call it (woxContainerObjectPDF.cpp).

int woxPDFRenderer::open(const char*) {
    throwNotBuilt("Rendering a PDF page");
}

int woxPDFRenderer::getPageCount() {
    throwNotBuilt("Rendering a PDF page");
}

int woxPDFRenderer::renderPageAsPNG(long, const char*, uint16_t) {
    throwNotBuilt("Rendering a PDF page");
}

void woxPDFRenderer::close() {}
