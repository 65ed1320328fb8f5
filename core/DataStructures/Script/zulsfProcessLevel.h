#pragma once

#include <cstdint>

#include "core/DataStructures/Script/zulsfUnitBase.h"

/// Which script callback runs now. Every package method tests it and refuses calls that make no sense there.
enum class _zulsf_ProcessLevel : int32_t {
    None = 0,
    Initialize = 1,
    InitializeDoc = 2,
    IsNewPage = 3,
    InitializePage = 4,
    Skarvel = 5,
    GetPresentationOrigin = 6,
    WriteText = 7,
    WriteLine = 8,
    WriteImage = 9,  ///< Also around writeContainer and writeAnnotation.
    WriteVector = 10,
    WriteBarcode = 11,
    FinalizePage = 12,
    FinalizeDoc = 13,
    Finalize = 14,
};

inline constexpr int kProcessLevelCount = 15;

/// The name of each phase, by its number.
extern const char* const pcSFInterfaceNames[kProcessLevelCount];

inline _zulsf_ProcessLevel plScriptingFacility = _zulsf_ProcessLevel::None;

inline _zulsf_ProcessLevel zulsf_getProcessLevel() {
    return plScriptingFacility;
}

inline void zulsf_setProcessLevel(_zulsf_ProcessLevel level) {
    plScriptingFacility = level;
}

/// The version of the scripting interface.
const char* zulsf_getVersion();
/// The version of the Perl that runs the scripts, as "5.36.0".
const char* zulsf_getInterpreterVersion();

/// Converts a position or size between units; a resolution of 0 stands for 240.
double _zulsf_convertUnitBase(_zulsf_UnitBase fromUnit, uint16_t fromResolution, _zulsf_UnitBase toUnit,
                              uint16_t toResolution, double value);
