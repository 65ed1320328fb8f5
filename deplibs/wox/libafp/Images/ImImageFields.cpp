#include "deplibs/wox/libafp/Images/ImImageFields.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BII{FieldId::BeginIMImage, 16, {"BeginImImageObject"}};
constexpr FieldTemplate SFI_EII{FieldId::EndIMImage, 16, {"EndImImageObject"}};
constexpr FieldTemplate SFI_IOC{FieldId::ImageOutputControl, 32, {"ImImageOutputControl"}};
constexpr FieldTemplate SFI_IID{FieldId::ImageInputDescriptor, 44, {"ImImageInputDescriptor"}};
constexpr FieldTemplate SFI_ICP{FieldId::ImageCellPosition, 20, {"ImImageCellPosition"}};
constexpr FieldTemplate SFI_IRD{FieldId::ImageRasterData, 8, {"ImImageRasterData", "Stream or Data = (NULL)"}};

}  // namespace

BeginImImageObject::BeginImImageObject(const char* name) : MarkerField(SFI_BII, "BeginImImageObject", name) {}
EndImImageObject::EndImImageObject(const char* name) : MarkerField(SFI_EII, "EndImImageObject", name) {}

ImImageOutputControl::ImImageOutputControl(uint16_t xPosition, uint16_t yPosition, uint16_t xRotation,
                                           uint16_t yRotation, uint16_t xMap, uint16_t yMap)
    : StructuredField(SFI_IOC),
      xPosition_(xPosition),
      yPosition_(yPosition),
      xRotation_(xRotation),
      yRotation_(yRotation),
      xMap_(xMap),
      yMap_(yMap) {}

void ImImageOutputControl::encode(ByteWriter& out) {
    _ao_logInfo("ImImageOutputControl");
    _ao_logInfoVA("X axis origin of Object area : %d", xPosition_);
    _ao_logInfoVA("Y axis origin of Object area : %d", yPosition_);
    _ao_logInfoVA("X axis orientaion of Object area : %d", xRotation_);
    _ao_logInfoVA("Y axis orientaion of Object area : %d", yRotation_);
    _ao_logInfoVA("Image Mapping in X direction : %d", xMap_);
    _ao_logInfoVA("Image Mapping in Y direction : %d", yMap_);
    out.u24(xPosition_).u24(yPosition_).orientation(xRotation_).orientation(yRotation_);
    out.fill(8).u16(xMap_).u16(yMap_).fill(2, 0xFF);
}

ImImageInputDescriptor::ImImageInputDescriptor(const Measures& measures, uint16_t xCellSize, uint16_t yCellSize,
                                               uint16_t color)
    : Descriptor(SFI_IID, measures), xCellSize_(xCellSize), yCellSize_(yCellSize), color_(color) {}

void ImImageInputDescriptor::encode(ByteWriter& out) {
    // The architecture calls these "constant data".
    constexpr uint8_t kLeading[] = {0x00, 0x00, 0x09, 0x60, 0x09, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    constexpr uint8_t kMiddle[] = {0x00, 0x00, 0x00, 0x00, 0x2D, 0x00};
    constexpr uint8_t kTrailing[] = {0x00, 0x01};
    _ao_logInfo("ImImageInputDescriptor");
    _ao_logInfoVA("Unit Base image X-axis : %d", getXUnitBase());
    _ao_logInfoVA("Unit Base image Y-axis : %d", getYUnitBase());
    _ao_logInfoVA("Image point per unit base for the image X-axis : %d", getXUnits());
    _ao_logInfoVA("Image point per unit base for the image Y-axis : %d", getYUnits());
    _ao_logInfoVA("Size of Image X direction : %d", getXExtent());
    _ao_logInfoVA("Size of Image Y direction : %d", getYExtent());
    _ao_logInfoVA("Default size of image cell X direction : %d", xCellSize_);
    _ao_logInfoVA("Default size of image cell Y direction : %d", yCellSize_);
    _ao_logInfoVA("Image Color : %d", color_);
    out.bytes(kLeading).u8(getXUnitBase()).u8(getYUnitBase()).u16(getXUnits()).u16(getYUnits());
    out.u16(getXExtent()).u16(getYExtent()).bytes(kMiddle).u16(xCellSize_).u16(yCellSize_).bytes(kTrailing).u16(color_);
}

ImImageCellPosition::ImImageCellPosition(const CellGeometry& cell) : StructuredField(SFI_ICP), CellGeometry(cell) {}

void ImImageCellPosition::encode(ByteWriter& out) {
    _ao_logInfo("ImImageCellPosition");
    _ao_logInfoVA("Offset of image cell in X direction : %d", xOffset_);
    _ao_logInfoVA("Offset of image cell in Y direction : %d", yOffset_);
    _ao_logInfoVA("Size of image cell in X direction : %d", xSize_);
    _ao_logInfoVA("Size of image cell in Y direction : %d", ySize_);
    _ao_logInfoVA("Size of fill rectangle in X direction : %d", xFill_);
    _ao_logInfoVA("Size of fill rectangle in Y direction : %d", yFill_);
    out.u16(xOffset_).u16(yOffset_).u16(xSize_).u16(ySize_).u16(xFill_).u16(yFill_);
}

ImImageRasterData::ImImageRasterData(woxByteSpan data)
    : SplitDataField(SFI_IRD, kLongestField - kIntroducerLength, data) {}

void ImImageRasterData::encodePiece(ByteWriter& out, woxByteSpan piece) {
    _ao_logInfo("ImImageRasterData :");
    _ao_logInfoVA("Length of ImImageRaster Data : %zu", getDataLength());
    out.bytes(piece);
}

int ImImageCell::write(DataStream* stream, WriteMode mode, ResumePoint) {
    _ao_logDebugInfo("wox::afp::ImImageCell::write");
    return stream ? fields_.write(stream, mode, nullptr, kRefused) : refuse("\tStream = (NULL)");
}

}  // namespace wox::afp
