#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/DataStructures/Metadata/DLinkedList.h"
#include "core/DataStructures/Resources/woxCSAndCPReference.h"
#include "core/DataStructures/Resources/woxRes.h"
#include "core/DataStructures/Resources/woxResList.h"
#include "core/DataStructures/Resources/woxResourceSource.h"

class woxCell;
class woxImageObject;
class woxIni;
class woxMediumMap;
class woxPage;
class woxResourceAliasName;
class woxResPageDef;
class woxResParser;

namespace de::tarn::ips::metainfo {
class Tag;
}

/// The registry that holds every resource once, and loads it on the first request.
///
/// It owns whatever it hands out as a plain pointer. Such a pointer lasts until the end of the input
/// (`deleteSpoolGlobalResList`), except for the default font, the PDF code pages, the page definition and what scripts
/// made for documents or as pages, which last for the run.
///
/// Names are compared ignoring case. Every pointer argument may be null. A name or alias with a '/' in it is never
/// sought on disk.
///
/// The driver makes it with the settings of the run, which must outlive it, and with its loader.
class woxGlobalRes {
public:
    using ResType = woxRes::ResType;
    using TagList = de::tarn::utils::DLinkedList<de::tarn::ips::metainfo::Tag>;

    /// In the `flags` of a font request: the font is named by a font global id.
    static constexpr uint16_t kFGIDFont = 0x1;
    /// The kinds of data-object font.
    static constexpr uint8_t kTrueTypeFont = 1;
    static constexpr uint8_t kTrueTypeCollection = 2;

    explicit woxGlobalRes(woxIni& settings);
    woxGlobalRes(woxIni& settings, std::unique_ptr<woxResourceSource> source);
    ~woxGlobalRes();

    // Lookup and loading

    /// The resource, loaded if need be. One that cannot be loaded is registered as a placeholder whose `isFound()` is
    /// false, or with "Strict" on raises `E084`. Null for an empty name, for a font that begins with neither C nor X,
    /// and for a medium map that its form definition, already loaded, does not have.
    woxRes* get(const char* name, ResType type);
    /// Only what is registered, inline resources first. The alias takes no part.
    woxRes* getResource(const char* name, ResType type, const char* alias = nullptr) const;
    static woxRes* getResourceFromList(const char* name, ResType type, const woxResList* list);
    /// Null for a type, or the name of a font, that has no list.
    woxResList* getResourceList(ResType type, woxResLocation location, const char* name) const;

    static woxResParser* getResourceParser(ResType type, const char* name);
    static woxResParser* getCharsetParser() { return getResourceParser(ResType::Font, "C0000000"); }
    static std::unique_ptr<woxRes> parseResource(woxResParser* parser, const char* name, const char* alias);
    /// To be called before `get` of an object container, whose file may not say what it holds.
    void expectContainer(IOBObjIdentifier type, const char* extension) { source_->expectContainer(type, extension); }

    // These three make a resource and do not register it: pass it to `add` for that.

    /// Read from the resource path; null when that fails.
    std::unique_ptr<woxRes> parseExternalResource(const char* name, ResType type, const char* alias = nullptr);
    /// A placeholder; null for a font that the font mappers cannot supply.
    std::unique_ptr<woxRes> createResource(const char* name, ResType type, const char* alias);
    /// The font or code page "DEFAULT" of the mapping definition. There is no such font without that file.
    std::unique_ptr<woxRes> createMappingDefDEFAULT(ResType type);
    /// Gives a code page the id that its name holds.
    static void fillAttrUsingName(woxRes* resource);

    // Registration

