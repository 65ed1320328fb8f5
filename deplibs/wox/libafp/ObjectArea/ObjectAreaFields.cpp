#include "deplibs/wox/libafp/ObjectArea/ObjectAreaFields.h"

#include <algorithm>
#include <cstdint>

#include "deplibs/wox/libafp/General/DataPool.h"

namespace wox::afp {
namespace {

constexpr const char* kNoStream = "\tStream or valuelength = (NULL";
constexpr FieldTemplate SFI_OBD{FieldId::ObjectAreaDescriptor, 8, {"ObjectAreaDescriptor"}};
constexpr FieldTemplate SFI_OBP{FieldId::ObjectAreaPosition, 9, {"ObjectAreaPosition", kNoStream}};
constexpr Traces SFI_OBP_RG{"ObjectAreaDefinition", kNoStream};
constexpr Traces kAreaGroup{"ObjectAreaRepeatingGroup", "\tStream or pLstWritableContext or TotalLength = (NULL)"};

}  // namespace

ObjectAreaDescriptor::ObjectAreaDescriptor(const Measures& measures, const Details& details)
    : Descriptor(SFI_OBD, measures), details_(details) {}

int ObjectAreaDescriptor::addDescriptorPositionTriplet() {
    return addTraced("DescriptorPosition", make<DescriptorPositionTriplet>(details_.positionId));
}

int ObjectAreaDescriptor::addMeasurementUnitsTriplet() {
    return addTraced("MeasurementUnits",
                     make<MeasurementUnitsTriplet>(getXUnitBase(), getYUnitBase(), getXUnits(), getYUnits()));
}

int ObjectAreaDescriptor::addObjectAreaSizeTriplet() {
    return addTraced("ObjectAreaSize", make<ObjectAreaSizeTriplet>(details_.sizeType, getXExtent(), getYExtent()));
}

int ObjectAreaDescriptor::addColorSpecificationTriplet() {
    return addTraced("ColorSpecification", make<ColorSpecificationTriplet>(details_.colorSpace, details_.color));
}

int ObjectAreaDescriptor::addTraced(const char* name, Triplet* triplet) {
    _ao_logDebugInfoVA("wox::afp::ObjectAreaDescriptor::add%sTriplet", name);
    addTriplet(triplet);
    return kDone;
}

void ObjectAreaDescriptor::encode(ByteWriter&) {
    addDescriptorPositionTriplet();
    addMeasurementUnitsTriplet();
    addObjectAreaSizeTriplet();
    if (details_.colorSpace != ColorSpace::None && details_.colorSpace != ColorSpace::StandardOCA)
        addColorSpecificationTriplet();
    _ao_logInfo("ObjectAreaDescriptor");
}

ObjectAreaDefinition::ObjectAreaDefinition(const AreaPlacement& placement)
    : SelfIdentifyingParameter(SFI_OBP_RG), AreaPlacement(placement) {}

void ObjectAreaDefinition::encode(ByteWriter& out) {
    _ao_logInfoVA("X-axis origin of Object area : %d", area_.x);
    _ao_logInfoVA("Y-axis origin of Object area : %d", area_.y);
    _ao_logInfoVA("Object areas X-axis rotation : %d", area_.xRotation);
    _ao_logInfoVA("Object areas Y-axis rotation : %d", area_.yRotation);
    _ao_logInfoVA("X-axis origin of Object content : %d", content_.x);
    _ao_logInfoVA("Y-axis origin of Object content : %d", content_.y);
    _ao_logInfoVA("Object contents X-axis rotation : %d", content_.xRotation);
    _ao_logInfoVA("Object contents Y-axis rotation : %d", content_.yRotation);
    _ao_logInfoVA("Reference coordinate system : %d", referenceSystem_);
    out.u8(evaluateLength()).u24(area_.x).u24(area_.y).orientation(area_.xRotation).orientation(area_.yRotation).u8(0);
    out.u24(content_.x)
        .u24(content_.y)
        .orientation(content_.xRotation)
        .orientation(content_.yRotation)
        .u8(referenceSystem_);
}

ObjectAreaRepeatingGroup::ObjectAreaRepeatingGroup() : RepeatingGroup(kAreaGroup, 0) {}

ObjectAreaPosition::ObjectAreaPosition() : StructuredField(SFI_OBP) {}

void ObjectAreaPosition::encode(ByteWriter& out) {
    if (outputProfile().isIS2()) clampForIS2();
    _ao_logDebugInfo("wox::afp::ObjectAreaPosition::writeModcaP");
    const auto group = make<ObjectAreaRepeatingGroup>();
    group->addObjectAreaDefinition(make<ObjectAreaDefinition>(*this));
    addRepeatingGroup(group);

    _ao_logInfo("Objectareaposition ");
    if (id_ <= INT8_MAX) {
        _ao_logInfoVA("Object area position Id : %d", id_);
    } else {
        _ao_logWarningVA("Object area position Id %d is in not in valid range(0-127)", id_);
    }
    out.u8(id_);
}

void ObjectAreaPosition::clampForIS2() {
    _ao_logDebugInfo("wox::afp::ObjectAreaPosition::writeModcaIS2");
    if (!descriptor_) {
        _ao_logError("\tObjectAreaDescriptor is NULL");
        return;
    }
    const int highest =
        static_cast<int>(descriptor_->getXUnits() / float{Descriptor::kInterchangeUnits} * float{INT16_MAX});
    const auto clamp = [&](int16_t& value, const char* what) {
        const int allowed = std::clamp<int>(value, 0, highest);
        if (allowed == value) return;
        _ao_logWarningVA(
            "Object Area Position(OBP) %s origin value \"%d\" is not within valid range(%d-%d). Setting it to %d", what,
            value, 0, highest, allowed);
        value = static_cast<int16_t>(allowed);
    };
    clamp(area_.x, "X axis");
    clamp(area_.y, "Y axis");
    clamp(content_.x, "X axis content");
    clamp(content_.y, "Y axis content");
}

}  // namespace wox::afp
