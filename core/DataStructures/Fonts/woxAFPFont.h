#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Fonts/Model/FontType.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Fonts/woxPhysicalFontFile.h"
#include "core/DataStructures/Resources/woxRes.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"

class woxAFPFontRepresentation;
class woxAliasFont;
class woxCodePage;
class woxFontHandle;
class woxFontRepresentation;
class woxIPSFontRepresentation;
class woxIni;
class woxTarnFontMetric;
struct _woxCharacterMap;
class _woxCharWidthArray;

namespace de::tarn::ips {
class EncodingTableResource;
class FontResource;
}  // namespace de::tarn::ips

/// A font as the rest of the program sees it: an AFP coded font or character set, a font of PDF input, a script's
/// font or that of a data object. The registry owns it. It writes nothing itself.
///
/// It is a facade: the typographic attributes live in its *representation*. Their setters create an AFP
/// representation when there is none, and their getters then raise E008. A coded font only names its character set,
/// which is a font of its own and has the glyphs: see `getCharacterSetFont`.
class woxAFPFont : public woxRes {
public:
    using FONT_TYPE = de::tarn::ips::FONT_TYPE;
    using PhysicalFile = tagWOX_PHYSICAL_FONT_FILE_NAME;

    static constexpr int kWidthCount = 1024;
    /// Heights and widths are given in tenths of a point.
    static constexpr int kDecipointsPerPoint = 10;

    woxAFPFont();
    explicit woxAFPFont(const char* codedFontName);
    woxAFPFont(const char* characterSetName, const char* codePageName);
    /// With an AFP or a PDF representation; for any other type, with none.
    explicit woxAFPFont(WOX_REP_TYPE type);
    ~woxAFPFont() override;

    std::string toString(const ListingOptions& options) override;
    void write(woxVisitor*, _woxFloatPoint) override {}
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void writeObjectReference(woxVisitor*) override {}

    // ---- The representation

    woxFontRepresentation* getIPFontRepresentation() const { return representation_.get(); }
    void setIPFontRepresentation(std::unique_ptr<woxFontRepresentation> representation);
    /// Null for a representation of another kind.
    woxAFPFontRepresentation* getAFPRepresentation() const;
    void checkAndCreateAFPFontRep();
    void checkAFPFontRep() const;
    bool hasRepresentation(WOX_REP_TYPE type) const;
    bool isAFPFont() const { return hasRepresentation(WOX_RT_AFP); }
    bool isPDFFont() const { return hasRepresentation(WOX_RT_PDF); }

    // ---- Attributes of every representation. Sizes are in tenths of a point.

    const char* getFontTypeFaceName() const;
    void setFontTypeFaceName(const char* name);
    /// For a representation that is neither AFP nor PDF, its own name.
    const char* getAfpFontName() const;
    void setAfpFontName(const char* name);
    int getFontResolution() const;
    void setFontResolution(int value);
    int getHeight() const;
    void setHeight(int value);
    int getWidth() const;
    void setWidth(int value);
    bool isItalic() const;
    void setItalic(bool on);
    bool isBold() const;
    void setBold(bool on);
    bool isLight() const;
    void setLight(bool on);
    bool isUnderLine() const;
    void setUnderLine(bool on);
    bool isHollow() const;
    void setHollow(bool on);
    bool isStrikeOver() const;
    void setStrikeOver(bool on);

    // ---- Attributes of AFP and PDF representations. Any other ignores them, and answers 0, false or null.

    /// These two take a weight such as "SEMIBOLD".
    void setBold(const char* weight);
    void setLight(const char* weight);
    const char* getCharacterSetName() const;
    void setCharacterSetName(const char* text);
    const char* getStyle() const;
    void setStyle(const char* text);
    const char* getFontWeight() const;
    void setFontWeight(const char* text);
    const char* getFontWidth() const;
    void setFontWidth(const char* text);
    const char* getFGIDName() const;
    void setFGIDName(const char* text);
    uint16_t getFontGlobalId() const;
    void setFontGlobalId(uint16_t value);
    uint16_t getCharRotation() const;
    void setCharRotation(uint16_t value);
    int16_t getNominalVerticalSize() const;
    void setNominalVerticalSize(int16_t value);
    int16_t getNominalHorizontalSize() const;
    void setNominalHorizontalSize(int16_t value);
    int16_t getUnderScorePosition() const;
    void setUnderScorePosition(int16_t value);
    int getFigureSpaceIncrement() const;
    void setFigureSpaceIncrement(int value);
    char getStrikeOverChar() const;
    void setStrikeOverChar(char value);
    bool isOutlineFont() const;
    void setOutlineFont(bool on);
    bool isRelativeMetricUnitBase() const;
    void setRelativeMetricUnitBase(bool on);
    bool isMICRPrint() const;
    void setMICRPrint(bool on);
    bool isExtensionFont() const;
    void setExtensionFont(bool on);
    bool isKerning() const;
    void setKerning(bool on);
    bool isUniformCharBox() const;
    void setUniformCharBox(bool on);
    bool isUniformASpace() const;
    void setUniformASpace(bool on);
    bool isUniformBaselineOffset() const;
    void setUniformBaselineOffset(bool on);
    bool isUniformCharIncrement() const;
    void setUniformCharIncrement(bool on);

