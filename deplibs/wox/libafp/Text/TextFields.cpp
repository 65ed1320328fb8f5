#include "deplibs/wox/libafp/Text/TextFields.h"

#include "deplibs/wox/libafp/Text/ControlSequences.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_PTX{FieldId::PresentationTextData, 10, {"PresentationTextData"}};
constexpr FieldTemplate SFI_PTD{FieldId::PresentationTextDescriptor, 22, {"PresentationTextDescriptor"}};

}  // namespace

PresentationTextData::PresentationTextData() : StructuredField(SFI_PTX) {}

void PresentationTextData::addControlSequence(ControlSequence* sequence) {
    if (!sequence) {
        _ao_logDebugInfo("\tControlSequence = (NULL)");
        return;
    }
    addParameter(sequence, sequence->evaluateLength());
}

int PresentationTextData::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    return parameters().empty() ? refuse(SFI_PTX.traces.noStream) : StructuredField::write(stream, mode, resumeAt);
}

void PresentationTextData::encode(ByteWriter& out) {
    constexpr uint16_t kChainEscape = 0x2BD3;
    const auto closing = make<PTXNOPControlSequence>();
    closing->setChain(false);
    addControlSequence(closing);
    _ao_logInfo("Presentation Text Data");
    out.u16(kChainEscape);
}

PresentationTextDescriptor::PresentationTextDescriptor(const Measures& measures) : Descriptor(SFI_PTD, measures) {}

void PresentationTextDescriptor::encode(ByteWriter& out) {
    _ao_logInfo("Presentation Text Descriptor");
    const auto logUnitBase = [](char axis, uint8_t base) {
        if (base <= 1) {
            _ao_logInfoVA("Unit base for %c axis (%cpBase) : ten %s", axis, axis, base == 0 ? "inches" : "centimeters");
        } else {
            _ao_logInfoVA("Unit base for %c axis (%cpBase) : invalid value( %d )", axis, axis, base);
        }
    };
    logUnitBase('X', getXUnitBase());
    logUnitBase('Y', getYUnitBase());
    _ao_logInfoVA("Units per unit base for X axis (Xpunits) : %d ", getXUnits());
    _ao_logInfoVA("Units per unit base for Y axis (Ypunits) : %d ", getYUnits());
    _ao_logInfoVA("Page extents for X axis (Xpextent) : %d ", getXExtent());
    _ao_logInfoVA("Page extents for Y axis (Ypextent) : %d ", getYExtent());
    appendMeasures(out);
}

}  // namespace wox::afp
