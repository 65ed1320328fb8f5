#pragma once

#include "deplibs/wox/common/woxNullableText.h"

class woxImgAFPImage;
class woxImgAFPIOCAImage;
class woxImgAFPOly;
class woxImgIOStream;
class woxImgParams;

/// What the objects of the AFP encoders call to have themselves written. The stream and the parameters are borrowed.
class woxImgVisitor {
public:
    virtual ~woxImgVisitor() = default;

    virtual void writeComment() = 0;
    virtual void writeOverlay(const woxImgAFPOly* overlay) = 0;
    virtual void writeImage(const woxImgAFPImage* image) = 0;
    virtual void writeIOCAImage(const woxImgAFPIOCAImage* image) = 0;

    void setIPFileName(const char* name) { inputFileName_ = name; }
    const char* getIPFileName() const { return inputFileName_.get(); }

protected:
    woxImgVisitor() = default;
    woxImgVisitor(woxImgIOStream* stream, const woxImgParams* parameters) : stream_(stream), parameters_(parameters) {}

    woxImgIOStream* stream_ = nullptr;
    const woxImgParams* parameters_ = nullptr;

private:
    woxNullableText inputFileName_;
};
