#pragma once

#include <map>
#include <string>

#include "deplibs/wox/libpdf/Types.h"

class woxBarcodeObject;
class woxBarcodeSymbol;
class woxPDFCanvas;
class woxPDFTextWriter;
class woxVisitor;

/// Draws the bar code symbols of one PDF file from their print data, with their human-readable text.
///
/// Code 39 and Code 128 become bars, Data Matrix an image mask that is embedded once per unique name. A symbol's
/// position is its top-left corner, in the object's units from the object's content origin.
class woxPDFBarcodeWriter {
public:
    woxPDFBarcodeWriter(woxVisitor& visitor, woxPDFCanvas& canvas, woxPDFTextWriter& text);

    void write(woxBarcodeObject& barcode);
    /// A further input begins; the names of its symbols begin again.
    void forgetResources() { matrices_.clear(); }

private:
    void writeLinear(const woxBarcodeObject& barcode, const woxBarcodeSymbol& symbol, zpdf::Point topLeft);
    void writeMatrix(const woxBarcodeObject& barcode, const woxBarcodeSymbol& symbol, zpdf::Point topLeft);
    void writeReadable(woxBarcodeObject& barcode, woxBarcodeSymbol& symbol, zpdf::Point topLeft);

    woxVisitor& visitor_;
    woxPDFCanvas& canvas_;
    woxPDFTextWriter& text_;
    std::map<std::string, zpdf::Ref> matrices_;
};
