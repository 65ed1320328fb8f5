#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxGeometry.h"
#include "deplibs/wox/libpdf/Document.h"

class woxGraphicObject;
class woxIni;

/// What the writers of one PDF file share: the open document, the page being drawn, and the way from the model's
/// positions and colours to those of PDF.
///
/// Three spaces meet here. The content is in *points*, from the bottom-left corner of the sheet. *Page units*
/// (`resolution` to the inch) are those of include positions and of the page offset, from the top left. *Native*
/// positions, which the visitor's position services give, are page units from the bottom left.
class woxPDFCanvas {
public:
    /// The sheet, in page units.
    struct Sheet {
        int64_t width = 0;
        int64_t height = 0;
        uint16_t resolution = 240;
        int rotation = 0;  ///< Clockwise. The reader turns the page; the content knows nothing of it.
    };

    static constexpr double kPointsPerInch = 72;

    /// Unless the settings ask for colour, every colour becomes a grey. They must outlive the canvas.
    woxPDFCanvas(std::unique_ptr<zpdf::Output> output, const zpdf::Options& options, const woxIni& settings);

    zpdf::Document& document() { return document_; }
    zpdf::File& file() { return document_.file(); }
    zpdf::Page& page() { return page_; }
    zpdf::Content& content() { return page_.content; }

    void beginPage(const Sheet& sheet);
    void endPage() { document_.addPage(page_); }

    // Measures

    const Sheet& sheet() const { return sheet_; }
    uint16_t resolution() const { return sheet_.resolution; }
    double widthInPoints() const { return page_.width; }
    double heightInPoints() const { return page_.height; }

    /// A length in page units.
    double toPoints(double length) const { return length * pointsPerUnit_; }
    /// A length in the object's own units.
    double toPoints(const woxGraphicObject& object, double length) const;
    zpdf::Point fromNative(_woxFloatPoint position) const { return {toPoints(position.x), toPoints(position.y)}; }
    /// A position in page units.
    zpdf::Point fromTopLeft(double x, double y) const { return {toPoints(x), page_.height - toPoints(y)}; }
    /// The unit vector along which an axis of a clockwise rotation runs on the sheet, whose y goes up.
    static zpdf::Point axisVector(uint16_t degrees);

    // Colours

    bool isInColor() const { return inColor_; }
    /// The foreground colour.
    zpdf::Color colorOf(const woxGraphicObject& object) const;
    zpdf::Color toColor(woxColorSpace space, unsigned long value) const;

    // The standards in force

    bool isPDFA() const { return pdfAPart_ != 0; }
    /// PDF/A and PDF/UA.
    bool embedsAllFonts() const { return isPDFA() || document_.isTagged(); }
    /// The output intent of PDF/A is RGB.
    bool allowsCMYK() const { return !isPDFA(); }
    bool allowsLZW() const { return !isPDFA(); }
    bool allowsInterpolation() const { return !isPDFA(); }
    bool allowsSoftMasks() const { return pdfAPart_ != 1; }
    bool allowsAttachments() const { return pdfAPart_ != 1; }

private:
    zpdf::Color fromRGB(unsigned long rgb) const;

    /// A colour of the model as the page showed it. Named colours come from the settings, which a script may
    /// change between pages, so what is known is forgotten at each page.
    struct KnownColor {
        woxColorSpace space;
        long value;
        uint8_t percentage;
        zpdf::Color color;
    };

    const woxIni& settings_;
    zpdf::Document document_;
    zpdf::Page page_;
    Sheet sheet_;
    double pointsPerUnit_ = kPointsPerInch / 240;
    int pdfAPart_;
    bool inColor_;
    mutable std::vector<KnownColor> knownColors_;
};
