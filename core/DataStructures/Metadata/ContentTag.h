#pragma once

#include <cstdint>
#include <memory>

#include "core/Base/woxColorSpace.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "deplibs/wox/common/woxNullableText.h"

namespace de::tarn::ips::metainfo {

/// A bookmark from the outline of a PDF input or from a script. Its name is its title.
///
/// What an outline does not give (the look, the sizes and counts of an index) is kept apart, made when first set.
class ContentTag : public Tag {
public:
    enum class TargetType : uint8_t { Page = 0, PageGroup = 1, None = 2 };
    enum FontFlag : int { kBold = 0x1, kItalic = 0x2 };

    TagType getType() const override { return TagType::Content; }
    woxNullableText toString() const override;

    /// For a page, its number in decimal.
    const char* getTargetName() const { return targetName_.get(); }
    void setTargetName(const char* name) { targetName_.assign(name); }
    TargetType getTargetType() const { return targetType_; }
    void setTargetType(TargetType type) { targetType_ = type; }
    long getTargetSize() const { return details_ ? details_->targetSize : 0; }
    void setTargetSize(long size) { details().targetSize = size; }
    long getTargetOffset() const { return details_ ? details_->targetOffset : 0; }
    void setTargetOffset(long offset) { details().targetOffset = offset; }
    const char* getMediumFormatterName() const { return details_ ? details_->mediumFormatterName.get() : nullptr; }
    void setMediumFormatterName(const char* name) { details().mediumFormatterName = name; }
    int getRecordCount() const { return details_ ? details_->recordCount : 0; }
    void setRecordCount(int count) { details().recordCount = count; }
    int getObjectCount() const { return details_ ? details_->objectCount : 0; }
    void setObjectCount(int count) { details().objectCount = count; }

    woxColorSpace getColorSpace() const { return details_ ? details_->colorSpace : kInitialColorSpace; }
    void setColorSpace(woxColorSpace space) { details().colorSpace = space; }
    long getForeColor() const { return details_ ? details_->foreColor : 0; }
    void setForeColor(woxColorSpace space, long color) {
        details().colorSpace = space;
        details().foreColor = color;
    }

    void setFontFlags(int flags) { details().fontFlags = flags; }
    bool isBoldFont() const { return (fontFlags() & kBold) != 0; }
    void setBoldFont(bool on) { setFontFlag(kBold, on); }
    bool isItalicFont() const { return (fontFlags() & kItalic) != 0; }
    void setItalicFont(bool on) { setFontFlag(kItalic, on); }

private:
    static constexpr woxColorSpace kInitialColorSpace = woxColorSpace::RGB;

    struct Details {
        long targetSize = 0;
        long targetOffset = 0;
        woxNullableText mediumFormatterName;
        int recordCount = 0;
        int objectCount = 0;
        long foreColor = 0;
        woxColorSpace colorSpace = kInitialColorSpace;
        int fontFlags = 0;
    };

    Details& details() {
        if (!details_) details_ = std::make_unique<Details>();
        return *details_;
    }
    int fontFlags() const { return details_ ? details_->fontFlags : 0; }
    void setFontFlag(FontFlag flag, bool on) { setFontFlags(on ? fontFlags() | flag : fontFlags() & ~flag); }

    TagText targetName_;
    std::unique_ptr<Details> details_;
    TargetType targetType_ = TargetType::None;
};

}  // namespace de::tarn::ips::metainfo
