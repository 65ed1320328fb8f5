#include "core/DataStructures/Fonts/woxMappingDef.h"

#include <string_view>

#include "core/DataStructures/Resources/woxResNames.h"
#include "core/DataStructures/woxGlobalDSPool.h"
#include "core/DataStructures/woxString.h"
#include "core/General/woxUtils.h"

WOX_POOL_SERVICE(woxMappingDef, MappingDef, DS_MAPPING_DEF);

woxMappingDef& theMappingDef() {
    return *woxGlobalDSPool::getSingleton()->getMappingDef();
}

namespace {

template <typename Line>
const Line* findLine(const std::vector<Line>& lines, std::string_view name, std::string_view otherForm,
                     bool withDefault) {
    for (const Line& line : lines) {
        if (equalsIgnoringCase(line.name, name) || equalsIgnoringCase(line.name, otherForm)) return &line;
        if (withDefault && isDefaultName(line.name.c_str())) return &line;
    }
    return nullptr;
}

/// "X?H200" stands for the raster font in every rotation.
std::string anyRotation(const char* name) {
    std::string form = name;
    if (form.size() > 1 && upperCase(form[1]) != 'Z' && !isDefaultName(name)) form[1] = '?';
    return form;
}

bool matches(const char* name, const std::string& pattern) {
    return woxString::isLike(name, pattern.c_str(), '*', '?', true);
}

int toGlobalId(const char* text) {
    if (isDefaultName(text)) return tagGCSGID::kDefaultId;
    return woxUtils::isInt(text) ? woxString::toInt(text) : -1;
}

}  // namespace

const FOCA_CODEDFONTMAP* woxMappingDef::getCodedFont(const char* name, bool withDefault) const {
    return name ? findLine(codedFonts_, name, anyRotation(name), withDefault) : nullptr;
}

const FOCA_CODEPAGEMAP* woxMappingDef::getCodePage(const char* name, bool withDefault) const {
    if (!name || (!withDefault && isDefaultName(name))) return nullptr;
    return findLine(codePages_, name, name, withDefault);
}

const tagInputFontAlias* woxMappingDef::getInputFontAlias(const char* fontName, bool withDefault) const {
    const tagInputFontAlias* fallback = nullptr;
    for (const tagInputFontAlias& line : inputFontAliases_) {
        if (matches(fontName, line.pattern)) return &line;
        if (withDefault && isDefaultName(line.pattern.c_str())) fallback = &line;
    }
    return fallback;
}

const tagCHARSET_RENDERING* woxMappingDef::getCSRendering(const char* characterSetName) const {
    for (const tagCHARSET_RENDERING& rule : renderingRules_) {
        if (matches(characterSetName, rule.pattern)) return &rule;
    }
    return nullptr;
}

WOX_MD_CSR_FLAG woxMappingDef::getProcessFlag(const char* characterSetName) const {
    if (!characterSetName) return WOX_MD_CSR_FLAG::Reference;
    const tagCHARSET_RENDERING* rule = getCSRendering(characterSetName);
    return rule ? rule->flag : WOX_MD_CSR_FLAG::AFPFont;
}

const char* woxMappingDef::getCharSetNamefromGCSGID(int gcsgid, int fgid) const {
    for (const tagGCSGID& line : globalIds_) {
        if (line.doesGlobalIDMatch(gcsgid, fgid)) return line.characterSetName.c_str();
    }
    return nullptr;
}

const char* woxMappingDef::getCharSetNamefromGCSGID(const char* gcsgid, const char* fgid) const {
    const int characterSetId = toGlobalId(gcsgid);
    const int typefaceId = toGlobalId(fgid);
    if (characterSetId < 1) return nullptr;
    return getCharSetNamefromGCSGID(characterSetId, typefaceId < 1 ? tagGCSGID::kDefaultId : typefaceId);
}

void woxMappingDef::addSuffix(bool bold, bool italic, const char* suffix) {
    if (!suffix || (!bold && !italic)) return;
    auto& list = !bold ? italicSuffixes_ : italic ? boldItalicSuffixes_ : boldSuffixes_;
    if (!list) list = std::make_unique<woxLinkedList<char>>(true);
    list->addCopy(suffix);
}
