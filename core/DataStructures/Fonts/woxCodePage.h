#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/DataStructures/Resources/woxRes.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxIni;
struct _woxCharacterMap;

/// What a code page knows of one code point.
struct tagCPMapping {
    uint8_t mappedValue = 0;  ///< the same character in the code page's encoding
    uint8_t codePoint = 0;    ///< the low byte
    int unicode = -1;
    woxNullableText glyphName;
    woxNullableText differencesName;  ///< the glyph's name in the Differences array of a PDF font
    /// No Unicode value is known for the glyph name, and the values come from a stand-in file: they are those of
    /// another character, which only a font that draws by glyph name does not show.
    bool unknownCharacter = false;
    /// Of an unknown character: not even the stand-in file has a character at its code point, so that its text is
    /// lost also where a character set draws its glyph.
    bool withoutText = false;
};

/// A code page: the glyph name, the Unicode value and the mapped value of each code point. The *mapped value* is the
/// byte for the same character in a single-byte encoding, normally "ANSI".
///
/// It starts without a table. An AFP code page resource may create one and name the glyphs; `mapCodePage` then adds
/// the rest from a file. The standard encodings of PDF are code pages too.
///
/// A line of a ".cp" file is `glyph code-point unicode mapped-value differences-name`, in hexadecimal and separated by
/// blanks; it may end after any field from the second on. "nostdencoding.def" has `glyph unicode mapped-value`, and
/// its lines are numbered instead.
class woxCodePage : public woxRes {
public:
    /// Where the table came from.
    enum class woxMapFileLocation : int {
        BuiltIn = 0,  ///< also a file with the code page's own name
        CPGID = 1,
        MappingDef = 2,
        Descriptor = 3,  ///< the CPGID in the descriptor of a code page resource
        MappingDefDefault = 4,
        IniDefault = 5,
        Fallback = 6,
    };

    /// The fields of a line. Those that it does not give keep their values.
    struct Line {
        std::string_view glyphName = {};
        int codePoint = -1;
        int unicode = -1;
        int mappedValue = 0;
        std::string_view differencesName = {};
        bool unknownCharacter = false;
        bool withoutText = false;
    };

    using GlyphNameList = std::vector<const tagCPMapping*>;

    static constexpr int kSingleByteSize = 256;
    static constexpr int kDoubleByteSize = 65536;
    static constexpr uint8_t kEbcdicSpace = 0x40;
    static constexpr char kNonStandardEncoding[] = "nostdencoding";

    woxCodePage();
    /// For the name of a coded font, the code page is the one that the mapping definition gives for it.
    woxCodePage(const char* name, const char* codePagePath);
    woxCodePage(int cpgid, const char* codePagePath);
    /// Both copy the settings, never the table.
    woxCodePage(const woxCodePage& other);
    woxCodePage& operator=(const woxCodePage& other);

    std::string toString(const ListingOptions& options) override;
    void write(woxVisitor*, _woxFloatPoint) override {}
    void fixAbsPosition(woxCoordinateSystem&) override {}
    void writeObjectReference(woxVisitor*) override {}

    // ---- Loading

    /// Finds the best file there is and loads it; without any, the built-in table serves. The flag allows the
    /// "DEFAULT" entry of the mapping definition.
    void mapCodePage(bool useDefaultEntry, const woxIni& settings);
    /// Loads the map file, or the built-in table. Always 1.
    int fillCodePageArray(const woxIni& settings);

    /// Makes the named code page the program's own translation: fills the 256 bytes of `toAscii`, and the table of
    /// `woxUtils::getEBCDICCodePage`. 1, or 0 with a warning and both untouched.
    static int fillCodePageArray(uint8_t* toAscii, const char* codePageName, const woxIni& settings);
    /// Fills the 256 bytes of `toAscii` from "<cpgid>.cp" in the code page directory. 1, or 0 with a warning and the
    /// table untouched.
    static int fillCodePageArray(uint8_t* toAscii, int cpgid, const woxIni& settings);

    /// The CPGID that a name such as "T1V10500" spells; empty when there is none.
    static std::string cpgidFromName(std::string_view name);

