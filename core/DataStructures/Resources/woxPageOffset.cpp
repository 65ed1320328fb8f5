#include "core/DataStructures/Resources/woxPageOffset.h"

#include "core/Base/woxGlobalDSPool.h"

WOX_POOL_SERVICE(woxPageOffset, PageOffset, DS_PAGE_OFFSET);
