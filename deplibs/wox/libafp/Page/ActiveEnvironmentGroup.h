#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/libafp/Neutral/Container.h"
#include "deplibs/wox/libafp/Page/EnvironmentFields.h"
#include "deplibs/wox/libafp/Text/TextFields.h"

namespace wox {
class ResFont;
}

namespace wox::afp {

class IncludePageOverlay;

/// A font that a page knows under a local id.
struct MappedFontEntry {
    uint8_t localId = 0;
    woxNullableText codedFontName, characterSetName, codePageName, fontName;
    bool bold = false, italic = false, outline = false;
    float size = 0;  ///< In points.
    int16_t rotation = 0;
    std::string dataObjectTriplets;  ///< Those of a font that a Map Data Resource maps; empty for a coded font.
};

/// The environment of a page. For output it hands out local ids for fonts and overlays, and builds its fields when
/// it is written, once. In a page definition it is given the fields that were read, and is only asked.
class ActiveEnvironmentGroup : public EnvironmentGroup {
public:
    ActiveEnvironmentGroup() = default;
    ActiveEnvironmentGroup(const Descriptor::Measures& page, const Descriptor::Measures& text);

    // All of these ignore null.
    void addStructuredField(StructuredField* field, Position position) { placeChild(field, position); }
    void addBeginActiveEnvironmentGroup(StructuredField* field) { addChild(field); }
    void addEndActiveEnvironmentGroup(StructuredField* field) { addChild(field); }
    void addPageDescriptor(PageDescriptor* descriptor);
    void addPresentationTextDescriptor(PresentationTextDescriptor* descriptor);
    void addMapCodedFont1(MapCodedFont1* map);

    // Writing calls these.
    void addBeginActiveEnvironmentGroup();
    void addMapCodedFont2();
    void addMapPageOverlay();
    void addMapDataResource();
    void addEndActiveEnvironmentGroup();

    PageDescriptor* getPageDescriptor() const { return pageDescriptor_; }
    PresentationTextDescriptor* getPresentationTextDescriptor() const { return textDescriptor_; }
    void setWritePresentationTextDescriptor(bool on) { writesTextDescriptor_ = on; }
    bool isPresentationTextDescriptor() const { return writesTextDescriptor_; }

    /// 1, 2, 3 ... in order of first use; nothing for null. A font without resource names is given some.
    /// The 255th font of a page is a `wox::Error`.
    std::optional<uint8_t> generateFontLocalId(ResFont* font);
    /// The overlay's place in the map from 0, or -1 when it has no name or the map is full.
    int generateOlyLocalId(IncludePageOverlay* overlay);
    /// What the first format-1 map that knows this local id says of it.
    std::optional<MappedFontEntry> getNthMappedRes(uint8_t localId) const;

    // The standard resource names for a typeface. No text for a null name or a size that is not positive.
    static woxNullableText buildName(const char* fontName, float size, bool bold, bool italic);
    static woxNullableText buildCharacterSetName(const char* fontName, float size, bool bold, bool italic);
    static woxNullableText buildCodedFontName(const char* fontName, float size, bool bold, bool italic);
    /// 1 or 2, from two characters of a code page's name.
    static int detectCodePageType(char first, char second);

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    MappedFontEntry& mapFont(ResFont& font);

    Ref<PageDescriptor> pageDescriptor_;
    Ref<PresentationTextDescriptor> textDescriptor_;
    bool writesTextDescriptor_ = true;
    std::vector<MapCodedFont1*> formatOneMaps_;
    std::vector<MappedFontEntry> fonts_;
    std::vector<std::string> overlays_;
};

}  // namespace wox::afp
