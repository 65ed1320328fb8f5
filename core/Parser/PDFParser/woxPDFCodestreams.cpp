#include "core/Parser/PDFParser/woxPDFCodestreams.h"

#include <Object.h>

#include <Array.h>
#include <Dict.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>

#include <set>
#include <utility>

#include "core/Parser/PDFParser/woxPDFImageFacts.h"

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
    CodestreamBound(XRef* xref, const std::string& pageLabel, const std::function<void()>& leftOut)
        : xref_(xref), pageLabel_(pageLabel), leftOut_(leftOut) {}

    void inResources(Dict* resources, int depth) {
        if (!resources || depth > kDeepestNesting) return;
        forEachEntry(resources, "XObject", [&](const Object& entry, Object& xobject) {
            if (!xobject.isStream()) return;
            Dict* dict = xobject.streamGetDict();
            const Object subtype = dict->lookup("Subtype");
            if (subtype.isName("Image")) return inImage(entry, xobject);
            if (subtype.isName("Form")) inDrawing(xobject, depth);
        });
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

    /// An image, with its soft mask, which is an image of its own.
    void inImage(const Object& entry, Object& image) {
        Dict* dict = image.streamGetDict();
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
    std::set<std::pair<int, int>> visited_;
};

}  // namespace

void leaveOutUnboundedCodestreams(PDFDoc& document, Page& page, const std::string& pageLabel,
                                  const std::function<void()>& leftOut) {
    CodestreamBound(document.getXRef(), pageLabel, leftOut).inResources(page.getResourceDict(), 0);
}
