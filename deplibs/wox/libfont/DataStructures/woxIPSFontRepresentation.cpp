#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "deplibs/wox/common/woxText.h"

namespace {

/// Where a character set name tells what.
enum NamePosition : size_t { kKind = 1, kTypeface = 2, kStyle = 3, kWeight = 4, kSize = 6 };

struct Typeface {
    std::string_view codes;
    const char* name;
    bool typographic;  ///< The name goes on with a weight.
};

constexpr Typeface kTypefaces[] = {
    {"2", "Proprinter Emulation", true},
    {"4", "Courier", false},
    {"5", "Letter Gothic", false},
    {"6", "Gothic Text", false},
    {"7", "Prestige", false},
    {"8", "BoldFace", false},
    {"9", "OCR", false},
    {"A", "Sonoran Sans Serif", true},
    {"Bb", "BookMaster", false},
    {"C", "Century School Book", true},
    {"G", "Monotype Garamond", true},
    {"Hh", "Helvetica", false},
    {"Ii", "IBM LOGO", false},
    {"J", "Sonoran Display", true},
    {"M", "Mathematics and Science", true},
    {"Nn", "Times New Roman", false},
    {"O", "Optical Character Recognition", true},
    {"P", "Pi Sans Serif", true},
    {"Q", "Pi Serif", true},
    {"S", "ITC Souvenir", true},
    {"T", "Sonoran Serif", true},
    {"V", "ITC AvantiGarde Gothic", true},
    {"XY", nullptr, true},
    {"Z", "Sonoran Petite", true},
};

constexpr Typeface kBarcode = {"Bb", "BARCODE", true};

struct Style {
    std::string_view codes;
    bool roman = false;
    bool italic = false;
    bool bold = false;
    bool barcode = false;  ///< With this style the typeface B is a bar code.
};

constexpr Style kStyles[] = {
    {.codes = "0", .roman = true, .barcode = true},
    {.codes = "26", .roman = true},
    {.codes = "1", .italic = true, .barcode = true},
    {.codes = "3", .italic = true},
    {.codes = "4", .roman = true, .bold = true},
    {.codes = "5", .italic = true, .bold = true},
    {.codes = "OPQopq", .barcode = true},
    {.codes = "Bb"},
};

template <typename Row>
bool hasCode(const Row& row, char code) {
    return row.codes.find(code) != std::string_view::npos;
}

template <typename Row, size_t Count>
const Row* findByCode(const Row (&rows)[Count], char code) {
    const Row* found = std::ranges::find_if(rows, [&](const Row& row) { return hasCode(row, code); });
    return found != rows + Count ? found : nullptr;
}

/// In tenths of a point; 0 for a code that names no size.
int heightOf(char code) {
    const char letter = lowerCase(code);
    if (code == '0') return 100;
    if (code >= '4' && code <= '9') return 10 * (code - '0');
    if (letter >= 'a' && letter <= 'z') return 110 + 10 * (letter - 'a');
    return 0;
}

bool isDegreeOf(std::string_view base, std::string_view weight) {
    const std::string word = upperCase(weight);
    if (!word.ends_with(base)) return false;
    const std::string degree = word.substr(0, word.size() - base.size());
    return degree.empty() || degree == "SEMI" || degree == "EXTRA" || degree == "ULTRA";
}

}  // namespace

void woxIPSFontRepresentation::fillAttrUsingName(woxIPSFontRepresentation* target, const char* characterSetName) {
    if (!target || !characterSetName) return;
    const std::string_view name = characterSetName;
    const auto at = [&](NamePosition position) { return position < name.size() ? name[position] : '\0'; };

    const bool outline = upperCase(at(kKind)) == 'Z';
    const Typeface* typeface = findByCode(kTypefaces, at(kTypeface));
    const Style* style = findByCode(kStyles, at(kStyle));
    if (!typeface || !style || (!outline && !at(kSize))) return;
    if (style->barcode && hasCode(kBarcode, at(kTypeface))) typeface = &kBarcode;

    constexpr char kMediumWeight = '5';
    const char weight = typeface->typographic ? at(kWeight) : kMediumWeight;
    if (weight < '1' || weight > '9') return;
    const int height = heightOf(at(kSize));

    if (outline) target->setOutlineFont(true);
    if (typeface->name) target->setAfpFontName(typeface->name);
    if (style->roman) target->setStyle("ROMAN");
    if (style->italic) target->setItalic(true);
    if (style->bold || weight > kMediumWeight) target->setBold(true);
    if (weight < kMediumWeight) target->setLight(true);
    if (height > 0) target->setHeight(height);
}

void woxIPSFontRepresentation::setBold(const char* weight) {
    if (weight) setBold(isDegreeOf("BOLD", weight));
}

void woxIPSFontRepresentation::setLight(const char* weight) {
    if (weight) setLight(isDegreeOf("LIGHT", weight));
}

const char* woxIPSFontRepresentation::getTypeFaceForStyle() const {
    if (!isNullOrEmpty(getAFPTypeFaceName())) return getAFPTypeFaceName();
    return isNullOrEmpty(getFontTypeFaceName()) ? getAfpFontName() : getFontTypeFaceName();
}
