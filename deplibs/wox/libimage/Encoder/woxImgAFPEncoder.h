#pragma once

#include <memory>
#include <utility>

#include "deplibs/wox/libimage/Afp/woxImgAFPVisitor.h"
#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"

/// The base of the encoders that build an AFP object and, in `finalize`, have a visitor write it.
class woxImgAFPEncoder : public woxImgEncoder {
public:
    woxImgEncoderKind getType() const override { return woxImgEncoderKind::Afp; }

    woxImgAFPVisitor* getVisitor() const { return visitor_.get(); }
    void setVisitor(std::unique_ptr<woxImgAFPVisitor> visitor) { visitor_ = std::move(visitor); }

protected:
    explicit woxImgAFPEncoder(woxImgIOStream* stream = nullptr) : woxImgEncoder(stream) {}

    /// Raises TIL045, naming the target, unless the image has 1, 8 or 24 bits per pixel.
    static void checkDepth(const _woxImgInfo* info, const char* target);

private:
    std::unique_ptr<woxImgAFPVisitor> visitor_;
};
