#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

/// One glyph procedure of a Type 3 font.
struct _woxFontCharInfo {
    std::string glyphName;
    woxBytes procedure;
};

/// A Type 3 font: built from AFP raster glyphs for PDF output, or captured from PDF input with `woxType3FontMetrics`.
class woxType3FontRepresentation : public woxFontRepresentation {
public:
    using CharInfoArray = std::vector<std::unique_ptr<_woxFontCharInfo>>;
    using Box = std::array<double, 4>;

    WOX_REP_TYPE getType() const override { return WOX_RT_TYPE3; }

    /// The encoding differences, such as " 65 /A /B"; null when not set.
    const char* getEncodeStream() const { return encodeStream_.get(); }
    void setEncodeStream(woxNullableText text) { encodeStream_ = std::move(text); }

    /// Slots may be empty.
    const CharInfoArray& getCharInfoArr() const { return procedures_; }
    void setCharInfoArr(CharInfoArray procedures) { procedures_ = std::move(procedures); }
    void deleteCharInfoArr() { procedures_.clear(); }
    int getCharInfoCount() const { return static_cast<int>(procedures_.size()); }
    /// Adds empty slots, or drops the last ones.
    void setCharInfoCount(size_t count) { procedures_.resize(count); }

    /// Whether the procedures draw vectors and not images.
    bool hasVectorGlyph() const { return vectorGlyph_; }
    void setVectorGlyph(bool flag) { vectorGlyph_ = flag; }

    const std::optional<Box>& getFontBBox() const { return fontBBox_; }
    void setFontBBox(std::optional<Box> box) { fontBBox_ = box; }

private:
    woxNullableText encodeStream_;
    CharInfoArray procedures_;
    bool vectorGlyph_ = false;
    std::optional<Box> fontBBox_;
};
