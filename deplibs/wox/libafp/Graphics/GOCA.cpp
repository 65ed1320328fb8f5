#include "deplibs/wox/libafp/Graphics/GOCA.h"

#include "deplibs/wox/libafp/Graphics/Orders.h"
#include "deplibs/wox/libafp/ObjectArea/ObjectEnvironmentGroup.h"

namespace wox::afp {

GOCA::GOCA(const char* name, const Image::Geometry& geometry, const GraphicsWindow& window)
    : geometry_(geometry), content_(geometry), window_(window) {
    setName(name);
}

void GOCA::setObjectAreaDescriptorDetails(const AreaDetails& details) {
    area_ = details;
    window_.unitBase = details.windowUnitBase;
}

void GOCA::addOrder(GOCAOrder* order) {
    constexpr size_t kFieldLimit = 8192;
    _ao_logDebugInfo("wox::afp::GOCA::addOrder");
    if (!order) {
        _ao_logDebugInfo("\tGocaOrder = (NULL)");
        return;
    }
    if (!graphicsData_ || size_t{graphicsData_->getTotalLength()} + order->evaluateLength() > kFieldLimit)
        openGraphicsData();
    graphicsData_->addOrder(order);
}

int GOCA::getOrderCount() const {
    return orderCount_ + (graphicsData_ ? graphicsData_->getOrderCount() : 0);
}

void GOCA::openGraphicsData() {
    closeSegment();
    orderCount_ = getOrderCount();
    segment_ = make<BeginSegmentOrder>();
    segment_->setNew(!graphicsData_);
    graphicsData_ = make<GraphicsData>();
    graphicsData_->addOrder(segment_);
    graphicsData_->addOrder(make<SetBackgroundMixOrder>(SetBackgroundMixOrder::kLeaveAlone));
    addStructuredField(graphicsData_, Position::Back);
}

void GOCA::closeSegment() {
    if (!segment_) return;
    segment_->setSegmentDataLength(graphicsData_->getTotalLength() - kIntroducerLength - segment_->evaluateLength());
}

void GOCA::addObjectEnvironmentGroup() {
    _ao_logDebugInfo("wox::afp::GOCA::addObjectEnvironmentGroup");
    const auto group = make<ObjectEnvironmentGroup>();
    const Descriptor::Measures measures{geometry_.xUnitBase, geometry_.yUnitBase, geometry_.xUnits,
                                        geometry_.yUnits,    area_.xSize,         area_.ySize};
    group->addObjectAreaDescriptor(measures,
                                   {area_.descriptorPositionId, area_.sizeType, area_.color, area_.colorSpace});
    group->addObjectAreaPosition(area_.positionId,
                                 {Origin::of(geometry_), Origin::of(content_), area_.referenceCoordinateSystem});
    group->addGraphicsDataDesriptor(window_);
    children_.insert(group, 0);
}

int GOCA::initialize() {
    _ao_logDebugInfo("wox::afp::GOCA::initialize");
    addObjectEnvironmentGroup();
    addStructuredField(make<BeginGraphicsObject>(getName()), Position::Front);
    return Container::initialize();
}

int GOCA::finalize() {
    _ao_logDebugInfo("wox::afp::GOCA::finalize");
    closeSegment();
    addStructuredField(make<EndGraphicsObject>(getName()), Position::Back);
    return Container::finalize();
}

int GOCA::write(DataStream* stream, WriteMode mode, ResumePoint) {
    _ao_logDebugInfo("wox::afp::GOCA::write");
    return stream ? writeWhole(stream, mode) : refuse("\tStream is (null)");
}

}  // namespace wox::afp
