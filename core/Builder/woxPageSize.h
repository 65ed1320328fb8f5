#pragma once

class woxPage;

/// Raises E100 for a page of AFP or PDF input whose media has no width or no height: no output can show what such a
/// page holds, and each one that draws it refuses it in the same words rather than drop its content unsaid.
void refusePageWithoutSize(woxPage& page);

/// Raises E100 for a page image of more pixels than a bitmap from outside data may take bytes, before any memory is
/// taken: the size comes from the page's description, and a few bytes can claim any size. Every road that draws
/// page images refuses such a page in the same words. The bound admits an A0 sheet at 300 dpi and 22 inches square
/// at 600.
void refuseUnboundedPageImage(long width, long height);
