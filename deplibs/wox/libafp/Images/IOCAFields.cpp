#include "deplibs/wox/libafp/Images/IOCAFields.h"

#include "deplibs/wox/common/woxOCAColor.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BIM{FieldId::BeginImageObject, 16, {"BeginImageObject"}};
constexpr FieldTemplate SFI_EIM{FieldId::EndImageObject, 16, {"EndImageObject"}};
constexpr FieldTemplate SFI_IDD{FieldId::ImageDataDescriptor, 17, {"ImageDataDescriptor", "Stream or Data = (NULL)"}};
constexpr FieldTemplate SFI_IPD{FieldId::ImagePictureData, 8, {"ImagePictureData", "Stream or Data = (NULL)"}};
constexpr FieldTemplate SFI_MIO{FieldId::MapImageObject, 8, {"MapImageObject", "\tStream or valuelength = (NULL"}};

constexpr size_t kPictureDataPiece = 8192;

}  // namespace

BeginImageObject::BeginImageObject(const char* name) : MarkerField(SFI_BIM, "BeginImageObject : %s", name) {}
EndImageObject::EndImageObject(const char* name) : MarkerField(SFI_EIM, "EndImageObject : %s", name) {}

ImageDataDescriptor::ImageDataDescriptor(const ImageSpace& space, long color)
    : StructuredField(SFI_IDD), ImageSpace(space), color_(color) {}

void ImageDataDescriptor::encode(ByteWriter& out) {
    constexpr uint8_t kSetFunctionSet[] = {0xF7, 0x02, 0x01};
    constexpr uint8_t kSetBilevelColor[] = {0xF6, 0x04, 0x00, 0x00};
    const bool isDefaultColor =
        color_ == woxOCAColor::Default || color_ == woxOCAColor::DeviceDefault || color_ == woxOCAColor::CurrentDefault;

    out.u8(getUnitBase()).u16(getXResol()).u16(getYResol()).u16(getXSize()).u16(getYSize());
    if (getIOCA_FCNSET() != kNoFunctionSet) out.bytes(kSetFunctionSet).u8(getIOCA_FCNSET());
    if (getIOCA_FCNSET() == kBilevelFunctionSet && !isDefaultColor) out.bytes(kSetBilevelColor).u16(color_);
    logValues();
}

void ImageDataDescriptor::logValues() const {
    _ao_logInfo("ImageDataDescriptor :");
    _ao_logInfoVA("Unit Base : %d", getUnitBase());
    _ao_logInfoVA("Horizontal resolution in image points per unit base : %d", getXResol());
    _ao_logInfoVA("Vertical resolution in image points per unit base : %d", getYResol());
    _ao_logInfoVA("Horizontal size of the image presentation space in image points : %d", getXSize());
    _ao_logInfoVA("Vertical size of the image presentation space in image points : %d", getYSize());
    if (getIDDFunctinSet()) {
        _ao_logInfo("Set Bilevel image color ");
        _ao_logInfoVA("Name color : %ld ", color_);
    }
    if (getIOCA_FCNSET() != kNoFunctionSet) {
        _ao_logInfo("IOCA function set identification ");
        _ao_logInfoVA("Function set identifier : %d ", getIOCA_FCNSET());
    }
}

ImagePictureData::ImagePictureData(woxByteSpan data) : SplitDataField(SFI_IPD, kPictureDataPiece, data) {}

void ImagePictureData::encodePiece(ByteWriter& out, woxByteSpan piece) {
    _ao_logInfo("ImagePictureData :");
    _ao_logInfoVA("Length of Picture Data : %zu", getDataLength());
    out.bytes(piece);
}

MapImageObject::MapImageObject(uint8_t mappingOption) : StructuredField(SFI_MIO), mappingOption_(mappingOption) {}

void MapImageObject::encode(ByteWriter&) {
    const auto group = make<TripletRepeatingGroup>();
    group->addTriplet(make<MappingOptionTriplet>(mappingOption_));
    addRepeatingGroup(group);
    _ao_logInfo("MapImageObject");
}

}  // namespace wox::afp
