#include "core/Parser/PDFParser/woxPDFFormFields.h"

#include <Catalog.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <XRef.h>

#include <unordered_set>
#include <vector>

namespace {

/// Holds dictionaries in the library's table; each object is looked at once, so that a tree that names a field twice
/// or loops back costs no more than one that does not.
class FieldHolder {
public:
    explicit FieldHolder(XRef& xref) : xref_(xref) {}

    /// The dictionary that `ref` names, or null when it names none or was looked at before.
    Object visit(const Object& ref) {
        if (!ref.isRef() || !seen_.insert(ref.getRef().num).second) return Object(objNull);
        Object object = ref.fetch(&xref_);
        return object.isDict() ? std::move(object) : Object(objNull);
    }

    void hold(const Object& ref, const Object& dictionary) {
        const int number = ref.getRef().num;
        if (number < 0 || number >= xref_.getNumObjects()) return;
        XRefEntry* entry = xref_.getEntry(number, false);
        // An object that the library holds already may be one that it changed.
        if (entry && entry->obj.isNull()) entry->obj = dictionary.copy();
    }

private:
    XRef& xref_;
    std::unordered_set<int> seen_;
};

}  // namespace

void holdFormFieldParents(PDFDoc& document) {
    XRef* xref = document.getXRef();
    Catalog* catalog = document.getCatalog();
    const Object* form = catalog ? catalog->getAcroForm() : nullptr;
    if (!xref || !form || !form->isDict()) return;
    const Object roots = form->dictLookup("Fields");
    if (!roots.isArray()) return;

    FieldHolder holder(*xref);
    std::vector<Object> waiting;
    for (int i = roots.arrayGetLength() - 1; i >= 0; --i) waiting.push_back(roots.arrayGetNF(i).copy());
    while (!waiting.empty()) {
        const Object ref = std::move(waiting.back());
        waiting.pop_back();
        const Object field = holder.visit(ref);
        if (field.isNull()) continue;
        const Object kids = field.dictLookup("Kids");
        if (!kids.isArray()) continue;
        holder.hold(ref, field);
        for (int i = kids.arrayGetLength() - 1; i >= 0; --i) waiting.push_back(kids.arrayGetNF(i).copy());
    }
}

void holdWidgetParents(PDFDoc& document, Page& page) {
    XRef* xref = document.getXRef();
    if (!xref) return;
    const Object annotations = page.getAnnotsObject(xref);
    if (!annotations.isArray()) return;

    FieldHolder holder(*xref);
    for (int i = 0; i < annotations.arrayGetLength(); ++i) {
        const Object annotation = annotations.arrayGet(i);
        if (!annotation.isDict() || !annotation.dictLookup("Subtype").isName("Widget")) continue;
        Object ref = annotation.dictLookupNF("Parent").copy();
        for (Object parent = holder.visit(ref); !parent.isNull(); parent = holder.visit(ref)) {
            holder.hold(ref, parent);
            ref = parent.dictLookupNF("Parent").copy();
        }
    }
}
