#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "core/DataStructures/Resources/woxAliasFont.h"
#include "core/DataStructures/woxLinkedList.h"

/// A line of [XFONT].
struct FOCA_CODEDFONTMAP {
    std::string name;
    std::string characterSetName;
    std::string codePageName;
};

/// A line of [CODEPG].
struct FOCA_CODEPAGEMAP {
    std::string name;
    std::string cpgid;
    std::string windowsCodePage;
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
/// outputs. Names are compared ignoring case, in the order of the file, and every one of them may be null.
// TODO(font-mapping): add load() and the other sections. Only what code pages and text runs ask for is here.
class woxMappingDef {
public:
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }

    /// With `withDefault`, a "DEFAULT" line ends the search where it stands.
    const FOCA_CODEDFONTMAP* getCodedFont(const char* name, bool withDefault) const;
    const FOCA_CODEPAGEMAP* getCodePage(const char* name, bool withDefault) const;
    /// With `withDefault`, the last "DEFAULT" line answers when no pattern matches.
    const tagInputFontAlias* getInputFontAlias(const char* fontName, bool withDefault) const;
    const tagCHARSET_RENDERING* getCSRendering(const char* characterSetName) const;
    WOX_MD_CSR_FLAG getProcessFlag(const char* characterSetName) const;
    const char* getCharSetNamefromGCSGID(int gcsgid, int fgid) const;
    const char* getCharSetNamefromGCSGID(const char* gcsgid, const char* fgid) const;

    /// What the file names of a style end in. Null until the definition is loaded.
    const woxLinkedList<char>* getBoldSuffixList() const { return boldSuffixes_.get(); }
    const woxLinkedList<char>* getItalicSuffixList() const { return italicSuffixes_.get(); }
    const woxLinkedList<char>* getBoldItalicSuffixList() const { return boldItalicSuffixes_.get(); }

    void add(FOCA_CODEDFONTMAP line) { codedFonts_.push_back(std::move(line)); }
    void add(FOCA_CODEPAGEMAP line) { codePages_.push_back(std::move(line)); }
    void add(tagCHARSET_RENDERING line) { renderingRules_.push_back(std::move(line)); }
    void add(tagInputFontAlias line) { inputFontAliases_.push_back(std::move(line)); }
    void add(tagGCSGID line) { globalIds_.push_back(std::move(line)); }
    /// For the regular style there are none.
    void addSuffix(bool bold, bool italic, const char* suffix);

private:
    bool open_ = false;
    std::vector<FOCA_CODEDFONTMAP> codedFonts_;
    std::vector<FOCA_CODEPAGEMAP> codePages_;
    std::vector<tagCHARSET_RENDERING> renderingRules_;
    std::vector<tagInputFontAlias> inputFontAliases_;
    std::vector<tagGCSGID> globalIds_;
    std::unique_ptr<woxLinkedList<char>> boldSuffixes_;
    std::unique_ptr<woxLinkedList<char>> italicSuffixes_;
    std::unique_ptr<woxLinkedList<char>> boldItalicSuffixes_;
};

/// The mapping definition of the service pool.
woxMappingDef& theMappingDef();
