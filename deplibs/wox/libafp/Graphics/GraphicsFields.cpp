#include "deplibs/wox/libafp/Graphics/GraphicsFields.h"

#include "deplibs/wox/libafp/Graphics/Orders.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BGR{FieldId::BeginGraphicsObject, 16, {"BeginGraphicsObject"}};
constexpr FieldTemplate SFI_EGR{FieldId::EndGraphicsObject, 16, {"EndGraphicsObject"}};
constexpr FieldTemplate SFI_GDD{
    FieldId::GraphicsDataDescriptor, 8, {"GraphicsDataDescriptor", "Stream or pLstWritableContext = (null)"}};
constexpr FieldTemplate SFI_GAD{FieldId::GraphicsData, 8, {"GraphicsData", "Stream = (null)"}};

constexpr Traces G_GDDSFI_WS{"WSControlInstruction", "Stream or Data = (NULL)"};
constexpr Traces G_GDDSFI_DOS{"DOSControlInstruction"};

}  // namespace

WSControlInstruction::WSControlInstruction(const GraphicsWindow& window)
    : ControlInstruction(G_GDDSFI_WS), window_(window) {}

void WSControlInstruction::encode(ByteWriter& out) {
    constexpr uint8_t kCode = 0xF6;
    _ao_logInfo("Windows Specify Control Instruction ");
    out.u8(kCode).u8(evaluateLength() - 2).u8(window_.flags).u8(0).u8(window_.pictureFrameSize).u8(window_.unitBase);
    out.u16(window_.xResolution).u16(window_.yResolution).u16(window_.imageResolution);
    out.u16(window_.left).u16(window_.right).u16(window_.bottom).u16(window_.top);
}

DOSControlInstruction::DOSControlInstruction() : ControlInstruction(G_GDDSFI_DOS) {}

void DOSControlInstruction::encode(ByteWriter& out) {
    constexpr uint8_t kCode = 0xF7;
    out.u8(kCode).u8(evaluateLength() - 2).u8(processSpecifier_).u16(0);
    out.u8(subsetLevel_).u8(version_).u8(fieldLength_).u8(coordinateFormat_);
}

GraphicsDataDescriptor::GraphicsDataDescriptor() : ListField(SFI_GDD) {}

void GraphicsDataDescriptor::addControlInstruction(ControlInstruction* instruction) {
    if (!instruction) {
        _ao_logDebugInfo("\tControlInstruction = (NULL)");
        return;
    }
    addParameter(instruction, instruction->evaluateLength());
}

GraphicsData::GraphicsData() : ListField(SFI_GAD) {}

void GraphicsData::addOrder(GOCAOrder* order) {
    if (!order) {
        _ao_logDebugInfo("\tGocaOrder = (NULL)");
        return;
    }
    addParameter(order, order->evaluateLength());
    ++orderCount_;
}

BeginGraphicsObject::BeginGraphicsObject(const char* name) : MarkerField(SFI_BGR, "BeginGraphicsObject : %s", name) {}
EndGraphicsObject::EndGraphicsObject(const char* name) : MarkerField(SFI_EGR, "EndGraphicsObject : %s", name) {}

}  // namespace wox::afp
