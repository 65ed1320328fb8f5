#include "core/Builder/PDF/woxPDFNamedCIDFont.h"

#include <algorithm>

#include "core/DataStructures/Fonts/woxAFPFont.h"

woxPDFNamedCIDFont::woxPDFNamedCIDFont(zpdf::Ref object, std::string name, zpdf::CharacterCollection collection,
                                       woxPDFInputFontMetrics metrics, const woxAFPFont& font)
    : woxPDFOutputFont(object, std::move(name)), metrics_(std::move(metrics)) {
    font_.name = this->name();
    font_.descriptor = metrics_.descriptor(font);
    font_.collection = std::move(collection);
}

std::optional<zpdf::CharacterCollection> woxPDFNamedCIDFont::drawableCollectionOf(const woxAFPFont& font) {
    if (!font.isNamedCollectionFont()) return std::nullopt;
    const std::string& collection = font.getCharacterCollection();
    const size_t dash = collection.find('-');
    return zpdf::CharacterCollection{collection.substr(0, dash), collection.substr(dash + 1),
                                     font.getCollectionSupplement()};
}

double woxPDFNamedCIDFont::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    const auto cid = static_cast<uint16_t>(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 0xFFFF));
    codes += static_cast<char>(cid >> 8);
    codes += static_cast<char>(cid & 0xFF);
    auto [character, added] = font_.characters.try_emplace(cid);
    if (added) character->second.width = metrics_.widthOf(cid).value_or(wanted);
    if (character->second.unicode.empty()) character->second.unicode = unicodeOf(glyph);
    return character->second.width;
}

std::optional<double> woxPDFNamedCIDFont::widthOf(const woxPDFGlyph& glyph) const {
    return metrics_.widthOf(std::clamp(woxPDFInputFontMetrics::codeOf(glyph), 0, 0xFFFF));
}

void woxPDFNamedCIDFont::write(zpdf::File& file) {
    if (font_.characters.empty()) font_.characters.try_emplace(0);
    zpdf::writeFont(file, object(), font_);
}
