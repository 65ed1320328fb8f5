#include "barcode/woxZintBarcodeRenderer.h"

#include <zint.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "barcode/woxBarcodeLogger.h"
#include "barcode/woxBarcodeTypeParms.h"
#include "barcode/woxBarcodeUtils.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxHandles.h"

namespace {

constexpr const char* kRenderer = "Zint Renderer";

constexpr std::pair<tblType, int> kSymbologies[] = {
    {tblType::Code39, BARCODE_CODE39},
    {tblType::MSI, BARCODE_MSI_PLESSEY},
    {tblType::UPCA, BARCODE_UPCA},
    {tblType::UPCE, BARCODE_UPCE},
    {tblType::EAN8, BARCODE_EANX},
    {tblType::EAN13, BARCODE_EANX},
    {tblType::Industrial2of5, BARCODE_C25IND},
    {tblType::Matrix2of5, BARCODE_C25STANDARD},
    {tblType::Interleaved2of5, BARCODE_C25INTER},
    {tblType::Codabar, BARCODE_CODABAR},
    {tblType::Code128, BARCODE_CODE128},
    {tblType::Postnet, BARCODE_POSTNET},
    {tblType::RM4SCC, BARCODE_RM4SCC},
    {tblType::JapanPostal, BARCODE_JAPANPOST},
    {tblType::DataMatrix, BARCODE_DATAMATRIX},
    {tblType::MaxiCode, BARCODE_MAXICODE},
    {tblType::PDF417, BARCODE_PDF417},
    {tblType::AustraliaPost, BARCODE_AUSPOST},
    {tblType::QRCode, BARCODE_QRCODE},
    {tblType::Code93, BARCODE_CODE93},
    {tblType::USPSFourState, BARCODE_USPS_IMAIL},
    {tblType::GS1DataBar, BARCODE_DBAR_OMN},
    {tblType::RoyalMailMailmark, BARCODE_MAILMARK},
};

/// The shorter and the longer side, in the order in which libzint numbers them from 1.
constexpr std::pair<unsigned long, unsigned long> kDataMatrixSizes[] = {
    {10, 10},   {12, 12},   {14, 14},   {16, 16},   {18, 18}, {20, 20}, {22, 22}, {24, 24}, {26, 26}, {32, 32},
    {36, 36},   {40, 40},   {44, 44},   {48, 48},   {52, 52}, {64, 64}, {72, 72}, {80, 80}, {88, 88}, {96, 96},
    {104, 104}, {120, 120}, {132, 132}, {144, 144}, {8, 18},  {8, 32},  {12, 26}, {12, 36}, {16, 36}, {16, 48},
};

int symbologyOf(tblType type) {
    const auto* row = std::ranges::find(kSymbologies, type, &std::pair<tblType, int>::first);
    return row == std::end(kSymbologies) ? woxZintBarcodeRenderer::kNoSymbology : row->second;
}

unsigned long propertyOrZero(const woxBarcodeTypeParms& parameters, const char* name) {
    unsigned long value = 0;
    parameters.getProperty(name, value);
    return value;
}

void chooseDataMatrixSize(zint_symbol& symbol, const woxBarcodeTypeParms& parameters) {
    const unsigned long columns = propertyOrZero(parameters, "columncount");
    const unsigned long rows = propertyOrZero(parameters, "rowcount");
    woxBarcodeLogger::trace("TBL-Zint: Symbol: w=%lu h=%lu", columns, rows);

    const auto* size = std::ranges::find(kDataMatrixSizes, std::pair(std::min(columns, rows), std::max(columns, rows)));
    if (size != std::end(kDataMatrixSizes)) symbol.option_2 = static_cast<int>(size - kDataMatrixSizes) + 1;
    if (columns == 0 || rows == 0 || columns == rows) symbol.option_3 = DM_SQUARE;
    woxBarcodeLogger::trace("TBL-Zint: DataMatrix: option_2=%d option_3=%d", symbol.option_2, symbol.option_3);
}

/// The bars as high as the parameters ask, in pixels, and the human-readable text only when they ask for it.
void chooseBarHeight(zint_symbol& symbol, const woxBarcodeTypeParms& parameters, unsigned long moduleWidth) {
    const unsigned long height = propertyOrZero(parameters, "barheight");
    // libzint counts the height in modules.
    if (height != 0 && moduleWidth != 0) symbol.height = static_cast<float>(height) / static_cast<float>(moduleWidth);
    bool readable = true;
    if (parameters.getProperty("humanreadable", readable) >= 0) symbol.show_hrt = readable ? 1 : 0;
    woxBarcodeLogger::trace("TBL-Zint: Bar height=%lu Human readable=%d", height, symbol.show_hrt);
}

const char* reasonFor(const zint_symbol& symbol, int outcome) {
    const bool explained = outcome == ZINT_WARN_INVALID_OPTION || outcome == ZINT_WARN_USES_ECI ||
                           (outcome >= ZINT_ERROR_TOO_LONG && outcome <= ZINT_ERROR_MEMORY);
    return explained ? symbol.errtxt : "undefined";
}

const char* renderingFailed(const char* reason, int outcome) {
    return woxBarcodeUtils::formatMessage("%s: Rendering failed. Reason=%s, rc=%d", kRenderer, reason, outcome);
}

int encode(zint_symbol& symbol, woxByteSpan data, tblResult& result) {
    const int outcome = ZBarcode_Encode_and_Buffer(&symbol, data.data(), static_cast<int>(data.size()), 0);
    if (outcome != 0) {
        return result.fail(tblResult::kEncodingFailed, renderingFailed(reasonFor(symbol, outcome), outcome));
    }
    woxBarcodeLogger::trace("TBL-Zint: Rendered barcode: Symbol=%d x %d Bitmap=%d x %d", symbol.width, symbol.rows,
                            symbol.bitmap_width, symbol.bitmap_height);

    if (const int packed = woxZintBarcodeRenderer::createDIB(&symbol, &result); packed < 0) {
        const char* reason = packed == woxZintBarcodeRenderer::kNoMemory
                                 ? "Insufficient memory to allocate barcode raster data"
                                 : "Invalid parameters to create barcode raster data";
        return result.fail(tblResult::kRasterFailed, renderingFailed(reason, packed));
    }
    return result.code = tblResult::kRendered;
}

}  // namespace

