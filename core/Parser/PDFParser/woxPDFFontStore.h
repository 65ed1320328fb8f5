#pragma once

// The library's fonts of one document, each built once. The library builds every font of a resource dictionary
// whenever a page or its font set-up takes the dictionary, and reads each embedded program again to learn its type
// and encoding: on the pages of a manual, which share a few dozen fonts, that was nearly half the work.
//
// A font is kept under its object and the name that the resources give it, the two facts the library builds it from.
// Fonts written straight into a resource dictionary have no object of their own; a dictionary that holds one, or a
// name that is no font, is left to the library, which builds and warns as it always does.

#include <Object.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxFlateInflater.h"
#include "deplibs/wox/common/woxBytes.h"

class Gfx;
class GfxFont;
class OutputDev;
class Page;
class PDFDoc;
class XRef;
struct woxPageSliceRequest;

class woxPDFFontStore {
public:
    /// The fonts kept at most. Fonts in use stay alive with their users; beyond this the least recently used are
    /// dropped, so that a spool whose every document brings fonts of its own does not keep them all. As many as the
    /// facts of fonts kept beside them.
    static constexpr size_t kKeptFonts = 64;

    woxPDFFontStore();
    ~woxPDFFontStore();
    woxPDFFontStore(const woxPDFFontStore&) = delete;
    woxPDFFontStore& operator=(const woxPDFFontStore&) = delete;

    /// Forgets the fonts of another document; a store is only ever asked of one.
    void useDocument(const PDFDoc* document);

    /// The fonts of a /Font dictionary in its order, as the library's own dictionary of them holds them (null for one
    /// it cannot build); none when the dictionary is left to the library.
    std::vector<std::shared_ptr<GfxFont>> fontsOf(XRef* xref, Dict* fonts);
    /// Font dictionaries of the document by their objects, read already for the page to come, which building its fonts
    /// takes rather than reading them again; they replace those given for the page before.
    void readAhead(const PDFDoc* document, std::vector<std::pair<Ref, Object>> fonts);

    /// The library's drawing state for the page, as `Page::createGfx` makes it, with the fonts of the page's resources
    /// taken from the store. The device starts the page meanwhile; what was kept for its font set-up is let go after.
    std::unique_ptr<Gfx> createGfx(Page& page, OutputDev& device, const woxPageSliceRequest& request, XRef* xref);

    size_t size() const { return lru_.size(); }
    /// An embedded program that the store inflated to build a font.
    struct InflatedProgram {
        std::vector<char> bytes;
        /// The Flate data that the file stores for it, where they are one whole zlib stream that inflated to exactly
        /// these bytes and nothing after it; else empty.
        woxBytes stored;
    };
    /// The program of the object that the store inflated to build a font since `letGoOfFontSetUp`, so that whoever
    /// writes the program out need not inflate it again; null where it has none of the object.
    const InflatedProgram* inflatedProgram(Ref ref) const;
    /// Lets go of the inflated programs and the objects of fonts kept since the last call: the fonts of the page are
    /// set up.
    void letGoOfFontSetUp();
    /// The dictionary of a font of the document kept for its object, as it was read to build the font, so that what
    /// else is learnt of the font need not read it again; none where no such font is kept.
    Object dictOf(const PDFDoc* document, Ref ref) const;

private:
    using Key = std::tuple<int, int, std::string>;
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<GfxFont> font;
        Object dict;
    };
    /// The dictionary read ahead for the object; none where none was.
    Object readAheadOf(Ref ref) const;
    /// The font kept under the object and name, or built from its dictionary, which is fetched when null.
    std::shared_ptr<GfxFont> font(XRef* xref, const char* tag, Ref ref, Object dict);
    /// Holds the font's embedded programs that inflate here in the library's table as their inflated bytes; the
    /// caller lets go of those returned once the library has built the font.
    std::vector<std::pair<Ref, Object>> holdInflatedPrograms(XRef* xref, const Object& font);

    const PDFDoc* document_ = nullptr;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    const PDFDoc* readAheadDocument_ = nullptr;
    std::vector<std::pair<Ref, Object>> readAhead_;
    woxFlateInflater inflater_;
    woxInflatedBytes program_;
    /// The programs inflated since the store last let go of them, with what they take together.
    std::vector<std::pair<Ref, InflatedProgram>> programs_;
    size_t programBytes_ = 0;
    /// Holds the dictionaries and arrays that a font refers to, as read, in the library's table until the page's fonts
    /// are set up: the library reads them to build the font, and the set-up reads them again for the font's facts and
    /// to find an equal font. Streams are read as the library reads them.
    void holdObjectsOf(XRef* xref, const Object& font);
    /// The objects held for the library, with their references, and the document whose table holds them.
    std::vector<std::pair<Ref, Object>> heldObjects_;
    XRef* heldIn_ = nullptr;
};
