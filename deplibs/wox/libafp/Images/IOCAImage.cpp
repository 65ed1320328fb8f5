#include "deplibs/wox/libafp/Images/IOCAImage.h"

#include "deplibs/wox/libafp/ObjectArea/ObjectEnvironmentGroup.h"

namespace wox::afp {

int IOCAImage::initialize() {
    _ao_logDebugInfo("wox::afp::IOCAImage::initialize");
    children_.add(make<BeginImageObject>(getName()));
    return Container::initialize();
}

void IOCAImage::addObjectEnvironmentGroup() {
    _ao_logDebugInfo("wox::afp::IOCAImage::addObjectEnvironmentGroup");
    const auto group = make<ObjectEnvironmentGroup>();
    group->addObjectAreaDescriptor({getXUnitBase(), getYUnitBase(), getXUnit(), getYUnit(), xAreaSize_, yAreaSize_},
                                   {descriptorPositionId_, sizeType_, getColor(), colorSpace_});
    group->addObjectAreaPosition(areaPositionId_, {Origin::of(getGeometry()), content_, referenceSystem_});
    group->addMapImageObject(mappingOption_);
    group->addImageDataDescriptor(*this, getColor());
    children_.add(group);
}

void IOCAImage::addImagePictureData() {
    _ao_logDebugInfo("wox::afp::IOCAImage::addImagePictureData");
    const auto pictureData = make<ImagePictureData>();
    pictureData->borrowData(getData());
    children_.add(pictureData);
}

int IOCAImage::finalize() {
    _ao_logDebugInfo("wox::afp::IOCAImage::finalize");
    children_.add(make<EndImageObject>(getName()));
    return Container::finalize();
}

int IOCAImage::write(DataStream* stream, WriteMode mode, ResumePoint) {
    _ao_logDebugInfo("wox::afp::IOCAImage::write");
    if (!stream) return refuse("\tStream = (NULL)");
    if (!isFinalized()) {
        initialize();
        addObjectEnvironmentGroup();
        addImagePictureData();
        finalize();
    }
    return children_.write(stream, mode);
}

}  // namespace wox::afp
