#pragma once

#include <cstdint>

/// How a page is turned: by so many degrees, or as far as it takes to reach an orientation.
enum class _eRotation : int32_t {
    Unset = -1,
    Deg0 = 0,
    Deg90 = 90,
    Deg180 = 180,
    Deg270 = 270,
    Portrait = 362,
    Landscape = 363,
};
