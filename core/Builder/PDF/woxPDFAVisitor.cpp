#include "core/Builder/PDF/woxPDFAVisitor.h"

#include <optional>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Index/woxRDFDescriptionIndexImplementor.h"
#include "deplibs/wox/common/woxText.h"

woxPDFAVisitor::woxPDFAVisitor(woxIni& settings, woxOutputCounts& counts) : woxPDFVisitor(settings, counts) {
    setVisitorType("pdfa");
}

woxPDFAVisitor::~woxPDFAVisitor() = default;

void woxPDFAVisitor::prepareOptions(zpdf::Options& options) {
    const woxPDFStandardId& id = ini_->getPDFAIdentifier();
    zpdf::Conformance conformance;
    conformance.part = id.part > 0 ? id.part : 1;
    conformance.level = upperCase(id.conformance ? id.conformance : 'B');
    // Universally accessible output is tagged throughout, and so meets the accessible level, which it claims.
    if (options.pdfUA) conformance.level = 'A';
    if (id.amendmentYear > 0) conformance.amendment = formatText("%d:%d", id.amendmentNumber, id.amendmentYear);
    if (id.correctionYear > 0) conformance.corrigendum = formatText("%d:%d", id.correctionNumber, id.correctionYear);
    options.pdfA = conformance;
    options.security.reset();

    const std::string profile = std::string(orEmpty(ini_->getINIFilePath())) + kProfileFile;
    std::optional<woxBytes> bytes = woxUtils::readFile(profile.c_str());
    if (!bytes || bytes->empty()) {
        throwMessage(ErrorId::FileOpenFailed, profile.c_str(), "PDF/A needs this sRGB profile for its output intent");
    }
    options.sRGBProfile = std::move(*bytes);
    indexes_ = std::make_unique<woxRDFDescriptionIndexImplementor>(*ini_);
}

void woxPDFAVisitor::describeDocument(woxDocument& document, zpdf::Metadata& /*metadata*/) {
    if (indexes_) indexes_->addIndexes(&document);
}

void woxPDFAVisitor::describeFile(zpdf::Metadata& metadata) {
    woxPDFVisitor::describeFile(metadata);
    if (const woxNullableText uuid = woxUtils::generateMACUUID()) metadata.uuid = uuid.get();
    if (!indexes_) return;
    indexes_->writeIndex(nullptr);
    const std::unique_ptr<woxDocumentIndex> index = indexes_->getIndex();
    indexes_.reset();
    const auto* description = dynamic_cast<const woxRDFDescriptionIndex*>(index.get());
    if (!description || description->getDataLength() < 1) return;
    metadata.extensionSchemas = orEmpty(ini_->getPDFAExtSchemaDefinition());
    metadata.descriptions = std::string(asText(description->bytes()));
}
