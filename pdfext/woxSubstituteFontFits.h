#pragma once

// At each font update the library fits a font file that stands in for a font that is not embedded to the widths of
// the PDF: it compares the width of "m" in the file with the one that the PDF gives, and narrows the font where the
// file's is much wider. Finding the file's width loads and hints that glyph, at every change of font, size or
// matrix, though the answer for one font at one matrix never changes. This memo remembers the font and matrix pairs
// whose fitting narrowed nothing, and lowers the library's flag for the next update of such a pair, which then gives
// the same font without loading the glyph.
//
// It knows the library's font cache, which only updates change: sixteen fonts, the last used first, two at most
// looked up by one update. A file is touched only while a font of it must still be cached, and so alive and the one
// that the update takes. A fit counts as narrowing nothing only when the update gave exactly the font of the
// unnarrowed matrix. A transparency group may switch the font engine's anti-aliasing, with which fonts are made, so
// after one the memo stays off until the next document.

#include <splash/SplashTypes.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

class GfxState;
class SplashFont;
class SplashFontFile;

class woxSubstituteFontFits {
public:
    /// Before an update of the state's font: lowers the flag of the font's file when the update is known to narrow
    /// nothing. Answers that file, whose flag `learn` raises again, or null.
    SplashFontFile* lowerKnownFit(const GfxState& state, const SplashCoord* ctm);
    /// After the update, with the font that it gave, null when it gave none.
    void learn(const GfxState& state, const SplashCoord* ctm, SplashFont* font, SplashFontFile* lowered);
    /// Before each document, whose font engine is new.
    void reset() {
        forget();
        stopped_ = false;
    }
    /// Forgets every file, as when an update happened that the memo did not see.
    void forget() { fonts_.clear(); }
    /// At a transparency group: nothing more until `reset`.
    void stop() {
        forget();
        stopped_ = true;
    }

private:
    /// The text matrix that the library scales the font with and the linear part of the device matrix, by their bits.
    struct Matrices {
        std::array<SplashCoord, 8> values;
        bool operator==(const Matrices& other) const;
    };
    struct MatricesHash {
        size_t operator()(const Matrices& matrices) const;
    };
    struct Font {
        SplashFontFile* file = nullptr;
        /// The update after which a font of the file was last the first in the cache.
        uint64_t lastUsed = 0;
        std::unordered_set<Matrices, MatricesHash> unnarrowed;
    };

    static Matrices matricesOf(const GfxState& state, const SplashCoord* ctm);
    /// Whether a font of the file that was first in the cache after update `lastUsed` must still be cached.
    bool stillCached(uint64_t lastUsed) const;

    std::unordered_map<uint64_t, Font> fonts_;
    uint64_t updates_ = 0;
    bool stopped_ = false;
};
