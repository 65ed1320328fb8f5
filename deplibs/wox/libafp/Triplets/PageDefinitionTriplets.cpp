#include "deplibs/wox/libafp/Triplets/PageDefinitionTriplets.h"

namespace wox::afp {
namespace {

using Type = Triplet::Type;

constexpr TripletTemplate TRP_POCP{
    TripletId::PageOverlayConditionalProcessing, Type::POCP, 4, {"POCPTriplet", "\tStream or Data = (NULL)"}};
constexpr TripletTemplate TRP_ROI{
    TripletId::ResourceObjectInclude, Type::ROI, 19, {"ROITriplet", "\tStream or valuelength = (NULL"}};
constexpr TripletTemplate TRP_PCC{
    TripletId::PageCountControl, Type::PCC, 7, {"PCCTriplet", "\tStream or valuelength = (null)"}};
constexpr TripletTemplate TRP_MD{
    TripletId::MarginDefinition, Type::MD, 14, {"MDTriplet", "\tStream or valuelength = (null)"}};

}  // namespace

POCPTriplet::POCPTriplet(OverlayType type) : Triplet(TRP_POCP) {
    init();
    setOverlayType(type);
}

void POCPTriplet::init() {
    type_ = {};
    level_ = 0;
}

ROITriplet::ROITriplet() : Triplet(TRP_ROI) {}

uint8_t ROITriplet::currentLength() const {
    return orientation_ == kNoOrientation ? TRP_ROI.length - sizeof orientation_ : TRP_ROI.length;
}

void ROITriplet::encode(ByteWriter& out) {
    _ao_logInfo("Resource Object Include Triplet");
    out.u8(objectType_).text(name_.view(), kNameLength).u24(inlineOffset_).u24(baselineOffset_).u16(orientation_);
}

PCCTriplet::PCCTriplet() : Triplet(TRP_PCC) {}

void PCCTriplet::encode(ByteWriter& out) {
    _ao_logInfo("Page Count Control Triplet");
    out.u16(pageNumber_).u8(control_).u8(flags_);
}

MDTriplet::MDTriplet() : Triplet(TRP_MD) {}

void MDTriplet::encode(ByteWriter& out) {
    _ao_logInfo("Margin Definition Triplet");
    out.u32(orientation_).u16(left_).u16(top_).u16(right_).u16(bottom_);
}

}  // namespace wox::afp
