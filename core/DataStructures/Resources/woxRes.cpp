#include "core/DataStructures/Resources/woxRes.h"

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/Script/woxScriptReferences.h"
#include "deplibs/wox/common/woxText.h"

woxRes::~woxRes() {
    woxScriptReferences::leave(this);
}

namespace {

const char* fontTypeText(const char* name) {
    if (isCodedFontName(name)) return "XFNT";
    return !name || isCharSetName(name) || isDefaultName(name) ? "CFNT" : "Unknown Type";
}

}  // namespace

woxRes::Visit::Refusal woxRes::Visit::refusalOf(const woxRes& resource) {
    if (resource.visited_) return Refusal::Circular;
    if (depth_ >= kMaxDepth) return Refusal::TooDeep;
    if (depth_ > 0 && entered_ >= kMostEntered) return Refusal::TooOften;
    return Refusal::None;
}

woxRes::Visit::Visit(woxRes& resource) {
    if (depth_ == 0) {
        entered_ = 0;
        toldTooOften_ = false;
    }
    const Refusal refusal = refusalOf(resource);
    if (refusal == Refusal::Circular) {
        logLine(LogFlag::Detail, "Warning! Resource (%s) includes itself. The inclusion is skipped.",
                orEmpty(resource.getName()));
    }
    if (refusal != Refusal::None) return;
    resource_ = &resource;
    resource.visited_ = true;
    ++depth_;
    ++entered_;
}

woxRes::Visit::~Visit() {
    if (!resource_) return;
    resource_->visited_ = false;
    --depth_;
}

const char* woxRes::getTypeAsString(ResType type, const char* name) {
    switch (type) {
    case ResType::Overlay: return "OLY";
    case ResType::PageSegment: return "PSEG";
    case ResType::Font: return fontTypeText(name);
    case ResType::CodePage: return "CDP";
    case ResType::MediumMap: return "MMAP";
    case ResType::FormDef: return "FDEF";
    case ResType::GOCA: return "GOCA";
    case ResType::ObjectContainer: return "IOB";
    default: return "None";
    }
}

std::string woxRes::toString(const ListingOptions&) {
    return formatText("Type:%s Name:%s  Alias Name:%s", getTypeAsString(type_, getName()), name_.orElse("(null)"),
                      aliasName_.orElse("(null)"));
}

std::string woxRes::listingHead() const {
    const std::string name = name_ ? std::string(getName()) + (found_ ? "" : "(*)") : "NULL";
    return formatText("\r\n%-7s%-13s%-8s", "", name.c_str(), inline_ ? "Yes" : "No");
}