    /// Without the comment lines. 0 for a file that cannot be opened, -1 for a null name.
    int getLineCount(const char* fileName) const;
    /// The third field of a line, or -1.
    int getUnicodeValue(const char* line, bool warn) const;
    /// The names in `fields` point into the line.
    static void parseCPLine(const char* fileName, std::string_view line, Line& fields);
    static void parseDEFLine(const char* fileName, std::string_view line, Line& fields);

    // ---- Translating. Without a table nothing is written and results are empty.
    //
    // What has no entry becomes the ".notdef" character, if the file has one.

    /// Code points to mapped values. One without an entry leaves its byte of `destination`, which may be the source.
    void mapData(woxByteSpan source, uint8_t* destination) const;
    std::vector<int> mapDataToUnicode(woxByteSpan codePoints) const;
    /// Mapped values to code points, also in place. Gives the number of bytes done.
    size_t mapDataToEbcdic(woxByteSpan source, uint8_t* destination) const;
    std::vector<int> mapAsciiToUnicode(woxByteSpan mappedValues) const;
    /// These two look at the low 16 bits of a value, and give one byte for each, table or not.
    std::string mapUnicodeToASCII(std::span<const int> values) const;
    std::string mapUnicodeToEbcdic(std::span<const int> values) const;

    /// Glyph names are matched exactly, but ignoring case in "nostdencoding". A null name gives 0.
    std::vector<int> mapCharNameToUnicode(std::span<const char* const> names) const;
    /// The number of names found, or -1 without a table. The others give 0 in both results.
    int mapCharNameToUnicodeANSI(std::span<const char* const> names, std::vector<int>& values,
                                 std::string& mappedValues) const;
    /// Only "nostdencoding" has glyph-name lists.
    const tagCPMapping* getCPMappingForGlyph(const char* name) const;
    const GlyphNameList* getGlyphNameList(const char* name) const;
    void addToGlyphNameListArray(const tagCPMapping* entry);
    void printGlyphNameList() const;

    /// The entries of a PDF Differences array, such as " 130 /quotesinglbase"; null for none. Built only once.
    const char* getDifferences();
    void setDifferences(const char* text) { settings_.differences = text; }
    bool isDifferencesExist() const { return settings_.differencesExist; }
    void setDifferencesExist(bool exist) { settings_.differencesExist = exist; }

    // ---- The table

    /// Gives it at least 256 empty slots. Throws a text when there is a table already.
    void createAndInitMappingTable(int size);
    /// Drops the table with its indexes.
    void deleteCPMapping();
    void initializeCPMappingUnicode() { deleteCPMappingUnicode(); }
    void deleteCPMappingUnicode() { byUnicode_ = {}; }
    void initializeGlyphNameListArray() { deleteGlyphNameListArray(); }
    void deleteGlyphNameListArray();

    /// The number of slots; 0 without a table.
    int getMaxSize() const { return static_cast<int>(table_.size()); }
    /// Starts over with an empty table of that size.
    void setMaxSize(int size);
    std::span<const std::optional<tagCPMapping>> getCPMapping() const { return table_; }
    const tagCPMapping* getEntry(int codePoint) const {
        return hasSlot(codePoint) && table_[codePoint] ? &*table_[codePoint] : nullptr;
    }

    const char* getCharName(int codePoint) const {
        const tagCPMapping* entry = getEntry(codePoint);
        return entry ? entry->glyphName.get() : nullptr;
    }
    /// The glyph name at the code point when it is a character that the program has no Unicode value for.
    const char* unknownCharacterAt(int codePoint) const {
        const tagCPMapping* entry = getEntry(codePoint);
        return entry && entry->unknownCharacter ? entry->glyphName.get() : nullptr;
    }
    /// The same for a character whose text is lost even where its glyph is drawn.
    const char* characterWithoutTextAt(int codePoint) const {
        const tagCPMapping* entry = getEntry(codePoint);
        return entry && entry->unknownCharacter && entry->withoutText ? entry->glyphName.get() : nullptr;
    }
    /// Whether a code point has that mapped value, so that `mapDataToEbcdic` finds it.
    bool hasMappedValue(uint8_t value) const { return byMappedValue_[value] != nullptr; }
    /// The entry of the character; null when the code page has none.
    const tagCPMapping* getEntryForUnicode(char32_t value) const;
    /// Creates the entry, if the table has a slot for it.
    void setCharName(int codePoint, const char* name);
    /// Creates no entry, and leaves `isDifferencesExist` alone.
    void setDifferentName(int codePoint, const char* name);

