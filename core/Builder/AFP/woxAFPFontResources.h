#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libafp/General/Object.h"

class woxAFPFont;
class woxAFPResourceGroup;
class woxCodePage;
class woxCodePageConverter;
class woxFontConverter;
class woxFontRepresentation;
class woxIni;
class woxLogStream;
class woxMappedRes;
class woxTextObject;
struct tagWOX_PHYSICAL_FONT_FILE_NAME;
struct woxAFPPageContext;

namespace wox {
class ResFont;
}

/// The fonts of one AFP print file: the output font that a font of the model is written in at its size and code page,
/// the files of its coded font, character set and code page copied into the resource group, and the character sets
/// and code pages built for the Type 3 fonts of PDF input after the last page.
class woxAFPFontResources {
public:
    woxAFPFontResources(woxAFPPageContext& context, woxAFPResourceGroup& resources);

    /// The entry of a character set that a page maps with several code pages names only one of them: the font is
    /// written in the code page of the run's own mapping.
    void useCodePageOfMapping(woxAFPFont& font, const woxMappedRes* mapping);
    /// The output font for the font at its size and code page, made at the first use; null without AFP resources.
    wox::ResFont* getAFPResFont(woxAFPFont* font);
    /// The output font of a run in the font: for a run that the input slants, which is written as text only where the
    /// font is set in a standard face that has an italic one, that italic face in the run's code page.
    wox::ResFont* getAFPResFont(woxAFPFont* font, const woxTextObject& run);
    /// The output font of a TrueType or OpenType font of an object container, which the resource group carries as
    /// the input had it and the page maps as the input's mapping did; null where the output cannot carry it.
    wox::ResFont* carriedDataObjectFont(woxAFPFont& font, const woxMappedRes* mapping);
    void addGlobalFonts();

    /// The AFP resources of the font at its height. Resources found before the font's size was known serve it at any
    /// size, and an outline font scales the one entry that it has to every height that the page asks for.
    static tagWOX_PHYSICAL_FONT_FILE_NAME* physicalEntryOf(const woxAFPFont& font);
    /// The output font made for the entry in the code page of that name, if any.
    static wox::Ref<wox::ResFont>* outputFontIn(tagWOX_PHYSICAL_FONT_FILE_NAME& entry, const char* codePageName,
                                                bool italicFace = false);
    static float pointSizeOf(const woxAFPFont& font);
    /// The code page of a Type 3 font of PDF input, which the output writes as a character set and code page of its
    /// own; null for any other font.
    static woxCodePage* ownCodePageOfType3(woxAFPFont& font);
    /// The codes of a Type 3 font as the text of its runs and the code page written for it both give them: each glyph
    /// stands where its text goes. A code that the table does not know stays as it is.
    static std::string type3CodePoints(const woxCodePage& codePage, woxByteSpan codes);

private:
    wox::ResFont* getAFPResFont(woxAFPFont* font, tagWOX_PHYSICAL_FONT_FILE_NAME* entry);
    wox::ResFont* italicFaceOf(woxAFPFont& font, tagWOX_PHYSICAL_FONT_FILE_NAME& entry, const wox::ResFont& upright);
    void addFontFiles(woxAFPFont& font);
    void addGlobalType3Fonts();
    /// Adds the character set and code page of one Type 3 font, unless the group holds them.
    void addType3Font(woxFontRepresentation& representation, woxCodePage& codePage, woxFontConverter& fonts,
                      woxCodePageConverter& codePages);
    /// Names each glyph of a Type 3 font "ZULIDnnn", in the font's character set and in its code page alike.
    void fillValidGCGID(woxFontRepresentation* representation, woxCodePage* codePage);

    woxAFPPageContext& context_;
    woxAFPResourceGroup& resources_;
    woxIni& ini_;
    woxLogStream& log_;
    /// Whether the file of a font resource is there to be copied, by path.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    std::unordered_map<std::string, bool, PathHash, std::equal_to<>> fontFileCopyable_;
    /// The output fonts of data-object fonts, by the triplets that map them.
    std::unordered_map<std::string, wox::Ref<wox::ResFont>> dataObjectFonts_;
};
