#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxCharMetrics;
class woxFontRepresentation;

/// The font subset id of a font that is not split into subsets.
inline constexpr int kWholeFont = -1;

/// The characters of one font that the input shows under one code page, and what the output has made of them.
///
/// The font owns the record. Text runs add to it for as long as the font lives, so an output that derives something
/// from it must do so again when `usedCount` has grown.
struct tagCODEPAGE_USEDCHAR {
    enum class CodeState : int8_t { Unseen = -1, Used = 1, UsedAsDefaultGlyph = 2 };

    static constexpr int kCodeCount = 256;
    /// Stands for the code page's name when the character set or the code page was not found.
    static constexpr char kAnyCodePage[] = "ALLCDEPG";

    tagCODEPAGE_USEDCHAR();
    ~tagCODEPAGE_USEDCHAR();

    /// Widens the range from `firstCode` to `lastCode`.
    void includeCode(uint8_t code) {
        if (firstCode < 0 || code < firstCode) firstCode = code;
        if (code > lastCode) lastCode = code;
    }

    /// The font that the output uses for the record; the output owns it.
    woxFontRepresentation* getOutputFont() const { return outputFont_; }
    void referToOutputFont(woxFontRepresentation* font) { outputFont_ = font; }

    std::string codePageName;
    int fontSubsetId = kWholeFont;

    // What the text runs record. The tables are indexed by code.

    int firstCode = -1;  ///< -1 while there is none
    int lastCode = -1;
    int usedCount = 0;
    std::array<uint8_t, kCodeCount> codeBytes = {};  ///< the byte of the read text that gave the code
    std::array<CodeState, kCodeCount> codeStates;
    std::array<woxNullableText, kCodeCount> glyphNames;
    std::array<woxCharMetrics*, kCodeCount> charMetrics = {};  ///< owned by the font's metrics

    // What the outputs note

    WOX_OP_FONT_TYPE outputFontType = WOX_OP_FONT_TYPE::NotSet;
    WOX_MD_CSR_FLAG renderingFlag = WOX_MD_CSR_FLAG::NotSet;
    woxRenderingOption renderingOption = woxRenderingOption::NotSet;
    std::string outputFontName;
    std::string outputFontFileName;
    bool bold = false;
    bool italic = false;
    bool light = false;
    std::vector<int> unicodeValues;
    std::vector<int16_t> widths;
    int widthsUsedCount = 0;  ///< `usedCount` when the widths were built
    std::string encodingStream;

private:
    woxFontRepresentation* outputFont_ = nullptr;
};
