#include "deplibs/wox/libafp/PageDef/PageDefFields.h"

namespace wox::afp {
namespace {

constexpr const char* kNoStream = "Stream or Data = (NULL)";

// The fields that may have no name are as long as their introducer until they get one.
constexpr FieldTemplate SFI_BPM{FieldId::BeginPageMap, 8, {"BeginPageMap", kNoStream}};
constexpr FieldTemplate SFI_EPM{FieldId::EndPageMap, 8, {"EndPageMap", kNoStream}};
constexpr FieldTemplate SFI_BDM{FieldId::BeginDataMap, 16, {"BeginDataMap", kNoStream}};
constexpr FieldTemplate SFI_EDM{FieldId::EndDataMap, 8, {"EndDataMap", kNoStream}};
constexpr FieldTemplate SFI_BDX{
    FieldId::BeginDataMapTransmissionSubcase, 8, {"BeginDataMapTransmissionSubcase", kNoStream}};
constexpr FieldTemplate SFI_EDX{
    FieldId::EndDataMapTransmissionSubcase, 8, {"EndDataMapTransmissionSubcase", kNoStream}};
constexpr FieldTemplate SFI_DXD{
    FieldId::DataMapTransmissionSubcaseDescriptor, 12, {"DataMapTransmissionSubcaseDescriptor", kNoStream}};
constexpr FieldTemplate SFI_FDS{FieldId::FixedDataSize, 10, {"FixedDataSize", kNoStream}};
constexpr FieldTemplate SFI_FDX{FieldId::FixedDataText, 8, {"FixedDataText", kNoStream}};

/// With the byte of the line format.
constexpr uint16_t kBeginDataMapLength = 17;

}  // namespace

BeginPageMap::BeginPageMap(const char* name) : OptionalNameField(SFI_BPM, "BeginPageMap: %s", name) {}
EndPageMap::EndPageMap(const char* name) : OptionalNameField(SFI_EPM, "EndPageMap: %s", name) {}
EndDataMap::EndDataMap(const char* name) : OptionalNameField(SFI_EDM, "EndDataMap: %s", name) {}
BeginDataMapTransmissionSubcase::BeginDataMapTransmissionSubcase(const char* name)
    : OptionalNameField(SFI_BDX, "BeginDataMapTransmissionSubcase: %s", name) {}
EndDataMapTransmissionSubcase::EndDataMapTransmissionSubcase(const char* name)
    : OptionalNameField(SFI_EDX, "EndDataMapTransmissionSubcase: %s", name) {}

BeginDataMap::BeginDataMap(const char* name) : StructuredField(SFI_BDM) {
    setTotalLength(kBeginDataMapLength);
    if (name) setName(name);
}

void BeginDataMap::encode(ByteWriter& out) {
    _ao_logInfoVA("BeginDataMap: %s", orNullText(getName()));
    out.name(getName());
    if (lineFormat_ != NotGiven) out.u8(lineFormat_);
}

DataMapTransmissionSubcaseDescriptor::DataMapTransmissionSubcaseDescriptor(const char* name)
    : StructuredField(SFI_DXD) {
    if (name) setName(name);
}

void DataMapTransmissionSubcaseDescriptor::encode(ByteWriter& out) {
    constexpr uint32_t kConstant = 0x000100FF;
    _ao_logInfo("DataMapTransmissionSubcaseDescriptor");
    out.u32(kConstant);
}

FixedDataSize::FixedDataSize() : StructuredField(SFI_FDS) {}

void FixedDataSize::encode(ByteWriter& out) {
    _ao_logInfoVA("Fixed Data Size: %d", length_);
    out.u16(length_);
}

FixedDataText::FixedDataText() : StructuredField(SFI_FDX) {}

int FixedDataText::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    if (stream && getDataLength() == 0) {
        _ao_logInfo("Fixed Data Text: (null)");
        return kNothingToWrite;
    }
    return StructuredField::write(stream, mode, resumeAt);
}

void FixedDataText::encode(ByteWriter& out) {
    constexpr size_t kLongestText = kLongestField - kIntroducerLength - 16;  // X'7FE7'
    if (getDataLength() > kLongestText) {
        _ao_logInfoVA("Fixed Data Text: Text is too long (%ld)", static_cast<long>(getDataLength()));
    } else {
        _ao_logInfo("Fixed Data Text");
    }
    StructuredField::encode(out);
}

}  // namespace wox::afp
