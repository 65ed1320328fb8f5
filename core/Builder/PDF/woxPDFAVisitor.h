#pragma once

#include "core/Builder/PDF/woxPDFVisitor.h"

/// Writes PDF/A: every font embedded, an sRGB output intent, and XMP metadata that agrees with the information
/// entries and describes the documents' indexes. Such a file is never encrypted.
class woxPDFAVisitor : public woxPDFVisitor {
public:
    woxPDFAVisitor();

protected:
    void prepareOptions(zpdf::Options& options) override;
    void describeDocument(woxDocument& document, zpdf::Metadata& metadata) override;
};
