// Objects read from the file's bytes are the library's own to the bit, and whatever the library reads otherwise or
// warns of is left to it.
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <XRef.h>
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/Parser/PDFParser/woxPDFObjectReader.h"
#include "tests/support/PdfText.h"

namespace {

/// Whether two objects are alike to the bit, with their entries in the same order.
bool alike(const Object& one, const Object& other) {
    if (one.getType() != other.getType()) return false;
    switch (one.getType()) {
    case objBool: return one.getBool() == other.getBool();
    case objInt: return one.getInt() == other.getInt();
    case objInt64: return one.getInt64() == other.getInt64();
    case objReal: {
        const double a = one.getReal(), b = other.getReal();
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case objString: return one.getString()->toStr() == other.getString()->toStr();
    case objName: return std::strcmp(one.getName(), other.getName()) == 0;
    case objRef: return one.getRef() == other.getRef();
    case objArray:
        if (one.arrayGetLength() != other.arrayGetLength()) return false;
        for (int i = 0; i < one.arrayGetLength(); ++i) {
            if (!alike(one.arrayGetNF(i), other.arrayGetNF(i))) return false;
        }
        return true;
    case objDict:
        if (one.dictGetLength() != other.dictGetLength()) return false;
        for (int i = 0; i < one.dictGetLength(); ++i) {
            if (std::strcmp(one.dictGetKey(i), other.dictGetKey(i)) != 0) return false;
            if (!alike(one.dictGetValNF(i), other.dictGetValNF(i))) return false;
        }
        return true;
    case objCmd: return std::strcmp(one.getCmd(), other.getCmd()) == 0;
    case objStream: return false;
    default: return true;
    }
}

std::string manyNumbers() {
    std::string numbers = "[";
    for (int i = 0; i < 3000; ++i) numbers += " " + std::to_string(i * 7) + ".25";
    return numbers + " ]";
}

TEST(ObjectReader, ReadsObjectsFromTheFileAsTheLibraryDoesAndLeavesItTheRest) {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    const struct {
        const char* name;
        std::string body;
        bool read;
    } cases[] = {
        {"a link annotation",
         "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [62.61 628.48 140.43 640.98] "
         "/A << /S /GoTo /D (section.1) >> /H /I >>",
         true},
        {"references among numbers", "[1 0 R 2 0 R 3 4 5 0 R 6]", true},
        {"numbers ending where a reference would", "<< /A [1 2 0 /C 3 0] /D 4 >>", true},
        {"a reference alone", "3 0 R", true},
        {"numbers of every form", "[0 -7 +7 .5 -.5 4. 0.1234567 -12.000001 2147483647]", true},
        {"strings with escapes and nested parentheses", "[(a\\(b\\)c\\n\\101\\0) (x (nested) y) <4a4B 4> <> ()]", true},
        {"comments between tokens", "<< /A % a comment\n 1 /B [2 %another\n 3] >>", true},
        {"empty containers and keywords", "<< /A [] /B << >> /C null /D true /E false >>", true},
        {"a dictionary after its key", "<< /Kids [<< /Limits [(a) (b)] /Names [(a) 7 0 R (b) 8 0 R] >>] >>", true},
        {"an object larger than the first read", manyNumbers(), true},
        {"a name with an escape", "<< /A#20B 1 >>", false},
        {"a number beyond 32 bits", "[12345678901]", false},
        {"a reference to object 0", "[0 0 R]", false},
        {"a key that is no name", "<< 1 2 >>", false},
        {"an operator among the values", "[1 foo 2]", false},
        {"a string with a raw carriage return", "(one\rtwo)", false},
        {"a character the lexer warns of after the object", "5 endobj )", false},
        {"nesting deeper than any document needs", std::string(40, '[') + std::string(40, ']'), false},
    };
    for (const auto& [name, body, read] : cases) {
        SCOPED_TRACE(name);
        test::PdfText pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [] /Count 0 >>");
        const Ref ref{pdf.add(body), 0};
        const std::string text = pdf.text();
        PDFDoc document(new MemStream(text.data(), 0, static_cast<Goffset>(text.size()), Object(objNull)));
        ASSERT_TRUE(document.isOk());
        XRef& xref = *document.getXRef();

        const std::optional<Object> ours = readObjectFromFile(xref, ref);
        const Object fetched = fetchObject(xref, Object(ref));
        const Object libraries = xref.fetch(ref);
        EXPECT_EQ(ours.has_value(), read);
        if (ours) {
            EXPECT_TRUE(alike(*ours, libraries));
        }
        EXPECT_TRUE(alike(fetched, libraries));
    }
}

TEST(ObjectReader, LeavesStreamsAndHeldObjectsToTheLibrary) {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [] /Count 0 >>");
    const Ref stream{pdf.addStream("/Type /XObject", "data"), 0};
    const Ref plain{pdf.add("<< /A 1 >>"), 0};
    const std::string text = pdf.text();
    PDFDoc document(new MemStream(text.data(), 0, static_cast<Goffset>(text.size()), Object(objNull)));
    ASSERT_TRUE(document.isOk());
    XRef& xref = *document.getXRef();

    EXPECT_FALSE(readObjectFromFile(xref, stream));
    EXPECT_TRUE(fetchObject(xref, Object(stream)).isStream());
    // Another generation, and an object held in the table, whose holder may have changed it.
    EXPECT_FALSE(readObjectFromFile(xref, Ref{plain.num, 1}));
    ASSERT_TRUE(readObjectFromFile(xref, plain));
    Object changed(new Dict(&xref));
    changed.dictAdd("B", Object(2));
    xref.setModifiedObject(&changed, plain);
    EXPECT_FALSE(readObjectFromFile(xref, plain));
    EXPECT_TRUE(fetchObject(xref, Object(plain)).dictLookup("B").isInt());
}

}  // namespace
