#pragma once

#include <array>

#include "core/DataStructures/Document/woxIPSPage.h"

class PDFDoc;

/// The page of PDF input. It starts as an A4 page in points; the page parser gives it the resolution at which the
/// PDF library draws it, and the device that receives the drawing names, sizes and fills it.
class woxPDFPage : public woxIPSPage {
public:
    /// The three values are not used: every page starts as 595 x 842 at 72 units per inch.
    woxPDFPage(int resolution, int width, int height);

    Type getSubType() const override { return Type::PDF; }

    /// The document the page comes from, for rendering it again. Not owned.
    PDFDoc* getPDFDocumentRef() const { return pdfDocumentRef_; }
    void setPDFDocumentRef(PDFDoc* document) { pdfDocumentRef_ = document; }
    /// Degrees.
    int getPageRotation() const { return pageRotation_; }
    void setPageRotation(int degrees) { pageRotation_ = degrees; }
    const std::array<double, 6>& getDefaultCTM() const { return defaultCTM_; }
    void setDefaultCTM(const double* matrix);

private:
    PDFDoc* pdfDocumentRef_ = nullptr;
    std::array<double, 6> defaultCTM_{};
    int pageRotation_ = 0;
};
