#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/DataStructures/Fonts/woxFontMapper.h"
#include "core/DataStructures/Resources/woxResourceSource.h"

class woxIni;
class woxMappingDef;
struct FOCA_CODEPAGEMAP;

/// The glyphs of an AFP font that the printer holds: a coded font, or else a character set, which the code page of
/// the text that it sets goes with.
struct woxAFPFaceNames {
    std::string codedFontName;
    std::string characterSetName;
};

/// The font mapper of the mapping definition. While the definition is not open it answers nothing and leaves every
/// output as it was. The definition is the pool's; the settings, which say for which output a font is completed, are
/// the maker's, and both must outlive it.
///
/// A font that the input does not hold (`isFound` false) is completed with the "DEFAULT" lines as well; one that it
/// holds only from the lines of its own names.
class woxFileFontMapper : public woxFontMapper {
public:
    explicit woxFileFontMapper(const woxIni& settings);

    bool isOpen() const;
    void initialize() {}

    std::unique_ptr<woxAFPFont> fetchAfpFont(const char* codedFontName) override;
    std::unique_ptr<woxAFPFont> fetchAfpFont(const char* charSetName, const char* codePageName) override;
    /// A font given only by its font group. Without a height, one is made from the width and the family.
    std::unique_ptr<woxAFPFont> fetchAfpFont(const char* fgid, const char* codePageName, int width, int height);

    /// Runs the steps of the sections, each with the name the font holds by then. A failing step ends the run, and
    /// its exception is discarded.
    void fillFromMappingDef(woxAFPFont* font, woxMappingSections sections);

    void fillFromSectionXFONT(const char* codedFontName, woxAFPFont& font);
    void fillFromSectionCHARSET(const char* charSetName, woxAFPFont& font);
    void fillFromSectionFGID(const char* fgid, woxAFPFont& font);
    /// For coded AFP output, the AFP font of [AFPFONT] instead.
    void fillFromSectionFONT(const char* afpFontName, woxAFPFont& font);
    void fillFromSectionAFPFONT(const char* name, woxAFPFont& font);
    /// For coded AFP output, the italic face that [AFPFONT] gives a font written in a standard face: that of an italic
    /// font of its typeface, weight and size. None for a font that keeps its own, or whose line answers for every
    /// style with an upright face.
    std::optional<woxAFPFaceNames> italicAFPFaceOf(const woxAFPFont& font) const;
    void fillFromCodedInputFont(const char* afpFontName, woxAFPFont& font);

    // Names of the coded font's [XFONT] line. Each output holds at least 9 bytes; without a line it becomes empty.

    void getCodePageName(const char* codedFontName, char* out, bool withDefault) const;
    void getCharSetName(const char* codedFontName, char* out) const;
    void getCSAndCPNames(const char* codedFontName, char* outCharSet, char* outCodePage) const;
    /// Null when no code page has that id; `out` is then left as it was.
    char* getCodePageNameFromCPGID(const char* cpgid, char* out) const;
    /// Writes at most 9 characters; "382" when nothing is known.
    void getCodePageID(const char* codePageName, char* out) const;
    const FOCA_CODEPAGEMAP* getCodePage(const char* name, bool withDefault) const;

private:
    /// Runs the steps, and gives the font back unless one fails.
    template <typename Steps>
    static std::unique_ptr<woxAFPFont> unlessFailing(std::unique_ptr<woxAFPFont> font, Steps steps);

    bool forCodedAFPOutput() const;

    const woxIni& settings_;
    woxMappingDef* mapping_;
};
