#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"
#include "deplibs/wox/libfont/DataStructures/woxRepresentation.h"

class woxImageHandle;
struct woxFontDumps;

/// What every font has, whatever its source: names, style, resolutions, metrics, and its program or glyphs.
/// It owns all of these except the ids of the used characters.
class woxFontRepresentation : public woxRepresentation {
public:
    static constexpr int kNoFileForm = -1;

    /// 0, or `kNoFileForm` for a font that has no file form or lacks a piece of it.
    virtual int writeToFile(const char* /*path*/) const { return kNoFileForm; }

    woxFontMetrics* getFontMetrics() const { return metrics_.get(); }
    void setFontMetrics(std::unique_ptr<woxFontMetrics> metrics) { metrics_ = std::move(metrics); }

    // ---- Names and style

    /// The name under which the service pool finds the font.
    const char* getUniqueId() const { return uniqueId_.get(); }
    void setUniqueId(const char* text) { uniqueId_ = text; }
    const char* getName() const { return name_.get(); }
    void setName(const char* text) { name_ = text; }
    const char* getFontTypeFaceName() const { return fontTypeFaceName_.get(); }
    void setFontTypeFaceName(const char* text) { fontTypeFaceName_ = text; }
    /// The typeface with '-' for blanks, and the styles that it does not name itself: "Times-New-Roman-BoldItalic".
    std::string getNameWithStyle() const;

    bool isItalic() const { return italic_; }
    void setItalic(bool flag) { italic_ = flag; }
    bool isBold() const { return bold_; }
    void setBold(bool flag) { bold_ = flag; }
    bool isLight() const { return light_; }
    void setLight(bool flag) { light_ = flag; }
    bool isFixedPitch() const { return fixedPitch_; }
    void setFixedPitch(bool flag) { fixedPitch_ = flag; }
    /// A face with serifs, by its descriptor or its family.
    bool isSerif() const { return serif_; }
    void setSerif(bool flag) { serif_ = flag; }
    bool isUnderLine() const { return underLine_; }
    void setUnderLine(bool flag) { underLine_ = flag; }
    bool isHollow() const { return hollow_; }
    void setHollow(bool flag) { hollow_ = flag; }
    bool isStrikeOver() const { return strikeOver_; }
    void setStrikeOver(bool flag) { strikeOver_ = flag; }
    bool isUniformCharIncrement() const { return uniformCharIncrement_; }
    void setUniformCharIncrement(bool flag) { uniformCharIncrement_ = flag; }
    bool isUniform8CharGlyphName() const { return uniform8CharGlyphName_; }
    void setUniform8CharGlyphName(bool flag) { uniform8CharGlyphName_ = flag; }

    // ---- Sizes

    /// Pels per inch of the raster patterns; 0 when not given.
    int getFontResolution() const { return fontResolution_; }
    void setFontResolution(int value) { fontResolution_ = value; }
    /// Units per inch of fixed metrics; 1000 for relative ones.
    int getMetricResolution() const { return metricResolution_; }
    void setMetricResolution(int value) { metricResolution_ = value; }
    int getShapeResolution() const { return shapeResolution_; }
    void setShapeResolution(int value) { shapeResolution_ = value; }
    /// In tenths of a point.
    int getHeight() const { return height_; }
    void setHeight(int value) { height_ = value; }
    int getWidth() const { return width_; }
    void setWidth(int value) { width_ = value; }

    // ---- The characters in use

    int getFirstUsedChar() const { return firstUsedChar_; }
    void setFirstUsedChar(int value) { firstUsedChar_ = value; }
    int getLastUsedChar() const { return lastUsedChar_; }
    void setLastUsedChar(int value) { lastUsedChar_ = value; }
    int getUsedCharCount() const { return usedCharCount_; }
    void setUsedCharCount(int value) { usedCharCount_ = value; }
    int getSpaceCharCodePoint() const { return spaceCharCodePoint_; }
    void setSpaceCharCodePoint(int value) { spaceCharCodePoint_ = value; }
    const char* getSpaceCharGCGID() const { return spaceCharGCGID_.get(); }
    void setSpaceCharGCGID(const char* text) { spaceCharGCGID_ = text; }
    const char* getDefCharGCGID() const { return defCharGCGID_.get(); }
    void setDefCharGCGID(const char* text) { defCharGCGID_ = text; }

    /// The glyph names by code point. Borrowed: they must outlive the conversions that read them.
    std::span<const woxNullableText> getUsedCharIdArray() const { return usedCharIds_; }
    void setUsedCharIdArray(std::span<const woxNullableText> ids) { usedCharIds_ = ids; }

    /// The advance widths from the first used character on.
    const std::vector<int16_t>& getUsedCharWidthArray() const { return usedCharWidths_; }
    void setUsedCharWidthArray(std::vector<int16_t> widths) { usedCharWidths_ = std::move(widths); }
    /// The widths of `first` to `last`; empty unless all of them are known.
    std::vector<int16_t> getWidthArray(int first, int last) const;

    // ---- The font program; for an AFP outline font in PFB form

    woxByteSpan getData() const { return data_; }
    void setData(woxBytes data) { data_ = std::move(data); }
    void addData(woxByteSpan data) { appendBytes(data_, data); }
    size_t getDataLen() const { return data_.size(); }
    /// Only shortens.
    void setDataLen(size_t length) {
        if (length < data_.size()) data_.resize(length);
    }

    // ---- The glyph strip: one image in which a character stands at column 0, row BMP index * maximum Y boundary

    /// Gives every character its band, once, and dumps the strip if that is wanted. Does nothing for a font without
    /// characters.
    void createBMP(const woxFontDumps& dumps);
    /// Whether `createBMP` has done its work. Unlike `getImageHandle`, this costs nothing.
    bool hasGlyphStrip() const { return hasBands_ || image_; }
    /// The strip, which is drawn on the first request: only raster output needs it. Null before `createBMP`, and for
    /// a font box that gives no image.
    woxImageHandle* getImageHandle();
    /// Takes ownership; a `std::unique_ptr` converts.
    void setImageHandle(std::shared_ptr<woxImageHandle> image) { image_ = std::move(image); }

protected:
    /// What `getNameWithStyle` starts from; may be null.
    virtual const char* getTypeFaceForStyle() const;

private:
    std::unique_ptr<woxFontMetrics> metrics_;
    woxNullableText uniqueId_;
    woxNullableText name_;
    woxNullableText fontTypeFaceName_;
    bool italic_ = false;
    bool bold_ = false;
    bool light_ = false;
    bool fixedPitch_ = false;
    bool serif_ = false;
    bool underLine_ = false;
    bool hollow_ = false;
    bool strikeOver_ = false;
    bool uniformCharIncrement_ = false;
    bool uniform8CharGlyphName_ = false;
    int fontResolution_ = 0;
    int metricResolution_ = 0;
    int shapeResolution_ = 0;
    int height_ = -1;
    int width_ = -1;
    int firstUsedChar_ = -1;
    int lastUsedChar_ = -1;
    int usedCharCount_ = 0;
    int spaceCharCodePoint_ = -1;
    woxNullableText spaceCharGCGID_;
    woxNullableText defCharGCGID_;
    std::span<const woxNullableText> usedCharIds_;
    std::vector<int16_t> usedCharWidths_;
    woxBytes data_;
    bool hasBands_ = false;
    std::shared_ptr<woxImageHandle> image_;
};
