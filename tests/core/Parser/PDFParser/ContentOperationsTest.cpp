// The library's objects before its arrays, whose header needs them whole.
#include <Object.h>

#include <Array.h>
#include <Dict.h>
#include <Parser.h>
#include <Stream.h>
#include <gmock/gmock.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Parser/PDFParser/woxPDFContentOperations.h"

namespace {

using namespace std::literals;

/// An operator as it reaches the drawing state: its name, operands and the position the library gives meanwhile.
struct Step {
    std::string command;
    std::vector<std::string> operands;
    Goffset position;

    bool operator==(const Step&) const = default;
};

void PrintTo(const Step& step, std::ostream* out) {
    *out << step.command << " @" << step.position << " (";
    for (const std::string& operand : step.operands) *out << operand << ' ';
    *out << ')';
}

/// The object with its type and every bit of its value, so that two reads of a number compare to the bit.
std::string describe(const Object& object) {
    switch (object.getType()) {
    case objBool: return object.getBool() ? "true" : "false";
    case objInt: return "int " + std::to_string(object.getInt());
    case objReal: return "real " + std::to_string(std::bit_cast<uint64_t>(object.getReal()));
    case objString: return "string " + object.getString()->toStr();
    case objHexString: return "hex " + object.getHexString()->toStr();
    case objName: return std::string("name ") + object.getName();
    case objNull: return "null";
    case objArray: {
        std::string text = "[";
        for (int i = 0; i < object.arrayGetLength(); ++i) text += describe(object.arrayGetNF(i)) + ",";
        return text + "]";
    }
    case objDict: {
        std::string text = "<<";
        for (int i = 0; i < object.dictGetLength(); ++i) {
            text += std::string(object.dictGetKey(i)) + "=" + describe(object.dictGetValNF(i)) + ",";
        }
        return text + ">>";
    }
    default: return "type " + std::to_string(object.getType());
    }
}

/// Each piece as a stream of its own over one text, as a page's inflated content is given to the library.
struct Content {
    explicit Content(std::vector<std::string_view> pieces) {
        for (const std::string_view piece : pieces) {
            if (!text.empty()) starts.push_back(text.size());
            text += piece;
        }
    }

    Object streams() const {
        auto* array = new Array(nullptr);
        Object object(array);
        size_t start = 0;
        for (size_t i = 0; i <= starts.size(); ++i) {
            const size_t end = i < starts.size() ? starts[i] : text.size();
            array->add(Object(static_cast<Stream*>(new MemStream(text.data(), static_cast<Goffset>(start),
                                                                 static_cast<Goffset>(end - start), Object(objNull)))));
            start = end;
        }
        return object;
    }

    std::string text;
    std::vector<size_t> starts;
};

std::vector<Step> libraryReads(const Content& content) {
    Object streams = content.streams();
    Parser parser(nullptr, &streams, false);
    std::vector<Step> steps;
    std::vector<std::string> operands;
    for (Object object = parser.getObj(); !object.isEOF(); object = parser.getObj()) {
        if (object.isCmd()) {
            steps.push_back({object.getCmd(), operands, parser.getPos()});
            operands.clear();
        } else {
            operands.push_back(describe(object));
        }
    }
    return steps;
}

std::vector<Step> ourReads(woxPDFContentOperations& operations) {
    std::vector<Step> steps;
    for (const auto& operation : operations.operations()) {
        Step step{operations.command(operation).getCmd(), {}, operation.position};
        for (uint32_t i = 0; i < operation.operandCount; ++i) {
            step.operands.push_back(describe(operations.operands()[operation.firstOperand + i]));
        }
        steps.push_back(step);
    }
    return steps;
}

TEST(ContentOperations, ReadsWhatTheLibraryReadsToTheBitWithItsPositions) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"q 1 0 0 -1 0 841.889 cm 0.5 0 0 rg 10 10 50 20 re f Q"},
        {"BT /F3 14 Tf 1 0 0 -1 0 11.97700024 Tm [(Statement)-250.5(AC27611)] TJ ET"},
        {"0.1 0.2 0.3 0.7 1.1 3.14159265358979 -0.000001 .5 -.25 5. -12. +7 +0.3 2147483647 -2147483647 0 0 1 6 d"},
        {"(a\\(b\\)c \\\\ \\n\\r\\t\\b\\f \\101\\60\\0017 (nested (twice)) \xE9) Tj"},
        {"<48656c6C6f> Tj <4 8 6\n5 6> Tj <> Tj <ABC> Tj"},
        {"/Span <</MCID 3 /Alt (x) /Nested << /A [1 2 [3 (y)] /B] >> /Flag true /None null>> BDC EMC"},
        {"5(abc)Tj/F1 12 Tf[1 2]0 d<</A 1>>BDC%comment\r\nEMC 1 0 0 1 0 0 cm"},
        {"% a comment first\n\t\f\r 1 w\0 2 J"sv},
        {"0 0 m 10", "0 l S"},
        {"1 0 0 RG", " 2 w 10 10 m 20 20 l", "\nS"},
        {"q 1 0 0 1 0 0 cm", "Q"},
        {"q", "Q", "q", "Q"},
        {"1 w S", "%comment running on", " still\n2 w S"},
        {"1 2 3 4 re f"},
        {"1 w /P <</MCID 0>> BDC EMC 0 J [(a)] TJ 1 J (b) Tj 2 J <41> Tj 0 j [1 2] 0 d"},
        {"q"},
        {""},
        {"(a(b(c)d)e) Tj (plain (nested) then \\(escaped\\) \\101) Tj (\\nfirst) Tj (last\\)) Tj"},
        {"[(a\\)b) 5 (c(d)e) -7.25 <4142> ()] TJ [] TJ"},
        {"[[1 [2 (a\\)b) []]] [] <41> [[[/N]]]] 0 d [3 4] 1 d"},
        {"1 w %a comment at the end"},
    };
    for (const auto& pieces : cases) {
        const Content content(pieces);
        SCOPED_TRACE(content.text);
        woxPDFContentOperations operations;
        ASSERT_TRUE(operations.read(content.text, content.starts, nullptr));
        EXPECT_EQ(ourReads(operations), libraryReads(content));
    }
}

