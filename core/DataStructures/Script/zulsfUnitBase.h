#pragma once

#include <cstdint>

/// The unit in which scripts give and get positions and sizes. Pels are units of the object's own resolution.
enum class _zulsf_UnitBase : int32_t { Pels = 1, Millimetres = 2, Inches = 3 };

inline _zulsf_UnitBase ubScriptingFacility = _zulsf_UnitBase::Pels;

inline _zulsf_UnitBase zulsf_getUnitBase() {
    return ubScriptingFacility;
}

inline void zulsf_setUnitBase(_zulsf_UnitBase unit) {
    ubScriptingFacility = unit;
}

/// The resolution of the positions that an output hands a script with an object, where they are not in the object's
/// own units but in the page's; 0 where they are the object's. The object's sizes reach the script at it as well.
inline uint16_t uiPresentationResolution = 0;

inline uint16_t zulsf_getPresentationResolution() {
    return uiPresentationResolution;
}

inline void zulsf_setPresentationResolution(uint16_t resolution) {
    uiPresentationResolution = resolution;
}
