#pragma once

#include <cstdint>

#include "core/Base/woxColorSpace.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "deplibs/wox/common/woxNullableText.h"

namespace de::tarn::ips::metainfo {

/// A bookmark from the outline of a PDF input or from a script. Its name is its title.
class ContentTag : public Tag {
public:
    enum class TargetType : uint8_t { Page = 0, PageGroup = 1, None = 2 };
    enum FontFlag : int { kBold = 0x1, kItalic = 0x2 };

    TagType getType() const override { return TagType::Content; }
    woxNullableText toString() const override;

    /// For a page, its number in decimal.
    const char* getTargetName() const { return targetName_.get(); }
    void setTargetName(const char* name) { targetName_ = name; }
    TargetType getTargetType() const { return targetType_; }
    void setTargetType(TargetType type) { targetType_ = type; }
    long getTargetSize() const { return targetSize_; }
    void setTargetSize(long size) { targetSize_ = size; }
    long getTargetOffset() const { return targetOffset_; }
    void setTargetOffset(long offset) { targetOffset_ = offset; }
    const char* getMediumFormatterName() const { return mediumFormatterName_.get(); }
    void setMediumFormatterName(const char* name) { mediumFormatterName_ = name; }
    int getRecordCount() const { return recordCount_; }
    void setRecordCount(int count) { recordCount_ = count; }
    int getObjectCount() const { return objectCount_; }
    void setObjectCount(int count) { objectCount_ = count; }

    woxColorSpace getColorSpace() const { return colorSpace_; }
    void setColorSpace(woxColorSpace space) { colorSpace_ = space; }
    long getForeColor() const { return foreColor_; }
    void setForeColor(woxColorSpace space, long color) {
        colorSpace_ = space;
        foreColor_ = color;
    }

    void setFontFlags(int flags) { fontFlags_ = flags; }
    bool isBoldFont() const { return (fontFlags_ & kBold) != 0; }
    void setBoldFont(bool on) { setFontFlag(kBold, on); }
    bool isItalicFont() const { return (fontFlags_ & kItalic) != 0; }
    void setItalicFont(bool on) { setFontFlag(kItalic, on); }

private:
    void setFontFlag(FontFlag flag, bool on) { fontFlags_ = on ? fontFlags_ | flag : fontFlags_ & ~flag; }

    woxNullableText targetName_;
    TargetType targetType_ = TargetType::None;
    long targetSize_ = 0;
    long targetOffset_ = 0;
    woxNullableText mediumFormatterName_;
    int recordCount_ = 0;
    int objectCount_ = 0;
    long foreColor_ = 0;
    woxColorSpace colorSpace_ = woxColorSpace::RGB;
    int fontFlags_ = 0;
};

}  // namespace de::tarn::ips::metainfo
