#pragma once

#include <cstdint>

/// The unit in which scripts give and get positions and sizes. Pels are units of the object's own resolution.
enum class _zulsf_UnitBase : int32_t { Pels = 1, Millimetres = 2, Inches = 3 };

/// The unit in force, which the setting "ScriptUnitBase" puts there.
inline _zulsf_UnitBase ubScriptingFacility = _zulsf_UnitBase::Pels;

inline _zulsf_UnitBase zulsf_getUnitBase() {
    return ubScriptingFacility;
}

inline void zulsf_setUnitBase(_zulsf_UnitBase unit) {
    ubScriptingFacility = unit;
}
