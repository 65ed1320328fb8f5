#include "deplibs/wox/libafp/Page/Page.h"

#include <utility>

#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/Graphics/GOCA.h"
#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"
#include "deplibs/wox/libafp/Page/Includes.h"
#include "deplibs/wox/libafp/Text/PresentationText.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BPG{FieldId::BeginPage, 16, {"StructuredField"}};
constexpr FieldTemplate SFI_EPG{FieldId::EndPage, 16, {"StructuredField"}};

/// Why IS/2 refuses the include; null when it does not.
const char* interchangeObjection(const IncludeObject& include) {
    switch (include.getType()) {
    case IncludeObject::Type::PageOverlay: return nullptr;
    case IncludeObject::Type::PageSegment:
        return "Include PageSegment(IPS) is not allowed for MODCA-IS2 AFP Compliance. Ignoring the Include PageSegment";
    case IncludeObject::Type::ObjectContainer:
        return "Include Object(Containter Object) is not allowed for MODCA-IS2 AFP Compliance. Ignoring the Include "
               "Object";
    }
    return "Unknown Include Object type. Ignoring the Include Object";
}

}  // namespace

Page::Page(const char* name, const Descriptor::Measures& page, const Descriptor::Measures& text)
    : wox::Page(page.xExtent, page.yExtent), environment_(make<ActiveEnvironmentGroup>(page, text)) {
    setName(name);
    addChild(environment_);
}

Page::Page(const char* name, uint8_t unitBase, uint16_t units, uint16_t width, uint16_t height)
    : Page(name, {unitBase, unitBase, units, units, width, height}, {unitBase, unitBase, units, units, width, height}) {
}

PresentationText& Page::openText() {
    if (!text_) {
        text_ = make<PresentationText>(environment_->getPresentationTextDescriptor());
        addChild(text_);
        hasText_ = true;
    }
    return *text_;
}

bool Page::accepts(const Writable* child, const char* operation, const char* what) const {
    _ao_logDebugInfoVA("wox::afp::Page::%s", operation);
    if (!child) {
        _ao_logDebugInfoVA("\t%s = (NULL)", what);
    } else if (isFinalized()) {
        _ao_logWarningVA("wox::afp::Page::%s = AFP Page is finalized, unable to add given %s", operation, what);
    }
    return child && !isFinalized();
}

void Page::addText(wox::Text* item) {
    auto* text = dynamic_cast<Text*>(item);
    if (!accepts(text, "addText", "text")) return;
    if (const auto localId = environment_->generateFontLocalId(text->getFont())) text->setFontLocalId(*localId);
    openText().addText(text);
}

bool Page::appendToLastText(woxByteSpan characters) {
    return text_ && text_->appendToLastText(characters);
}

void Page::addLine(wox::Line* line) {
    if (accepts(line, "addLine", "line")) openText().addLine(line);
}

void Page::addPTXNoOperation(NoOperation* comment) {
    if (accepts(comment, "addPTXNoOperation", "no operation")) openText().addNoOperation(comment);
}

void Page::addImage(Image* image) {
    text_.reset();
    graphics_.reset();
    if (accepts(image, "addImage", "image")) addImage2(image);
}

void Page::addGraphicObject(GOCA* graphics) {
    if (!accepts(graphics, "addGraphicObject", "Graphics Object")) return;
    text_.reset();
    addChild(graphics);
    graphics_ = graphics;
}

void Page::includeObject(IncludeObject* include) {
    if (!accepts(include, "IncludeObject", "include Object")) return;
    text_.reset();
    graphics_.reset();
    if (const char* objection = outputProfile().isIS2() ? interchangeObjection(*include) : nullptr) {
        _ao_logWarning(objection);
        return;
    }
    if (auto* overlay = dynamic_cast<IncludePageOverlay*>(include)) environment_->generateOlyLocalId(overlay);
    addChild(include);
}

void Page::addNoOperation(NoOperation* comment) {
    if (!accepts(comment, "addNoOperation", "no operation")) return;
    graphics_.reset();
    addChild(comment);
}

void Page::addTaglogicalElement(TagLogicalElement* element) {
    if (!accepts(element, "addTagLogicalElement", "tag logical element")) return;
    if (outputProfile().isIS2()) {
        _ao_logWarning("Tag Logical Element(TLE) not allowed for MODCA-IS2 AFP Compliance. Ignoring the TLE");
    } else {
        graphics_.reset();
        addChild(element);
    }
}

void Page::addStructuredField(StructuredField* field, Position position) {
    if (!field || !accepts(field, "addStructuredField", "structured field")) return;
    // The field may paint, so text that follows it must not be drawn before it.
    if (position == Position::Back) {
        text_.reset();
        graphics_.reset();
    }
    placeChild(field, position);
}

int Page::initialize() {
    if (isInitialized()) return kDone;
    _ao_logDebugInfo("wox::afp::Page::initialize");
    placeChild(make<MarkerField>(SFI_BPG, nullptr, getName()), Position::Front);
    return Container::initialize();
}

int Page::finalize() {
    if (isFinalized()) return kDone;
    _ao_logDebugInfo("wox::afp::Page::finalize");
    addChild(make<MarkerField>(SFI_EPG, nullptr, getName()));
    return Container::finalize();
}

int Page::write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) {
    _ao_logDebugInfo("wox::afp::Page::write");
    environment_->setWritePresentationTextDescriptor(hasText_);
    if (std::exchange(written_, true)) return kDone;
    initialize();
    finalize();
    if (!stream) return refuse("Stream or pLstWritableContext = (NULL)");

    _ao_logInfoVA("Begin Page: %s", orNullText(getName()));
    const int result = children_.write(stream, mode, resumeAt, kRefused);
    _ao_logInfoVA("End Page: %s", orNullText(getName()));
    return result;
}

}  // namespace wox::afp
