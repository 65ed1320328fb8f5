#include "deplibs/wox/libafp/ObjectArea/ObjectEnvironmentGroup.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BOG{FieldId::BeginObjectEnvironmentGroup, 8, {"BeginObjectEnvironmentGroup"}};
constexpr FieldTemplate SFI_EOG{FieldId::EndObjectEnvironmentGroup, 8, {"EndObjectEnvironmentGroup"}};

}  // namespace

BeginObjectEnvironmentGroup::BeginObjectEnvironmentGroup() : MarkerField(SFI_BOG, "BeginObjectEnvironmentGroup") {}
EndObjectEnvironmentGroup::EndObjectEnvironmentGroup() : MarkerField(SFI_EOG, "EndObjectEnvironmentGroup") {}

int ObjectEnvironmentGroup::addObjectAreaDescriptor(const Descriptor::Measures& measures,
                                                    const ObjectAreaDescriptor::Details& details) {
    descriptor_ = make<ObjectAreaDescriptor>(measures, details);
    return addField("ObjectAreaDescriptor", descriptor_);
}

int ObjectEnvironmentGroup::addObjectAreaPosition(uint8_t positionId, const AreaPlacement& placement) {
    position_ = make<ObjectAreaPosition>();
    position_->setObjectPositionId(positionId);
    position_->setPlacement(placement);
    return addField("ObjectAreaPosition", position_);
}

int ObjectEnvironmentGroup::addMapImageObject(uint8_t mappingOption) {
    return mappingOption == MapImageObject::kNoMapping
               ? kDone
               : addField("MapImageObject", make<MapImageObject>(mappingOption));
}

int ObjectEnvironmentGroup::addImageDataDescriptor(const ImageSpace& space, long color) {
    return addField("ImageDataDescriptor", make<ImageDataDescriptor>(space, color));
}

int ObjectEnvironmentGroup::addGraphicsDataDesriptor(const GraphicsWindow& window) {
    const auto descriptor = make<GraphicsDataDescriptor>();
    descriptor->addControlInstruction(make<DOSControlInstruction>());
    descriptor->addControlInstruction(make<WSControlInstruction>(window));
    return addField("GraphicsDataDescriptor", descriptor);
}

int ObjectEnvironmentGroup::addField(const char* name, Writable* field) {
    _ao_logDebugInfoVA("wox::afp::ObjectEnvironmentGroup::add%s", name);
    children_.add(field);
    return kDone;
}

int ObjectEnvironmentGroup::initialize() {
    _ao_logDebugInfo("wox::afp::ObjectEnvironmentGroup::initialize ");
    children_.insert(make<BeginObjectEnvironmentGroup>(), 0);
    return Container::initialize();
}

int ObjectEnvironmentGroup::finalize() {
    _ao_logDebugInfo("wox::afp::ObjectEnvironmentGroup::finalize");
    children_.add(make<EndObjectEnvironmentGroup>());
    if (position_) position_->setObjectAreaDescriptor(descriptor_);
    return Container::finalize();
}

int ObjectEnvironmentGroup::write(DataStream* stream, WriteMode mode, ResumePoint) {
    _ao_logDebugInfo("wox::afp::ObjectEnvironmentGroup::write");
    return stream ? writeWhole(stream, mode) : refuse("\tStream = (NULL)");
}

}  // namespace wox::afp
