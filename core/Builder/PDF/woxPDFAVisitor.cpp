#include "core/Builder/PDF/woxPDFAVisitor.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "deplibs/wox/common/woxNotBuilt.h"
#include "deplibs/wox/common/woxText.h"

woxPDFAVisitor::woxPDFAVisitor() {
    setVisitorType("pdfa");
}

void woxPDFAVisitor::prepareOptions(zpdf::Options& options) {
    const woxPDFStandardId& id = ini_->getPDFAIdentifier();
    zpdf::Conformance conformance;
    conformance.part = id.part > 0 ? id.part : 1;
    conformance.level = static_cast<char>(std::toupper(id.conformance ? id.conformance : 'B'));
    if (id.amendmentYear > 0) conformance.amendment = formatText("%d:%d", id.amendmentNumber, id.amendmentYear);
    if (id.correctionYear > 0) conformance.corrigendum = formatText("%d:%d", id.correctionNumber, id.correctionYear);
    options.pdfA = conformance;
    options.security.reset();
    // TODO(pdf-a): read the sRGB profile of the installation and the XMP of the index description.
    throwNotBuilt("PDF/A output intent");
}

void woxPDFAVisitor::describeDocument(woxDocument& /*document*/, zpdf::Metadata& /*metadata*/) {}
