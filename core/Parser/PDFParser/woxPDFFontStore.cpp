#include "core/Parser/PDFParser/woxPDFFontStore.h"

#include <Dict.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <Object.h>
#include <OutputDev.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Parser/PDFParser/woxIPSPageContents.h"
#include "core/Parser/PDFParser/woxPDFHeldObjects.h"
#include "core/Parser/PDFParser/woxPDFLibraryMember.h"

namespace {

// The drawing state keeps its resources, the resources their fonts and the font dictionary its fonts in private
// members. An explicit instantiation may name a private member, and these hand pointers to them out through friend
// functions, so that the members are checked against the library's headers when this is compiled.
using GfxResourcesOf = GfxResources* Gfx::*;
using FontDictOf = GfxFontDict* GfxResources::*;
using FontsOf = std::vector<std::shared_ptr<GfxFont>> GfxFontDict::*;

WOX_PDF_LIBRARY_MEMBER(GfxResourcesTag, GfxResourcesOf, &Gfx::res);
WOX_PDF_LIBRARY_MEMBER(FontDictTag, FontDictOf, &GfxResources::fonts);
WOX_PDF_LIBRARY_MEMBER(FontsTag, FontsOf, &GfxFontDict::fonts);

/// The entries of a font descriptor that name an embedded program, in the order the library looks for them.
constexpr const char* kProgramKeys[] = {"FontFile", "FontFile2", "FontFile3"};
/// The most that a program may inflate to here; a larger one the library reads as it is stored.
constexpr size_t kLargestProgram = size_t{64} << 20;
/// What the programs kept inflated for the set-up of a page's fonts may take together.
constexpr size_t kMostKeptProgramBytes = size_t{16} << 20;
/// How deep below a font dictionary the objects held for its set-up lie: a composite font's descendant's descriptor.
constexpr int kDeepestHeldObject = 3;
/// The most objects held for the set-up of a page's fonts: a few for each font.
constexpr size_t kMostHeldObjects = 4096;

/// Bytes that a memory stream over them owns, made before the stream that reads them.
struct OwnedBytes {
    std::vector<char> bytes;
};

/// The library's memory stream over bytes of its own, which stay as long as the stream does, however the library
/// shares or copies it.
class OwnedMemStream final : private OwnedBytes, public MemStream {
public:
    OwnedMemStream(std::vector<char> owned, Object&& dict)
        : OwnedBytes{std::move(owned)},
          MemStream(bytes.data(), 0, static_cast<Goffset>(bytes.size()), std::move(dict)) {}

    BaseStream* copy() override { return new OwnedMemStream(bytes, dict.copy()); }
    Stream* makeSubStream(Goffset start, bool limited, Goffset length, Object&& subDict) override {
        const auto size = static_cast<Goffset>(bytes.size());
        const Goffset from = std::clamp<Goffset>(start, 0, size);
        const Goffset to = !limited || length > size - from ? size : from + std::max<Goffset>(length, 0);
        return new OwnedMemStream(std::vector<char>(bytes.begin() + from, bytes.begin() + to), std::move(subDict));
    }
};

/// The descriptor of a simple font, or of the descendant of a composite one.
Object descriptorOf(const Object& font) {
    Object descriptor = font.dictLookup("FontDescriptor");
    if (descriptor.isDict()) return descriptor;
    const Object descendants = font.dictLookup("DescendantFonts");
    if (!descendants.isArray() || descendants.arrayGetLength() < 1) return Object();
    const Object descendant = descendants.arrayGet(0);
    return descendant.isDict() ? descendant.dictLookup("FontDescriptor") : Object();
}

}  // namespace

woxPDFFontStore::woxPDFFontStore() = default;
woxPDFFontStore::~woxPDFFontStore() = default;

// The library reads an embedded program through its own inflater a byte at a time, which costs a one-page input more
// than drawing its text. While it builds the font, the program's object is held in its table as the inflated bytes,
// under the stored dictionary without its filter, which the library reads for the program's type; they are let go of as
// soon as the font is built, so that no program stays in memory for the document.
std::vector<std::pair<Ref, Object>> woxPDFFontStore::holdInflatedPrograms(XRef* xref, const Object& font) {
    std::vector<std::pair<Ref, Object>> held;
    const Object descriptor = descriptorOf(font);
    if (!descriptor.isDict()) return held;
    for (const char* key : kProgramKeys) {
        const Object& named = descriptor.dictLookupNF(key);
        if (!named.isRef()) continue;
        const Object stored = named.fetch(xref);
        program_.clear();
        if (!stored.isStream() || !inflater_.inflate(*stored.getStream(), program_, kLargestProgram)) continue;
        Dict* dict = stored.streamGetDict()->copy(xref);
        dict->remove("Filter");
        dict->set("Length", Object(static_cast<int>(program_.size())));
        std::vector<char> bytes(program_.begin(), program_.end());
        const woxByteSpan flate = inflater_.wholeStoredBytes();
        if (programBytes_ + bytes.size() + flate.size() <= kMostKeptProgramBytes && !inflatedProgram(named.getRef())) {
            programBytes_ += bytes.size() + flate.size();
            programs_.emplace_back(named.getRef(), InflatedProgram{bytes, woxBytes(flate.begin(), flate.end())});
        }
        Object inflated(static_cast<Stream*>(new OwnedMemStream(std::move(bytes), Object(dict))));
        if (holdObject(*xref, named.getRef(), inflated)) held.emplace_back(named.getRef(), std::move(inflated));
    }
    program_.clear();
    inflater_.trim();
    return held;
}

