#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/DataStructures/Fonts/Model/FontType.h"
#include "core/DataStructures/Fonts/Model/OrientedValue.h"
#include "deplibs/wox/common/woxNullableText.h"

namespace de::tarn::ips {

/// The width of a range of codes, in whatever unit the producer chose.
struct _WidthExcept {
    int firstCode = 0;
    int lastCode = 0;
    double width = 0;
};

/// The names, attributes and character widths of a font.
class FontHeader {
public:
    /// For a Type 1 or TrueType font, a slot for each code, empty for one without a width. For a CID-keyed font,
    /// ranges in rising order and no empty slot.
    using Widths = std::vector<std::optional<_WidthExcept>>;

    FONT_TYPE getFontType() const { return fontType_; }
    void setFontType(FONT_TYPE type) { fontType_ = type; }

    // ---- Character widths

    /// Looks the code up in the way that the font type calls for: a character id of a CID-keyed font that no range
    /// holds has the default width. 0 for the types that have none.
    double getWidthExcept(int code) const;
    /// 0 outside the array, -1 for an empty slot.
    double getWidthExceptAt(int index) const;
    /// How far a code moves the pen on, for those who set text by these widths: as `getWidthExcept`, but a code of a
    /// Type 1 or TrueType font without a width has the missing width of the font's widths, 0, where the font has
    /// them, and nothing where it has none, so that the glyph's own advance holds. Never negative.
    std::optional<double> advanceOf(int code) const;
    /// 0 for a code that is in no range.
    double getWidthExceptByBSearch(int code) const;

    const Widths& getWidthExcept() const { return widths_; }
    void setWidthExcept(Widths widths) { widths_ = std::move(widths); }
    void deleteWidthExcept() { widths_.clear(); }
    int getWidthExceptCount() const { return static_cast<int>(widths_.size()); }
    void setWidthExceptCount(int count) { widths_.resize(count > 0 ? count : 0); }
    /// Of a CID-keyed font: the width of a character id that no range holds; 0 when unknown.
    double getDefaultWidth() const { return defaultWidth_; }
    void setDefaultWidth(double width) { defaultWidth_ = width; }
    /// Whether it gives the advance of some code: by its exceptions, or by the default width of a CID-keyed font,
    /// which a PDF gives when it lists no width apart.
    bool givesWidths() const {
        return !widths_.empty() || (fontType_ == FONT_TYPE::CIDWithRanges && defaultWidth_ > 0);
    }
    bool isWidthArrayExists() const { return widthArrayExists_; }
    void setWidthArrayExists(bool exists) { widthArrayExists_ = exists; }

    // ---- Names

    const char* getName() const { return name_.get(); }
    void setName(const char* text) { name_ = text; }
    const char* getAliasName() const { return aliasName_.get(); }
    void setAliasName(const char* text) { aliasName_ = text; }
    const char* getFontTypeFaceName() const { return typeFaceName_.get(); }
    void setFontTypeFaceName(const char* text) { typeFaceName_ = text; }
    const char* getSpaceCharId() const { return spaceCharId_.get(); }
    void setSpaceCharId(const char* text) { spaceCharId_ = text; }
    const char* getDefCharId() const { return defaultCharId_.get(); }
    void setDefCharId(const char* text) { defaultCharId_ = text; }
    const char* getBrkCharId() const { return breakCharId_.get(); }
    void setBrkCharId(const char* text) { breakCharId_ = text; }
    uint16_t getFGID() const { return fgid_; }
    void setFGID(uint16_t value) { fgid_ = value; }

    // ---- Style

    bool isItalic() const { return italic_; }
    void setItalic(bool on) { italic_ = on; }
    bool isBold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }
    bool isLight() const { return light_; }
    void setLight(bool on) { light_ = on; }
    bool isUnderLine() const { return underline_; }
    void setUnderLine(bool on) { underline_ = on; }
    bool isHollow() const { return hollow_; }
    void setHollow(bool on) { hollow_ = on; }
    bool isStrikeOver() const { return strikeOver_; }
    void setStrikeOver(bool on) { strikeOver_ = on; }
    bool isMICRPrint() const { return micrPrint_; }
    void setMICRPrint(bool on) { micrPrint_ = on; }
    bool isExtensionFont() const { return extensionFont_; }
    void setExtensionFont(bool on) { extensionFont_ = on; }
    bool isKerning() const { return kerning_; }
    void setKerning(bool on) { kerning_ = on; }
    bool isUniformCharIncrement() const { return uniformCharIncrement_; }
    void setUniformCharIncrement(bool on) { uniformCharIncrement_ = on; }
    bool isUniformASpace() const { return uniformASpace_; }
    void setUniformASpace(bool on) { uniformASpace_ = on; }
    bool isUniformBaselineOffset() const { return uniformBaselineOffset_; }
    void setUniformBaselineOffset(bool on) { uniformBaselineOffset_ = on; }
    char getStrikeOverChar() const { return strikeOverChar_; }
    void setStrikeOverChar(char value) { strikeOverChar_ = value; }
    uint16_t getCharRotation() const { return charRotation_; }
    void setCharRotation(uint16_t value) { charRotation_ = value; }

