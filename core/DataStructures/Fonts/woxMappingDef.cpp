#include "core/DataStructures/Fonts/woxMappingDef.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Resources/woxResNames.h"

WOX_POOL_SERVICE(woxMappingDef, MappingDef, DS_MAPPING_DEF);

woxMappingDef& theMappingDef() {
    return *woxGlobalDSPool::getSingleton()->getMappingDef();
}

namespace {

std::string_view trimmedName(const char* name) {
    return trimmed(orEmpty(name), woxString::kWhiteSpace);
}

/// "C?H200A0" in a file stands for the character set in every rotation, so a name is also sought in that form.
std::string anyRotation(std::string_view name) {
    std::string form(name);
    if (form.size() > 1 && upperCase(form[1]) != 'Z' && !equalsIgnoringCase(name, kDefaultResName)) form[1] = '?';
    return form;
}

bool matches(const char* name, const std::string& pattern) {
    return woxString::isLike(name, pattern.c_str(), '*', '?', true);
}

int toGlobalId(const char* text) {
    if (isDefaultName(text)) return tagGCSGID::kDefaultId;
    return text && woxUtils::isInt(text) ? woxString::toInt(text) : -1;
}

/// The name by which a section finds the line.
std::string& nameOf(FOCA_CODEDFONTMAP& line) {
    return line.name;
}
std::string& nameOf(FOCA_CHARACTERSET& line) {
    return line.name;
}
std::string& nameOf(tagFOCA_FONTGROUP& line) {
    return line.fgid;
}
std::string& nameOf(tagFOCA_FONTNAME& line) {
    return line.logicalName;
}
std::string& nameOf(FOCA_CODEPAGEMAP& line) {
    return line.name;
}

}  // namespace

// ---- Sections by name

template <typename Line>
const Line* woxMappingDef::Section<Line>::find(std::string_view name, std::string_view otherForm,
                                               bool withDefault) const {
    std::optional<size_t> position;
    for (const std::string_view form : {name, otherForm}) {
        const auto found = firstByName.find(upperCase(form));
        if (found != firstByName.end() && (!position || found->second < *position)) position = found->second;
    }
    if (withDefault && firstDefault && (!position || *firstDefault < *position)) position = firstDefault;
    return position ? &lines[*position] : nullptr;
}

template <typename Line>
void woxMappingDef::Section<Line>::add(Line line) {
    const size_t position = lines.size();
    std::string& name = nameOf(lines.emplace_back(std::move(line)));
    name = std::string(trimmed(name, woxString::kWhiteSpace));
    firstByName.try_emplace(upperCase(name), position);
    if (!firstDefault && equalsIgnoringCase(name, kDefaultResName)) firstDefault = position;
}

// ---- Look-ups

const FOCA_CODEDFONTMAP* woxMappingDef::getCodedFont(const char* name, bool withDefault) const {
    if (!name) return nullptr;
    const std::string_view wanted = trimmedName(name);
    return codedFonts_.find(wanted, anyRotation(wanted), withDefault);
}

std::optional<FOCA_CODEDFONTMAP> woxMappingDef::resolveCodedFont(const char* name, bool withDefault) const {
    const FOCA_CODEDFONTMAP* entry = getCodedFont(name, withDefault);
    if (!entry) return std::nullopt;
    const std::string_view wanted = trimmedName(name);
    const auto fillIn = [&](std::string target) {
        for (size_t at = 0; at < target.size() && at < wanted.size(); ++at) {
            if (target[at] == '?') target[at] = wanted[at];
        }
        return target;
    };
    return FOCA_CODEDFONTMAP{entry->name, fillIn(entry->characterSetName), fillIn(entry->codePageName)};
}

const FOCA_CHARACTERSET* woxMappingDef::getCharSet(const char* name, bool withDefault) const {
    if (!name) return nullptr;
    const std::string_view wanted = trimmedName(name);
    return characterSets_.find(wanted, anyRotation(wanted), withDefault);
}

const tagFOCA_FONTGROUP* woxMappingDef::getFontGroup(const char* fgid, bool withDefault) const {
    return fgid ? fontGroups_.find(trimmedName(fgid), withDefault) : nullptr;
}