size_t woxPDFFontStore::KeyHash::operator()(const Key& key) const {
    const auto& [num, gen, tag] = key;
    return std::hash<std::string>{}(tag) ^
           (static_cast<size_t>(num) * 0x9E3779B97F4A7C15ULL + static_cast<size_t>(gen));
}

void woxPDFFontStore::useDocument(const PDFDoc* document) {
    if (document == document_) return;
    index_.clear();
    lru_.clear();
    // The table of the document before may be gone with it.
    heldObjects_.clear();
    heldIn_ = nullptr;
    letGoOfFontSetUp();
    document_ = document;
}

void woxPDFFontStore::holdObjectsOf(XRef* xref, const Object& font) {
    // The glyph procedures of a Type 3 font draw with resources of their own, which are no part of the font.
    if (!xref || !font.isDict() || font.dictLookupNF("Subtype").isName("Type3")) return;
    if (heldIn_ && heldIn_ != xref) letGoOfFontSetUp();
    heldIn_ = xref;
    std::vector<std::pair<const Object*, int>> open{{&font, 0}};
    std::deque<Object> reached;  // keeps what `open` points into
    while (!open.empty() && heldObjects_.size() < kMostHeldObjects) {
        const Object* next = open.back().first;
        const int depth = open.back().second;
        open.pop_back();
        if (depth >= kDeepestHeldObject) continue;
        const auto visit = [&](const Object& value) {
            const Object* inner = &value;
            if (value.isRef()) {
                Object fetched = value.fetch(xref);
                if (!fetched.isDict() && !fetched.isArray()) return;
                if (!holdObject(*xref, value.getRef(), fetched)) return;
                heldObjects_.emplace_back(value.getRef(), fetched.copy());
                reached.push_back(std::move(fetched));
                inner = &reached.back();
            }
            if (inner->isDict() || inner->isArray()) open.emplace_back(inner, depth + 1);
        };
        if (next->isDict()) {
            const Dict& dict = *next->getDict();
            for (int i = 0; i < dict.getLength(); ++i) visit(dict.getValNF(i));
        } else if (next->isArray()) {
            const Array& array = *next->getArray();
            for (int i = 0; i < array.getLength(); ++i) visit(array.getNF(i));
        }
    }
}

const woxPDFFontStore::InflatedProgram* woxPDFFontStore::inflatedProgram(Ref ref) const {
    const auto kept = std::ranges::find_if(programs_, [&](const auto& program) { return program.first == ref; });
    return kept == programs_.end() ? nullptr : &kept->second;
}

void woxPDFFontStore::letGoOfFontSetUp() {
    programs_.clear();
    programs_.shrink_to_fit();
    programBytes_ = 0;
    if (heldIn_) {
        for (const auto& [ref, object] : heldObjects_) letGoOfObject(*heldIn_, ref, object);
    }
    heldObjects_.clear();
    heldObjects_.shrink_to_fit();
    heldIn_ = nullptr;
}