    /// Gives the resource back as a borrowed pointer. Of two with one name the first wins. One that has no list is
    /// kept like the others, but never found.
    woxRes* add(std::unique_ptr<woxRes> resource);
    /// Deletes the first in the resource's list whose name or alias name is the resource's name.
    bool remove(const woxRes* resource);
    /// The number of external resources.
    int getCount() const;
    void setResCount(int count) { resCount_ = count; }
    /// From the inline resources of a type other than font.
    woxRes* getNotUsed(int index, ResType type) const;
    /// A walk over the external medium maps, and nothing else. After its null it starts again.
    woxRes* getFirstRes(ResType type, woxResLocation location);
    woxRes* getNextRes(ResType type, woxResLocation location);
    /// Ends an input.
    void deleteSpoolGlobalResList();
    /// The medium map of that name, when a form definition holds it; else null. Where a form definition is given, by
    /// the settings or by the input, the pages that invoke a map it lacks are set up otherwise than their data ask:
    /// each such invocation counts as a missing include, and each name is told once for the input.
    woxMediumMap* getMediumMap(const char* name);
    /// Placements of an overlay, page segment, graphics object or object container that found no resource, and
    /// invocations of a medium map that the form definition lacks, so that the outputs lack their content or set-up.
    /// Counted for the input.
    void countMissingInclude() { ++input_->missingIncludes; }
    int getMissingIncludeCount() const { return input_->missingIncludes; }
    /// Content of the input that was read and cannot be drawn (a symbology or drawing order we do not present, an
    /// object its own data leave unfinished), so that the outputs lack it. Counted for the input.
    void countUndrawnObject() { ++input_->undrawnObjects; }
    int getUndrawnObjectCount() const { return input_->undrawnObjects; }
    /// Searches of the input that found a resource nowhere and told so (E058): a stand-in takes its place, or what
    /// it holds is left out. Counted for the input, but not where the search's caller passes over what it does not
    /// find (`woxReportedErrors`).
    void countMissingResource();
    int getMissingResourceCount() const { return input_->missingResources; }

    // Fonts

    void getCharSetAndCodePage(const char* charSetName, const char* codePageName, _woxCSAndCPReference* ref,
                               uint16_t flags = 0, const char* fgidName = nullptr, int size1 = 0, int size2 = 0);
    woxRes* getFont(const char* name, uint16_t flags = 0, const char* fgidName = nullptr, int size1 = 0, int size2 = 0);
    /// Registers under `name` the font that the mappers have for the id, or else their default font.
    woxRes* createFGIDFont(const char* name, const char* fgidName, int size1, int size2);
    /// A font of PDF input, named by its object number. With `add` false, a new font is not found by later requests.
    /// A new font of `fixedPitch` is mapped to an AFP font of fixed pitch where no line of the mapping names it, and
    /// one of `serif` faces to a serif AFP font.
    woxAFPFont* getFontResource(const char* name, const char* typeface, const char* afpName, bool bold, bool italic,
                                float size, bool add, bool fixedPitch = false, bool serif = false);
    /// A TrueType font that is stored as the object container `name`.
    woxAFPFont* getDataObjectFont(const char* name, uint8_t kind, uint16_t height, uint16_t width);
    /// Whether the resource path has a file for the character set. The disk is asked once for each input.
    bool hasCharSetFile(const char* name);
    std::optional<int> getDefaultCharSetHeight() const { return source_->defaultCharSetHeight(); }
    /// Does nothing while no mapping definition is open.
    void fillFromMappingDef(woxAFPFont* font, woxMappingSections sections);

    /// The font that raster output falls back on.
    woxAFPFont* getDefaultFont() const { return defaultFont_.get(); }
    void setDefaultFont(std::unique_ptr<woxAFPFont> font);

    // The code pages of PDF encodings, each read on the first request

    woxCodePage* getMacRomanCP();
    woxCodePage* getMacExpertCP();
    woxCodePage* getWinAnsiCP();
    woxCodePage* getAdobeStdCP();
    woxCodePage* getSymbolCP();
    woxCodePage* getZapfDingbatsCP();
    void setMacRomanCP(std::unique_ptr<woxCodePage> codePage);
    void setMacExpertCP(std::unique_ptr<woxCodePage> codePage);
    void setWinAnsiCP(std::unique_ptr<woxCodePage> codePage);
    void setAdobeStdCP(std::unique_ptr<woxCodePage> codePage);
    void setSymbolCP(std::unique_ptr<woxCodePage> codePage);
    void setZapfDingbatsCP(std::unique_ptr<woxCodePage> codePage);
    /// By the name of its encoding.
    woxCodePage* getCodePage(const char* name);

