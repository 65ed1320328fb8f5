#include "deplibs/wox/libafp/Triplets/NameTriplets.h"

#include <algorithm>

#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {
namespace {

using Type = Triplet::Type;

constexpr TripletTemplate TRP_FQN{
    TripletId::FullyQualifiedName, Type::FQN, 4, {"FQNTriplet", "\tStream or Data = (NULL)"}};
constexpr TripletTemplate TRP_AV{
    TripletId::AttributeValue, Type::AV, 4, {"AVTriplet", "\tStream or valuelength = (NULL)"}};
constexpr TripletTemplate TRP_CGCSGID{
    TripletId::CodedGraphicCharacterSetGlobalId, Type::CGCSGID, 6, {nullptr, nullptr}};

const char* labelOf(uint8_t type) {
    switch (type) {
    case FQNTriplet::ReplaceFirstGID: return "Replace First Global ID";
    case FQNTriplet::FontFamilyName: return "Font Family Name";
    case FQNTriplet::FontTypefaceName: return "Font Typeface Name";
    case FQNTriplet::ResourceHierarchyReference: return "Resource Hierarchy Reference";
    case FQNTriplet::BeginResourceGroupReference: return "Begin Resource Group Reference";
    case FQNTriplet::AttributeGID: return "Attribute Global ID";
    case FQNTriplet::ProcessElementGID: return "Process Element Global ID";
    case FQNTriplet::BeginPageGroupReference: return "Begin Page Group Reference";
    case FQNTriplet::MediaTypeReference: return "Media Type Reference";
    case FQNTriplet::DataObjectFontBaseFont: return "Data Object Font Base Font ID";
    case FQNTriplet::DataObjectFontLinkedFont: return "Data Object Font Linked Font ID";
    case FQNTriplet::BeginDocumentReference: return "Begin Document Reference";
    case FQNTriplet::ResourceObjectReference: return "Resource Object Reference";
    case FQNTriplet::CodePageName: return "Code Page Name";
    case FQNTriplet::CharacterSetName: return "Character Set Name";
    case FQNTriplet::BeginPageReference: return "Begin Page Reference";
    case FQNTriplet::BeginMediumMapReference: return "Begin Medium Map Reference";
    case FQNTriplet::CodedFontName: return "Coded Font Name";
    case FQNTriplet::BeginDocumentIndexReference: return "Begin Document Index Reference";
    case FQNTriplet::BeginOverlayReference: return "Begin Overlay Reference";
    case FQNTriplet::DataObjectInternalResource: return "Data Object Internal Resource Reference";
    case FQNTriplet::IndexElementGID: return "Index Element Global ID";
    case FQNTriplet::OtherObjectDataReference: return "Other Object Data Reference";
    case FQNTriplet::DataObjectExternalResource: return "Data Object External Resource Reference";
    default: return "Invalid type";
    }
}

}  // namespace

uint8_t TextTriplet::currentLength() const {
    constexpr size_t kLongestText = 250;
    return static_cast<uint8_t>(Triplet::currentLength() + std::min(text_.view().size(), kLongestText));
}

void TextTriplet::appendText(ByteWriter& out) const {
    translate_ ? out.text(text_.view()) : out.bytes(asBytes(text_.view()));
}

FQNTriplet::FQNTriplet(uint8_t type, const char* name) : TextTriplet(TRP_FQN), type_(type) {
    setName(name);
}

void FQNTriplet::setName(const char* name) {
    text_ = Utils::copyName(name, "\tName = (NULL)");
}

void FQNTriplet::encode(ByteWriter& out) {
    constexpr uint8_t kCharacterString = 0;
    _ao_logInfoVA("%s: %s", labelOf(type_), orNullText(getName()));
    appendText(out.u8(type_).u8(kCharacterString));
}

AVTriplet::AVTriplet(const char* value) : TextTriplet(TRP_AV) {
    setValue(value);
}

void AVTriplet::setValue(const char* value) {
    if (!value) _ao_logDebugInfo("\tValue = (NULL)");
    text_ = value;
}

void AVTriplet::encode(ByteWriter& out) {
    _ao_logInfo("Attribute Value Triplet");
    _ao_logInfoVA("Attribute Value: %s", text_.orElse("null"));
    appendText(out.u16(0));
}

CGCSGIDTriplet::CGCSGIDTriplet(uint16_t gcsgid, uint16_t cpgid, uint16_t ccsid)
    : Triplet(TRP_CGCSGID), gcsgid_(gcsgid), cpgid_(cpgid), ccsid_(ccsid) {}

void CGCSGIDTriplet::encode(ByteWriter& out) {
    constexpr uint16_t kAllOfTheCodePage = 0xFFFF;
    if (gcsgid_ == 0 && ccsid_ == 0) gcsgid_ = kAllOfTheCodePage;
    if (gcsgid_ == 0) {
        out.u16(0).u16(ccsid_);
        _ao_logInfoVA("CCSGID Form\n\t\t   CCSGID Value : %d", ccsid_);
    } else {
        out.u16(gcsgid_).u16(cpgid_);
        _ao_logInfoVA("GCSGID/CPGID Form\n\t\t   GCSGID Value : %d\n\t\t   CPGID Value  : %d", gcsgid_, cpgid_);
    }
}

}  // namespace wox::afp
