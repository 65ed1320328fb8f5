#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "deplibs/wox/libfont/DataStructures/woxCharMetrics.h"

/// The font-wide values of a font, and the owner of its characters and glyphs. Slots of either array may be empty.
class woxFontMetrics : public woxMetrics {
public:
    using CharMetricsArray = std::vector<std::unique_ptr<woxCharMetrics>>;
    using GlyphArray = std::vector<std::unique_ptr<woxFontGlyph>>;

    /// The font box. For an AFP font the maxima are the size of the largest character box, in pels.
    int getMaximumXBoundary() const { return maximumXBoundary_; }
    void setMaximumXBoundary(int value) { maximumXBoundary_ = value; }
    int getMaximumYBoundary() const { return maximumYBoundary_; }
    void setMaximumYBoundary(int value) { maximumYBoundary_ = value; }
    int getMinimumXBoundary() const { return minimumXBoundary_; }
    void setMinimumXBoundary(int value) { minimumXBoundary_ = value; }
    int getMinimumYBoundary() const { return minimumYBoundary_; }
    void setMinimumYBoundary(int value) { minimumYBoundary_ = value; }

    int16_t getCapHeight(Rotation r = Rotation::Deg0) const { return capHeight_.get(r); }
    void setCapHeight(Rotation r, int16_t value) { capHeight_.set(r, value); }
    int16_t getXHeight(Rotation r = Rotation::Deg0) const { return xHeight_.get(r); }
    void setXHeight(Rotation r, int16_t value) { xHeight_.set(r, value); }
    int16_t getUnderscoreWidth(Rotation r = Rotation::Deg0) const { return underscoreWidth_.get(r); }
    void setUnderscoreWidth(Rotation r, int16_t value) { underscoreWidth_.set(r, value); }
    int16_t getUnderscorePosition(Rotation r = Rotation::Deg0) const { return underscorePosition_.get(r); }
    void setUnderscorePosition(Rotation r, int16_t value) { underscorePosition_.set(r, value); }
    /// The largest increment of any character.
    uint16_t getCharacterIncrement(Rotation r = Rotation::Deg0) const { return characterIncrement_.get(r); }
    void setCharacterIncrement(Rotation r, uint16_t value) { characterIncrement_.set(r, value); }
    bool isUniformCharIncrement(Rotation r = Rotation::Deg0) const { return uniformCharIncrement_.get(r); }
    void setUniformCharIncrement(Rotation r, bool flag) { uniformCharIncrement_.setOnly(r, flag); }
    bool isKerned(Rotation r = Rotation::Deg0) const { return kerned_.get(r); }
    void setKern(Rotation r, bool flag) { kerned_.setOnly(r, flag); }

    const CharMetricsArray& getCharMetricsArr() const { return characters_; }
    void setCharMetricsArr(CharMetricsArray characters);
    void deleteCharMetricArr() { setCharMetricsArr({}); }
    int getCharMetricsCount() const { return static_cast<int>(characters_.size()); }
    /// Adds empty slots, or drops the last ones.
    void setCharMetricsCount(size_t count);
    /// Fills a slot, which must exist.
    void setCharMetricsAt(size_t slot, std::unique_ptr<woxCharMetrics> character);

    /// The first character with exactly this id, or with this glyph index; null for none. Neither scans the array.
    woxCharMetrics* getCharMetrics(const char* name) const;
    woxCharMetrics* getCharMetrics(int glyphIndex) const;

    // A character whose glyph is dropped or replaced is left without one.
    const GlyphArray& getFontGlyphArr() const { return glyphs_; }
    void setFontGlyphArr(GlyphArray glyphs);
    void deleteFontGlyphArr() { setFontGlyphArr({}); }
    int getFontGlyphCount() const { return static_cast<int>(glyphs_.size()); }
    /// Adds empty slots, or drops the last ones.
    void setFontGlyphCount(size_t count);
    /// Fills a slot, which must exist.
    void setFontGlyphAt(size_t slot, std::unique_ptr<woxFontGlyph> glyph);
    /// Null outside the array.
    woxFontGlyph* getFontGlyph(int slot) const;

private:
    friend class woxCharMetrics;

    struct Index {
        std::unordered_map<std::string_view, woxCharMetrics*> byId;
        std::unordered_map<int, woxCharMetrics*> byGlyphIndex;
    };

