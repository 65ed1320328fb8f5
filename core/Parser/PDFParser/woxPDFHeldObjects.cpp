#include "core/Parser/PDFParser/woxPDFHeldObjects.h"

#include <Object.h>
#include <XRef.h>

namespace {

/// The entry of the table that `ref` names, if any.
XRefEntry* entryOf(XRef& xref, const Ref ref) {
    if (ref.num < 0 || ref.num >= xref.getNumObjects()) return nullptr;
    XRefEntry* entry = xref.getEntry(ref.num, false);
    // A reference of another generation names no object of an entry read from the table, and must stay so.
    if (!entry || (entry->type == xrefEntryUncompressed && entry->gen != ref.gen)) return nullptr;
    return entry;
}

/// Whether two objects are one dictionary, array or stream, shared rather than equal.
bool sameContainer(const Object& one, const Object& other) {
    if (one.isDict() && other.isDict()) return one.getDict() == other.getDict();
    if (one.isStream() && other.isStream()) return one.getStream() == other.getStream();
    if (one.isArray() && other.isArray()) return one.getArray() == other.getArray();
    return false;
}

}  // namespace

bool holdObject(XRef& xref, const Ref ref, const Object& object) {
    XRefEntry* entry = entryOf(xref, ref);
    if (!entry) return false;
    if (!entry->obj.isNull()) return false;
    entry->obj = object.copy();
    return true;
}

void letGoOfObject(XRef& xref, const Ref ref, const Object& object) {
    XRefEntry* entry = entryOf(xref, ref);
    if (!entry || entry->getFlag(XRefEntry::Updated) || !sameContainer(entry->obj, object)) return;
    entry->obj.setToNull();
}

void holdCatalog(XRef& xref) {
    // A damaged file may have its table rebuilt while the catalog is read, which may change the catalog's number.
    const Object catalog = xref.getCatalog();
    if (catalog.isDict()) holdObject(xref, xref.getRoot(), catalog);
}
