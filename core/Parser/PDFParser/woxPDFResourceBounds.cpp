#include "core/Parser/PDFParser/woxPDFResourceBounds.h"

#include <Object.h>

#include <Array.h>
#include <Dict.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Parser/PDFParser/woxFlateInflater.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "pdfext/woxPDFStream.h"

namespace {

/// Deeper nesting of forms in forms than this is not followed; the decoder's own bound answers there.
constexpr int kDeepestNesting = 16;

/// The /Filter name or any name of a /Filter array is JPXDecode.
bool isJPEG2000(Dict* dict) {
    Object filter = dict->lookup("Filter");
    if (filter.isName("JPXDecode")) return true;
    if (!filter.isArray()) return false;
    for (int i = 0; i < filter.arrayGetLength(); ++i) {
        if (filter.arrayGet(i).isName("JPXDecode")) return true;
    }
    return false;
}

/// What a stream of each kind may inflate to: more than any real one needs.
constexpr size_t kMaxProfileBytes = size_t{16} << 20;
constexpr size_t kMaxFontProgramBytes = size_t{64} << 20;
constexpr size_t kMaxToUnicodeBytes = size_t{16} << 20;

constexpr const char* kFontPrograms[] = {"FontFile", "FontFile2", "FontFile3"};

/// What a stream may inflate to in one call, beyond which the library reads it in pieces that it keeps nowhere: room
/// for any usual font program or profile, and no more than a page's own objects take.
constexpr size_t kMostInflatedAtOnce = size_t{4} << 20;

/// An empty stream with the dictionary of `stream`, but for its filters.
Object emptied(XRef* xref, Object& stream) {
    static constexpr char kNoData[] = "";
    Dict* dict = stream.streamGetDict()->copy(xref);
    dict->remove("Filter");
    dict->remove("DecodeParms");
    dict->set("Length", Object(0));
    return Object(static_cast<Stream*>(new MemStream(kNoData, 0, 0, Object(dict))));
}

/// A form that draws nothing, in place of an image that is left out.
Object emptyForm(XRef* xref) {
    static constexpr char kNoContent[] = "";
    auto* dict = new Dict(xref);
    dict->add("Type", Object(objName, "XObject"));
    dict->add("Subtype", Object(objName, "Form"));
    auto* box = new Array(xref);
    for (int corner = 0; corner < 4; ++corner) box->add(Object(0));
    dict->add("BBox", Object(box));
    dict->add("Length", Object(0));
    return Object(static_cast<Stream*>(new MemStream(kNoContent, 0, 0, Object(dict))));
}

class CodestreamBound {
public:
    CodestreamBound(XRef* xref, const std::string& pageLabel, const std::function<void()>& leftOut,
                    woxCheckedObjects& visited, const std::function<void(Ref, const Object&)>& fontRead)
        : xref_(xref), pageLabel_(pageLabel), leftOut_(leftOut), visited_(visited), fontRead_(fontRead) {}

    void inResources(Dict* resources, int depth) {
        if (!resources || depth > kDeepestNesting) return;
        forEachEntry(resources, "XObject", [&](const Object& entry, Object& xobject) {
            if (!xobject.isStream()) return;
            Dict* dict = xobject.streamGetDict();
            const Object subtype = dict->lookup("Subtype");
            if (subtype.isName("Image")) return inImage(entry, xobject);
            if (subtype.isName("Form")) inDrawing(xobject, depth);
        });
        forEachEntry(resources, "Font", [&](const Object& entry, Object& font) {
            if (depth == 0 && fontRead_ && entry.isRef() && font.isDict()) fontRead_(entry.getRef(), font);
            inFont(font);
        });
        forEachEntry(resources, "ColorSpace", [&](const Object&, Object& space) { inColourSpace(space); });
        forEachEntry(resources, "Pattern", [&](const Object&, Object& pattern) { inDrawing(pattern, depth); });
        forEachEntry(resources, "ExtGState", [&](const Object&, Object& state) {
            if (!state.isDict()) return;
            const Object mask = state.dictLookup("SMask");
            if (!mask.isDict()) return;
            Object group = mask.dictLookup("G");
            inDrawing(group, depth);
        });
    }

private:
    void inDrawing(Object& stream, int depth) {
        if (!stream.isStream()) return;
        const Object resources = stream.streamGetDict()->lookup("Resources");
        if (resources.isDict()) inResources(resources.getDict(), depth + 1);
    }

