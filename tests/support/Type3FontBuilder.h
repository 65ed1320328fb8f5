#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/DataStructures/Fonts/woxCodePage.h"
#include "deplibs/wox/libfont/DataStructures/woxType3FontRepresentation.h"
#include "tests/support/AfpFontBuilder.h"

namespace test {

/// A bitmap glyph of a Type 3 font, in pels.
struct Type3Glyph {
    int code;
    FontCharacter shape;  ///< The increment is the width of the character.
    float ascender = 0, descender = 0, aSpace = 0;
};

/// Gives the font the metrics that PDF input leaves: one slot per code from the first glyph's to the last one's, empty
/// for a code without a glyph. The code page, when given, names the same glyphs.
inline void setType3Glyphs(woxType3FontRepresentation& font, const std::vector<Type3Glyph>& glyphs,
                           woxCodePage* codePage = nullptr) {
    const int first = glyphs.front().code, count = glyphs.back().code - first + 1;
    auto metrics = std::make_unique<woxType3FontMetrics>();
    metrics->setCharMetricsCount(static_cast<size_t>(count));
    metrics->setFontGlyphCount(static_cast<size_t>(count));
    for (const Type3Glyph& given : glyphs) {
        const auto slot = static_cast<size_t>(given.code - first);
        auto glyph = std::make_unique<woxFontGlyph>(given.shape.width(), given.shape.height());
        const std::string bitmap = given.shape.bitmap();
        glyph->setData(woxBytes(bitmap.begin(), bitmap.end()));
        auto character = std::make_unique<woxType3CharMetrics>();
        character->setId(given.shape.gcgid.c_str());
        character->setGlyphIndex(static_cast<int>(slot));
        character->setFontGlyph(glyph.get());
        character->setWidth(static_cast<float>(given.shape.increment));
        character->setAscender(given.ascender);
        character->setDescender(given.descender);
        character->setASpace(given.aSpace);
        character->setBSpace(static_cast<float>(given.shape.width()));
        character->setCSpace(static_cast<float>(given.shape.increment - given.shape.width()) - given.aSpace);
        metrics->setFontGlyphAt(slot, std::move(glyph));
        metrics->setCharMetricsAt(slot, std::move(character));
        if (codePage) codePage->setCharName(given.code, given.shape.gcgid.c_str());
    }
    font.setFontMetrics(std::move(metrics));
    font.setFirstUsedChar(first);
    font.setLastUsedChar(glyphs.back().code);
}

}  // namespace test
