#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "core/DataStructures/Resources/woxAliasFont.h"

class woxIni;

// The lines of the font mapping definition. Every text is trimmed and cut to the width that the file format gives it.

/// A line of [XFONT]: the character set and the code page of a coded font.
struct FOCA_CODEDFONTMAP {
    std::string name;
    std::string characterSetName;
    std::string codePageName;
};

/// A line of [CHARSET]. Sizes are in tenths of a point.
struct FOCA_CHARACTERSET {
    std::string name;
    std::string fgid;
    int height = 0;
    int width = 0;
    bool strikeOver = false;
    bool underLine = false;
};

/// A line of [FGID]: the face of a font group.
struct tagFOCA_FONTGROUP {
    std::string fgid;
    std::string logicalName;
    std::string style;  ///< "MODERN", "ROMAN", "SWISS", "SCRIPT" and the like
    std::string weight;
    bool italic = false;
};

/// A line of the font-name section of the output format: the output font of a typeface, with its aliases.
struct tagFOCA_FONTNAME {
    std::string logicalName;
    std::string fontName;
    std::unique_ptr<woxLinkedList<woxAliasFont>> aliases;  ///< may be null
};

/// A line of [CODEPG].
struct FOCA_CODEPAGEMAP {
    std::string name;
    std::string cpgid;
    std::string windowsCodePage;
};

enum class WOX_FONT_WEIGHT : int { Regular = 0, Light = 1, Bold = 2 };

/// A line of [AFPFONT]: the AFP font that AFP output uses for a typeface.
struct tagAFP_FONTNAME {
    std::string key;  ///< the whole left-hand side
    std::string typeface;
    float pointSize = 0;
    WOX_FONT_WEIGHT weight = WOX_FONT_WEIGHT::Regular;
    bool italic = false;
    std::string codedFontName;
    std::string characterSetName;
    std::string codePageName;
    bool outline = false;
};

/// A line of [CHARSET RENDERING].
struct tagCHARSET_RENDERING {
    std::string pattern;
    WOX_MD_CSR_FLAG flag = WOX_MD_CSR_FLAG::NotSet;
    woxRenderingOption option = woxRenderingOption::NotSet;
};

/// A line of [INPUT FONT ALIASES].
struct tagInputFontAlias {
    std::string pattern;
    std::unique_ptr<woxLinkedList<woxAliasFont>> aliases;  ///< may be null
};

/// A line of [GCSGID].
struct tagGCSGID {
    static constexpr int kDefaultId = 255;

    bool doesGlobalIDMatch(int otherGCSGID, int otherFGID) const { return gcsgid == otherGCSGID && fgid == otherFGID; }

    int gcsgid = kDefaultId;
    int fgid = kDefaultId;
    std::string characterSetName;
};

/// The font mapping definition ("mapping.def"): how AFP font names relate to each other and to the fonts of the
/// outputs. The pool owns the one of the process, which `load` fills once; the registry may add lines at run time.
///
/// Names are compared trimmed and ignoring case, and any of them may be null. In each section the first line for a
/// name wins. A look-up "with default" also ends at a "DEFAULT" line that stands before the match, and gives that line.
/// Entries stay where they are while others are added, so a pointer to one holds until the pool ends.
class woxMappingDef {
public:
    /// Reads the file that the settings name. False when the default file cannot be opened, and E098 when another
    /// that they name cannot; a fault in a line throws after a warning, and the definition stays closed with the lines
    /// read so far.
    bool load(const woxIni& settings);
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    /// Whether the line holds a '[' with a ']' somewhere after it.
    static bool isSectionLine(std::string_view line);

    // ---- Look-ups

    const FOCA_CODEDFONTMAP* getCodedFont(const char* name, bool withDefault) const;
    /// The line as the coded font uses it: a '?' in the names it gives stands for the character of the coded font's
    /// name in that place ("X0H21002" found by "X?H21002=C?H20000" uses "C0H20000").
    std::optional<FOCA_CODEDFONTMAP> resolveCodedFont(const char* name, bool withDefault) const;
    const FOCA_CHARACTERSET* getCharSet(const char* name, bool withDefault) const;
    const tagFOCA_FONTGROUP* getFontGroup(const char* fgid, bool withDefault) const;
    const tagFOCA_FONTNAME* getFontName(const char* logicalName, bool withDefault) const;
    /// Without default, "DEFAULT" finds nothing.
    const FOCA_CODEPAGEMAP* getCodePage(const char* name, bool withDefault) const;
    const FOCA_CODEPAGEMAP* getCodePageUsingGID(const char* cpgid) const;
    /// Patterns with '*' and '?'. With `withDefault`, the last "DEFAULT" line answers when no pattern matches.
    const tagInputFontAlias* getInputFontAlias(const char* fontName, bool withDefault) const;
    /// As above, but a font of fixed pitch that no line names keeps its columns: the line of the fixed-pitch typeface
    /// answers for it before the "DEFAULT" line.
    const tagInputFontAlias* getInputFontAlias(const char* fontName, bool withDefault, bool fixedPitch) const;
    /// The typeface whose lines stand in for a font of fixed pitch that the mapping does not name.
    static constexpr char kFixedPitchTypeface[] = "Courier";
    const tagCHARSET_RENDERING* getCSRendering(const char* characterSetName) const;
    /// `Reference` without a name, `AFPFont` when no rule matches.
    WOX_MD_CSR_FLAG getProcessFlag(const char* characterSetName) const;
    const char* getCharSetNamefromGCSGID(int gcsgid, int fgid) const;
    /// "DEFAULT" stands for 255. A missing or unusable FGID is 255; a GCSGID below 1 finds nothing.
    const char* getCharSetNamefromGCSGID(const char* gcsgid, const char* fgid) const;
    /// By the whole key, or by typeface, weight, posture and size. A size of 0, or an outline entry, fits any size.
    const tagAFP_FONTNAME* getAFPFontName(const char* key, const char* typeface, WOX_FONT_WEIGHT weight, bool italic,
                                          float pointSize) const;

