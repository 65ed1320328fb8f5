#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/DataStructures/Fonts/Model/OrientedValue.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

namespace de::tarn::ips {

/// The metrics of a glyph in one rotation.
struct _GlyphMetricsDetails {
    int width = 0;
    int ascender = 0;
    int descender = 0;
    int aSpace = 0;
    int bSpace = 0;
    int cSpace = 0;
    int baselineOffset = 0;
};

/// The metrics of a glyph in all rotations.
class GlyphMetrics {
public:
    int getWidth(ORIENTATION orientation) const { return width_.get(orientation); }
    void setWidth(ORIENTATION orientation, int value) { width_.set(orientation, value); }
    int getAscender(ORIENTATION orientation) const { return ascender_.get(orientation); }
    void setAscender(ORIENTATION orientation, int value) { ascender_.set(orientation, value); }
    int getDescender(ORIENTATION orientation) const { return descender_.get(orientation); }
    void setDescender(ORIENTATION orientation, int value) { descender_.set(orientation, value); }
    int getASpace(ORIENTATION orientation) const { return aSpace_.get(orientation); }
    void setASpace(ORIENTATION orientation, int value) { aSpace_.set(orientation, value); }
    int getBSpace(ORIENTATION orientation) const { return bSpace_.get(orientation); }
    void setBSpace(ORIENTATION orientation, int value) { bSpace_.set(orientation, value); }
    int getCSpace(ORIENTATION orientation) const { return cSpace_.get(orientation); }
    void setCSpace(ORIENTATION orientation, int value) { cSpace_.set(orientation, value); }
    int getBaselineOffset(ORIENTATION orientation) const { return baselineOffset_.get(orientation); }
    void setBaselineOffset(ORIENTATION orientation, int value) { baselineOffset_.set(orientation, value); }

private:
    OrientedValue width_;
    OrientedValue ascender_;
    OrientedValue descender_;
    OrientedValue aSpace_;
    OrientedValue bSpace_;
    OrientedValue cSpace_;
    OrientedValue baselineOffset_;
};

/// The shape of a glyph.
class GlyphDefinition {
public:
    virtual ~GlyphDefinition() = default;

    uint16_t getWidth() const { return width_; }
    void setWidth(uint16_t width) { width_ = width; }
    uint16_t getHeight() const { return height_; }
    void setHeight(uint16_t height) { height_ = height; }

private:
    uint16_t width_ = 0;
    uint16_t height_ = 0;
};

/// A shape given as a bitmap.
class RasterGlyphDefinition : public GlyphDefinition {
public:
    woxByteSpan getRasterData() const { return data_; }
    void setRasterData(woxByteSpan data) { data_ = woxBytes(data.begin(), data.end()); }
    int getRasterDataLen() const { return static_cast<int>(data_.size()); }
    void setRasterDataLen(int length) { data_.resize(length > 0 ? length : 0); }

private:
    woxBytes data_;
};

/// One glyph of a font: its names, shape and metrics.
class Glyph {
public:
    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }
    const char* getPostScriptName() const { return postScriptName_.get(); }
    void setPostScriptName(const char* name) { postScriptName_ = name; }
    GlyphDefinition* getGlyphDefinition() const { return definition_.get(); }
    void setGlyphDefinition(std::unique_ptr<GlyphDefinition> definition) { definition_ = std::move(definition); }
    GlyphMetrics* getGlyphMetrics() const { return metrics_.get(); }
    void setGlyphMetrics(std::unique_ptr<GlyphMetrics> metrics) { metrics_ = std::move(metrics); }

private:
    woxNullableText name_;
    woxNullableText postScriptName_;
    std::unique_ptr<GlyphDefinition> definition_;
    std::unique_ptr<GlyphMetrics> metrics_;
};

}  // namespace de::tarn::ips