    /// The ".notdef" entry, or null.
    const tagCPMapping* GetDefCharValue() const { return defaultEntry_ ? &*defaultEntry_ : nullptr; }
    void setDefCharValue(std::optional<tagCPMapping> entry) { defaultEntry_ = std::move(entry); }
    /// Unless this holds, the Unicode values mean nothing.
    bool isCPUnicode() const { return settings_.hasUnicode; }
    void setCPUnicode(bool hasUnicode) { settings_.hasUnicode = hasUnicode; }

    // ---- Names and origin

    const char* getCodePageName() const { return settings_.codePageName.get(); }
    /// It is the resource's name too.
    void setCodePageName(const char* name);
    const char* getCodedFontName() const { return settings_.codedFontName.get(); }
    void setCodedFontName(const char* name) { settings_.codedFontName = name; }
    const char* getCPGID() const { return settings_.cpgid.get(); }
    void setCPGID(const char* cpgid) { settings_.cpgid = cpgid; }
    /// A negative number clears it.
    void setCPGID(int cpgid);
    int getCodePageID() const { return settings_.codePageId; }
    void setCodePageID(int id) { settings_.codePageId = id; }
    const char* getEncoding() const { return settings_.encoding.get(); }
    void setEncoding(const char* encoding) { settings_.encoding = encoding; }

    /// Ends with a '/'.
    const char* getCodePagePath() const { return settings_.path.get(); }
    void setCodePagePath(const char* path) { settings_.path = path; }
    /// Null for the built-in table.
    const char* getMapFileName() const { return settings_.mapFileName.get(); }
    void setMapFileName(const char* name) { settings_.mapFileName = name; }
    woxMapFileLocation getMapFileLocation() const { return settings_.location; }
    void setMapFileLocation(woxMapFileLocation location) { settings_.location = location; }
    /// Whether character sets can be drawn through it: it was found, or its code points come from a shipped file of
    /// this very code page and not from a stand-in. A print file often includes its character sets and leaves out
    /// the code page.
    bool servesCharacterSets() const { return isFound() || !isStandIn(); }
    /// Whether its code points come from the built-in table or from the file of another code page, which stands in
    /// for this one: the characters in which the two differ come out wrong.
    bool isStandIn() const {
        using enum woxMapFileLocation;
        const woxMapFileLocation location = getMapFileLocation();
        return !getMapFileName() || location == MappingDefDefault || location == IniDefault || location == Fallback;
    }
    /// Whether the registry has loaded it.
    bool isMappingDefFilled() const { return mappingDefFilled_; }
    void setMappingDefFilled(bool filled) { mappingDefFilled_ = filled; }
    bool doesFontMetricExist() const { return settings_.fontMetricExists; }
    void setFontMetricExist(bool exists) { settings_.fontMetricExists = exists; }
    /// The font-metric registry owns the map.
    _woxCharacterMap* getCharacterMap() const { return settings_.characterMap; }
    void setCharacterMap(_woxCharacterMap* map) { settings_.characterMap = map; }

    // ---- What an AFP code page resource says

