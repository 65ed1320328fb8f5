#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontGlyph.h"
#include "deplibs/wox/libfont/DataStructures/woxMetrics.h"

class woxFontMetrics;

/// One character of a font: its names and where its shape is found.
class woxCharMetrics : public woxMetrics {
public:
    /// The GCGID of an AFP character, the character name of a Type 3 one.
    const char* getId() const { return id_.get(); }
    void setId(const char* id);
    const char* getAliasId() const { return aliasId_.get(); }
    void setAliasId(const char* text) { aliasId_ = text; }

    /// The pattern index of an AFP character, the character code of a Type 3 one.
    int getGlyphIndex() const { return glyphIndex_; }
    void setGlyphIndex(int index);

    /// One of the glyphs that the font metrics own, or null.
    woxFontGlyph* getFontGlyph() const { return glyph_; }
    void setFontGlyph(woxFontGlyph* glyph) { glyph_ = glyph; }

    /// The character's band in the glyph strip; -1 before `woxFontRepresentation::createBMP`.
    int getBMPIndex() const { return bmpIndex_; }
    void setBMPIndex(int value) { bmpIndex_ = value; }

private:
    friend class woxFontMetrics;

    woxFontMetrics* font_ = nullptr;  ///< The holder, whose indexes depend on id and glyph index.
    woxNullableText id_;
    int glyphIndex_ = -1;
    woxFontGlyph* glyph_ = nullptr;
    woxNullableText aliasId_;
    int bmpIndex_ = -1;
};

/// A character of an AFP character set, with the values of its Font Index group for each rotation.
class woxAFPCharMetrics : public woxCharMetrics {
public:
    using woxCharMetrics::setId;
    /// The name given for 0 degrees wins; another rotation only supplies a missing one.
    void setId(Rotation r, const char* id) {
        if (r == Rotation::Deg0 || !getId()) setId(id);
    }

    /// The character increment.
    uint16_t getWidth(Rotation r = Rotation::Deg0) const { return width_.get(r); }
    void setWidth(Rotation r, uint16_t value) { width_.set(r, value); }
    int16_t getAscender(Rotation r = Rotation::Deg0) const { return ascender_.get(r); }
    void setAscender(Rotation r, int16_t value) { ascender_.set(r, value); }
    int16_t getDescender(Rotation r = Rotation::Deg0) const { return descender_.get(r); }
    void setDescender(Rotation r, int16_t value) { descender_.set(r, value); }
    int16_t getASpace(Rotation r = Rotation::Deg0) const { return aSpace_.get(r); }
    void setASpace(Rotation r, int16_t value) { aSpace_.set(r, value); }
    uint16_t getBSpace(Rotation r = Rotation::Deg0) const { return bSpace_.get(r); }
    void setBSpace(Rotation r, uint16_t value) { bSpace_.set(r, value); }
    int16_t getCSpace(Rotation r = Rotation::Deg0) const { return cSpace_.get(r); }
    void setCSpace(Rotation r, int16_t value) { cSpace_.set(r, value); }
    int16_t getBaselineOffset(Rotation r = Rotation::Deg0) const { return baselineOffset_.get(r); }
    void setBaselineOffset(Rotation r, int16_t value) { baselineOffset_.set(r, value); }

    /// The glyph's name in the font program of an outline character set.
    const char* getPSName() const { return psName_.get(); }
    void setPSName(const char* text) { psName_ = text; }

private:
    woxPerRotation<uint16_t, kUnsetUnsigned> width_;
    woxPerRotation<int16_t, kUnsetSigned> ascender_;
    woxPerRotation<int16_t, kUnsetSigned> descender_;
    woxPerRotation<int16_t, kUnsetSigned> aSpace_;
    woxPerRotation<uint16_t, kUnsetUnsigned> bSpace_;
    woxPerRotation<int16_t, kUnsetSigned> cSpace_;
    woxPerRotation<int16_t, kUnsetSigned> baselineOffset_;
    woxNullableText psName_;
};

/// A character of a Type 3 font.
class woxType3CharMetrics : public woxCharMetrics {
public:
    float getWidth() const { return width_; }
    void setWidth(float value) { width_ = value; }
    float getAscender() const { return ascender_; }
    void setAscender(float value) { ascender_ = value; }
    float getDescender() const { return descender_; }
    void setDescender(float value) { descender_ = value; }
    float getASpace() const { return aSpace_; }
    void setASpace(float value) { aSpace_ = value; }
    float getBSpace() const { return bSpace_; }
    void setBSpace(float value) { bSpace_ = value; }
    float getCSpace() const { return cSpace_; }
    void setCSpace(float value) { cSpace_ = value; }
    float getBaselineOffset() const { return baselineOffset_; }
    void setBaselineOffset(float value) { baselineOffset_ = value; }

    /// The scales of the text matrix under which the character was captured.
    float getPresentationWidth() const { return presentationWidth_; }
    void setPresentationWidth(float value) { presentationWidth_ = value; }
    float getPresentationHeight() const { return presentationHeight_; }
    void setPresentationHeight(float value) { presentationHeight_ = value; }

    /// The operands of d1: wx, wy, llx, lly, urx, ury.
    const std::array<double, 6>& getCharmetrics() const { return operands_; }
    void setCharmetrics(const std::array<double, 6>& operands) { operands_ = operands; }

    /// Left, bottom, right and top in glyph space of what the character's procedure paints, its paths and images:
    /// where the box of d0 or d1 misses the glyph, flipped or a unit high, this tells its extent. Empty while the
    /// procedure painted nothing.
    const std::optional<std::array<double, 4>>& getInkBox() const { return inkBox_; }
    void setInkBox(const std::optional<std::array<double, 4>>& box) { inkBox_ = box; }

private:
    float width_ = 0;
    float ascender_ = 0;
    float descender_ = 0;
    float aSpace_ = 0;
    float bSpace_ = 0;
    float cSpace_ = 0;
    float baselineOffset_ = 0;
    float presentationWidth_ = 0;
    float presentationHeight_ = 0;
    std::array<double, 6> operands_ = {};
    std::optional<std::array<double, 4>> inkBox_;
};
