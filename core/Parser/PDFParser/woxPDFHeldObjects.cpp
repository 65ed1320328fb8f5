#include "core/Parser/PDFParser/woxPDFHeldObjects.h"

#include <Object.h>
#include <XRef.h>

void holdObject(XRef& xref, const Ref ref, const Object& object) {
    if (ref.num < 0 || ref.num >= xref.getNumObjects()) return;
    XRefEntry* entry = xref.getEntry(ref.num, false);
    // A reference of another generation names no object of an entry read from the table, and must stay so.
    if (!entry || (entry->type == xrefEntryUncompressed && entry->gen != ref.gen)) return;
    if (entry->obj.isNull()) entry->obj = object.copy();
}

void holdCatalog(XRef& xref) {
    // A damaged file may have its table rebuilt while the catalog is read, which may change the catalog's number.
    const Object catalog = xref.getCatalog();
    if (catalog.isDict()) holdObject(xref, xref.getRoot(), catalog);
}
