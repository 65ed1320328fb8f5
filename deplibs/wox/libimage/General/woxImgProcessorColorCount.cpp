#include <algorithm>
#include <unordered_set>
#include <vector>

#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

constexpr int kLargestColorLimit = 0xFFFFFF;

/// The distinct pixel values of the rows it is shown: one bit for each up to 24 bits per pixel, a hash set at 32.
class PixelValueSet {
public:
    static bool handles(int depth) { return depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32; }

    explicit PixelValueSet(int depth) : depth_(depth), seen_(depth < 32 ? size_t{1} << depth : 0) {}

    size_t size() const { return seenCount_ + hashed_.size(); }
    bool isFull() const { return size() == size_t{1} << depth_; }

    void addRow(const uint8_t* row, int width) {
        if (depth_ == 32) {
            for (int x = 0; x < width; ++x, row += 4) hashed_.insert(loadBigEndian<uint32_t>(row));
        } else if (depth_ == 24) {
            for (int x = 0; x < width; ++x, row += 3) mark(loadBigEndian<uint32_t, 3>(row));
        } else {
            for (int x = 0; x < width; ++x) mark(woxImgDIBUtils::getPixelIndex(row, x, depth_));
        }
    }

private:
    void mark(uint32_t value) {
        if (seen_[value]) return;
        seen_[value] = true;
        ++seenCount_;
    }

    int depth_;
    std::vector<bool> seen_;
    size_t seenCount_ = 0;
    std::unordered_set<uint32_t> hashed_;
};

}  // namespace

int woxImgProcessor::getUniqueColorsCount(int limit) {
    imgTrace(kClass, "getUniqueColorsCount");
    if (limit == kNoColorLimit) limit = kLargestColorLimit;
    if (limit <= 0) return kInvalidLimit;
    if (!decoder_) return kNoDecoder;
    if (limit == 1) return 1;

    // IOCA data cannot be read row by row.
    if (decoder_->getType() == woxImgDecoderKind::Ioca) {
        return woxImgProcessor(WOXIMG_IMGTYPE::Dib, decodedBitmap()->block()).getUniqueColorsCount(limit);
    }

    decoder_->setParameters(&parameters_);
    const int width = decoder_->getInfo()->width;
    const int depth = decoder_->getDecodeBPS();
    if (!PixelValueSet::handles(depth) || width < 0) return kUnsupportedDepth;

    woxBytes row(std::max(decoder_->getScanLineSize(), woxImgDIBUtils::getScanlineSize(width, depth)));
    PixelValueSet values(depth);
    while (!values.isFull() && values.size() < static_cast<size_t>(limit) &&
           decoder_->readNextLine(row) == woxImgRowStatus::Delivered) {
        values.addRow(row.data(), width);
    }
    decoder_->reset();
    return static_cast<int>(values.size());
}
