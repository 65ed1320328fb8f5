#include "core/DataStructures/Fonts/woxCodePage.h"

#include <algorithm>

#include "core/Base/woxString.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxResNames.h"
#include "deplibs/wox/common/woxText.h"

namespace {

woxNullableText strippedCopy(const char* text) {
    if (!text) return {};
    return std::string(trimmed(text, woxString::kWhiteSpace));
}

std::string codePageOfCodedFont(const char* codedFontName) {
    const woxMappingDef& mapping = theMappingDef();
    if (!mapping.isOpen()) return kDefaultResName;
    const std::optional<FOCA_CODEDFONTMAP> entry = mapping.resolveCodedFont(codedFontName, true);
    return entry ? entry->codePageName : "";
}

}  // namespace

woxCodePage::woxCodePage() : woxRes(ResType::CodePage, nullptr) {}

woxCodePage::woxCodePage(const char* name, const char* codePagePath) : woxCodePage() {
    setCodePagePath(codePagePath);
    if (isCodedFontName(name)) {
        setCodedFontName(name);
        setCodePageName(codePageOfCodedFont(name).c_str());
        return;
    }
    setCodePageName(name);
}

woxCodePage::woxCodePage(int cpgid, const char* codePagePath) : woxCodePage() {
    setCodePagePath(codePagePath);
    setCodePageID(cpgid);
    setCPGID(cpgid);
    setMapFileName(getCPGID());
    setName(getCPGID());
}

woxCodePage::woxCodePage(const woxCodePage& other)
    : woxRes(other.getType(), other.getName()), settings_(other.settings_) {}

woxCodePage& woxCodePage::operator=(const woxCodePage& other) {
    if (this == &other) return *this;
    setType(other.getType());
    setName(other.getName());
    settings_ = other.settings_;
    deleteGlyphNameListArray();
    return *this;
}

void woxCodePage::setCodePageName(const char* name) {
    settings_.codePageName = name;
    setName(getCodePageName());
}

void woxCodePage::setCPGID(int cpgid) {
    settings_.cpgid = cpgid < 0 ? woxNullableText() : std::to_string(cpgid);
}

bool woxCodePage::isNonStandardEncoding() const {
    return equalsIgnoringCase(settings_.codePageName.view(), kNonStandardEncoding);
}

std::string woxCodePage::toString(const ListingOptions&) {
    return listingHead() + formatText("CPGID=%s\r\n", settings_.cpgid.orElse("NULL")) +
           formatText("%28sFilled from mapping def=%s\r\n", "", mappingDefFilled_ ? "Yes" : "No") +
           formatText("%28sCPFileName=%s%s\r\n", "", settings_.path.orElse("NULL"),
                      settings_.mapFileName.orElse("NULL")) +
           formatText("%28sEncoding=%s \r\n", "", settings_.encoding.orElse("NULL"));
}

void woxCodePage::createAndInitMappingTable(int size) {
    if (size < 1) return;
    if (!table_.empty()) throw "Unable to create and initialize mapping table";
    table_.resize(std::max(size, kSingleByteSize));
}

void woxCodePage::deleteCPMapping() {
    table_.clear();
    byMappedValue_ = {};
    byExactName_.reset();
    deleteCPMappingUnicode();
    deleteGlyphNameListArray();
}

void woxCodePage::deleteGlyphNameListArray() {
    glyphNameLists_ = {};
    byLowerCaseName_.reset();
}

void woxCodePage::setMaxSize(int size) {
    deleteCPMapping();
    createAndInitMappingTable(size);
}

tagCPMapping& woxCodePage::entryAt(int codePoint) {
    std::optional<tagCPMapping>& slot = table_[codePoint];
    if (!slot) slot.emplace().codePoint = static_cast<uint8_t>(codePoint);
    return *slot;
}

void woxCodePage::setCharName(int codePoint, const char* name) {
    if (!hasSlot(codePoint)) return;

    const bool isNew = !table_[codePoint];
    tagCPMapping& entry = entryAt(codePoint);
    if (isNew) {
        entry.mappedValue = ' ';
        entry.unicode = ' ';
    }
    entry.glyphName = strippedCopy(name);
    byExactName_.reset();
    byLowerCaseName_.reset();
}

void woxCodePage::setDifferentName(int codePoint, const char* name) {
    if (getEntry(codePoint)) table_[codePoint]->differencesName = strippedCopy(name);
}
