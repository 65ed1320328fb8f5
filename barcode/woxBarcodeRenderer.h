#pragma once

#include "barcode/woxBarcodeResult.h"

class woxBarcodeTypeParms;

/// Turns the data of a bar code into a raster.
class woxBarcodeRenderer {
public:
    virtual ~woxBarcodeRenderer() = default;

    /// Gives the code that it also leaves in the result. The parameters may be null.
    virtual int render(tblType type, woxByteSpan data, const woxBarcodeTypeParms* parameters, tblResult* result) = 0;
};
