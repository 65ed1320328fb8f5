#include "core/DataStructures/Resources/woxMappedRes.h"

#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxResNames.h"

namespace {

std::string describeFont(const woxMappedRes& font) {
    const char* name = font.getMappedResName();
    std::string text;
    if (!name) {
        text = "Name=NULL";
    } else if (isCodedFontName(name)) {
        text = formatText("CDF=%s ", name);
    } else {
        text = formatText("CHS=%s CDP=%s ", name, font.getCodePageName() ? font.getCodePageName() : "NULL");
    }

    if (const woxMapCodedFont* entry = font.getMapCodedFont()) {
        if (entry->getFontHeight() > 0) text += formatText("FontHeight=%d ", entry->getFontHeight());
        if (entry->getFontWidth() > 0) text += formatText("FontWidth=%d ", entry->getFontWidth());
    }
    return text;
}

}  // namespace

woxMappedRes::woxMappedRes(uint8_t localId, woxRes* resource)
    : localId_(localId),
      type_(resource ? resource->getType() : woxRes::ResType::None),
      name_(resource ? resource->getName() : nullptr),
      resource_(resource) {}

woxMappedRes::woxMappedRes(uint8_t localId, woxRes::ResType type, const char* name)
    : localId_(localId), type_(type), name_(name) {}

int woxMappedRes::writeIndirectObjectReference(woxVisitor* visitor) {
    return visitor->writeIndirectObjectReference(this);
}

const char* woxMappedRes::getEncoding() const {
    return codePage_ ? codePage_->getEncoding() : nullptr;
}

std::string woxMappedRes::toString() const {
    const std::string details =
        type_ == woxRes::ResType::Font ? describeFont(*this) : formatText("Name=%s ", name_.orElse("NULL"));
    return formatText("{Type=%s Id=%d %sBounded=%s} ", woxRes::getTypeAsString(type_, nullptr), localId_,
                      details.c_str(), resource_ ? "Yes" : "No");
}
