#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/DataStructures/Resources/woxResourceAliasName.h"

/// The aliases that "WOX,M" records of the input give to resources, for the whole run. Names are compared ignoring
/// case, and of several entries that fit, the first filed wins.
class woxResourceNameMapper {
public:
    using AliasList = woxLinkedList<woxResourceAliasName>;

    /// Discards an entry of a kind that has no list: graphics objects, and fonts that begin with neither C nor X.
    void addAliasName(std::unique_ptr<woxResourceAliasName> entry);

    /// A font is also found under its name with '0' and '1' exchanged in the second place.
    woxResourceAliasName* getAliasNameObject(const char* name, woxRes::ResType type) const;
    const char* getAliasName(const char* name, woxRes::ResType type) const;
    /// The resource name for an alias, whose first letter tells its kind.
    const char* getActualName(const char* alias) const;

    // A list is null until it has an entry.

    const AliasList* getFormDefAliasNameList() const { return tables_[FormDefs].entries.get(); }
    void setFormDefAliasNameList(std::unique_ptr<AliasList> list) { tables_[FormDefs].reset(std::move(list)); }
    const AliasList* getOverlayAliasNameList() const { return tables_[Overlays].entries.get(); }
    void setOverlayAliasNameList(std::unique_ptr<AliasList> list) { tables_[Overlays].reset(std::move(list)); }
    const AliasList* getPageSegmentAliasNameList() const { return tables_[PageSegments].entries.get(); }
    void setPageSegmentAliasNameList(std::unique_ptr<AliasList> list) { tables_[PageSegments].reset(std::move(list)); }
    const AliasList* getCodedFontAliasNameList() const { return tables_[CodedFonts].entries.get(); }
    void setCodedFontAliasNameList(std::unique_ptr<AliasList> list) { tables_[CodedFonts].reset(std::move(list)); }
    const AliasList* getCharacterSetAliasNameList() const { return tables_[CharacterSets].entries.get(); }
    void setCharacterSetAliasNameList(std::unique_ptr<AliasList> list) {
        tables_[CharacterSets].reset(std::move(list));
    }
    const AliasList* getCodePageAliasNameList() const { return tables_[CodePages].entries.get(); }
    void setCodePageAliasNameList(std::unique_ptr<AliasList> list) { tables_[CodePages].reset(std::move(list)); }
    const AliasList* getObjectAliasNameList() const { return tables_[Objects].entries.get(); }
    void setObjectAliasNameList(std::unique_ptr<AliasList> list) { tables_[Objects].reset(std::move(list)); }

private:
    enum Kind { FormDefs, Overlays, PageSegments, CodedFonts, CharacterSets, CodePages, Objects, KindCount };

    struct Filed {
        int position;
        woxResourceAliasName* entry;
    };

    /// The entries of one kind, indexed by both of their names in lower case.
    struct Table {
        void add(std::unique_ptr<woxResourceAliasName> entry);
        void reset(std::unique_ptr<AliasList> list);
        void index(woxResourceAliasName* entry, int position);
        const Filed* findName(const std::string& key) const;

        std::unique_ptr<AliasList> entries;
        std::unordered_map<std::string, Filed> byName;
        std::unordered_map<std::string, woxResourceAliasName*> byAlias;
    };

    static std::optional<Kind> kindOf(woxRes::ResType type, const char* name);
    static std::optional<Kind> kindOfAlias(const char* alias);

    std::array<Table, KindCount> tables_;
};
