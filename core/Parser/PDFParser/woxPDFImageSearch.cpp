#include "core/Parser/PDFParser/woxPDFImageSearch.h"

#include <Annot.h>
#include <Catalog.h>
#include <Dict.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <span>
#include <utility>

#include "core/Parser/PDFParser/woxIPSPageContents.h"

namespace {

/// Deeper nesting of forms in forms than this is taken for a possible image rather than followed.
constexpr int kDeepestNesting = 16;

bool isDelimiter(unsigned char c) {
    return std::strchr(" \t\r\n\f\v()<>[]{}/%", c) != nullptr || c == '\0';
}

/// Finds the operator that begins an inline image, "BI" standing alone, across the pieces of a content stream.
/// Text that merely holds the letters may also be taken for it, which only costs the speed.
class InlineImageScanner {
public:
    void feed(std::span<const unsigned char> bytes) {
        for (const unsigned char c : bytes) {
            if (std::exchange(pending_, false) && isDelimiter(c)) found_ = true;
            if (previous_[1] == 'B' && c == 'I' && isDelimiter(previous_[0])) pending_ = true;
            previous_ = {previous_[1], c};
        }
    }
    bool found() const { return found_ || pending_; }

private:
    std::array<unsigned char, 2> previous_{' ', ' '};
    bool pending_ = false;
    bool found_ = false;
};

class ImageSearch {
public:
    bool inResources(Dict* resources, int depth) {
        if (!resources) return false;
        if (depth > kDeepestNesting) return true;
        return inXObjects(resources, depth) || inPatterns(resources, depth) || inSoftMasks(resources, depth) ||
               hasType3Font(resources);
    }

    /// A drawing of its own, a form or a tiling pattern: its content, then its resources.
    bool inDrawing(Object& stream, int depth) {
        if (!stream.isStream()) return false;
        if (holdsInlineImage(*stream.getStream())) return true;
        const Object resources = stream.streamGetDict()->lookup("Resources");
        return resources.isDict() && inResources(resources.getDict(), depth + 1);
    }

private:
    /// Whether the entry was seen before; an entry given directly is always new.
    bool seen(const Object& entry) {
        if (!entry.isRef()) return false;
        const Ref ref = entry.getRef();
        return !visited_.insert({ref.num, ref.gen}).second;
    }

    template <typename Visit>
    bool anyEntry(Dict* resources, const char* category, Visit visit) {
        const Object entries = resources->lookup(category);
        if (!entries.isDict()) return false;
        for (int i = 0; i < entries.dictGetLength(); ++i) {
            if (seen(entries.dictGetValNF(i))) continue;
            Object value = entries.dictGetVal(i);
            if (visit(value)) return true;
        }
        return false;
    }

    bool inXObjects(Dict* resources, int depth) {
        return anyEntry(resources, "XObject", [&](Object& xobject) {
            if (!xobject.isStream()) return false;
            const Object subtype = xobject.streamGetDict()->lookup("Subtype");
            if (subtype.isName("Image")) return true;
            return subtype.isName("Form") && inDrawing(xobject, depth);
        });
    }

    bool inPatterns(Dict* resources, int depth) {
        return anyEntry(resources, "Pattern", [&](Object& pattern) { return inDrawing(pattern, depth); });
    }

    bool inSoftMasks(Dict* resources, int depth) {
        return anyEntry(resources, "ExtGState", [&](Object& state) {
            if (!state.isDict()) return false;
            const Object mask = state.dictLookup("SMask");
            if (!mask.isDict()) return false;
            Object group = mask.dictLookup("G");
            return inDrawing(group, depth);
        });
    }

    bool hasType3Font(Dict* resources) {
        return anyEntry(resources, "Font",
                        [](Object& font) { return font.isDict() && font.dictLookup("Subtype").isName("Type3"); });
    }

    static bool holdsInlineImage(Stream& stream) {
        InlineImageScanner scanner;
        std::array<unsigned char, 16384> buffer;
        stream.reset();
        for (int read = 0; (read = stream.doGetChars(static_cast<int>(buffer.size()), buffer.data())) > 0;) {
            scanner.feed(std::span(buffer.data(), static_cast<size_t>(read)));
            if (scanner.found()) break;
        }
        stream.close();
        return scanner.found();
    }

    std::set<std::pair<int, int>> visited_;
};

}  // namespace

bool drawsFormFields(PDFDoc& document, Page& page) {
    Annots* annots = page.getAnnots();
    Catalog* catalog = document.getCatalog();
    if (!annots || !catalog) return false;
    return std::ranges::any_of(annots->getAnnots(), [catalog](Annot* annot) {
        return annot && annot->getType() == Annot::typeWidget && catalog->getFormType() != Catalog::NoForm;
    });
}

namespace {

bool contentHoldsInlineImage(woxIPSPageContents& contents) {
    InlineImageScanner scanner;
    const std::span<const char> text = contents.text();
    scanner.feed(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    return scanner.found();
}

}  // namespace

bool mayDrawImage(PDFDoc& document, Page& page, woxIPSPageContents& contents) {
    XRef* xref = document.getXRef();
    if (!xref) return true;
    if (!contents.inflate(page, xref)) return true;
    const bool inline_ = contentHoldsInlineImage(contents);
    contents.release();
    if (inline_) return true;
    ImageSearch search;
    return search.inResources(page.getResourceDict(), 0);
}