TEST(ContentOperations, ReadsArraysLongerThanTheRoomTheyStartWith) {
    // A line of text as one array: strings long and short, with and without escapes, and kerning between them.
    std::string line = "BT [";
    for (int i = 0; i < 300; ++i) {
        line += i % 3 == 0 ? "(" + std::string(static_cast<size_t>(i % 40), 'a' + i % 26) + ")"
                           : "(w\\(" + std::to_string(i) + ")";
        line += " " + std::to_string(i % 7 - 3) + "." + std::to_string(i) + " ";
    }
    line += "] TJ [";
    for (int i = 0; i < 70; ++i) line += "[" + std::to_string(i) + " (" + std::to_string(i) + ")] ";
    line += "] 0 d ET";
    const Content content({line});
    woxPDFContentOperations operations;
    ASSERT_TRUE(operations.read(content.text, content.starts, nullptr));
    EXPECT_EQ(ourReads(operations), libraryReads(content));
}

TEST(ContentOperations, ReadsAContentAsIfAloneAfterOneLeftToTheLibraryMidway) {
    // The reader is kept from page to page; what a content left half read must not reach the next.
    const Content cut({"[(a) [1 2 [3] (b\\q)] TJ"});
    const Content dictionary({"/P << /A [1 (x) /B << /C [2] >>] /D 3 4 >> BDC"});
    const Content next({"[(c) [4] (d)] TJ /P <</MCID 1>> BDC EMC"});
    woxPDFContentOperations operations;
    for (const Content* before : {&cut, &dictionary}) {
        SCOPED_TRACE(before->text);
        ASSERT_FALSE(operations.read(before->text, before->starts, nullptr));
        ASSERT_TRUE(operations.read(next.text, next.starts, nullptr));
        EXPECT_EQ(ourReads(operations), libraryReads(next));
    }
}

TEST(ContentOperations, LeavesToTheLibraryWhatItReadsOtherwiseOrWarnsOf) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"BI /W 1 /H 1 /BPC 1 /IM true ID \x80 EI"},
        {"/Im1 Do 1 0 R"},
        {"1 2 3"},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 sc"},
        {"2147483648 w"},
        {"1.2-3 w"},
        {"- w"},
        {". w"},
        {"/A#20B gs"},
        {"/ gs"},
        {"(unterminated Tj"},
        {"(cut", ") Tj"},
        {"(a\\q) Tj"},
        {"(a\\\nb) Tj"},
        {"(a\rb) Tj"},
        {"(\\777) Tj"},
        {"<4G> Tj"},
        {"<41 Tj"},
        {"> w"},
        {") w"},
        {"{ w }"},
        {"] w"},
        {">> w"},
        {"[1 w] d"},
        {"<< 1 2 >> BDC"},
        {"<< /A >> BDC"},
        {"[1 2 d"},
        {"1 w", "<", "<>> BDC"},
        {std::string_view("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]] d")},
    };
    for (const auto& pieces : cases) {
        const Content content(pieces);
        SCOPED_TRACE(content.text);
        woxPDFContentOperations operations;
        EXPECT_FALSE(operations.read(content.text, content.starts, nullptr));
        EXPECT_TRUE(operations.operations().empty());
    }
}

}  // namespace
