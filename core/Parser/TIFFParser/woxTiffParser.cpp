#include "core/Parser/TIFFParser/woxTiffParser.h"

#include "core/Base/woxGlobalDSPool.h"

WOX_POOL_SERVICE(woxTiffParser, TiffParser, DS_TIFF_PARSER);
