#include "barcode/woxBarcodeProcessor.h"

#include "barcode/woxBarcodeLogger.h"
#include "barcode/woxBarcodeUtils.h"
#include "barcode/woxZintBarcodeRenderer.h"

void woxBarcodeProcessor::getFirstDependentVersion(const char*& name, const char*& version) {
    name = "Zint";
    version = woxZintBarcodeRenderer::getZintVersion();
}

void woxBarcodeProcessor::initializeLibrary() {
    bLibraryInitialized = true;
    registerLogger(nullptr);
}

void woxBarcodeProcessor::finalizeLibrary() {
    woxBarcodeLogger::trace("TBL: Finalizing library");
    if (!bLibraryInitialized) return;
    bLibraryInitialized = false;
    woxBarcodeLogger::trace("TBL: Finalized library");
    registerLogger(nullptr);
}

void woxBarcodeProcessor::registerLogger(woxLogStream* log) {
    woxBarcodeLogger::setLoggerReference(log);
}

const tblResult* woxBarcodeProcessor::render(tblType type, woxByteSpan data, const woxBarcodeTypeParms* parameters) {
    woxBarcodeLogger::trace("TBL: Rendering barcode");
    // A failure leaves no raster of an earlier rendering behind.
    result_ = {};
    if (type == tblType::None) {
        result_.fail(tblResult::kNoType, "Missing barcode type parameter to render");
        return &result_;
    }
    if (data.empty()) {
        result_.fail(tblResult::kNoData, "Missing barcode data or data length to render");
        return &result_;
    }

    createRenderer(type);
    if (renderer_) {
        renderer_->render(type, data, parameters, &result_);
        woxBarcodeLogger::trace("TBL: Rendered barcode");
    } else {
        result_.fail(tblResult::kNoRenderer,
                     woxBarcodeUtils::formatMessage("Unable to create renderer for given barcode type \"%s\"",
                                                    woxBarcodeUtils::getTypeName(type)));
    }
    return &result_;
}

void woxBarcodeProcessor::createRenderer(tblType type) {
    woxBarcodeLogger::trace("TBL: Creating renderer");
    renderer_ = woxZintBarcodeRenderer::supports(type) ? std::make_unique<woxZintBarcodeRenderer>() : nullptr;
    woxBarcodeLogger::trace("TBL: Created %s renderer", renderer_ ? "Zint" : "no");
}
