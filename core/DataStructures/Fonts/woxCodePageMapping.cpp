#include <algorithm>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "deplibs/wox/common/woxText.h"

namespace {

size_t glyphNameListIndex(std::string_view name) {
    const char letter = name.empty() ? '\0' : lowerCase(name.front());
    return letter >= 'a' && letter <= 'z' ? letter - 'a' : 'z' - 'a' + 1;
}

template <typename Result, typename Source, typename Translate>
Result translateEach(const Source& source, Translate translate) {
    Result result(source.size(), 0);
    std::ranges::transform(source, result.begin(), translate);
    return result;
}

}  // namespace

/// The entry that stands in for a value without one, and the log line that says so.
const tagCPMapping* woxCodePage::defaultEntryFor(int missingValue) const {
    if (!defaultEntry_) return nullptr;
    logText(LogFlag::Detail,
            "\n Warning! CP=%s(<%s>), Unicode=%d(0x%X) not found. Using EBCDIC value of %d of %s character",
            settings_.codePageName.orElse("NULL"), settings_.mapFileName.orElse("NULL"), missingValue, missingValue,
            defaultEntry_->codePoint, ".notdef");
    return &*defaultEntry_;
}

const tagCPMapping* woxCodePage::findByUnicode(int value) const {
    const auto& page = byUnicode_[static_cast<uint8_t>(value >> 8)];
    return page ? (*page)[static_cast<uint8_t>(value)] : nullptr;
}

const tagCPMapping* woxCodePage::getEntryForUnicode(char32_t value) const {
    // The index holds the low 16 bits of a value.
    const tagCPMapping* entry = findByUnicode(static_cast<int>(value));
    return entry && entry->unicode == static_cast<int>(value) ? entry : nullptr;
}

void woxCodePage::mapData(woxByteSpan source, uint8_t* destination) const {
    if (table_.empty()) return;
    for (size_t i = 0; i < source.size(); ++i) {
        if (const auto& entry = table_[source[i]]) destination[i] = entry->mappedValue;
    }
}

std::vector<int> woxCodePage::mapDataToUnicode(woxByteSpan codePoints) const {
    if (table_.empty()) return {};
    return translateEach<std::vector<int>>(
        codePoints, [this](uint8_t codePoint) { return table_[codePoint] ? table_[codePoint]->unicode : 0; });
}

size_t woxCodePage::mapDataToEbcdic(woxByteSpan source, uint8_t* destination) const {
    if (table_.empty()) return 0;
    std::ranges::transform(source, destination, [this](uint8_t value) {
        const tagCPMapping* entry = byMappedValue_[value] ? byMappedValue_[value] : defaultEntryFor(value);
        return entry ? entry->codePoint : value;
    });
    return source.size();
}

std::vector<int> woxCodePage::mapAsciiToUnicode(woxByteSpan mappedValues) const {
    if (table_.empty()) return {};
    return translateEach<std::vector<int>>(mappedValues, [this](uint8_t value) {
        const tagCPMapping* entry = byMappedValue_[value] ? byMappedValue_[value] : defaultEntryFor(value);
        return entry ? entry->unicode : -1;
    });
}

std::string woxCodePage::mapUnicodeToASCII(std::span<const int> values) const {
    return translateEach<std::string>(values, [this](int value) {
        const tagCPMapping* entry = findByUnicode(value);
        if (!entry || entry->mappedValue == 0) entry = defaultEntryFor(value);
        return static_cast<char>(entry ? entry->mappedValue : 0);
    });
}

std::string woxCodePage::mapUnicodeToEbcdic(std::span<const int> values) const {
    return translateEach<std::string>(values, [this](int value) {
        const tagCPMapping* entry = findByUnicode(value);
        if (!entry) entry = defaultEntryFor(value);
        return static_cast<char>(entry ? entry->codePoint : 0);
    });
}

const tagCPMapping* woxCodePage::findByName(const char* name) const {
    if (isNonStandardEncoding()) return getCPMappingForGlyph(name);

    if (!byExactName_) {
        NameIndex& index = byExactName_.emplace();
        for (const auto& entry : table_) {
            if (entry && entry->glyphName) index.try_emplace(entry->glyphName.get(), &*entry);
        }
    }
    const auto found = byExactName_->find(name);
    return found == byExactName_->end() ? nullptr : found->second;
}

const tagCPMapping* woxCodePage::getCPMappingForGlyph(const char* name) const {
    if (!name) return nullptr;

    if (!byLowerCaseName_) {
        NameIndex& index = byLowerCaseName_.emplace();
        for (const GlyphNameList& list : glyphNameLists_) {
            for (const tagCPMapping* entry : list) index.try_emplace(lowerCase(entry->glyphName.view()), entry);
        }
    }
    const auto found = byLowerCaseName_->find(lowerCase(name));
    return found == byLowerCaseName_->end() ? nullptr : found->second;
}

std::vector<int> woxCodePage::mapCharNameToUnicode(std::span<const char* const> names) const {
    if (table_.empty()) return {};
    return translateEach<std::vector<int>>(names, [this](const char* name) {
        if (!name) return 0;
        const tagCPMapping* entry = findByName(name);
        if (!entry && defaultEntry_) entry = defaultEntryFor(defaultEntry_->unicode);
        return entry ? entry->unicode : 0;
    });
}

int woxCodePage::mapCharNameToUnicodeANSI(std::span<const char* const> names, std::vector<int>& values,
                                          std::string& mappedValues) const {
    if (table_.empty() && !isNonStandardEncoding()) return -1;

    values.assign(names.size(), 0);
    mappedValues.assign(names.size(), '\0');
    int foundCount = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i]) continue;
        if (const tagCPMapping* entry = findByName(names[i])) {
            values[i] = entry->unicode;
            mappedValues[i] = static_cast<char>(entry->mappedValue);
            ++foundCount;
        } else if (theLog().isLevelAll()) {
            theLog().log("\n Warning! CP=%s(<%s>), mapping not found for glyph \"%s\".\n",
                         settings_.codePageName.orElse("NULL"), settings_.mapFileName.orElse("NULL"), names[i]);
        }
    }
    return foundCount;
}

const woxCodePage::GlyphNameList* woxCodePage::getGlyphNameList(const char* name) const {
    return name ? &glyphNameLists_[glyphNameListIndex(name)] : nullptr;
}

void woxCodePage::addToGlyphNameListArray(const tagCPMapping* entry) {
    if (!entry || !entry->glyphName) return;
    glyphNameLists_[glyphNameListIndex(entry->glyphName.view())].push_back(entry);
    byLowerCaseName_.reset();
}

void woxCodePage::printGlyphNameList() const {
    for (const GlyphNameList& list : glyphNameLists_) {
        for (const tagCPMapping* entry : list) {
            logLine(LogFlag::Detail, "GlyphName=>%s< Unicode=>0x%0X <", entry->glyphName.get(), entry->unicode);
        }
    }
}

const char* woxCodePage::getDifferences() {
    if (!settings_.differencesExist) return nullptr;

    if (!settings_.differences) {
        std::string text;
        for (const auto& entry : table_) {
            if (entry && !entry->differencesName.isNullOrEmpty()) {
                text += formatText(" %d /%s", entry->mappedValue, entry->differencesName.get());
            }
        }
        settings_.differences = std::move(text);
    }
    return settings_.differences.get();
}