const tagFOCA_FONTNAME* woxMappingDef::getFontName(const char* logicalName, bool withDefault) const {
    return logicalName ? fontNames_.find(trimmedName(logicalName), withDefault) : nullptr;
}

const FOCA_CODEPAGEMAP* woxMappingDef::getCodePage(const char* name, bool withDefault) const {
    if (!name || (!withDefault && isDefaultName(std::string(trimmedName(name)).c_str()))) return nullptr;
    return codePages_.find(trimmedName(name), withDefault);
}

const FOCA_CODEPAGEMAP* woxMappingDef::getCodePageUsingGID(const char* cpgid) const {
    if (!cpgid) return nullptr;
    const std::string_view wanted = trimmedName(cpgid);
    for (const FOCA_CODEPAGEMAP& line : codePages_.lines) {
        if (equalsIgnoringCase(line.cpgid, wanted)) return &line;
    }
    return nullptr;
}

const tagInputFontAlias* woxMappingDef::getInputFontAlias(const char* fontName, bool withDefault) const {
    if (!fontName) return nullptr;
    const tagInputFontAlias* fallback = nullptr;
    for (const tagInputFontAlias& line : inputFontAliases_) {
        if (matches(fontName, line.pattern)) return &line;
        if (withDefault && isDefaultName(line.pattern.c_str())) fallback = &line;
    }
    return fallback;
}

const tagInputFontAlias* woxMappingDef::getInputFontAlias(const char* fontName, bool withDefault,
                                                          bool fixedPitch) const {
    if (!fixedPitch) return getInputFontAlias(fontName, withDefault);
    if (const tagInputFontAlias* own = getInputFontAlias(fontName, false)) return own;
    if (const tagInputFontAlias* fixed = getInputFontAlias(kFixedPitchTypeface, false)) return fixed;
    return getInputFontAlias(fontName, withDefault);
}

const tagCHARSET_RENDERING* woxMappingDef::getCSRendering(const char* characterSetName) const {
    if (!characterSetName) return nullptr;
    for (const tagCHARSET_RENDERING& rule : renderingRules_) {
        if (matches(characterSetName, rule.pattern)) return &rule;
    }
    return nullptr;
}

