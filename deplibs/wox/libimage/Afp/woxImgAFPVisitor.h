#pragma once

#include "deplibs/wox/libimage/Afp/woxImgVisitor.h"

struct woxImgAFPExtent;

/// Writes overlays and IOCA images as AFP. A field that cannot be written raises TIL047 with its name.
class woxImgAFPVisitor final : public woxImgVisitor {
public:
    woxImgAFPVisitor() = default;
    /// With `prefix`, X'5A' precedes every structured field.
    woxImgAFPVisitor(woxImgIOStream* stream, const woxImgParams* parameters, bool prefix = true)
        : woxImgVisitor(stream, parameters), prefix_(prefix) {}

    /// NOP fields with the creator, the date and the origin of an overlay, in EBCDIC and again in ASCII.
    void writeComment() override;
    void writeOverlay(const woxImgAFPOly* overlay) override;
    /// Writes nothing.
    void writeImage(const woxImgAFPImage*) override {}
    /// An image object when the parameters ask for wrapper fields, else the bare segment.
    void writeIOCAImage(const woxImgAFPIOCAImage* image) override;
    /// The segment alone, in Image Picture Data fields when the parameters ask for wrapper fields.
    int writeIOCAData(const woxImgAFPIOCAImage* image);

    /// Counted from 0; -1 for none.
    void setPageNr(int page) { pageNr_ = page; }
    int getPageNr() const { return pageNr_; }

private:
    bool isWrapped() const;
    void writeSegmentStart(const woxImgAFPIOCAImage& image, const woxImgAFPExtent& extent);

    bool prefix_ = true;
    int pageNr_ = -1;
};
