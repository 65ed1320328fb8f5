#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

#include <iterator>

namespace wox::afp {
namespace {

using Type = Triplet::Type;
constexpr const char* kNoStream = "\tStream or valuelength = (NULL";

constexpr TripletTemplate TRP_MO{TripletId::MappingOption, Type::MappingOption, 3, {"MappingOptionTriplet", kNoStream}};
constexpr TripletTemplate TRP_OC{TripletId::ObjectClassification, Type::ObjectClassification, 24, {nullptr, nullptr}};
constexpr TripletTemplate TRP_IS{TripletId::InterchangeSet, Type::IS, 5, {"ISTriplet", "Stream = (NULL)"}};
constexpr TripletTemplate TRP_DP{
    TripletId::DescriptorPosition, Type::DescriptorPosition, 3, {"DescriptorPositionTriplet", kNoStream}};
constexpr TripletTemplate TRP_MEU{
    TripletId::ObjectAreaMeasurementUnits, Type::MeasurementUnits, 8, {"MeasurementUnitsTriplet", kNoStream}};
constexpr TripletTemplate TRP_OAS{
    TripletId::ObjectAreaSize, Type::ObjectAreaSize, 9, {"ObjectAreaSizeTriplet", kNoStream}};
constexpr TripletTemplate TRP_CS{
    TripletId::ColorSpecification, Type::ColorSpecification, 16, {"ColorSpecificationTriplet", "Stream = (NULL)"}};
constexpr TripletTemplate TRP_MOT{TripletId::MediumOrientation,
                                  Type::MediumOrientation,
                                  3,
                                  {"MediumOrientationTriplet", "\tStream is (null) or Length is zero"}};

struct RegisteredType {
    uint8_t component;
    const char* name;
};

/// By `ObjectType`.
constexpr RegisteredType kRegisteredTypes[] = {
    {0x00, ""},
    {0x0D, "Encapsulated Post Script"},
    {0x0E, "TIFF"},
    {0x0F, "COM Set-up File"},
    {0x10, "Tape Label Set-up File"},
    {0x11, "Device Independent Bit Map( DIB),Windowa Version"},
    {0x12, "Device Independent Bit Map( DIB),OS/2 PM Version"},
    {0x13, "Paintbrush Picture File Format( PCX )"},
    {0x14, "Color Mapping Table( CMT )"},
    {0x16, "Graphics Interchange Format( GIF )"},
    {0x17, "JPEG File Interchange Format( JIFIF )"},
    {0x18, "Anacomp Anastak Control Record"},
    {0x19, "Portable Document Format(PDF) Single Page Object"},
    {0x1A, "Portable Document Format(PDF) Resource Object"},
    {0x22, "PCL Page Object"},
    {0x2E, "Resident Color Profile Resource Object"},
    {0x2F, "IOCA Tile Resource"},
    {0x30, "Encapsulated Postscript (EPS) Object with Transparency"},
    {0x31, "Portable Document Format (PDF) Single Page with Transparency"},
    {0x33, "True Type/Open Type Font Resource Object"},
    {0x35, "True Type/Open Type Collection Resource Object"},
    {0x36, "Resource Access Table( RAT )"},
};

}  // namespace

MappingOptionTriplet::MappingOptionTriplet(uint8_t option) : Triplet(TRP_MO), option_(option) {}

void MappingOptionTriplet::encode(ByteWriter& out) {
    _ao_logInfo("MappingOptionTriplet");
    _ao_logInfoVA("Map Value : %d", option_);
    out.u8(option_);
}

ObjectClassificationTriplet::ObjectClassificationTriplet(ObjectType type) : Triplet(TRP_OC), type_(type) {}

uint8_t ObjectClassificationTriplet::currentLength() const {
    return type_ == ObjectType::None ? 0 : TRP_OC.length;
}

void ObjectClassificationTriplet::encode(ByteWriter& out) {
    constexpr uint8_t kTimeInvariantObject = 0x01;
    constexpr uint8_t kRegistryOid[] = {0x06, 0x07, 0x2B, 0x12, 0x00, 0x04, 0x01, 0x01};
    const auto index = static_cast<size_t>(type_);
    const RegisteredType& type = kRegisteredTypes[index < std::size(kRegisteredTypes) ? index : 0];
    _ao_logInfo("Object Classification Triplet : ");
    _ao_logInfoVA("Object Type : %s", type.name);
    out.u8(0).u8(kTimeInvariantObject).fill(4).bytes(kRegistryOid).u8(type.component);
}

ISTriplet::ISTriplet(ISType type, ISId id) : Triplet(TRP_IS), type_(type), id_(id) {}

void ISTriplet::encode(ByteWriter& out) {
    constexpr int kFirstSet = 0x0900, kSecondSet = 0x0C00;
    const int type = type_ == ISType::Presentation || type_ == ISType::Resource ? toNumber(type_) : 0;
    const int id = id_ == ISId::ModcaIS1 ? kFirstSet : id_ == ISId::ModcaIS2 || id_ == ISId::ModcaL ? kSecondSet : 0;
    _ao_logInfo("Modca Interchange Set Triplet");
    _ao_logInfoVA("ISType: 0x%02X", type);
    _ao_logInfoVA("IS Identifier: 0x%02X%02X ", id >> 8, id & 0xFF);
    out.u8(type).u16(id);
}

DescriptorPositionTriplet::DescriptorPositionTriplet(uint8_t id) : Triplet(TRP_DP), id_(id) {}

void DescriptorPositionTriplet::encode(ByteWriter& out) {
    _ao_logInfo("DescriptorPosition Triplet");
    _ao_logInfoVA("DescriptorPosition Id: %d", id_);
    out.u8(id_);
}

MeasurementUnitsTriplet::MeasurementUnitsTriplet(uint8_t xBase, uint8_t yBase, uint16_t xUnits, uint16_t yUnits)
    : Triplet(TRP_MEU), xBase_(xBase), yBase_(yBase), xUnits_(xUnits), yUnits_(yUnits) {}

void MeasurementUnitsTriplet::encode(ByteWriter& out) {
    _ao_logInfo("MeasurementUnits Triplet");
    _ao_logInfoVA("X-axis Unit Base : %d", xBase_);
    _ao_logInfoVA("Y-axis Unit Base : %d", yBase_);
    _ao_logInfoVA("Unit per unit base for X-axis : %d", xUnits_);
    _ao_logInfoVA("Unit per unit base for Y-axis : %d", yUnits_);
    out.u8(xBase_).u8(yBase_).u16(xUnits_).u16(yUnits_);
}

ObjectAreaSizeTriplet::ObjectAreaSizeTriplet(uint8_t sizeType, uint16_t xExtent, uint16_t yExtent)
    : Triplet(TRP_OAS), sizeType_(sizeType), xExtent_(xExtent), yExtent_(yExtent) {}

void ObjectAreaSizeTriplet::encode(ByteWriter& out) {
    _ao_logInfo("ObjectAreaSize Triplet");
    _ao_logInfoVA("Object area extent for X-axis : %d", xExtent_);
    _ao_logInfoVA("Object area extent for Y-axis : %d", yExtent_);
    out.u8(sizeType_).u24(xExtent_).u24(yExtent_);
}

ColorSpecificationTriplet::ColorSpecificationTriplet(ColorSpace space, uint32_t value)
    : Triplet(TRP_CS), space_(space), value_(value) {}

uint8_t ColorSpecificationTriplet::currentLength() const {
    return isWritten(space_) ? TRP_CS.length : 0;
}

void ColorSpecificationTriplet::encode(ByteWriter& out) {
    _ao_logInfo("ColorSpecificationTriplet");
    appendColor(out, space_, value_);
}

void ColorSpecificationTriplet::appendColor(ByteWriter& out, ColorSpace space, uint32_t value) {
    const bool isRGB = space == ColorSpace::RGB;
    _ao_logInfoVA("Color Space: %s", isRGB ? "RGB" : "CMYK");
    out.u8(0).u8(space).fill(4);
    for (int component = 1; component <= 4; ++component) {
        const int bits = isRGB && component == 4 ? 0 : 8;
        _ao_logInfoVA("No. of bits in Component %d: 0x%02X", component, bits);
        out.u8(bits);
    }
    _ao_logInfoVA("Color value: 0x%08X", value);
    if (isRGB) {
        out.u8(value).u8(value >> 8).u8(value >> 16).u8(0);
    } else {
        out.u32(value);
    }
}

MediumOrientationTriplet::MediumOrientationTriplet(eOrientation orientation)
    : Triplet(TRP_MOT), orientation_(orientation) {}

void MediumOrientationTriplet::encode(ByteWriter& out) {
    _ao_logInfo("Medium Orientation Triplet");
    _ao_logInfoVA("\tMedium Orientation: %d", toNumber(orientation_));
    out.u8(orientation_);
}

}  // namespace wox::afp