    /// Derives typeface, style and height from the name of an AFP font's coded font or character set. The settings say
    /// whether the typeface takes the name of a standard PDF font.
    static void fillAttrUsingName(woxAFPFont* font, const woxIni& settings);
    /// Names a script's font and completes it from the mapping definition.
    void setSFFontName(const char* name);

    // ---- The resources of an AFP font

    const char* getCodedFontName() const { return codedFontName_.get(); }
    void setCodedFontName(const char* name) { codedFontName_ = name; }
    const char* getCodePageName() const { return codePageName_.get(); }
    void setCodePageName(const char* name) { codePageName_ = name; }
    bool isCodedFontFound() const { return codedFontFound_; }
    void setCodedFontFound(bool found) { codedFontFound_ = found; }
    bool isCharSetFound() const { return charSetFound_; }
    void setCharSetFound(bool found) { charSetFound_ = found; }
    bool isCodePageFound() const { return codePageFound_; }
    void setCodePageFound(bool found) { codePageFound_ = found; }

    /// The font with the glyphs: this one, or for a coded font the registry's font of its character set name, which
    /// may be null. That of a script's font is sought among the scripts' resources.
    woxAFPFont* getCharacterSetFont();
    /// Among the global resources of scripts, then among those of the document; null when there is none.
    static woxAFPFont* findScriptFont(const char* name);
    /// What the mapping definition asks for this font's character set.
    WOX_MD_CSR_FLAG getRenderingFlag();

    /// Asks the registry, which owns it, for the code page of that name when none is set yet.
    woxCodePage* getMappedCodePage();
    void setMappedCodePage(woxCodePage* codePage) { codePage_ = codePage; }
    void setMappedCodePage(const char* name);

    /// Fills the entry for the size, or a new one.
    void setPhysicalFileName(float size, const char* codedFontName, const char* characterSetName,
                             const char* codePageName, const char* codedFontPhysicalName,
                             const char* characterSetPhysicalName, const char* codePagePhysicalName,
                             woxCodePage* codePage, woxAFPFont* characterSetFont, PhysicalFile::Origin origin,
                             bool flag = false);
    /// Sizes are compared without their fractions. A Type 3 font has one entry for all sizes.
    PhysicalFile* getPhysicalFileName(float size) const;
    const std::vector<std::unique_ptr<PhysicalFile>>& getPhysicalFileNameList() const { return physicalFiles_; }

    /// The AFP output's form of the font.
    wox::ResFont* getResFont() const { return resFont_.get(); }
    void setResFont(wox::Ref<wox::ResFont> font) { resFont_ = std::move(font); }

    // ---- Used characters

    /// Gives the record back as a borrowed pointer.
    tagCODEPAGE_USEDCHAR* addCodePageUsedChar(std::unique_ptr<tagCODEPAGE_USEDCHAR> record);
    /// Ignores case; null when there is no such record.
    tagCODEPAGE_USEDCHAR* getCodePageUsedChar(const char* codePageName, int fontSubsetId) const;
    /// The name under which the characters that are used with a code page, which may be null, are recorded.
    const char* getUsedCharName(const woxCodePage* codePage) const;

    // ---- Widths, for each rotation of the characters

    /// The font-metric registry owns the maps and the record.
    _woxCharacterMap* getCharacterMap(woxOrientation rotation) const;
    void setCharacterMap(_woxCharacterMap* map, woxOrientation rotation);
    woxTarnFontMetric* getFontMetricRef() const { return fontMetric_; }
    void setFontMetricRef(woxTarnFontMetric* record) { fontMetric_ = record; }
    bool doesFontMetricExist() const { return fontMetricExists_; }
    void setFontMetricExist(bool exists) { fontMetricExists_ = exists; }
    /// `kWidthCount` widths by code point, or null. The setter copies them.
    const uint16_t* getCharacterWidth(woxOrientation rotation) const;
    void setCharacterWidth(const uint16_t* widths, woxOrientation rotation);
    /// Builds the widths for a code page and has them written where the settings say. 0; -1 for a null argument, -2
    /// for a nameless code page.
    int checkAndWriteQFM(const char* name, woxCodePage* codePage, const char* version, woxIni& settings);
    /// The widths of the code page's characters from this character set's maps; null without maps.
    std::unique_ptr<_woxCharWidthArray> buildCharWidthArray(const woxCodePage* codePage) const;

