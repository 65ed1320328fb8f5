#pragma once

#include <memory>

#include "core/Builder/PDF/woxPDFVisitor.h"

class woxRDFDescriptionIndexImplementor;

/// Writes PDF/A: every font embedded, an sRGB output intent, and XMP metadata that agrees with the information
/// entries and describes the documents' indexes. Such a file is never encrypted.
///
/// The profile of the output intent lies in the `icc` folder beside the settings file, with the program's other data
/// and away from the output; without it no PDF/A is written.
class woxPDFAVisitor : public woxPDFVisitor {
public:
    woxPDFAVisitor(woxIni& settings, woxOutputCounts& counts);
    ~woxPDFAVisitor() override;

    static constexpr char kProfileFile[] = "icc/sRGB.icc";

protected:
    void prepareOptions(zpdf::Options& options) override;
    void describeDocument(woxDocument& document, zpdf::Metadata& metadata) override;
    void describeFile(zpdf::Metadata& metadata) override;

private:
    /// Collects the index entries of all documents of the file, which the XMP describes as one list.
    std::unique_ptr<woxRDFDescriptionIndexImplementor> indexes_;
};