    /// A font's programs and ToUnicode map, and those of the font that a composite font is made of.
    void inFont(Object& font) {
        if (!font.isDict()) return;
        Dict* dict = font.getDict();
        bound(dict, "ToUnicode", kMaxToUnicodeBytes, "ToUnicode map");
        Object descriptor = dict->lookup("FontDescriptor");
        if (descriptor.isDict()) {
            for (const char* program : kFontPrograms) {
                bound(descriptor.getDict(), program, kMaxFontProgramBytes, "font program");
            }
        }
        Object descendants = dict->lookup("DescendantFonts");
        if (descendants.isArray() && descendants.arrayGetLength() > 0 && depthOfFonts_ == 0) {
            Object descendant = descendants.arrayGet(0);
            ++depthOfFonts_;
            inFont(descendant);
            --depthOfFonts_;
        }
    }

    /// The profile of an ICC-based colour space, [/ICCBased stream], given alone or as the base of an indexed one.
    void inColourSpace(Object& space) {
        if (!space.isArray() || space.arrayGetLength() < 2) return;
        const Object family = space.arrayGet(0);
        if (family.isName("Indexed")) {
            Object base = space.arrayGet(1);
            if (depthOfSpaces_++ == 0) inColourSpace(base);
            --depthOfSpaces_;
            return;
        }
        if (!family.isName("ICCBased")) return;
        const Object entry = space.arrayGetNF(1).copy();
        if (!entry.isRef() || seen(entry)) return;
        Object profile = space.arrayGet(1);
        boundStream(entry, profile, kMaxProfileBytes, "ICC profile");
    }

    /// The stream under `key` of the dictionary, given by reference.
    void bound(Dict* dict, const char* key, size_t most, const char* what) {
        const Object entry = dict->lookupNF(key).copy();
        if (!entry.isRef() || seen(entry)) return;
        Object stream = dict->lookup(key);
        boundStream(entry, stream, most, what);
    }

    void boundStream(const Object& entry, Object& stream, size_t most, const char* what) {
        if (!stream.isStream() || inflatesWithin(*stream.getStream(), most)) return;
        const Object empty = emptied(xref_, stream);
        xref_->setModifiedObject(&empty, entry.getRef());
        leftOut_();
        warnLineAndLog(LogFlag::General,
                       "Warning! The %s of object %d on %s inflates to more than %zu MiB and is left out", what,
                       entry.getRefNum(), pageLabel_.c_str(), most >> 20);
    }

    /// The library inflates a byte at a time: most streams inflate whole in one call, in a room reused for each.
    bool inflatesWithin(Stream& stream, size_t most) {
        inflated_.clear();
        return inflater_.inflate(stream, inflated_, std::min(most, kMostInflatedAtOnce)) || decodesWithin(stream, most);
    }

    /// An image, with its colour space and its soft mask, which is an image of its own.
    void inImage(const Object& entry, Object& image) {
        Dict* dict = image.streamGetDict();
        Object space = dict->lookup("ColorSpace");
        inColourSpace(space);
        const Object maskEntry = dict->lookupNF("SMask").copy();
        if (maskEntry.isRef() && !seen(maskEntry)) {
            Object mask = dict->lookup("SMask");
            if (mask.isStream()) inImage(maskEntry, mask);
        }
        if (!isJPEG2000(dict) || !entry.isRef()) return;
        const std::string what = pdfimage::imageLabel(entry.getRefNum());
        if (pdfimage::admitsCodestream(image.getStream(), what, pageLabel_.c_str())) return;
        const Object empty = emptyForm(xref_);
        xref_->setModifiedObject(&empty, entry.getRef());
        leftOut_();
    }

    /// Whether the entry was seen before; an entry given directly is always new.
    bool seen(const Object& entry) {
        if (!entry.isRef()) return false;
        return !visited_.insert({entry.getRefNum(), entry.getRefGen()}).second;
    }

    template <typename Visit>
    void forEachEntry(Dict* resources, const char* category, Visit visit) {
        const Object entries = resources->lookup(category);
        if (!entries.isDict()) return;
        for (int i = 0; i < entries.dictGetLength(); ++i) {
            const Object entry = entries.dictGetValNF(i).copy();
            if (seen(entry)) continue;
            Object value = entries.dictGetVal(i);
            visit(entry, value);
        }
    }

    XRef* xref_;
    const std::string& pageLabel_;
    const std::function<void()>& leftOut_;
    woxCheckedObjects& visited_;
    const std::function<void(Ref, const Object&)>& fontRead_;
    int depthOfFonts_ = 0;
    int depthOfSpaces_ = 0;
    woxFlateInflater inflater_;
    woxInflatedBytes inflated_;
};

}  // namespace

void leaveOutUnboundedResources(PDFDoc& document, Page& page, const std::string& pageLabel,
                                const std::function<void()>& leftOut, woxCheckedObjects& checked,
                                const std::function<void(Ref, const Object&)>& fontRead) {
    CodestreamBound(document.getXRef(), pageLabel, leftOut, checked, fontRead).inResources(page.getResourceDict(), 0);
}
