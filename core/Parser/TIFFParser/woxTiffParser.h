#pragma once

/// Holds the place of `woxGlobalDSPool::DS_TIFF_PARSER`. TIFF input is read by the raster parser.
class woxTiffParser {};
