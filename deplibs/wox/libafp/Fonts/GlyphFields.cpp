#include "deplibs/wox/libafp/Fonts/GlyphFields.h"

#include <cstdlib>

#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {
namespace {

constexpr const char* kNoStream = "Stream or pLstWritableContext = (null)";

constexpr FieldTemplate SFI_FNI{FieldId::FontIndex, 8, {"FontIndex", kNoStream}};
constexpr FieldTemplate SFI_FNM{FieldId::FontPatternsMap, 8, {"FontPatternsMap", kNoStream}};
constexpr FieldTemplate SFI_FNG{FieldId::FontPatterns, 8, {"FontPatterns", kNoStream}};
constexpr Traces SFI_FNI_RG{"FNIRepeatingGroup", "Stream is (null)"};
constexpr Traces SFI_FNM_RG{"FNMRepeatingGroup", "Stream is (null)"};

}  // namespace

FNIRepeatingGroup::FNIRepeatingGroup(const _CharacterDetails& glyph, uint16_t patternIndex,
                                     FontControl::MetricsUnitBase unitBase)
    : RepeatingGroup(SFI_FNI_RG, kLength), glyph_(glyph), patternIndex_(patternIndex), unitBase_(unitBase) {}

void FNIRepeatingGroup::setGraphicCharacterGID(const char* gcgid) {
    _ao_logDebugInfo("wox::afp::FNIRepeatingGroup::setGraphicCharacterGID");
    glyph_.gcgid = Utils::copyName(gcgid);
}

void FNIRepeatingGroup::encode(ByteWriter& out) {
    if (const char* gcgid = getGraphicCharacterGID()) {
        _ao_logInfoVA("GCGID : %s", gcgid);
        out.name(gcgid);
    } else {
        out.fill(kNameLength);
    }
    if (unitBase_ == FontControl::MetricsUnitBase::Fixed) warnOfLargeMetrics();
    out.u16(glyph_.increment).u16(glyph_.ascender).u16(glyph_.descender).u16(0).u16(patternIndex_);
    out.u16(glyph_.aSpace).u16(glyph_.bSpace).u16(glyph_.cSpace).u16(0).u16(glyph_.baselineOffset);
}

void FNIRepeatingGroup::warnOfLargeMetrics() const {
    constexpr int kLargest = 256;
    for (int value : std::initializer_list<int>{glyph_.ascender, glyph_.descender, glyph_.aSpace, glyph_.bSpace,
                                                glyph_.cSpace, glyph_.baselineOffset}) {
        if (std::abs(value) <= kLargest) continue;
        _ao_logWarningVA("Font Index(FNI) value \"%d\" of character %s is not within valid range(%d-%d)", value,
                         orNullText(getGraphicCharacterGID()), -kLargest, kLargest);
    }
}

FontIndex::FontIndex() : StructuredField(SFI_FNI) {}

FNMRepeatingGroup::FNMRepeatingGroup(uint16_t width, uint16_t height, int patternOffset)
    : RepeatingGroup(SFI_FNM_RG, toNumber(FontControl::FNMRGLen::Raster)),
      width_(width),
      height_(height),
      offset_(patternOffset) {}

FontPatternsMap::FontPatternsMap() : StructuredField(SFI_FNM) {}

FontPatterns::FontPatterns(int outlineLength, int objectDataValue, uint16_t objectIdLength)
    : StructuredField(SFI_FNG),
      outlineLength_(outlineLength),
      objectDataValue_(objectDataValue),
      objectIdLength_(objectIdLength) {}

}  // namespace wox::afp
