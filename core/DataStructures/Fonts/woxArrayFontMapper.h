#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/DataStructures/Fonts/woxFontMapper.h"

class woxIni;

/// The font mapper of the built-in tables, for runs without a mapping definition. The settings, which say how a
/// typeface is named in the output, must outlive it.
///
/// Names are sought as written and, unless their second character is 'Z' or the name is "DEFAULT", with '?' as
/// their second character: "C?H200A0" stands for the character set in every rotation. The first row that fits wins.
class woxArrayFontMapper : public woxFontMapper {
public:
    struct CodedFontRow {
        const char* key;
        int32_t charSetRow;
    };

    struct CharSetRow {
        const char* key;
        uint16_t fontListRow;
        int32_t height;  ///< in tenths of a point
        int32_t strikeOver;
        int32_t underLine;
        const char* family;
        const char* weight;
        int32_t italic;
    };

    struct FontListRow {
        const char* typeface;
        const char* alias1;  ///< either alias may be empty
        const char* alias2;
    };

    static constexpr int kCodedFontRows = 2522;
    static constexpr int kCharSetRows = 964;
    static constexpr int kFontListRows = 120;
    static constexpr int kDefaultCharSetRow = kCharSetRows - 1;

    static const CodedFontRow aCODEDFontMap[kCodedFontRows];
    static const CharSetRow aAFPFontMap[kCharSetRows];
    static const FontListRow aFontList[kFontListRows];

    explicit woxArrayFontMapper(const woxIni& settings) : settings_(settings) {}

    /// Code page "T1DABASE", and the character set of the coded font's row.
    std::unique_ptr<woxAFPFont> fetchAfpFont(const char* codedFontName) override;
    std::unique_ptr<woxAFPFont> fetchAfpFont(const char* charSetName, const char* codePageName) override;

    /// The character set of the coded font's row, or the empty text.
    static std::string getCharSetName(const char* codedFontName);
    /// The key of character set row `index`, or the empty text.
    static std::string getCharSetName(int index);
    /// The row of the character set; the "DEFAULT" row for none.
    static int getIndexOfCSFromAFPFonts(const char* charSetName);

    /// Gives the font the attributes of its character set's row.
    static void fillFont(woxAFPFont& font);
    static void fillFont(woxAFPFont& font, int index);

private:
    std::unique_ptr<woxAFPFont> completed(std::unique_ptr<woxAFPFont> font, const char* name);

    const woxIni& settings_;
};
