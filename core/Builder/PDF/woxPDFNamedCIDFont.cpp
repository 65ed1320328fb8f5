#include "core/Builder/PDF/woxPDFNamedCIDFont.h"

#include "core/DataStructures/Fonts/woxAFPFont.h"

woxPDFNamedCIDFont::woxPDFNamedCIDFont(zpdf::Ref object, std::string name, zpdf::CharacterCollection collection,
                                       woxPDFInputFontMetrics metrics, const woxAFPFont& font)
    : woxPDFEmbeddedCIDFont(object, std::move(name), std::move(metrics), font) {
    font_.collection = std::move(collection);
}

std::optional<zpdf::CharacterCollection> woxPDFNamedCIDFont::drawableCollectionOf(const woxAFPFont& font) {
    if (!font.isNamedCollectionFont()) return std::nullopt;
    const std::string& collection = font.getCharacterCollection();
    const size_t dash = collection.find('-');
    return zpdf::CharacterCollection{collection.substr(0, dash), collection.substr(dash + 1),
                                     font.getCollectionSupplement()};
}