int woxZintBarcodeRenderer::render(tblType type, woxByteSpan data, const woxBarcodeTypeParms* parameters,
                                   tblResult* result) {
    woxBarcodeLogger::trace("TBL-Zint: Rendering barcode");
    if (!result) return tblResult::kRendererNoResult;
    if (type == tblType::None) {
        return result->fail(tblResult::kRendererNoType, "Zint Renderer: Missing barcode type parameter to render");
    }
    if (data.empty()) {
        return result->fail(tblResult::kRendererNoData, "Zint Renderer: Missing barcode data or data length to render");
    }

    const int symbology = getSymbology(type, parameters);
    if (symbology == kNoSymbology) {
        return result->fail(tblResult::kUnsupportedType,
                            woxBarcodeUtils::formatMessage("%s: Unsupported barcode type \"%s\"", kRenderer,
                                                           woxBarcodeUtils::getTypeName(type)));
    }
    const woxHandle<zint_symbol, ZBarcode_Delete> symbol(ZBarcode_Create());
    if (!symbol) {
        return result->fail(
            tblResult::kOutOfMemory,
            woxBarcodeUtils::formatMessage("%s: Insufficient memory to create symbol structure", kRenderer));
    }
    symbol->symbology = symbology;
    fillIn(symbol.get(), parameters);
    return encode(*symbol, data, *result);
}

bool woxZintBarcodeRenderer::supports(tblType type) {
    return symbologyOf(type) != kNoSymbology;
}

int woxZintBarcodeRenderer::getSymbology(tblType type, const woxBarcodeTypeParms*) {
    woxBarcodeLogger::trace("TBL-Zint: Getting symbology");
    const int symbology = symbologyOf(type);
    woxBarcodeLogger::trace("TBL-Zint: Got symbology: Type=%d", symbology);
    return symbology;
}

woxZintBarcodeRenderer::StepResult woxZintBarcodeRenderer::fillIn(zint_symbol* symbol,
                                                                  const woxBarcodeTypeParms* parameters) {
    woxBarcodeLogger::trace("TBL-Zint: Filling in barcode details");
    if (!symbol) return kInvalidArgument;
    if (!parameters) return kDone;

    const unsigned long moduleWidth = propertyOrZero(*parameters, "modulewidth");
    woxBarcodeLogger::trace("TBL-Zint: Module width=%lu", moduleWidth);
    if (moduleWidth != 0) {
        // At scale 1 libzint draws a module two pixels wide.
        symbol->scale = static_cast<float>(moduleWidth) / 2;
        woxBarcodeLogger::trace("TBL-Zint: Bitmap scale=%.3f", symbol->scale);
    }
    if (symbol->symbology == BARCODE_DATAMATRIX) {
        chooseDataMatrixSize(*symbol, *parameters);
    } else {
        chooseBarHeight(*symbol, *parameters, moduleWidth);
    }
    woxBarcodeLogger::trace("TBL-Zint: Filled in barcode details");
    return kDone;
}

woxZintBarcodeRenderer::StepResult woxZintBarcodeRenderer::createDIB(const zint_symbol* symbol, tblResult* result) {
    constexpr size_t kBytesPerPixel = 3;

    woxBarcodeLogger::trace("TBL-Zint: Creating raster data");
    if (!symbol || !result || symbol->bitmap_width < 1 || symbol->bitmap_height < 1) return kInvalidArgument;

    result->width = symbol->bitmap_width;
    result->height = symbol->bitmap_height;
    const size_t rowLength = bytesPerRow(result->width, 1);
    try {
        result->data.assign(rowLength * result->height, 0);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }

    const unsigned char* pixel = symbol->bitmap;
    for (int y = 0; y < result->height; ++y) {
        uint8_t* const row = &result->data[y * rowLength];
        for (int x = 0; x < result->width; ++x, pixel += kBytesPerPixel) {
            if (*pixel == 0) row[x / 8] |= 0x80 >> x % 8;
        }
    }
    woxBarcodeLogger::trace("TBL-Zint: Created raster data: ScanlineSize=%zu Length=%zu", rowLength,
                            result->data.size());
    return kDone;
}

const char* woxZintBarcodeRenderer::getZintVersion() {
    // The library packs its version as major * 10000 + minor * 100 + release.
    static const std::string version = [] {
        const int packed = ZBarcode_Version();
        return std::to_string(packed / 10000) + "." + std::to_string(packed / 100 % 100) + "." +
               std::to_string(packed % 100);
    }();
    return version.c_str();
}