    uint8_t getUseFlags() const { return settings_.useFlags; }
    void setUseFlags(uint8_t flags) { settings_.useFlags = flags; }
    /// Whether the use flags decide the order of the index when an AFP code page is built from this one.
    bool isForceUseFlags() const { return settings_.forceUseFlags; }
    void setForceUseFlags(bool force) { settings_.forceUseFlags = force; }
    uint16_t getEncodingScheme() const { return settings_.encodingScheme; }
    void setEncodingScheme(uint16_t scheme) { settings_.encodingScheme = scheme; }
    uint16_t getCodePointsCount() const { return settings_.codePointCount; }
    void setCodePointsCount(uint16_t count) { settings_.codePointCount = count; }
    uint16_t getMinCodePoint() const { return settings_.minCodePoint; }
    void setMinCodePoint(uint16_t codePoint) { settings_.minCodePoint = codePoint; }
    uint16_t getMaxCodePoint() const { return settings_.maxCodePoint; }
    void setMaxCodePoint(uint16_t codePoint) { settings_.maxCodePoint = codePoint; }
    int getSpaceCharCodePoint() const { return settings_.spaceCodePoint; }
    void setSpaceCharCodePoint(int codePoint) { settings_.spaceCodePoint = codePoint; }
    const char* getSpaceCharName() const { return settings_.spaceName.get(); }
    void setSpaceCharName(const char* name) { settings_.spaceName = name; }
    const char* getDefaultCharName() const { return settings_.defaultName.get(); }
    void setDefaultCharName(const char* name) { settings_.defaultName = name; }
    /// The Unicode value of the default character, or -1.
    int getDefGCGIDUniCode() const { return settings_.defaultUnicode; }
    void setDefGCGIDUniCode(int value) { settings_.defaultUnicode = value; }

private:
    /// Everything that a copy takes over.
    struct Settings {
        static constexpr uint8_t kVariableSpaceEnabled = 0x08;

        woxNullableText path;
        woxNullableText codePageName;
        woxNullableText codedFontName;
        woxNullableText mapFileName;
        woxNullableText cpgid;
        woxNullableText encoding = "ANSI";
        woxNullableText differences;
        woxNullableText spaceName;
        woxNullableText defaultName;
        _woxCharacterMap* characterMap = nullptr;
        woxMapFileLocation location = woxMapFileLocation::BuiltIn;
        int codePageId = 0;
        int spaceCodePoint = kEbcdicSpace;
        int defaultUnicode = -1;
        uint16_t encodingScheme = 0;
        uint16_t codePointCount = 0;
        uint16_t minCodePoint = 0;
        uint16_t maxCodePoint = 0;
        uint8_t useFlags = kVariableSpaceEnabled;
        bool forceUseFlags = false;
        bool hasUnicode = false;
        bool differencesExist = false;
        bool fontMetricExists = false;
    };

    using EntryPage = std::array<const tagCPMapping*, kSingleByteSize>;
    using NameIndex = std::unordered_map<std::string, const tagCPMapping*>;

    static constexpr int kGlyphNameListCount = 27;  // the letters, and one for everything else

    bool hasSlot(int codePoint) const { return static_cast<size_t>(codePoint) < table_.size(); }
    bool isNonStandardEncoding() const;
    tagCPMapping& entryAt(int codePoint);
    const tagCPMapping* findByUnicode(int value) const;
    const tagCPMapping* findByName(const char* name) const;
    const tagCPMapping* defaultEntryFor(int missingValue) const;

    bool chooseMapFile(bool useDefaultEntry, const woxIni& settings);
    bool tryMapFile(const std::string& fileName, const char* encoding, woxMapFileLocation location);
    bool tryMappingEntry(const char* name, bool withDefault, woxMapFileLocation location);
    bool tryConfiguredDefault(const char* name);
    void fillFromBuiltInTable();
    void fillFromFile(std::FILE* file, bool keepGlyphNames, const woxIni& settings);
    /// A code page resource names its own character at each code point: each line takes the values of the file's
    /// line for that character, not those of the file's character at the same code point.
    void byOwnGlyphNames(std::vector<Line>& lines, uint8_t defaultValue) const;
    void storeLine(const Line& fields, const std::string& line, bool keepGlyphNames);

    Settings settings_;
    bool mappingDefFilled_ = false;

    // The indexes point into the table, whose size never changes.
    std::vector<std::optional<tagCPMapping>> table_;
    std::optional<tagCPMapping> defaultEntry_;
    EntryPage byMappedValue_ = {};
    std::array<std::unique_ptr<EntryPage>, kSingleByteSize> byUnicode_;
    std::array<GlyphNameList, kGlyphNameListCount> glyphNameLists_;
    // Built on the first look-up by name.
    mutable std::optional<NameIndex> byExactName_;
    mutable std::optional<NameIndex> byLowerCaseName_;
};