    // Other things that pages share

    woxResPageDef* getResPageDef() const { return pageDef_; }
    /// The page definition held before lasts to the end of the input, since its data maps may be in use.
    void setResPageDef(std::unique_ptr<woxResPageDef> pageDef);
    /// The document or page that fills the list shares it, so neither is left with a deleted one.
    const std::shared_ptr<TagList>& getMetainfoTagList() const { return tags_; }
    void setMetainfoTagList(std::shared_ptr<TagList> tags) { tags_ = std::move(tags); }
    /// The image is filed under the unique name that it has now.
    woxImageObject* addImage(std::unique_ptr<woxImageObject> image);
    woxImageObject* getImage(const char* name) const;
    woxCell* addCell(std::unique_ptr<woxCell> cell);
    /// The first that was added with these sizes, whatever its content.
    woxCell* getCell(tagSIZE cellSize, tagSIZE fillRectSize, uint64_t dataLength) const;

    // What scripts make. Global fonts serve one input; the others stay while a text object uses them.

    woxRes* addResourceToSFGlobalList(std::unique_ptr<woxRes> resource);
    woxRes* addResourceToSFDocumentList(std::unique_ptr<woxRes> resource);
    woxRes* getResourceFromSFGlobalList(const char* name, ResType type) const;
    woxRes* getResourceFromSFDocumentList(const char* name, ResType type) const;
    woxPage* addPageToSFGlobalList(std::unique_ptr<woxPage> page);
    static woxPage* getPageFromSFGlobalList(unsigned int, const char*) { return nullptr; }
    /// Ends a document.
    void resetSFDocumentList();
    void fillSFGlobalResourcesWithMappingInfo();
    /// For these two a missing resource becomes a placeholder even with "Strict" on.
    woxAFPFont* getCodedFont(const char* codedFontName, _woxCSAndCPReference* ref, bool global);
    void getCharSetAndCodePage2(const char* charSetName, const char* codePageName, _woxCSAndCPReference* ref,
                                bool global);

    // The listing in the log

    /// The legend, once.
    void printShortForms();
    void printSpoolResourceInfo() const { printResourceInfo(woxResLocation::Inline); }
    void printProcessResourceInfo() const { printResourceInfo(woxResLocation::External); }
    void printResourceInfo(woxResLocation location) const;
    void printResourceInfo(ResType type, woxResLocation location, const char* name) const;
    /// On the console.
    static void print(const woxResList* list);

private:
    enum ListKind {
        Overlays,
        PageSegments,
        GraphicsObjects,
        ObjectContainers,
        CodedFonts,
        CharSets,
        CodePages,
        MediumMaps,
        FormDefs,
        ListKindCount
    };

    /// Everything that belongs to one input.
    struct InputResources {
        woxResList& list(ListKind kind, woxResLocation location) { return lists[kind][static_cast<int>(location)]; }
        bool isDefault(const woxRes* resource) const { return std::ranges::count(defaults, resource) != 0; }
        /// Deletes what can hold text objects. They read their font as they go, so this comes before any font.
        void deleteContent();

        std::array<std::array<woxResList, 2>, ListKindCount> lists;
        woxResList scriptResources;
        std::vector<std::unique_ptr<woxRes>> unlisted;
        std::vector<std::unique_ptr<woxCell>> cells;
        /// The "DEFAULT" font and code page, which are in no file and yet not missing.
        std::vector<woxRes*> defaults;
        std::unordered_map<std::string, bool> charSetFiles;
        /// The medium maps told missing, in capitals.
        std::unordered_set<std::string> missingMediumMaps;
        int missingIncludes = 0;
        int undrawnObjects = 0;
        int missingResources = 0;
    };

