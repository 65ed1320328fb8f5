#include "deplibs/wox/libafp/PageDef/LineDescriptor.h"

#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"
#include "deplibs/wox/libafp/Triplets/PageDefinitionTriplets.h"

namespace wox::afp {
namespace {

constexpr const char* kNoStream = "Stream or Data = (NULL)";
constexpr FieldTemplate SFI_LND{FieldId::LineDescriptor, 48, {"LineDescriptor", kNoStream}};
constexpr FieldTemplate SFI_LNC{FieldId::LineDescriptorCount, 10, {"LineDescriptorCount", kNoStream}};

/// The colour spaces of the triplet, in the numbering of the format-neutral items.
Drawable::ColorSpace neutralSpaceOf(ColorSpecificationTriplet::ColorSpace space) {
    using enum ColorSpecificationTriplet::ColorSpace;
    switch (space) {
    case RGB: return Drawable::ColorSpace::RGB;
    case CMYK: return Drawable::ColorSpace::CMYK;
    case Highlight: return Drawable::ColorSpace::Highlight;
    case CIELab: return Drawable::ColorSpace::CIELab;
    default: return Drawable::ColorSpace::StandardOCA;
    }
}

}  // namespace

LineDescriptor::LineDescriptor() : StructuredField(SFI_LND) {}

void LineDescriptor::addTriplet(Triplet* triplet) {
    StructuredField::addTriplet(triplet);
    if (triplet) triplets_.push_back(triplet);
}

size_t* LineDescriptor::cursorOf(Triplet::Type type) {
    switch (type) {
    case Triplet::Type::ColorSpecification: return &colorCursor_;
    case Triplet::Type::ROI: return &includeCursor_;
    default: return nullptr;
    }
}

Triplet* LineDescriptor::findFrom(size_t start, Triplet::Type type, size_t* cursor) {
    for (size_t i = start; i < triplets_.size(); ++i) {
        if (triplets_[i]->getType() != type) continue;
        if (cursor) *cursor = i;
        return triplets_[i];
    }
    return nullptr;
}

Triplet* LineDescriptor::findFirstTriplet(Triplet::Type type) {
    return findFrom(0, type, cursorOf(type));
}

Triplet* LineDescriptor::findNextTriplet(Triplet::Type type) {
    size_t* cursor = cursorOf(type);
    if (!cursor || *cursor == kNoCursor) return nullptr;
    return findFrom(*cursor + 1, type, cursor);
}

void LineDescriptor::getColorInfo(Drawable::ColorSpace* space, unsigned long* value) const {
    for (Triplet* triplet : triplets_) {
        if (triplet->getType() != Triplet::Type::ColorSpecification) continue;
        const auto& color = static_cast<const ColorSpecificationTriplet&>(*triplet);
        if (space) *space = neutralSpaceOf(color.getColorSpace());
        if (value) *value = color.getValue();
        return;
    }
    if (space) *space = Drawable::ColorSpace::StandardOCA;
    if (value) *value = textColor_;
}

LineDescriptor::ResourceInfo LineDescriptor::resourceInfoOf(Triplet* include) {
    if (!include) return {};
    const auto& object = static_cast<const ROITriplet&>(*include);
    return {object.getObjectName(), object.getRelativeIAxisOffset(), object.getRelativeBAxisOffset(),
            object.getObjectOrientation(), object.getObjectType()};
}

LineDescriptor::ResourceInfo LineDescriptor::getFirstResourceInfo() {
    return resourceInfoOf(findFirstTriplet(Triplet::Type::ROI));
}

LineDescriptor::ResourceInfo LineDescriptor::getNextResourceInfo() {
    return resourceInfoOf(findNextTriplet(Triplet::Type::ROI));
}

void LineDescriptor::encode(ByteWriter& out) {
    _ao_logInfo("Line Descriptor");
    out.u16(flags_).u16(inlinePosition_).u16(baselinePosition_).u32(textOrientation_);
    out.u8(fontLocalId_).u8(channelCode_).u16(nextSkip_).u16(nextSpace_).u16(nextReuse_);
    out.name(getSuppressionTokenName());
    out.u8(shiftOutFontLocalId_).u32(dataStart_).u16(dataLength_).u16(textColor_).u16(nextConditional_);
    out.u8(subpageId_).u16(conditionalId_);
}

LineDescriptorCount::LineDescriptorCount() : StructuredField(SFI_LNC) {}

void LineDescriptorCount::encode(ByteWriter& out) {
    _ao_logInfoVA("Line Descriptor Count: %d", count_);
    out.u16(count_);
}

}  // namespace wox::afp
