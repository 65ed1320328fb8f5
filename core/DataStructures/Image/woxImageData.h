#pragma once

#include <memory>
#include <utility>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"

/// An image description that may be missing. Copying copies the description; a missing one takes next to no room.
class woxOptionalImgInfo {
public:
    woxOptionalImgInfo() = default;
    woxOptionalImgInfo(const woxOptionalImgInfo& other) { set(other.get()); }
    woxOptionalImgInfo& operator=(woxOptionalImgInfo other) {
        info_ = std::move(other.info_);
        return *this;
    }

    _woxImgInfo* get() const { return info_.get(); }
    _woxImgInfo* operator->() const { return get(); }
    _woxImgInfo& operator*() const { return *info_; }
    explicit operator bool() const { return info_ != nullptr; }

    /// Stores a copy, or nothing for null.
    void set(const _woxImgInfo* info) { info_ = info ? std::make_unique<_woxImgInfo>(*info) : nullptr; }

    /// The same, but one bit per pixel is always one sample of one bit.
    void setNormalized(const _woxImgInfo* info) {
        set(info);
        if (info_ && info_->bitsPerPixel == 1) info_->bitsPerSample = info_->samplesPerPixel = 1;
    }

private:
    std::unique_ptr<_woxImgInfo> info_;
};

/// Pixel rows or encoded data, and what they are.
struct woxImageData {
    woxOptionalImgInfo info;
    woxBytes bytes;
};
