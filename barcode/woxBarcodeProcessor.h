#pragma once

#include <memory>

#include "barcode/woxBarcodeRenderer.h"
#include "barcode/woxBarcodeResult.h"

class woxLogStream;

/// The entry to the barcode library, which renders the data of a bar code as a 1-bit raster.
/// Failures are never thrown, but given in the result. Nothing here is thread-safe.
class woxBarcodeProcessor {
public:
    static constexpr const char* kDisplayName = "Tarn Barcode Library";

    static const char* getVersion() { return "1.0.0"; }
    /// A walk over the libraries that this one uses; both texts are null at its end.
    static void getFirstDependentVersion(const char*& name, const char*& version);
    static void getNextDependentVersion(const char*& name, const char*& version) { name = version = nullptr; }

    /// Both forget the logger.
    static void initializeLibrary();
    static void finalizeLibrary();
    /// The log stays the caller's, and must last until it is forgotten.
    static void registerLogger(woxLogStream* log);

    /// The result is the processor's own, and lasts until the next rendering.
    const tblResult* render(tblType type, woxByteSpan data, const woxBarcodeTypeParms* parameters);

private:
    void createRenderer(tblType type);

    static inline bool bLibraryInitialized = false;

    std::unique_ptr<woxBarcodeRenderer> renderer_;
    tblResult result_;
};