    /// A character set with a code page, and the aliases under which they are stored.
    struct FontRequest {
        FontRequest(const woxGlobalRes& registry, const char* charSetName, const char* codePageName);

        const char* charSet;
        const char* codePage;
        const woxResourceAliasName* charSetEntry;
        const char* charSetAlias;
        const char* codePageAlias = nullptr;
    };

    using CellKey = std::array<int64_t, 5>;

    static std::optional<ListKind> listKindOf(ResType type, const char* name);
    static CellKey cellKey(tagSIZE cellSize, tagSIZE fillRectSize, uint64_t dataLength);
    woxRes* keepUnlisted(std::unique_ptr<woxRes> resource);

    const woxResourceAliasName* findAlias(const char* name, ResType type) const;
    static bool hasParser(ResType type, const char* name);
    bool canLoad(const char* name, ResType type) const;
    bool isFormDefinitionGiven(const char* mediumMap) const;
    woxRes* load(const char* name, ResType type, const char* alias);
    woxRes* addDefault(ResType type);
    std::unique_ptr<woxRes> createEmptyResource(const char* name, ResType type);
    std::unique_ptr<woxCodePage> newCodePage(const char* name) const;
    woxCodePage* standardCodePage(std::unique_ptr<woxCodePage>& slot, const char* fileName) const;
    std::unique_ptr<woxCodePage> createMappedCodePage(const char* name, bool fromMetric = false) const;
    void completeCodePage(woxCodePage& codePage) const;

    void completeFont(woxAFPFont& font, const woxResourceAliasName* aliasEntry);
    std::unique_ptr<woxAFPFont> createFontFromMetric(const FontRequest& request);
    std::unique_ptr<woxRes> createCodePageForMetric(const FontRequest& request) const;
    void writeMetricFileIfDue(woxAFPFont& font, woxCodePage* codePage);
    void pairUp(woxAFPFont& font, woxCodePage* codePage);
    void setPDFFontSize(woxAFPFont& font, float size);

    woxResList& scriptList(bool global) { return global ? input_->scriptResources : scriptDocumentResources_; }
    woxRes* addToScriptList(std::unique_ptr<woxRes> resource, bool global);
    std::unique_ptr<woxRes> readFontForScript(const char* name, const char* alias);
    std::unique_ptr<woxRes> readCodePageForScript(const FontRequest& request);

    woxIni& settings_;
    std::unique_ptr<woxResourceSource> source_;

    std::unique_ptr<InputResources> input_;
    /// Those of earlier inputs, to which a script's page may still point.
    std::vector<std::unique_ptr<InputResources>> retired_;
    std::map<CellKey, woxCell*> cellsBySize_;
    std::vector<std::unique_ptr<woxImageObject>> images_;
    std::unordered_map<std::string, woxImageObject*> imagesByName_;
    std::shared_ptr<TagList> tags_;
    std::optional<int> mediumMapCursor_;

    woxResList scriptDocumentResources_;
    std::vector<std::unique_ptr<woxPage>> scriptPages_;

    std::unique_ptr<woxAFPFont> defaultFont_;
    std::unique_ptr<woxCodePage> macRoman_;
    std::unique_ptr<woxCodePage> macExpert_;
    std::unique_ptr<woxCodePage> winAnsi_;
    std::unique_ptr<woxCodePage> adobeStd_;
    std::unique_ptr<woxCodePage> symbol_;
    std::unique_ptr<woxCodePage> zapfDingbats_;
    std::unordered_map<std::string, std::unique_ptr<woxCodePage>> namedCodePages_;
    /// The last code page asked for by name, as it was spelt: text asks again for the same one string after string.
    std::string lastCodePageName_;
    woxCodePage* lastCodePage_ = nullptr;
    std::vector<std::unique_ptr<woxResPageDef>> pageDefs_;
    woxResPageDef* pageDef_ = nullptr;

    bool legendPrinted_ = false;
    int resCount_ = 0;
};

/// The registry of the service pool, which the driver gives it when a run begins; there must be one.
woxGlobalRes& theResources();
