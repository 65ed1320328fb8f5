#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxNullableText.h"

/// Renders single pages of a PDF file to PNG. An operation that fails gives a negative number and leaves its reason in
/// `getErrorMessage`.
class woxPDFRenderer {
public:
    void setTransparentBackground(bool transparent) { transparentBackground_ = transparent; }
    /// 1, 8 (grey) or 24.
    void setBitsPerPixel(int bitsPerPixel) { bitsPerPixel_ = bitsPerPixel; }

    int open(const char* path);
    int getPageCount();
    /// Pages count from 1. A file at `path` is overwritten.
    int renderPageAsPNG(long page, const char* path, uint16_t resolution);
    void close();

    const char* getErrorMessage() const { return errorMessage_.get(); }

private:
    bool transparentBackground_ = false;
    int bitsPerPixel_ = 24;
    woxNullableText errorMessage_;
};
