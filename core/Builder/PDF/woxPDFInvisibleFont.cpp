#include "core/Builder/PDF/woxPDFInvisibleFont.h"

#include <cmath>
#include <set>

#include "deplibs/wox/common/woxText.h"

namespace {

constexpr int kCodes = 256;
constexpr uint8_t kSpaceCode = ' ';

}  // namespace

woxPDFInvisibleFont::Key woxPDFInvisibleFont::keyOf(const woxPDFGlyph& glyph, double width) {
    return {unicodeOf(glyph), std::lround(width)};
}

bool woxPDFInvisibleFont::hasRoomFor(std::span<const woxPDFGlyph> glyphs, double size) const {
    std::set<Key> added;
    for (const woxPDFGlyph& glyph : glyphs) {
        Key key = keyOf(glyph, size > 0 ? glyph.advance / size * kUnitsPerEm : 0);
        if (!codes_.contains(key)) added.insert(std::move(key));
    }
    return nextCode_ + static_cast<int>(added.size()) <= kCodes - (nextCode_ <= kSpaceCode ? 1 : 0);
}

double woxPDFInvisibleFont::encode(const woxPDFGlyph& glyph, double wanted, std::string& codes) {
    Key key = keyOf(glyph, wanted);
    auto found = codes_.find(key);
    if (found == codes_.end()) {
        if (nextCode_ == kSpaceCode) ++nextCode_;
        // The first space takes the code of a space, which readers know as one.
        const bool space = key.first == U" " && !font_.characters.contains(kSpaceCode);
        if (!space && nextCode_ >= kCodes) {
            // A text of more characters than a font has codes for is cut short, which fonts with room prevent.
            codes += static_cast<char>(0);
            return wanted;
        }
        const auto code = static_cast<uint8_t>(space ? kSpaceCode : nextCode_++);
        found = codes_.emplace(std::move(key), code).first;
        zpdf::Character& character = font_.characters[code];
        character.width = wanted;
        character.unicode = found->first.first;
        character.glyphName = formatText("g%d", code);
        // The advance of a glyph procedure is the width of its code, as archival readers check.
        font_.procedures.emplace(character.glyphName, formatText("%g 0 d0", wanted));
    }
    codes += static_cast<char>(found->second);
    return font_.characters[found->second].width;
}

void woxPDFInvisibleFont::write(zpdf::File& file) {
    if (font_.characters.empty()) {
        font_.characters[kSpaceCode] = {.width = 250, .unicode = U" ", .glyphName = "g32"};
        font_.procedures.emplace("g32", "250 0 d0");
    }
    zpdf::writeFont(file, object(), font_);
}
