#include "deplibs/wox/libafp/Triplets/ResourceTriplets.h"

#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {
namespace {

using Type = Triplet::Type;
constexpr const char* kNoStream = "\tStream or Data = (NULL)";

constexpr TripletTemplate TRP_ROT{TripletId::ResourceObjectType, Type::ROT, 10, {"ROTTriplet", kNoStream}};
constexpr TripletTemplate TRP_RLI{TripletId::ResourceLocalId, Type::RLI, 4, {"RLITriplet", "Stream = (NULL)"}};
constexpr TripletTemplate TRP_ERLI{
    TripletId::ExtendedResourceLocalId, Type::ERLI, 7, {"ERLITriplet", "\tStream or valuelength = (NULL"}};
constexpr TripletTemplate TRP_RUA{TripletId::ResourceUsageAttribute, Type::RUA, 3, {"RUATriplet", kNoStream}};
constexpr TripletTemplate TRP_RMT_CRC{TripletId::ObjectChecksum, Type::RMT, 6, {"RMTTriplet", kNoStream}};
constexpr TripletTemplate TRP_RMT_FONT{TripletId::ObjectChecksum, Type::FRMT, 21, {"FRMTTriplet", kNoStream}};
constexpr TripletTemplate TRP_LDTST{TripletId::ObjectDateAndTimeStamp, Type::LDTS, 17, {"LDTSTriplet", kNoStream}};
constexpr TripletTemplate TRP_OOI{TripletId::ObjectOriginId, Type::OOI, 61, {"OOITriplet", "Stream is (null)"}};

enum class ManagementFormat { CRC = 1, Font = 2 };

const char* objectTypeName(uint8_t type) {
    switch (type) {
    case ROTTriplet::Graphics: return "Graphics Object";
    case ROTTriplet::BarCode: return "Bar Code Object";
    case ROTTriplet::Image: return "Image Object";
    case ROTTriplet::FontCharacterSet: return "Font Character Set Object";
    case ROTTriplet::CodePage: return "Code Page Object";
    case ROTTriplet::CodedFont: return "Coded Font Object";
    case ROTTriplet::ObjectContainer: return "Object Container";
    case ROTTriplet::Document: return "Document Object";
    case ROTTriplet::PageSegment: return "Page Segment Object";
    case ROTTriplet::Overlay: return "Overlay Object";
    case ROTTriplet::PageDef: return "PageDef Object";
    case ROTTriplet::FormDef: return "FormDef Object";
    default: return "Invalid type";
    }
}

const char* resourceTypeLine(uint8_t type) {
    switch (type) {
    case RLITriplet::UsageDependent: return "Resource Type: Usage-dependent";
    case RLITriplet::PageOverlay: return "Resource Type: Page Overlay";
    case RLITriplet::CodedFont: return "Resource Type: Coded Font";
    case RLITriplet::ColorAttributeTable: return "Resource Type: Color Attribute Table";
    default: return nullptr;
    }
}

}  // namespace

ROTTriplet::ROTTriplet(uint8_t objectType) : Triplet(TRP_ROT), objectType_(objectType) {}

void ROTTriplet::encode(ByteWriter& out) {
    _ao_logInfoVA("%s: %d", objectTypeName(objectType_), objectType_);
    out.u8(objectType_);
}

RLITriplet::RLITriplet(uint8_t resourceType, uint8_t localId)
    : Triplet(TRP_RLI), resourceType_(resourceType), localId_(localId) {}

void RLITriplet::encode(ByteWriter& out) {
    _ao_logInfo("Resource Local Identifier Triplet");
    _ao_logInfo(resourceTypeLine(resourceType_));
    _ao_logInfoVA("Local Id: %d", localId_);
    out.u8(resourceType_).u8(localId_);
}

ERLITriplet::ERLITriplet() : Triplet(TRP_ERLI) {}

void ERLITriplet::encode(ByteWriter& out) {
    constexpr uint8_t kIncludeObjectReference = 0x30;
    _ao_logInfo("Extended Resource Local Id Triplet");
    out.u8(kIncludeObjectReference).u32(localId_);
}

RUATriplet::RUATriplet(Frequency frequency) : Triplet(TRP_RUA), frequency_(frequency) {}

RMTTriplet::RMTTriplet(ResClassFlag flag) : Triplet(TRP_RMT_CRC), flag_(flag) {}

void RMTTriplet::encode(ByteWriter& out) {
    out.u8(ManagementFormat::CRC).u16(0).u8(flag_);
}

void TimeStamp::appendTo(ByteWriter& out) const {
    out.u8(century).u16(year).u24(dayOfYear).u16(hour).u16(minute).u16(second).u16(hundredths);
}

FRMTTriplet::FRMTTriplet(int engineeringChange, const TimeStamp& time)
    : Triplet(TRP_RMT_FONT), engineeringChange_(engineeringChange), time_(time) {}

void FRMTTriplet::encode(ByteWriter& out) {
    time_.appendTo(out.u8(ManagementFormat::Font).u32(engineeringChange_));
}

LDTSTriplet::LDTSTriplet(const TimeStamp& time, TimeStampType type) : Triplet(TRP_LDTST), type_(type), time_(time) {}

void LDTSTriplet::setTime(const std::time_t* time, TimeStampType type) {
    constexpr uint8_t kTwentiethCentury = 0x40;
    std::tm utc{};
    if (!time || !gmtime_r(time, &utc)) return;
    type_ = type;
    if (utc.tm_year + 1900 < 2000) time_.century = kTwentiethCentury;
    time_.dayOfYear = utc.tm_yday;
    time_.hour = utc.tm_hour;
    time_.minute = utc.tm_min;
    time_.second = utc.tm_sec;
}

OOITriplet::OOITriplet() : Triplet(TRP_OOI) {
    init();
}

OOITriplet::OOITriplet(const char* host, const char* media, const char* dataSet, FormatQualifier qualifier)
    : OOITriplet() {
    setHostIdentifier(host);
    setMediaIdentifier(media);
    setDataSetIdentifier(dataSet);
    setFormatQualifier(qualifier);
}

void OOITriplet::init() {
    qualifier_ = FormatQualifier::MVS;
    host_ = media_ = dataSet_ = woxNullableText();
}

void OOITriplet::setHostIdentifier(const char* host) {
    host_ = Utils::copyName(host);
}

void OOITriplet::setMediaIdentifier(const char* media) {
    media_ = Utils::copyName(media);
}

void OOITriplet::setDataSetIdentifier(const char* dataSet) {
    dataSet_ = Utils::copyName(dataSet);
}

void OOITriplet::encode(ByteWriter& out) {
    if (host_) _ao_logInfoVA("Host / System Identifier : %s", host_.orElse(""));
    if (media_) _ao_logInfoVA("Media Identifier : %s", media_.orElse(""));
    if (dataSet_) _ao_logInfoVA("Data Set Identifier: %s", dataSet_.orElse(""));
    out.u8(qualifier_).text(host_.view(), 8).text(media_.view(), 6).text(dataSet_.view(), 44);
}

}  // namespace wox::afp
