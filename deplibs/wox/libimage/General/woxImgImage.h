#pragma once

#include <optional>
#include <utility>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"

/// A named image that owns its description, colour table and bitmap, each of which may be missing.
class woxImgImage {
public:
    explicit woxImgImage(const char* name) : name_(name) {}
    virtual ~woxImgImage() = default;

    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }

    void setInfo(const _woxImgInfo& info) { info_ = info; }
    _woxImgInfo* getInfo() { return info_ ? &*info_ : nullptr; }
    const _woxImgInfo* getInfo() const { return info_ ? &*info_ : nullptr; }

    void setColorTable(woxImgPaletteSpan colors) { colorTable_ = woxImgPalette(colors.begin(), colors.end()); }
    woxImgPaletteSpan getColorTable() const { return colorTable_; }
    /// The size that the image announces, which is kept apart from the table.
    void setColorTableSize(int size) { colorTableSize_ = size; }
    int getColorTableSize() const { return colorTableSize_; }

    void setDIB(woxImgDIBPtr dib) { dib_ = std::move(dib); }
    _woxImgDIB* getDIB() const { return dib_.get(); }

private:
    woxNullableText name_;
    std::optional<_woxImgInfo> info_;
    woxImgPalette colorTable_;
    int colorTableSize_ = 0;
    woxImgDIBPtr dib_;
};
