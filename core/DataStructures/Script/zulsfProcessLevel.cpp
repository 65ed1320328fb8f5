#include "core/DataStructures/Script/zulsfProcessLevel.h"

const char* const pcSFInterfaceNames[kProcessLevelCount] = {
    "",
    "initialize",
    "initializeDoc",
    "isNewPage",
    "initializePage",
    "skarvel",
    "getPresentationOrigin",
    "writeText",
    "writeLine",
    "writeImage",
    "writeVector",
    "writeBarcode",
    "finalizePage",
    "finalizeDoc",
    "finalize",
};

const char* zulsf_getVersion() {
    return "2.2";
}

double _zulsf_convertUnitBase(_zulsf_UnitBase fromUnit, uint16_t fromResolution, _zulsf_UnitBase toUnit,
                              uint16_t toResolution, double value) {
    constexpr double kMillimetresPerInch = 25.4;
    const double from = fromResolution ? fromResolution : 240;
    const double to = toResolution ? toResolution : 240;
    // Anything but millimetres and inches counts as pels.
    double inches = 0;
    switch (fromUnit) {
    case _zulsf_UnitBase::Millimetres: inches = value / kMillimetresPerInch; break;
    case _zulsf_UnitBase::Inches: inches = value; break;
    default:
        if (toUnit != _zulsf_UnitBase::Millimetres && toUnit != _zulsf_UnitBase::Inches) {
            return from == to ? value : value * to / from;
        }
        inches = value / from;
        break;
    }
    switch (toUnit) {
    case _zulsf_UnitBase::Millimetres:
        return fromUnit == _zulsf_UnitBase::Millimetres ? value : inches * kMillimetresPerInch;
    case _zulsf_UnitBase::Inches: return inches;
    default: return fromUnit == _zulsf_UnitBase::Inches ? value * to : value / kMillimetresPerInch * to;
    }
}
