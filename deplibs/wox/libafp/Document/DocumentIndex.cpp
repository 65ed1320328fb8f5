#include "deplibs/wox/libafp/Document/DocumentIndex.h"

#include "deplibs/wox/libafp/Fields/StructuredField.h"
#include "deplibs/wox/libafp/General/Utils.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BDI{FieldId::BeginDocumentIndex, 16, {"StructuredField"}};
constexpr FieldTemplate SFI_EDI{FieldId::EndDocumentIndex, 16, {"StructuredField"}};

}  // namespace

void DocumentIndex::setName(const char* name) {
    name_ = Utils::copyName(name, "\tName = (NULL)");
}

int DocumentIndex::initialize() {
    if (isInitialized()) return kDone;
    _ao_logDebugInfoVA("wox::afp::DocumentIndex::initialize : %s", orNullText(getName()));
    children_.insert(make<MarkerField>(SFI_BDI, "Begin Document Index : %s", getName()), 0);
    return Container::initialize();
}

int DocumentIndex::finalize() {
    if (isFinalized()) return kDone;
    _ao_logDebugInfoVA("wox::afp::DocumentIndex::finalize : %s", orNullText(getName()));
    children_.add(make<MarkerField>(SFI_EDI, "Begin Document Index : %s", getName()));
    return Container::finalize();
}

int DocumentIndex::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    if (!canWriteTo(stream)) return refuse("\tStream or pLstWritableContext = (NULL)");
    initialize();
    const int result = children_.write(stream, mode, resumeAt, kRefused);
    _ao_logInfoVA("End Document Index : %s", orNullText(getName()));
    return result;
}

}  // namespace wox::afp
