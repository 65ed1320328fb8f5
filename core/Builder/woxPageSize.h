#pragma once

class woxPage;

/// Raises E100 for a page of AFP or PDF input whose media has no width or no height: no output can show what such a
/// page holds, and each one that draws it refuses it in the same words rather than drop its content unsaid.
void refusePageWithoutSize(woxPage& page);
