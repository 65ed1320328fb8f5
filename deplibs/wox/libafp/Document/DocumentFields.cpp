#include "deplibs/wox/libafp/Document/DocumentFields.h"

#include <cstring>

#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/Triplets/NameTriplets.h"
#include "deplibs/wox/libafp/Triplets/ObjectTriplets.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BDT{FieldId::BeginDocument, 18, {"BeginDocument"}};
constexpr FieldTemplate SFI_EDT{FieldId::EndDocument, 16, {"EndDocument"}};
constexpr FieldTemplate SFI_BNG{FieldId::BeginPageGroup, 16, {"BeginPageGroup"}};
constexpr FieldTemplate SFI_ENG{FieldId::EndPageGroup, 16, {"EndPageGroup"}};
constexpr FieldTemplate SFI_IMM{FieldId::InvokeMediumMap, 16, {"InvokeMediumMap"}};
constexpr FieldTemplate SFI_TLE{
    FieldId::TagLogicalElement, 8, {"TagLogicalElement", "Stream or pLstWritableContext = NULL"}};
constexpr FieldTemplate SFI_NOP{FieldId::NoOperation, 8, {"NoOperation", "Stream or Data = (NULL)"}};

constexpr size_t kCommentPiece = 8192;

}  // namespace

void CodedNames::addCodingTo(StructuredField& field) const {
    field.addTriplet(make<CGCSGIDTriplet>(gcsgid_, cpgid_, ccsid_));
}

BeginDocument::BeginDocument(const char* name) : MarkerField(SFI_BDT, "Begin Document", name) {}

void BeginDocument::encode(ByteWriter& out) {
    MarkerField::encode(out);
    addCodingTo(*this);
    if (outputProfile().isIS2())
        addTriplet(make<ISTriplet>(ISTriplet::ISType::Presentation, ISTriplet::ISId::ModcaIS2));
    if (std::strlen(orEmpty(getName())) > kNameLength)
        addTriplet(make<FQNTriplet>(FQNTriplet::ReplaceFirstGID, getName()));
}

EndDocument::EndDocument(const char* name) : MarkerField(SFI_EDT, "End Document", name) {}
BeginPageGroup::BeginPageGroup(const char* name) : MarkerField(SFI_BNG, "BeginPageGroup %s", name) {}
EndPageGroup::EndPageGroup(const char* name) : MarkerField(SFI_ENG, "EndPageGroup %s", name) {}

InvokeMediumMap::InvokeMediumMap(const char* name) : MarkerField(SFI_IMM, nullptr, name) {}

void InvokeMediumMap::encode(ByteWriter& out) {
    _ao_logInfoVA("Invoke Medium Map : %s", orNullText(getName()));
    if (getName()) out.name(getName());
}

TagLogicalElement::TagLogicalElement(const char* name, const char* value, int level, int sequence)
    : MarkerField(SFI_TLE, "Tag Logical Element"), level_(level), sequence_(sequence) {
    const Ref<TextTriplet> parts[] = {make<FQNTriplet>(FQNTriplet::AttributeGID, name), make<AVTriplet>(value)};
    for (TextTriplet* part : parts) {
        part->setEBCDICTranslationEncoding(false);
        addTriplet(part);
    }
}

NoOperation::NoOperation(woxByteSpan data) : SplitDataField(SFI_NOP, kCommentPiece, data) {}

void NoOperation::encodePiece(ByteWriter& out, woxByteSpan piece) {
    _ao_logInfoVA("NoOperation : %.*s", static_cast<int>(piece.size()), asText(piece).data());
    translate_ ? out.text(asText(piece)) : out.bytes(piece);
}

}  // namespace wox::afp
