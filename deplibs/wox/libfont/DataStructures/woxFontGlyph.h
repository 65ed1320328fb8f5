#pragma once

#include <cstdint>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The bitmap of one raster character: rows of whole bytes, the leftmost pel in the highest bit, 1 for ink.
/// The data may be padded at its end, or missing altogether.
class woxFontGlyph {
public:
    woxFontGlyph() = default;
    woxFontGlyph(uint16_t width, uint16_t height) : width_(width), height_(height) {}

    const char* getName() const { return name_.get(); }
    void setName(const char* text) { name_ = text; }
    uint16_t getWidth() const { return width_; }
    void setWidth(uint16_t value) { width_ = value; }
    uint16_t getHeight() const { return height_; }
    void setHeight(uint16_t value) { height_ = value; }
    uint64_t getBytesPerRow() const { return bytesPerRow(width_, 1); }

    woxByteSpan getData() const { return data_; }
    void setData(woxBytes data) { data_ = std::move(data); }
    int getDataLen() const { return static_cast<int>(data_.size()); }
    /// Only shortens.
    void setDataLen(size_t length) {
        if (length < data_.size()) data_.resize(length);
    }

private:
    woxNullableText name_;
    uint16_t width_ = 0;
    uint16_t height_ = 0;
    woxBytes data_;
};
