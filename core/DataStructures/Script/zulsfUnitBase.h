#pragma once

#include <cstdint>

#include "core/Base/Config/woxScriptUnit.h"

/// The resolution of the positions that an output hands a script with an object, where they are not in the object's
/// own units but in the page's; 0 where they are the object's. The object's sizes reach the script at it as well.
inline uint16_t uiPresentationResolution = 0;

inline uint16_t zulsf_getPresentationResolution() {
    return uiPresentationResolution;
}

inline void zulsf_setPresentationResolution(uint16_t resolution) {
    uiPresentationResolution = resolution;
}