    const Index& index() const;
    void dropIndex() { index_.reset(); }
    void unlinkGlyphs(size_t firstSlot, size_t endSlot);

    int maximumXBoundary_ = 0;
    int maximumYBoundary_ = 0;
    int minimumXBoundary_ = 0;
    int minimumYBoundary_ = 0;
    woxPerRotation<int16_t, kUnsetSigned> capHeight_;
    woxPerRotation<int16_t, kUnsetSigned> xHeight_;
    woxPerRotation<int16_t, kUnsetSigned> underscoreWidth_;
    woxPerRotation<int16_t, kUnsetSigned> underscorePosition_;
    woxPerRotation<uint16_t, kUnsetUnsigned> characterIncrement_;
    woxPerRotation<bool, false> uniformCharIncrement_;
    woxPerRotation<bool, false> kerned_;
    GlyphArray glyphs_;
    CharMetricsArray characters_;
    mutable std::optional<Index> index_;
};

/// The metrics of an AFP character set. Its characters are `woxAFPCharMetrics`.
class woxAFPFontMetrics : public woxFontMetrics {
public:
    using RotationSequence = std::array<Rotation, 4>;

    /// The rotations in the order in which the font describes them, filled up with `None`.
    const RotationSequence& getOrnSequence() const { return sequence_; }
    /// A fifth rotation is ignored.
    void addOrnSequence(Rotation r);
    bool isOrnExists(Rotation r) const { return std::ranges::find(sequence_, r) != sequence_.end(); }
    int getOrientationCount() const { return orientationCount_; }
    void setOrientationCount(int value) { orientationCount_ = value; }

    int16_t getMaxAscender(Rotation r = Rotation::Deg0) const { return maxAscender_.get(r); }
    void setMaxAscender(Rotation r, int16_t value) { maxAscender_.set(r, value); }
    int16_t getMaxDescender(Rotation r = Rotation::Deg0) const { return maxDescender_.get(r); }
    void setMaxDescender(Rotation r, int16_t value) { maxDescender_.set(r, value); }
    /// The parser leaves this unset: see `getCharacterIncrement`.
    uint16_t getMaxCharInc(Rotation r = Rotation::Deg0) const { return maxCharInc_.get(r); }
    void setMaxCharInc(Rotation r, uint16_t value) {
        if (r != Rotation::None) maxCharInc_.set(r, value);
    }
    /// 0 when the font gives none: take the width of the space character then.
    uint16_t getSpaceCharacterIncrement(Rotation r = Rotation::Deg0) const { return spaceIncrement_.get(r); }
    void setSpaceCharacterIncrement(Rotation r, uint16_t value) { spaceIncrement_.setOnly(r, value); }
    /// The smallest A-space of any character.
    int32_t getASpace(Rotation r = Rotation::Deg0) const { return aSpace_.get(r); }
    void setASpace(Rotation r, int32_t value) { aSpace_.set(r, value); }
    bool isUniformASpace(Rotation r = Rotation::Deg0) const { return uniformASpace_.get(r); }
    void setUniformASpace(Rotation r, bool flag) { uniformASpace_.setOnly(r, flag); }

private:
    RotationSequence sequence_ = {Rotation::None, Rotation::None, Rotation::None, Rotation::None};
    int orientationCount_ = 0;
    woxPerRotation<int16_t, kUnsetSigned> maxAscender_;
    woxPerRotation<int16_t, kUnsetSigned> maxDescender_;
    woxPerRotation<int32_t, kUnsetSigned> aSpace_;
    woxPerRotation<uint16_t, kUnsetUnsigned> maxCharInc_;
    woxPerRotation<uint16_t, 0> spaceIncrement_;
    woxPerRotation<bool, false> uniformASpace_;
};

/// The metrics of a Type 3 font. Its characters are `woxType3CharMetrics`.
class woxType3FontMetrics : public woxFontMetrics {
public:
    float getSpaceCharIncrement() const { return spaceCharIncrement_; }
    void setSpaceCharIncrement(float value) { spaceCharIncrement_ = value; }
    int getSpaceCharCodePoint() const { return spaceCharCodePoint_; }
    void setSpaceCharCodePoint(int value) { spaceCharCodePoint_ = value; }

private:
    float spaceCharIncrement_ = 0;
    int spaceCharCodePoint_ = 0;
};
