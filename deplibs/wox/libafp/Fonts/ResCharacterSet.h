#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "deplibs/wox/libafp/Fonts/FontResource.h"
#include "deplibs/wox/libafp/Fonts/GlyphFields.h"

namespace wox::afp {

/// A font character set. Initialize it, then add descriptor, control, glyphs, orientation and position in any order.
/// One patterns map holds at most 4,094 glyphs.
class ResCharacterSet : public FontResource {
public:
    enum class FontType : uint16_t { Unset = 0, SharedPattern = 1, Raster = 2 };
    /// A glyph's metrics at 0, 90, 180 and 270 degrees; null leaves a rotation out.
    using Rotations = std::array<const _CharacterDetails*, 4>;

    explicit ResCharacterSet(const char* name = nullptr, FontType type = FontType::Unset) : type_(type) {
        setName(name);
    }
    void setFontType(FontType type) { type_ = type; }

    void addBeginFont() { begin(make<BeginFont>(getName())); }
    // A second call of these two replaces the first.
    void addFontDescriptor(const char* description, const FontDescriptor::Design& design, const char* familyName,
                           const char* typefaceName);
    void addFontControl(const FontControl::Details& details) { control_ = make<FontControl>(details); }
    FontControl* getFontControl() const { return control_; }
    void addFontOrientation(const FNORepeatingGroup::Metrics& metrics);
    void addFontPosition(const FNPRepeatingGroup::Metrics& metrics);
    /// The details carry the glyph's name, which becomes its id.
    void addGlyph(const Rotations& rotations, woxByteSpan pattern, uint16_t boxWidth, uint16_t boxHeight);
    static std::string fillGlyphNameForGCGIDValidity(const char* name) { return gcgidOfGlyph(name); }

    int initialize() override;
    int finalize() override;

private:
    using IndexFields = std::vector<Ref<FontIndex>>;

    void addToIndex(IndexFields& fields, _CharacterDetails glyph) const;
    void addPattern(woxByteSpan pattern);
    void completeControl();
    void addFNISFI(const IndexFields& fields);
    void addFNGSFI();

    FontType type_;
    Ref<FontDescriptor> descriptor_;
    Ref<FontControl> control_;
    Ref<FontPatternsMap> patternsMap_;
    Ref<FontOrientation> orientation_;
    Ref<FontPosition> position_;
    std::array<IndexFields, 4> indexes_;
    std::vector<Ref<FontPatterns>> patterns_;
    int glyphCount_ = 0;
    size_t patternBytes_ = 0;
};

}  // namespace wox::afp