    /// What the file names of a style end in. Null until the definition is loaded.
    const woxLinkedList<char>* getBoldSuffixList() const { return boldSuffixes_.get(); }
    const woxLinkedList<char>* getItalicSuffixList() const { return italicSuffixes_.get(); }
    const woxLinkedList<char>* getBoldItalicSuffixList() const { return boldItalicSuffixes_.get(); }

    // ---- Adding lines, without a check

    void add(FOCA_CODEDFONTMAP line);
    void add(FOCA_CHARACTERSET line);
    void add(tagFOCA_FONTGROUP line);
    void add(tagFOCA_FONTNAME line);
    void add(FOCA_CODEPAGEMAP line);
    void add(tagAFP_FONTNAME line);
    void add(tagCHARSET_RENDERING line);
    void add(tagInputFontAlias line);
    void add(tagGCSGID line);
    /// For the regular style there are none.
    void addSuffix(bool bold, bool italic, const char* suffix);

    // These add a line only when none of its name exists; they say whether they did.

    bool checkAndAddCodedFont(FOCA_CODEDFONTMAP line);
    bool checkAndAddCharacterSet(FOCA_CHARACTERSET line);
    bool checkAndAddFontGroup(tagFOCA_FONTGROUP line);
    bool checkAndAddCodePage(FOCA_CODEPAGEMAP line);
    bool checkAndAddInputFontAlias(tagInputFontAlias line);

    /// Reads one line of [GCSGID]. Throws E121 or E122 for a line that names no usable id or character set.
    void addGCSGIDEntry(std::string_view line);

    // ---- The log

    /// Writes the font sections to the log under "6", then forgets them.
    void logAndRemoveFOCANode(const woxIni& settings);
    bool isFOCALogged() const { return focaLogged_; }
    void setFOCALogged(bool logged) { focaLogged_ = logged; }
    void printAFPFontSection() const;

private:
    /// The lines of a section with the first position of each upper-case name.
    template <typename Line>
    struct Section {
        const Line* find(std::string_view name, std::string_view otherForm, bool withDefault) const;
        const Line* find(std::string_view name, bool withDefault) const { return find(name, name, withDefault); }
        void add(Line line);
        void clear() { *this = {}; }

        std::deque<Line> lines;
        std::unordered_map<std::string, size_t> firstByName;
        std::optional<size_t> firstDefault;
    };

    class Reader;
    friend class Reader;

    static std::FILE* openFile(const woxIni& settings);
    void logSections(const woxIni& settings) const;
    void logAFPFontNames() const;
    void readSections(Reader& reader);

    bool open_ = false;
    bool focaLogged_ = false;
    Section<FOCA_CODEDFONTMAP> codedFonts_;
    Section<FOCA_CHARACTERSET> characterSets_;
    Section<tagFOCA_FONTGROUP> fontGroups_;
    Section<tagFOCA_FONTNAME> fontNames_;
    Section<FOCA_CODEPAGEMAP> codePages_;
    std::deque<tagAFP_FONTNAME> afpFontNames_;
    std::vector<tagCHARSET_RENDERING> renderingRules_;
    std::deque<tagInputFontAlias> inputFontAliases_;
    std::vector<tagGCSGID> globalIds_;
    std::unique_ptr<woxLinkedList<char>> boldSuffixes_;
    std::unique_ptr<woxLinkedList<char>> italicSuffixes_;
    std::unique_ptr<woxLinkedList<char>> boldItalicSuffixes_;
    /// `getProcessFlag` is asked for every text.
    mutable std::unordered_map<std::string, WOX_MD_CSR_FLAG> processFlags_;
    /// `getAFPFontName` is asked for every text of a PDF page; the answers point into `afpFontNames_`.
    struct AFPFontAnswers {
        std::unordered_map<std::string, const tagAFP_FONTNAME*> byQuestion;
        /// The texts of a page ask in long runs of one font: the last answer is at hand.
        const std::pair<const std::string, const tagAFP_FONTNAME*>* last = nullptr;
        void clear() {
            byQuestion.clear();
            last = nullptr;
        }
    };
    mutable AFPFontAnswers afpFontAnswers_;
    mutable std::string question_;  ///< The room in which each question to `afpFontAnswers_` is put.
};

/// The mapping definition of the service pool.
woxMappingDef& theMappingDef();
