#pragma once

#include "barcode/woxBarcodeRenderer.h"

struct zint_symbol;

/// Renders through libzint.
class woxZintBarcodeRenderer final : public woxBarcodeRenderer {
public:
    static constexpr int kNoSymbology = -1;
    enum StepResult : int { kDone = 0, kInvalidArgument = -1, kNoMemory = -2 };

    int render(tblType type, woxByteSpan data, const woxBarcodeTypeParms* parameters, tblResult* result) override;

    /// The version of the libzint that is linked, as "2.11.2".
    static const char* getZintVersion();
    static bool supports(tblType type);
    static int getSymbology(tblType type, const woxBarcodeTypeParms* parameters);
    /// Sets scale and size from the parameters.
    static StepResult fillIn(zint_symbol* symbol, const woxBarcodeTypeParms* parameters);
    /// Packs libzint's RGB bitmap into the result.
    static StepResult createDIB(const zint_symbol* symbol, tblResult* result);
};
