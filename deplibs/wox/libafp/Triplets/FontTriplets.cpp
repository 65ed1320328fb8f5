#include "deplibs/wox/libafp/Triplets/FontTriplets.h"

#include <iterator>

#include "deplibs/wox/libafp/General/DataPool.h"

namespace wox::afp {
namespace {

constexpr const char* kNoStream = "\tStream or Data = (NULL)";
constexpr TripletTemplate TRP_FDS{
    TripletId::FontDescriptorSpecification, Triplet::Type::FDS, 20, {"FDSTriplet", kNoStream}};
constexpr TripletTemplate TRP_EFT{TripletId::ExtensionFont, Triplet::Type::EFT, 4, {"EFTTriplet", kNoStream}};

constexpr const char* kRatioLines[] = {
    "Width to Height Ratio Not Specified",     "Width to Height Ratio: Ultra-condensed ",
    "Width to Height Ratio: Extra-condensed ", "Width to Height Ratio: Condensed ",
    "Width to Height Ratio: Semi-condensed ",  "Width to Height Ratio: Medium (normal) ",
    "Width to Height Ratio: Semi-expanded ",   "Width to Height Ratio: Expanded ",
    "Width to Height Ratio: Extra-expanded ",  "Width to Height Ratio: Ultra-expanded ",
};

uint8_t designFlagsOf(const FDSTriplet::Design& design) {
    constexpr int kItalic = 0x80, kUnderscored = 0x40, kHollow = 0x10, kOverstruck = 0x08, kProportional = 0x04,
                  kKerned = 0x02, kFlagsAreValid = 0x01;
    const int flags = design.italic * kItalic | design.underscored * kUnderscored | design.hollow * kHollow |
                      design.overstruck * kOverstruck | design.proportional * kProportional | design.kerned * kKerned;
    return flags != 0 && !outputProfile().isInterchangeSet() ? flags | kFlagsAreValid : flags;
}

}  // namespace

FDSTriplet::FDSTriplet(uint16_t height, uint16_t width, uint8_t designFlags, CharStrokeThickness weight, W2HRatio ratio)
    : Triplet(TRP_FDS), height_(height), width_(width), designFlags_(designFlags), weight_(weight), ratio_(ratio) {}

FDSTriplet::FDSTriplet(uint16_t height, uint16_t width, const Design& design, CharStrokeThickness weight,
                       W2HRatio ratio)
    : FDSTriplet(height, width, designFlagsOf(design), weight, ratio) {}

uint8_t FDSTriplet::currentLength() const {
    constexpr uint8_t kShortLength = 9;
    return outline_ || outputProfile().isIS2() ? TRP_FDS.length : kShortLength;
}

void FDSTriplet::encode(ByteWriter& out) {
    constexpr int kOutline = 0x40, kTransform = 0x20;
    const int usageFlags = outline_ * kOutline | transform_ * kTransform;
    const size_t ratio = toNumber(ratio_);
    _ao_logInfo("TRP_FDS Triplet");
    _ao_logInfo(ratio < std::size(kRatioLines) ? kRatioLines[ratio] : "Invalid Width to Height Ratio");
    _ao_logInfoVA("Length of triplet: 0x%X", length_);
    _ao_logInfoVA("Vertical font size in 1440ths of an inch: %d", height_);
    _ao_logInfoVA("Horizontal font size in 1440ths of an inch: %d", width_);
    _ao_logInfoVA("Font Design flags: 0x%X", designFlags_);
    _ao_logInfoVA("Font use flags: 0x%X", usageFlags);
    out.u8(weight_).u8(ratio_).u16(height_).u16(width_).u8(designFlags_).fill(10).u8(usageFlags);
}

EFTTriplet::EFTTriplet(uint16_t gcsgid) : Triplet(TRP_EFT), gcsgid_(gcsgid) {}

}  // namespace wox::afp
