#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/DataStructures/Document/woxIPSPage.h"

class PDFDoc;
class woxAFPFont;

/// One PDF font of a page at one size, with the model font that stands for it.
struct tagWOX_PDFFONT {
    /// 1 for the first font of the page, counting up in order of creation.
    int id = 0;
    std::string name;
    woxAFPFont* afpFont = nullptr;  ///< not owned
    float height = 0;
};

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

    /// Registers a PDF font of the page; the name is the font's resource key.
    tagWOX_PDFFONT* createPDFFont(const char* name, float height, woxAFPFont* font);
    /// The font of that name (ignoring case) and exactly that height, or null.
    tagWOX_PDFFONT* getPDFFont(const char* name, float height) const;

private:
    PDFDoc* pdfDocumentRef_ = nullptr;
    std::array<double, 6> defaultCTM_{};
    int pageRotation_ = 0;
    std::vector<std::unique_ptr<tagWOX_PDFFONT>> pdfFonts_;
};
