#pragma once

#include "deplibs/wox/libioca/General/woxIOCARecords.h"

namespace zioca {

/// Parses the handle's segment into its contents, tiles and properties. Image data is located, not copied.
int readHeader(_woxIOCA* handle);

}  // namespace zioca
