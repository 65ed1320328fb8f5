#include "core/DataStructures/Barcode/woxLibraryBarcodeSymbol.h"

#include <algorithm>
#include <string>
#include <utility>

#include "barcode/woxBarcodeProcessor.h"
#include "barcode/woxBarcodeTypeParms.h"
#include "barcode/woxBarcodeUtils.h"
#include "barcode/woxZintBarcodeRenderer.h"
#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Barcode/woxBarcodeImplementor.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxText.h"

namespace {

/// The narrow bar of the common linear symbologies, in thousandths of an inch, when the object leaves it to the
/// device.
constexpr int kDefaultModuleMils = 13;

}  // namespace

bool woxLibraryBarcodeSymbol::serves(BarcodeType type) {
    using enum BarcodeType;
    // Our own generators draw these; the data of the two-dimensional ones begin with parameters of their own.
    constexpr BarcodeType kElsewhere[] = {Code39, Code128, DataMatrix, MaxiCode, PDF417, QRCode};
    if (std::ranges::find(kElsewhere, type) != std::end(kElsewhere)) return false;
    return woxZintBarcodeRenderer::supports(static_cast<tblType>(toNumber(type)));
}

int woxLibraryBarcodeSymbol::getProperty(const char* name, unsigned long& value) const {
    const std::pair<const char*, unsigned long> properties[] = {{"modulewidth", moduleWidth_},
                                                                {"barheight", barHeight_}};
    for (const auto& [known, number] : properties) {
        if (!equalsIgnoringCase(orEmpty(name), known)) continue;
        value = number;
        return kPropertyFound;
    }
    return noProperty(name);
}

int woxLibraryBarcodeSymbol::getProperty(const char* name, bool& value) const {
    if (!equalsIgnoringCase(orEmpty(name), "humanreadable")) return noProperty(name);
    value = false;
    return kPropertyFound;
}

void woxLibraryBarcodeSymbol::generatePrintData(woxBarcodeObject* barcode) {
    if (!barcode) return;
    const int unitsPerInch = barcode->getUnitsPerInch();
    const int mils = barcode->getBarWidth() == woxBarcodeObject::kDefaultBarWidth ? kDefaultModuleMils
                                                                                  : std::max(barcode->getBarWidth(), 0);
    moduleWidth_ = static_cast<unsigned long>(std::max<int64_t>(1, int64_t{mils} * unitsPerInch / 1000));
    barHeight_ = barcode->getBarHeight() == woxBarcodeObject::kDefaultBarHeight
                     ? 0
                     : static_cast<unsigned long>(std::max(barcode->getBarHeight(), 0));

    woxBarcodeProcessor processor;
    const woxBarcodeTypeParms parameters(this);
    const tblResult& result =
        *processor.render(static_cast<tblType>(toNumber(type_)), asBytes(getDataView()), &parameters);
    if (result.code < 0) {
        // The page goes on without the symbol, and the run must not look complete.
        theResources().countUndrawnObject();
        warnLineAndLog(LogFlag::Detail, "Warning! Barcode Type: 0x%X (%s) not drawn: %s", toNumber(type_),
                       woxBarcodeObject::getTypeAsString(type_), orEmpty(result.message));
        return;
    }
    takePrint({.data = std::string(asText(result.data)),
               .width = static_cast<float>(result.width),
               .height = static_cast<float>(result.height)});
}
