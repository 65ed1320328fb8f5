#include "pdfext/woxSubstituteFontFits.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <splash/SplashFont.h>
#include <splash/SplashFontFile.h>

#include <cstring>
#include <new>

namespace {

/// The fonts that the library's font engine keeps, and the most that one update looks up.
constexpr uint64_t kCachedFonts = 16;
constexpr uint64_t kLookupsPerUpdate = 2;
/// The most matrices remembered for one font: text that turns at every run is not worth remembering.
constexpr size_t kMostMatrices = 1024;

uint64_t fontKey(const GfxFont& font) {
    const Ref id = *font.getID();
    return (static_cast<uint64_t>(static_cast<uint32_t>(id.num)) << 32) | static_cast<uint32_t>(id.gen);
}

}  // namespace

bool woxSubstituteFontFits::Matrices::operator==(const Matrices& other) const {
    return std::memcmp(values.data(), other.values.data(), sizeof values) == 0;
}

size_t woxSubstituteFontFits::MatricesHash::operator()(const Matrices& matrices) const {
    uint64_t hash = 1469598103934665603ULL;
    for (const SplashCoord value : matrices.values) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ULL;
    }
    return static_cast<size_t>(hash);
}

woxSubstituteFontFits::Matrices woxSubstituteFontFits::matricesOf(const GfxState& state, const SplashCoord* ctm) {
    // As the library's update computes them, operation for operation.
    const double* text = state.getTextMat();
    const double size = state.getFontSize();
    const double scaling = state.getHorizScaling();
    return {{text[0] * size * scaling, text[1] * size * scaling, text[2] * size, text[3] * size, ctm[0], ctm[1], ctm[2],
             ctm[3]}};
}

bool woxSubstituteFontFits::stillCached(uint64_t lastUsed) const {
    // A font moves back one place at most for each look-up of another, and leaves after the last place.
    return (updates_ - lastUsed) * kLookupsPerUpdate < kCachedFonts;
}

SplashFontFile* woxSubstituteFontFits::lowerKnownFit(const GfxState& state, const SplashCoord* ctm) {
    GfxFont* font = state.getFont().get();
    if (stopped_ || !font || fonts_.empty()) return nullptr;
    const auto found = fonts_.find(fontKey(*font));
    if (found == fonts_.end() || !stillCached(found->second.lastUsed)) return nullptr;
    Font& known = found->second;
    if (!known.file->doAdjustMatrix || !known.unnarrowed.contains(matricesOf(state, ctm))) return nullptr;
    known.file->doAdjustMatrix = false;
    return known.file;
}

void woxSubstituteFontFits::learn(const GfxState& state, const SplashCoord* ctm, SplashFont* font,
                                  SplashFontFile* lowered) {
    if (lowered) lowered->doAdjustMatrix = true;
    ++updates_;
    GfxFont* pdfFont = state.getFont().get();
    SplashFontFile* file = font ? font->getFontFile() : nullptr;
    // An embedded program is never fitted.
    if (stopped_ || !pdfFont || !file || !file->doAdjustMatrix) return;

    const Matrices matrices = matricesOf(state, ctm);
    const SplashCoord* text = matrices.values.data();
    const SplashCoord* device = text + 4;
    // The font's own matrix as the library's font engine makes it from the two.
    const SplashCoord unnarrowed[4] = {
        text[0] * device[0] + text[1] * device[2], -(text[0] * device[1] + text[1] * device[3]),
        text[2] * device[0] + text[3] * device[2], -(text[2] * device[1] + text[3] * device[3])};
    try {
        // Fonts that have left the library's cache are of no more use: forget them before they pile up over a run.
        if (fonts_.size() >= 2 * kCachedFonts) {
            std::erase_if(fonts_, [this](const auto& entry) { return !stillCached(entry.second.lastUsed); });
        }
        Font& known = fonts_[fontKey(*pdfFont)];
        if (known.file != file) known = Font{file, 0, {}};
        known.lastUsed = updates_;
        if (font->matches(file, unnarrowed, text) && known.unnarrowed.size() < kMostMatrices) {
            known.unnarrowed.insert(matrices);
        }
    } catch (const std::bad_alloc&) {
        // Only the time that the memo saves is lost.
        forget();
    }
}
