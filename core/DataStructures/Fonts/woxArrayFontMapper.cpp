#include "core/DataStructures/Fonts/woxArrayFontMapper.h"

#include <string_view>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxResNames.h"

WOX_POOL_CONFIGURED_SERVICE(woxArrayFontMapper, ArrayFontMapper, DS_ARRAY_FONT_MAPPER);

namespace {

constexpr char kArrayCodePage[] = "T1DABASE";

/// The form in which the tables write a font of any rotation.
std::string anyRotation(std::string_view name) {
    std::string form(name);
    if (form.size() > 1 && upperCase(form[1]) != 'Z' && name != kDefaultResName) form[1] = '?';
    return form;
}

template <typename Row, size_t Count>
const Row* findRow(const Row (&rows)[Count], const char* name) {
    if (!name) return nullptr;
    const std::string_view asked = name;
    const std::string other = anyRotation(asked);
    for (const Row& row : rows) {
        if (asked == row.key || other == row.key) return &row;
    }
    return nullptr;
}

}  // namespace

std::string woxArrayFontMapper::getCharSetName(const char* codedFontName) {
    const CodedFontRow* row = findRow(aCODEDFontMap, codedFontName);
    if (!row) return {};
    // The table's "C?H200A0" is the character set of the coded font's own rotation.
    std::string name = getCharSetName(row->charSetRow);
    if (name.size() > 1 && name[1] == '?') name[1] = codedFontName[1];
    return name;
}

std::string woxArrayFontMapper::getCharSetName(int index) {
    return index >= 0 && index < kCharSetRows ? aAFPFontMap[index].key : "";
}

int woxArrayFontMapper::getIndexOfCSFromAFPFonts(const char* charSetName) {
    const CharSetRow* row = findRow(aAFPFontMap, charSetName);
    return row ? static_cast<int>(row - aAFPFontMap) : kDefaultCharSetRow;
}

void woxArrayFontMapper::fillFont(woxAFPFont& font) {
    const char* name = font.getCharacterSetName();
    if (!isNullOrEmpty(name)) fillFont(font, getIndexOfCSFromAFPFonts(name));
}

void woxArrayFontMapper::fillFont(woxAFPFont& font, int index) {
    if (index < 0 || index >= kCharSetRows) return;
    const CharSetRow& row = aAFPFontMap[index];
    font.setHeight(row.height);
    font.setStrikeOver(row.strikeOver != 0);
    font.setUnderLine(row.underLine != 0);
    font.setItalic(row.italic != 0);
    font.setFamilyName(row.family);
    font.setBold(row.weight);
    font.setLight(row.weight);

    const FontListRow& faces = aFontList[row.fontListRow];
    font.setAfpFontName(faces.typeface);
    for (const char* alias : {faces.alias1, faces.alias2}) {
        if (*alias) font.addAliasName(alias, nullptr);
    }
}

std::unique_ptr<woxAFPFont> woxArrayFontMapper::completed(std::unique_ptr<woxAFPFont> font, const char* name) {
    font->setName(name);
    setKeyName(name);
    woxAFPFont::fillAttrUsingName(font.get(), settings_);
    if (isNullOrEmpty(font->getFontTypeFaceName())) font->setFontTypeFaceName(font->getAfpFontName());
    fillFont(*font);
    return font;
}

std::unique_ptr<woxAFPFont> woxArrayFontMapper::fetchAfpFont(const char* codedFontName) {
    if (!codedFontName) return nullptr;
    auto font = std::make_unique<woxAFPFont>(codedFontName);
    font->setCodePageName(kArrayCodePage);
    font->setCharacterSetName(getCharSetName(codedFontName).c_str());
    return completed(std::move(font), codedFontName);
}

std::unique_ptr<woxAFPFont> woxArrayFontMapper::fetchAfpFont(const char* charSetName, const char* codePageName) {
    if (!charSetName) return nullptr;
    return completed(std::make_unique<woxAFPFont>(charSetName, codePageName), charSetName);
}