    // ---- Metrics

    int getHeight() const { return height_; }
    void setHeight(int value) { height_ = value; }
    int getWidth() const { return width_; }
    void setWidth(int value) { width_ = value; }
    int getShapeResolution() const { return shapeResolution_; }
    void setShapeResolution(int value) { shapeResolution_ = value; }
    int getMetricResolution() const { return metricResolution_; }
    void setMetricResolution(int value) { metricResolution_ = value; }
    int getFigureSpaceIncrement() const { return figureSpaceIncrement_; }
    void setFigureSpaceIncrement(int value) { figureSpaceIncrement_ = value; }
    int getAvgWidth() const { return averageWidth_; }
    void setAvgWidth(int value) { averageWidth_ = value; }
    int getMaximumXBoundary() const { return maxX_; }
    void setMaximumXBoundary(int value) { maxX_ = value; }
    int getMaximumYBoundary() const { return maxY_; }
    void setMaximumYBoundary(int value) { maxY_ = value; }
    int getMinimumXBoundary() const { return minX_; }
    void setMinimumXBoundary(int value) { minX_ = value; }
    int getMinimumYBoundary() const { return minY_; }
    void setMinimumYBoundary(int value) { minY_ = value; }
    uint16_t getIntleading() const { return internalLeading_; }
    void setIntleading(uint16_t value) { internalLeading_ = value; }
    uint16_t getExtleading() const { return externalLeading_; }
    void setExtleading(uint16_t value) { externalLeading_ = value; }

    // ---- Metrics for each rotation, `OrientedValue::kNotSet` until they are given

    int getMaxAscender(ORIENTATION orientation) const { return maxAscender_.get(orientation); }
    void setMaxAscender(ORIENTATION orientation, int value) { maxAscender_.set(orientation, value); }
    int getMaxDescender(ORIENTATION orientation) const { return maxDescender_.get(orientation); }
    void setMaxDescender(ORIENTATION orientation, int value) { maxDescender_.set(orientation, value); }
    int getMaxCharInc(ORIENTATION orientation) const { return maxCharIncrement_.get(orientation); }
    void setMaxCharInc(ORIENTATION orientation, int value) { maxCharIncrement_.set(orientation, value); }
    int getCapHeight(ORIENTATION orientation) const { return capHeight_.get(orientation); }
    void setCapHeight(ORIENTATION orientation, int value) { capHeight_.set(orientation, value); }
    int getXHeight(ORIENTATION orientation) const { return xHeight_.get(orientation); }
    void setXHeight(ORIENTATION orientation, int value) { xHeight_.set(orientation, value); }
    int getUnderscoreWidth(ORIENTATION orientation) const { return underscoreWidth_.get(orientation); }
    void setUnderscoreWidth(ORIENTATION orientation, int value) { underscoreWidth_.set(orientation, value); }
    int getUnderscorePosition(ORIENTATION orientation) const { return underscorePosition_.get(orientation); }
    void setUnderscorePosition(ORIENTATION orientation, int value) { underscorePosition_.set(orientation, value); }

private:
    /// Of a CID-keyed font: the range that holds the character id, if any.
    const _WidthExcept* rangeOf(int code) const;

    FONT_TYPE fontType_ = FONT_TYPE::NotSet;
    Widths widths_;
    bool widthArrayExists_ = false;
    double defaultWidth_ = 0;

    woxNullableText name_;
    woxNullableText aliasName_;
    woxNullableText typeFaceName_;
    woxNullableText spaceCharId_;
    woxNullableText defaultCharId_;
    woxNullableText breakCharId_;
    uint16_t fgid_ = 0;

    bool italic_ = false;
    bool bold_ = false;
    bool light_ = false;
    bool underline_ = false;
    bool hollow_ = false;
    bool strikeOver_ = false;
    bool micrPrint_ = false;
    bool extensionFont_ = false;
    bool kerning_ = false;
    bool uniformCharIncrement_ = false;
    bool uniformASpace_ = false;
    bool uniformBaselineOffset_ = false;
    char strikeOverChar_ = 0;
    uint16_t charRotation_ = 0;

    int height_ = 0;
    int width_ = 0;
    int shapeResolution_ = 0;
    int metricResolution_ = 0;
    int figureSpaceIncrement_ = 0;
    int averageWidth_ = 0;
    int maxX_ = 0;
    int maxY_ = 0;
    int minX_ = 0;
    int minY_ = 0;
    uint16_t internalLeading_ = 0;
    uint16_t externalLeading_ = 0;

    OrientedValue maxAscender_;
    OrientedValue maxDescender_;
    OrientedValue maxCharIncrement_;
    OrientedValue capHeight_;
    OrientedValue xHeight_;
    OrientedValue underscoreWidth_;
    OrientedValue underscorePosition_;
};

}  // namespace de::tarn::ips