    // ---- Fonts of PDF input

    FONT_TYPE getFontType() const { return fontType_; }
    void setFontType(FONT_TYPE type) { fontType_ = type; }
    bool isType3() const { return fontType_ == FONT_TYPE::Type3; }
    de::tarn::ips::FontResource* getFontResource() const { return fontResource_.get(); }
    /// Forgets the measured runs, which were measured with the resource before.
    void setFontResource(std::unique_ptr<de::tarn::ips::FontResource> resource);
    /// The corners of a run that was measured in this font with a font file, by a key of everything else that the
    /// measuring reads; null where no such run was measured, and an empty answer where the measuring failed. Runs of
    /// a statement repeat their labels on every page, and each is measured for its box.
    using MeasuredCorners = std::optional<std::array<float, 8>>;
    const MeasuredCorners* findMeasuredRun(std::string_view key) const;
    void keepMeasuredRun(std::string key, const MeasuredCorners& corners);
    /// A small number for what stays alike over the runs measured in this font (the font file, the encoding, the
    /// resolutions), for the keys of the measured runs, so that each key need not repeat it. A number stands for the
    /// same text as long as the measured runs are kept.
    uint32_t measuringContext(std::string_view context);
    /// The file of the font resource's glyphs, or null.
    const char* getFontProgramFile() const;
    /// The zlib data that inflate to exactly that file, as the input stored them, or null.
    const char* getFontProgramFlateFile() const;
    /// The program that the external font folder, its aliases or the default faces give for the font, or empty.
    /// Each text of the font asks, so the search runs once, unless the log follows every search. The settings name the
    /// folder, which the first search may settle in them.
    const std::string& findExternalProgramFile(woxIni& settings) const;
    bool isFontEmbeded() const { return embedded_; }
    void setFontEmbeded(bool embedded) { embedded_ = embedded; }
    /// The character collection of a CID font, such as "Adobe-Japan1", and its supplement; empty for other fonts.
    const std::string& getCharacterCollection() const { return collection_; }
    int getCollectionSupplement() const { return supplement_; }
    /// Whether it is a CID font that PDF input named without a program, of a collection of Chinese, Japanese or
    /// Korean ("Adobe-Japan1", "Adobe-GB1", "Adobe-CNS1", "Adobe-Korea1"), whose glyphs a reader takes from a face
    /// of that language.
    bool isNamedCollectionFont() const;
    void setCharacterCollection(std::string collection, int supplement) {
        collection_ = std::move(collection);
        supplement_ = supplement;
    }
    const char* getEncoding() const { return encoding_.get(); }
    void setEncoding(const char* encoding) { encoding_ = encoding; }
    /// Whether it is "identity-h" or "identity-v", whose codes have two bytes.
    bool hasIdentityEncoding() const;

    /// The table with that base encoding, or else the first one.
    de::tarn::ips::EncodingTableResource* getEncodingTableResource(const char* name) const;
    /// The big-endian 16-bit glyph index of each byte; 0 for one that has none. Empty without an encoding table.
    woxBytes getTextGID(woxByteSpan text) const;
    /// The same for big-endian 16-bit character ids.
    woxBytes getTextGIDFromCID(woxByteSpan cids) const;

    // ---- Font files and substitutes

    /// Searches by typeface, then by family or its aliases (1), then by the aliases of "DEFAULT" or, for an alias
    /// that has a line of its own, by that line's aliases (2); else -1. The files are the PFM and the PFB file of a
    /// Type 1 font, or twice the same. The folder is that of the settings, as for `findExternalProgramFile`.
    static int findExtFontFile(woxIni& settings, const char* typeFaceName, const char* familyName, bool bold,
                               bool italic, const woxLinkedList<woxAliasFont>* aliases, std::string& metricFile,
                               std::string& dataFile, WOX_FONT_TYPE* type);

    /// Null without aliases. The setter copies them.
    woxLinkedList<woxAliasFont>* getAliasNamesList() const { return aliases_.get(); }
    void setAliasNamesList(const woxLinkedList<woxAliasFont>* aliases);
    void addAliasName(const char* name, const char* pfbName);

