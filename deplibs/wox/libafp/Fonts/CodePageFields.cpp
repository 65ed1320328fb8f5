#include "deplibs/wox/libafp/Fonts/CodePageFields.h"

#include "deplibs/wox/libafp/Fonts/FontResource.h"
#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {
namespace {

constexpr const char* kNoStream = "Stream or pLstWritableContext = (null)";

constexpr FieldTemplate SFI_BCP{FieldId::BeginCodePage, 8, {"BeginCodePage", kNoStream}};
constexpr FieldTemplate SFI_ECP{FieldId::EndCodePage, 16, {"EndCodePage", kNoStream}};
constexpr FieldTemplate SFI_CPD{FieldId::CodePageDescriptor, 52, {"CodePageDescriptor", kNoStream}};
constexpr FieldTemplate SFI_CPC{FieldId::CodePageControl, 21, {"CodePageControl", kNoStream}};
constexpr FieldTemplate SFI_CPI{FieldId::CodePageIndex, 8, {"CodePageIndex", kNoStream}};
constexpr Traces SFI_CPI_RG{"CPIRepeatingGroup", "Stream is (null)"};

}  // namespace

BeginCodePage::BeginCodePage(const char* name) : OptionalNameField(SFI_BCP, "BeginCodePage: %s", name) {}
EndCodePage::EndCodePage(const char* name) : MarkerField(SFI_ECP, "EndCodePage : %s", name) {}

CodePageDescriptor::CodePageDescriptor(const char* description, uint16_t gcsgid, uint16_t cpgid, EncodingScheme scheme)
    : StructuredField(SFI_CPD), gcsgid_(gcsgid), cpgid_(cpgid), scheme_(scheme) {
    setCodePageDescription(description);
}

void CodePageDescriptor::setCodePageDescription(const char* description) {
    _ao_logDebugInfo("wox::afp::CodePageDescriptor::setCodePageDescription");
    description_ = Utils::copyName(description);
}

void CodePageDescriptor::encode(ByteWriter& out) {
    _ao_logInfoVA("CodePageDescriptor : %s", orNullText(getCodePageDescription()));
    out.text(description_.view(), 32).u16(kNameLength).u32(characterCount_).u16(gcsgid_).u16(cpgid_).u16(scheme_);
}

CodePageControl::CodePageControl(const char* defaultGlyphName, const Details& details)
    : StructuredField(SFI_CPC), details_(details) {
    setDefCharGlobalId(defaultGlyphName);
}

void CodePageControl::setDefCharGlobalId(const char* glyphName) {
    _ao_logDebugInfo("wox::afp::CodePageControl::setDefCharGlobalId");
    defaultGlyph_ = Utils::copyName(glyphName);
}

void CodePageControl::encode(ByteWriter& out) {
    _ao_logInfo("CodePageControl");
    out.name(gcgidOfGlyph(getDefCharGlobalId()).c_str()).u8(details_.defaultCharacterUseFlags).u8(details_.type);
    out.u8(details_.spaceSection).u8(details_.spaceCodePoint).u8(details_.useFlags);
}

CPIRepeatingGroup::CPIRepeatingGroup(const char* glyphName, uint8_t useFlags, uint8_t codePoint)
    : RepeatingGroup(SFI_CPI_RG, toNumber(CodePageControl::CodePageType::SingleByte)),
      useFlags_(useFlags),
      codePoint_(codePoint) {
    setGraphCharID(glyphName);
}

void CPIRepeatingGroup::setGraphCharID(const char* glyphName) {
    _ao_logDebugInfo("wox::afp::CPIRepeatingGroup::setGraphCharID");
    glyph_ = Utils::copyName(glyphName);
}

void CPIRepeatingGroup::encode(ByteWriter& out) {
    out.name(gcgidOfGlyph(getGraphCharID()).c_str()).u8(useFlags_).u8(codePoint_);
}

CodePageIndex::CodePageIndex(int codePointCount) : StructuredField(SFI_CPI), count_(codePointCount) {}

void CodePageIndex::addCodePoint(const char* glyphName, uint8_t useFlags, uint8_t codePoint) {
    addRepeatingGroup(make<CPIRepeatingGroup>(glyphName, useFlags, codePoint));
    ++count_;
}

}  // namespace wox::afp
