#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "core/DataStructures/Image/woxImageData.h"
#include "deplibs/wox/libimage/General/woxImgBandData.h"

struct _TrimCelltag;

/// One tile of an image, as prepared for PDF output. Its position is in the descriptions. It holds either an output
/// buffer or, for colour planes that stay apart, band data.
///
/// Descriptions and the colour table are copied in, and null clears them.
class woxImageSegment {
public:
    /// Counted from 1.
    int getNr() const { return number_; }
    void setNr(int number) { number_ = number; }

    _woxImgInfo* getIPImgInfo() const { return inputInfo_.get(); }
    void setIPImgInfo(const _woxImgInfo* info) { inputInfo_.set(info); }

    _woxImgInfo* getOPImgInfo() const { return output_.info.get(); }
    void setOPImgInfo(const _woxImgInfo* info) { output_.info.set(info); }
    woxByteSpan getOPImageBuffer() const { return output_.bytes; }
    size_t getOPImageLength() const { return output_.bytes.size(); }
    void setOPImageBuffer(woxBytes data) { output_.bytes = std::move(data); }

    _woxImgBandData* getImgBandData() const { return bands_.get(); }
    void setImgBandData(std::unique_ptr<_woxImgBandData> bands) { bands_ = std::move(bands); }

    woxImgPaletteSpan getColorTable() const { return colorTable_; }
    int getColorTableSize() const { return static_cast<int>(colorTable_.size()); }
    void setColorTable(woxImgPaletteSpan colors) { colorTable_ = woxImgPalette(colors.begin(), colors.end()); }

    _woxImgInfo* getIPMaskInfo() const { return inputMaskInfo_.get(); }
    void setIPMaskInfo(const _woxImgInfo* info) { inputMaskInfo_.set(info); }
    _woxImgInfo* getOPMaskInfo() const { return mask_.info.get(); }
    void setOPMaskInfo(const _woxImgInfo* info) { mask_.info.set(info); }
    woxByteSpan getOPMaskBuffer() const { return mask_.bytes; }
    size_t getOPMaskLength() const { return mask_.bytes.size(); }
    void setOPMaskBuffer(woxBytes data) { mask_.bytes = std::move(data); }

    _woxImgInfo* getTrimImgInfo() const { return trim_.info.get(); }
    void setTrimImgInfo(const _woxImgInfo* info) { trim_.info.set(info); }
    woxByteSpan getTrimImageBuffer() const { return trim_.bytes; }
    size_t getTrimImageLength() const { return trim_.bytes.size(); }
    void setTrimImageBuffer(woxBytes data) { trim_.bytes = std::move(data); }

    // The trim cells stay the image's.
    _TrimCelltag* getHTrimCell() const { return hTrimCell_; }
    _TrimCelltag* getVTrimCell() const { return vTrimCell_; }
    _TrimCelltag* getCTrimCell() const { return cTrimCell_; }
    void setHTrimCell(_TrimCelltag* cell) { hTrimCell_ = cell; }
    void setVTrimCell(_TrimCelltag* cell) { vTrimCell_ = cell; }
    void setCTrimCell(_TrimCelltag* cell) { cTrimCell_ = cell; }

private:
    int number_ = 0;
    woxOptionalImgInfo inputInfo_;
    woxOptionalImgInfo inputMaskInfo_;
    woxImageData output_;
    woxImageData mask_;
    woxImageData trim_;
    std::unique_ptr<_woxImgBandData> bands_;
    woxImgPalette colorTable_;
    _TrimCelltag* hTrimCell_ = nullptr;
    _TrimCelltag* vTrimCell_ = nullptr;
    _TrimCelltag* cTrimCell_ = nullptr;
};
