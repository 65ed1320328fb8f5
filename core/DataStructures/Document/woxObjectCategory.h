#pragma once

/// The parts of a page that `deleteObjects` can drop.
enum class _obj_category : int {
    All = 0,
    Records = 1,  ///< indexes, NOP records, comments and bookmarks
    MediumOverlays = 2,
    Content = 3,  ///< objects, included and mapped resources, the page's user texts and raster blocks
    ScriptAdditions = 4,
};
