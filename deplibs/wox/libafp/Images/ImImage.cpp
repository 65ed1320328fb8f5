#include "deplibs/wox/libafp/Images/ImImage.h"

namespace wox::afp {

int ImImage::addCell(woxByteSpan data, const CellGeometry& geometry) {
    _ao_logDebugInfo("wox::afp::ImImage::addCell");
    const auto cell = make<ImImageCell>(geometry);
    cell->addImImageCellPosition();
    cell->addRasterData(data);
    children_.add(cell);
    return kDone;
}

int ImImage::initialize() {
    _ao_logDebugInfo("wox::afp::ImImage::initialize");
    children_.insert(make<BeginImImageObject>(getName()), 0);
    return Container::initialize();
}

void ImImage::addImImageRasterData() {
    const auto rasterData = make<ImImageRasterData>();
    rasterData->borrowData(getData());
    children_.add(rasterData);
}

int ImImage::finalize() {
    _ao_logDebugInfo("wox::afp::ImImage::finalize");
    children_.add(make<EndImImageObject>(getName()));
    return Container::finalize();
}

int ImImage::write(DataStream* stream, WriteMode mode, ResumePoint) {
    _ao_logDebugInfo("wox::afp::ImImage::write");
    if (!stream) return refuse("\tStream = (NULL)");
    if (!isFinalized()) {
        initialize();
        insertImImageOutputControl();
        insertImImageInputDescriptor();
        if (getDataLength() != 0) addImImageRasterData();
        finalize();
    }
    return children_.write(stream, mode);
}

Ref<Writable> ImImage::outputControl() const {
    return make<ImImageOutputControl>(getXPosition(), getYPosition(), getXRotation(), getYRotation(), xMap_, yMap_);
}

Ref<Writable> ImImage::inputDescriptor() const {
    const Descriptor::Measures measures{getXUnitBase(), getYUnitBase(), getXUnit(), getYUnit(), xSize_, ySize_};
    return make<ImImageInputDescriptor>(measures, xCellSize_, yCellSize_, static_cast<uint16_t>(getColor()));
}

}  // namespace wox::afp
