#pragma once

#include <optional>

#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"

/// Unknown for solid fill and for an id that IOCA does not have.
WOXIMG_COMPRESSION getImgLibCompression(zioca::Compression id);
/// Nothing for a compression that IOCA does not have.
std::optional<zioca::Compression> getIOCACompression(WOXIMG_COMPRESSION compression);
