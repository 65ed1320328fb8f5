// An object held for the library is let go of only while the library still holds it as read: what it changed, and
// what another holder keeps, stays in its table.
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <XRef.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/Parser/PDFParser/woxPDFHeldObjects.h"
#include "tests/support/PdfText.h"

namespace {

/// A one-page document whose object 4 is an annotation with a /Contents of "as read".
std::string pageWithAnnotation() {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>");
    pdf.add("<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /Contents (as read) >>");
    return pdf.text();
}

std::string contentsOf(const Object& annotation) {
    const Object contents = annotation.isDict() ? annotation.dictLookup("Contents") : Object();
    return contents.isString() ? contents.getString()->toStr() : std::string();
}

TEST(HeldObjects, AreLetGoOfOnlyWhileTheLibraryHoldsThemAsRead) {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    const struct {
        const char* name;
        /// What happens to the entry between holding and letting go.
        void (*meanwhile)(XRef& xref, Ref ref);
        bool letGo;
        const char* contents;
    } cases[] = {
        {"held as read", [](XRef&, Ref) {}, true, "as read"},
        {"changed by the library",
         [](XRef& xref, Ref ref) {
             Object changed = xref.fetch(ref).copy();
             changed.dictSet("Contents", Object(new GooString("changed")));
             xref.setModifiedObject(&changed, ref);
         },
         false, "changed"},
        {"held anew by another",
         [](XRef& xref, Ref ref) {
             xref.getEntry(ref.num)->obj.setToNull();
             ASSERT_TRUE(holdObject(xref, ref, xref.fetch(ref)));
         },
         false, "as read"},
    };
    const std::string text = pageWithAnnotation();
    for (const auto& [name, meanwhile, letGo, contents] : cases) {
        SCOPED_TRACE(name);
        PDFDoc document(new MemStream(text.data(), 0, static_cast<Goffset>(text.size()), Object(objNull)));
        ASSERT_TRUE(document.isOk());
        XRef& xref = *document.getXRef();
        const Ref ref{4, 0};
        const Object read = xref.fetch(ref);
        ASSERT_TRUE(holdObject(xref, ref, read));
        EXPECT_FALSE(holdObject(xref, ref, xref.fetch(ref))) << "an entry that holds an object is left as it is";
        meanwhile(xref, ref);
        const Object held = xref.getEntry(ref.num)->obj.copy();

        letGoOfObject(xref, ref, read);
        EXPECT_EQ(xref.getEntry(ref.num)->obj.isNull(), letGo);
        if (!letGo) {
            EXPECT_EQ(xref.getEntry(ref.num)->obj.getDict(), held.getDict());
        }
        EXPECT_EQ(contentsOf(xref.fetch(ref)), contents);
    }
}

}  // namespace