    const char* getFamilyName() const { return familyName_.get(); }
    void setFamilyName(const char* name) { familyName_ = name; }
    /// The font that the raster output uses for this one.
    const char* getPCFontName() const { return pcFontName_.get(); }
    void setPCFontName(const char* name) { pcFontName_ = name; }
    int getPCFontFound() const { return pcFontFound_; }
    void setPCFontFound(int found) { pcFontFound_ = found; }
    const char* getPFBFileName() const { return pfbFileName_.get(); }
    void setPFBFileName(const char* name) { pfbFileName_ = name; }

    /// A file that is deleted with the font, or two joined by '|'.
    void addOFFilename(const char* paths);
    void deleteTempFontFiles();

    woxLinkedList<woxFontHandle>* getFontHandleList() const { return handles_.get(); }
    void setFontHandleList(std::unique_ptr<woxLinkedList<woxFontHandle>> handles);
    void addFontHandle(std::unique_ptr<woxFontHandle> handle);
    /// The first handle that matches these and the font's size and character rotation, or null.
    woxFontHandle* getFontHandle(uint16_t rotation, bool underline, const char* codePageName,
                                 const char* typeFaceName) const;

    // ---- Further notes of parsers and outputs

    /// The height before any scaling.
    int getOriginalFontHeight() const { return originalHeight_; }
    void setOriginalFontHeight(int height) { originalHeight_ = height; }
    bool isMappingDefFilled() const { return mappingDefFilled_; }
    void setMappingDefFilled(bool filled) { mappingDefFilled_ = filled; }
    bool isMergable() const { return mergable_; }
    void setMergable(bool mergable) { mergable_ = mergable; }
    bool isFontReferenced() const { return referenced_; }
    void setFontReferenced(bool referenced) { referenced_ = referenced; }
    uint64_t getFontFlags() const { return fontFlags_; }
    void setFontFlags(uint64_t flags) { fontFlags_ = flags; }
    bool isDataObject() const { return dataObject_; }
    void setDataObject(bool dataObject) { dataObject_ = dataObject; }
    /// The container of a data-object font, owned by the registry.
    woxRes* getFontData() const { return fontData_; }
    void setFontData(woxRes* container) { fontData_ = container; }

private:
    static constexpr int kRotationCount = 4;

    /// The answers that every text run asks for. They hold while the name stays and no font comes or goes.
    struct Lookups {
        uint64_t fontGeneration = 0;
        woxNullableText characterSetName;
        woxAFPFont* characterSetFont = nullptr;
        std::optional<WOX_MD_CSR_FLAG> renderingFlag;
    };

    Lookups& currentLookups();

    const woxFontRepresentation& attributes() const;
    woxFontRepresentation& editAttributes();
    /// Null for a representation that is neither AFP nor PDF.
    woxIPSFontRepresentation* afpAttributes() const;
    woxIPSFontRepresentation* editAFPAttributes();

    static inline uint64_t fontGeneration_ = 0;

    std::unique_ptr<woxFontRepresentation> representation_;
    std::unique_ptr<de::tarn::ips::FontResource> fontResource_;
    mutable std::optional<std::string> externalProgramFile_;
    wox::Ref<wox::ResFont> resFont_;
    std::unique_ptr<woxLinkedList<woxAliasFont>> aliases_;
    std::unique_ptr<woxLinkedList<woxFontHandle>> handles_;
    std::vector<std::unique_ptr<tagCODEPAGE_USEDCHAR>> usedChars_;
    std::vector<std::unique_ptr<PhysicalFile>> physicalFiles_;
    std::vector<std::string> temporaryFiles_;
    std::array<_woxCharacterMap*, kRotationCount> characterMaps_ = {};
    std::array<std::vector<uint16_t>, kRotationCount> characterWidths_;
    Lookups lookups_;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, MeasuredCorners, KeyHash, std::equal_to<>> measuredRuns_;
    std::vector<std::string> measuringContexts_;

    woxNullableText codedFontName_;
    woxNullableText codePageName_;
    woxNullableText familyName_;
    woxNullableText pcFontName_;
    woxNullableText pfbFileName_;
    woxNullableText encoding_ = "ANSI";

    woxCodePage* codePage_ = nullptr;
    woxTarnFontMetric* fontMetric_ = nullptr;
    woxRes* fontData_ = nullptr;

    FONT_TYPE fontType_ = FONT_TYPE::AFPRaster;
    uint64_t fontFlags_ = 0;
    int originalHeight_ = 100;
    int pcFontFound_ = 0;
    bool codedFontFound_ = false;
    bool charSetFound_ = false;
    bool codePageFound_ = false;
    bool mappingDefFilled_ = false;
    bool fontMetricExists_ = false;
    bool mergable_ = true;
    bool embedded_ = false;
    std::string collection_;
    int supplement_ = 0;
    bool referenced_ = false;
    bool dataObject_ = false;
};