WOX_MD_CSR_FLAG woxMappingDef::getProcessFlag(const char* characterSetName) const {
    if (!characterSetName) return WOX_MD_CSR_FLAG::Reference;
    const auto known = processFlags_.find(characterSetName);
    if (known != processFlags_.end()) return known->second;

    const tagCHARSET_RENDERING* rule = getCSRendering(characterSetName);
    return processFlags_.emplace(characterSetName, rule ? rule->flag : WOX_MD_CSR_FLAG::AFPFont).first->second;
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

namespace {

const tagAFP_FONTNAME* findAFPFontName(const std::deque<tagAFP_FONTNAME>& lines, std::string_view key,
                                       std::optional<std::string_view> typeface, WOX_FONT_WEIGHT weight, bool italic,
                                       float pointSize) {
    const auto same = [](const std::string& name, std::string_view wanted) {
        return name.size() == wanted.size() && equalsIgnoringCase(name, wanted);
    };
    for (const tagAFP_FONTNAME& line : lines) {
        if (!key.empty() && same(line.key, key)) return &line;
        if (!typeface || !same(line.typeface, *typeface)) continue;
        if (line.weight != weight || line.italic != italic) continue;
        if (pointSize == 0 || std::trunc(pointSize) == std::trunc(line.pointSize) || line.outline) return &line;
    }
    return nullptr;
}

/// Everything the answer depends on, each name led by its length so that no two questions share a key. It is written
/// into `question`, whose room serves every question, in one piece: it is put together for every text of a page.
void putQuestionKey(std::string& question, std::string_view key, std::optional<std::string_view> typeface,
                    WOX_FONT_WEIGHT weight, bool italic, float pointSize) {
    const size_t typefaceSize = typeface ? typeface->size() : std::string_view::npos;
    question.resize(sizeof key.size() + key.size() + sizeof typefaceSize + (typeface ? typeface->size() : 0) +
                    sizeof weight + sizeof italic + sizeof pointSize);
    char* at = question.data();
    const auto put = [&at](const void* bytes, size_t size) {
        if (size > 0) std::memcpy(at, bytes, size);
        at += size;
    };
    const size_t keySize = key.size();
    put(&keySize, sizeof keySize);
    put(key.data(), key.size());
    put(&typefaceSize, sizeof typefaceSize);
    if (typeface) put(typeface->data(), typeface->size());
    put(&weight, sizeof weight);
    put(&italic, sizeof italic);
    put(&pointSize, sizeof pointSize);
}

}  // namespace

const tagAFP_FONTNAME* woxMappingDef::getAFPFontName(const char* key, const char* typeface, WOX_FONT_WEIGHT weight,
                                                     bool italic, float pointSize) const {
    // A PDF page asks this for each of its text objects, with the same few fonts: answer each question once. A long
    // spool brings new subset font names with each document, so the answers kept are bounded.
    constexpr size_t kMostAnswersKept = 4096;
    if (afpFontAnswers_.byQuestion.size() >= kMostAnswersKept) afpFontAnswers_.clear();
    const std::string_view wantedKey = key ? key : "";
    std::optional<std::string_view> wantedTypeface;
    if (typeface) wantedTypeface.emplace(typeface);
    putQuestionKey(question_, wantedKey, wantedTypeface, weight, italic, pointSize);
    if (afpFontAnswers_.last && afpFontAnswers_.last->first == question_) return afpFontAnswers_.last->second;
    auto known = afpFontAnswers_.byQuestion.find(question_);
    if (known == afpFontAnswers_.byQuestion.end()) {
        known = afpFontAnswers_.byQuestion
                    .emplace(question_,
                             findAFPFontName(afpFontNames_, wantedKey, wantedTypeface, weight, italic, pointSize))
                    .first;
    }
    afpFontAnswers_.last = &*known;
    return known->second;
}

// ---- Adding lines

void woxMappingDef::add(FOCA_CODEDFONTMAP line) {
    codedFonts_.add(std::move(line));
}

void woxMappingDef::add(FOCA_CHARACTERSET line) {
    characterSets_.add(std::move(line));
}

void woxMappingDef::add(tagFOCA_FONTGROUP line) {
    fontGroups_.add(std::move(line));
}

void woxMappingDef::add(tagFOCA_FONTNAME line) {
    fontNames_.add(std::move(line));
}

void woxMappingDef::add(FOCA_CODEPAGEMAP line) {
    codePages_.add(std::move(line));
}

void woxMappingDef::add(tagAFP_FONTNAME line) {
    afpFontNames_.push_back(std::move(line));
    afpFontAnswers_.clear();
}

void woxMappingDef::add(tagCHARSET_RENDERING line) {
    renderingRules_.push_back(std::move(line));
    processFlags_.clear();
}

void woxMappingDef::add(tagInputFontAlias line) {
    inputFontAliases_.push_back(std::move(line));
}

void woxMappingDef::add(tagGCSGID line) {
    globalIds_.push_back(std::move(line));
}

void woxMappingDef::addSuffix(bool bold, bool italic, const char* suffix) {
    if (!suffix || (!bold && !italic)) return;
    auto& list = !bold ? italicSuffixes_ : italic ? boldItalicSuffixes_ : boldSuffixes_;
    if (!list) list = std::make_unique<woxLinkedList<char>>(true);
    list->addCopy(suffix);
}

bool woxMappingDef::checkAndAddCodedFont(FOCA_CODEDFONTMAP line) {
    if (getCodedFont(line.name.c_str(), false)) return false;
    add(std::move(line));
    return true;
}

bool woxMappingDef::checkAndAddCharacterSet(FOCA_CHARACTERSET line) {
    if (getCharSet(line.name.c_str(), false)) return false;
    add(std::move(line));
    return true;
}

bool woxMappingDef::checkAndAddFontGroup(tagFOCA_FONTGROUP line) {
    if (getFontGroup(line.fgid.c_str(), false)) return false;
    add(std::move(line));
    return true;
}

bool woxMappingDef::checkAndAddCodePage(FOCA_CODEPAGEMAP line) {
    if (getCodePage(line.name.c_str(), false)) return false;
    add(std::move(line));
    return true;
}

bool woxMappingDef::checkAndAddInputFontAlias(tagInputFontAlias line) {
    if (getInputFontAlias(line.pattern.c_str(), false)) return false;
    add(std::move(line));
    return true;
}
