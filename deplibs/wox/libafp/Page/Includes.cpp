#include "deplibs/wox/libafp/Page/Includes.h"

#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_IOB{FieldId::IncludeObject, 35, {"IncludeObject"}};
constexpr FieldTemplate SFI_IPO{FieldId::IncludePageOverlay, 24, {"IncludePageOverlay"}};
constexpr FieldTemplate SFI_IPS{FieldId::IncludePageSegment, 22, {"IncludePageSegment"}};

}  // namespace

IncludeObject::IncludeObject(const char* name, int16_t xOffset, int16_t yOffset, int16_t rotation)
    : IncludeObject(SFI_IOB, name, xOffset, yOffset, rotation) {}

IncludeObject::IncludeObject(const FieldTemplate& kind, const char* name, int16_t xOffset, int16_t yOffset,
                             int16_t rotation)
    : StructuredField(kind), xOffset_(xOffset), yOffset_(yOffset), rotation_(rotation) {
    setName(name);
}

void IncludeObject::logPlace(const char* label) const {
    _ao_logInfoVA("%s: %s", label, orNullText(getName()));
    _ao_logInfoVA("XOffset : %d", xOffset_);
    _ao_logInfoVA("YOffset : %d", yOffset_);
}

void IncludeObject::encode(ByteWriter& out) {
    addTriplet(make<ObjectClassificationTriplet>(objectType_));
    if (area_.xUnitBase || area_.yUnitBase || area_.xUnits || area_.yUnits) {
        addTriplet(make<MeasurementUnitsTriplet>(area_.xUnitBase, area_.yUnitBase, area_.xUnits, area_.yUnits));
    }
    if (area_.xExtent || area_.yExtent)
        addTriplet(make<ObjectAreaSizeTriplet>(sizeType_, area_.xExtent, area_.yExtent));
    addTriplet(make<MappingOptionTriplet>(mappingOption_));

    logPlace("Include Object");
    encodeFixedPart(out, IncludedKind::OtherObjectData);
}

void IncludeObject::encodeFixedPart(ByteWriter& out, IncludedKind kind) {
    out.name(getName()).u8(0).u8(static_cast<uint8_t>(kind)).u24(xOffset_).u24(yOffset_);
    out.orientation(xOrientation_).orientation(yOrientation_).u24(xContent_).u24(yContent_).u8(referenceSystem_);
}

IncludePageOverlay::IncludePageOverlay(const char* name, int16_t xOffset, int16_t yOffset, int16_t rotation)
    : IncludeObject(SFI_IPO, name, xOffset, yOffset, rotation) {}

void IncludePageOverlay::encode(ByteWriter& out) {
    out.name(getName()).u24(getXOffSet()).u24(getYOffSet()).orientation(getRotation());
    logPlace("Include Page Overaly ");
}

IncludePageSegment::IncludePageSegment(const char* name, int16_t xOffset, int16_t yOffset)
    : IncludeObject(SFI_IPS, name, xOffset, yOffset, 0) {}

void IncludePageSegment::encode(ByteWriter& out) {
    out.name(getName()).u24(getXOffSet()).u24(getYOffSet());
    logPlace("Include Page Segment ");
}

IncludeRotatedPageSegment::IncludeRotatedPageSegment(const char* name, int16_t xOffset, int16_t yOffset)
    : IncludeObject(SFI_IOB, name, xOffset, yOffset, 0) {}

void IncludeRotatedPageSegment::encode(ByteWriter& out) {
    // The offsets are the page's, whatever the include they came from said, and a page segment has no content
    // offsets: all ones leave them unstated.
    constexpr uint8_t kPageCoordinateSystem = 1;
    constexpr int16_t kUnstated = -1;
    setRefCoordinateSystem(kPageCoordinateSystem);
    setXOriginOfObjectContent(kUnstated);
    setYOriginOfObjectContent(kUnstated);
    logPlace("Include Page Segment ");
    encodeFixedPart(out, IncludedKind::PageSegment);
}

}  // namespace wox::afp
