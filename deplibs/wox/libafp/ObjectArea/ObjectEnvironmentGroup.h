#pragma once

#include "deplibs/wox/libafp/Graphics/GraphicsFields.h"
#include "deplibs/wox/libafp/Images/IOCAFields.h"
#include "deplibs/wox/libafp/Neutral/Container.h"
#include "deplibs/wox/libafp/ObjectArea/ObjectAreaFields.h"

namespace wox::afp {

class BeginObjectEnvironmentGroup : public MarkerField {
public:
    BeginObjectEnvironmentGroup();
};

class EndObjectEnvironmentGroup : public MarkerField {
public:
    EndObjectEnvironmentGroup();
};

/// Places a graphics or image object on the page. Its fields stand in the order in which they were added, each once.
class ObjectEnvironmentGroup : public EnvironmentGroup {
public:
    int addObjectAreaDescriptor(const Descriptor::Measures& measures, const ObjectAreaDescriptor::Details& details);
    int addObjectAreaPosition(uint8_t positionId, const AreaPlacement& placement);
    /// Adds nothing for `MapImageObject::kNoMapping`.
    int addMapImageObject(uint8_t mappingOption);
    int addImageDataDescriptor(const ImageSpace& space, long color);
    int addGraphicsDataDesriptor(const GraphicsWindow& window);

    int initialize() override;
    int finalize() override;
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    int addField(const char* name, Writable* field);

    Ref<ObjectAreaDescriptor> descriptor_;
    Ref<ObjectAreaPosition> position_;
};

}  // namespace wox::afp