std::shared_ptr<GfxFont> woxPDFFontStore::font(XRef* xref, const char* tag, Ref ref, Object dict) {
    Key key{ref.num, ref.gen, tag};
    if (const auto found = index_.find(key); found != index_.end()) {
        lru_.splice(lru_.begin(), lru_, found->second);
        return found->second->font;
    }
    // A font that was kept when its dictionary was looked at, and was dropped since for the fonts built before it.
    if (!dict.isDict()) {
        dict = xref->fetch(ref);
        if (!dict.isDict()) return nullptr;
    }
    // As the library's font dictionary builds it: a font it cannot use counts as none.
    holdObjectsOf(xref, dict);
    const std::vector<std::pair<Ref, Object>> programs = holdInflatedPrograms(xref, dict);
    std::shared_ptr<GfxFont> made = GfxFont::makeFont(xref, tag, ref, dict.getDict());
    for (const auto& [program, inflated] : programs) letGoOfObject(*xref, program, inflated);
    if (made && !made->isOk()) made.reset();
    lru_.push_front({key, made, std::move(dict)});
    index_.emplace(std::move(key), lru_.begin());
    if (lru_.size() > kKeptFonts) {
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return made;
}

std::vector<std::shared_ptr<GfxFont>> woxPDFFontStore::fontsOf(XRef* xref, Dict* fonts) {
    if (!xref || !fonts) return {};
    // Every entry must be a font object before any is built. A font kept was one, and its object is not read again:
    // a font dictionary with its widths and encoding takes longer to read than its text takes to convert.
    const auto count = static_cast<size_t>(std::max(fonts->getLength(), 0));
    std::vector<Object> dicts(count);
    for (size_t i = 0; i < count; ++i) {
        const Object& value = fonts->getValNF(static_cast<int>(i));
        if (!value.isRef()) return {};
        const Ref ref = value.getRef();
        if (index_.contains(Key{ref.num, ref.gen, fonts->getKey(static_cast<int>(i))})) continue;
        dicts[i] = readAheadDocument_ == document_ ? readAheadOf(ref) : Object();
        if (!dicts[i].isDict()) dicts[i] = value.fetch(xref);
        if (!dicts[i].isDict()) return {};
    }
    std::vector<std::shared_ptr<GfxFont>> built;
    built.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const int entry = static_cast<int>(i);
        built.push_back(font(xref, fonts->getKey(entry), fonts->getValNF(entry).getRef(), std::move(dicts[i])));
    }
    return built;
}

void woxPDFFontStore::readAhead(const PDFDoc* document, std::vector<std::pair<Ref, Object>> fonts) {
    readAheadDocument_ = document;
    readAhead_ = std::move(fonts);
}

Object woxPDFFontStore::readAheadOf(Ref ref) const {
    for (const auto& [read, dict] : readAhead_) {
        if (read == ref && dict.isDict()) return dict.copy();
    }
    return Object();
}

Object woxPDFFontStore::dictOf(const PDFDoc* document, Ref ref) const {
    if (!document || document != document_) return Object();
    for (const Entry& entry : lru_) {
        if (std::get<0>(entry.key) == ref.num && std::get<1>(entry.key) == ref.gen && entry.dict.isDict()) {
            return entry.dict.copy();
        }
    }
    return Object();
}

std::unique_ptr<Gfx> woxPDFFontStore::createGfx(Page& page, OutputDev& device, const woxPageSliceRequest& request,
                                                XRef* xref) {
    Dict* resources = page.getResourceDict();
    Object fontsEntry = resources ? resources->lookup("Font") : Object();
    std::vector<std::shared_ptr<GfxFont>> fonts =
        fontsEntry.isDict() ? fontsOf(xref, fontsEntry.getDict()) : std::vector<std::shared_ptr<GfxFont>>();
    if (fonts.empty()) {
        std::unique_ptr<Gfx> gfx(page.createGfx(&device, request.hDPI, request.vDPI, request.rotate,
                                                request.useMediaBox, request.crop, request.sliceX, request.sliceY,
                                                request.sliceW, request.sliceH, request.printing, request.abortCheck,
                                                request.abortCheckData, xref));
        letGoOfFontSetUp();
        return gfx;
    }

    // As `Page::createGfx` makes it, over the page's resources with an empty font dictionary, which the fonts of the
    // store then fill; the device starts the page meanwhile and may read the page's own resources.
    const int rotate = ((request.rotate + page.getRotate()) % 360 + 360) % 360;
    PDFRectangle box;
    bool crop = request.crop;
    page.makeBox(request.hDPI, request.vDPI, rotate, request.useMediaBox, device.upsideDown(), request.sliceX,
                 request.sliceY, request.sliceW, request.sliceH, &box, &crop);
    const Object withoutFonts(resources->copy(xref));
    withoutFonts.getDict()->set("Font", Object(new Dict(xref)));
    auto gfx = std::make_unique<Gfx>(page.getDoc(), &device, page.getNum(), withoutFonts.getDict(), request.hDPI,
                                     request.vDPI, &box, crop ? page.getCropBox() : nullptr, rotate, request.abortCheck,
                                     request.abortCheckData, xref);
    // The device has started the page and set its fonts up by now, whichever device it is.
    letGoOfFontSetUp();
    GfxResources* drawing = (*gfx).*memberOf(GfxResourcesTag{});
    GfxFontDict* fontDict = drawing ? drawing->*memberOf(FontDictTag{}) : nullptr;
    // The library makes a font dictionary of every /Font entry; a page without one would draw no text.
    if (!fontDict) throw std::logic_error("the PDF library made no font dictionary of the page's resources");
    (*fontDict).*memberOf(FontsTag{}) = std::move(fonts);
    return gfx;
}
