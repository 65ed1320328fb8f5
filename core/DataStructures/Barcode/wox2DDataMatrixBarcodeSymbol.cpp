#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeSymbol.h"

#include <algorithm>
#include <string>
#include <utility>

#include "barcode/woxBarcodeProcessor.h"
#include "barcode/woxBarcodeTypeParms.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeImplementor.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr int kDefaultModuleWidth = 14;

int toPixels(int thousandthsOfAnInch, int unitsPerInch) {
    return static_cast<int>(int64_t{std::max(thousandthsOfAnInch, 0)} * unitsPerInch / 1000);
}

}  // namespace

int wox2DDataMatrixBarcodeSymbol::modulePixels(int barWidth, int unitsPerInch) {
    return toPixels(barWidth == woxBarcodeObject::kDefaultBarWidth ? kDefaultModuleWidth : barWidth, unitsPerInch);
}

int wox2DDataMatrixBarcodeSymbol::getProperty(const char* name, unsigned long& value) const {
    const std::pair<const char*, int> properties[] = {
        {"modulewidth", modulePixels(getModuleWidth(), getResolution())},
        {"moduleheight", toPixels(getModuleHeight(), getResolution())},
        {"columncount", rowSize_},
        {"rowcount", rowCount_},
    };
    for (const auto& [known, number] : properties) {
        if (!equalsIgnoringCase(orEmpty(name), known)) continue;
        value = number;
        return kPropertyFound;
    }
    return noProperty(name);
}

void wox2DDataMatrixBarcodeSymbol::generatePrintData(woxBarcodeObject* barcode) {
    if (!barcode) return;
    setResolution(barcode->getUnitsPerInch());
    setModuleWidth(barcode->getBarWidth());
    setModuleHeight(barcode->getBarHeight());
    if (renderWithLibrary() || renderWithOwnEncoder(barcode)) uniqueName_ = woxUtils::getUniqueImageId();
}

bool wox2DDataMatrixBarcodeSymbol::renderWithLibrary() {
    woxBarcodeProcessor processor;
    const woxBarcodeTypeParms parameters(this);
    const tblResult& result = *processor.render(tblType::DataMatrix, asBytes(getDataView()), &parameters);
    if (result.code < 0) {
        logLine(LogFlag::Any, "Warning! Could not render 2D data matrix using barcode library.%s%s",
                result.message ? " Reason: " : "", orEmpty(result.message));
        return false;
    }
    takePrint({.data = std::string(asText(result.data)),
               .width = static_cast<float>(result.width),
               .height = static_cast<float>(result.height)});
    return true;
}

bool wox2DDataMatrixBarcodeSymbol::renderWithOwnEncoder(woxBarcodeObject* barcode) {
    woxBarcodeImplementor* encoder = woxGlobalDSPool::getSingleton()->get2DDataMatrixBarcodeImplementor();
    woxBarcodePrint print;
    if (encoder->generatePrintData(barcode, this, print) != woxBarcodeImplementor::kGenerated) return false;
    takePrint(std::move(print));
    return true;
}
