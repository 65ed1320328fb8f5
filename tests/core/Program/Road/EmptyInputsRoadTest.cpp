// An input that holds no page converts to nothing: on every output the run ends with an error that says why, and
// leaves no file, rather than passing with nothing written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"
#include "tests/support/Process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct EmptyInput {
    const char* name;
    std::string data;
    bool lineData;
    int error;
    const char* message;
};

std::string pdfWithPageTree(const char* tree) {
    test::PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add(tree);
    return pdf.text();
}

std::string record(const std::string& text) {
    const size_t length = text.size() + 4;
    return std::string{static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), 0, 0} + text;
}

const std::string kEmptyDescriptor(4, '\0');

std::vector<EmptyInput> emptyInputs() {
    return {
        {"PDF whose page tree counts none", pdfWithPageTree("<< /Type /Pages /Kids [] /Count 0 >>"), false, 231,
         "The document has no pages"},
        {"PDF whose page tree has no kids", pdfWithPageTree("<< /Type /Pages /Count 0 >>"), false, 231,
         "The document has no pages"},
        {"line data of one empty descriptor", kEmptyDescriptor, true, 116,
         "empty RDW record descriptor at offset 0x0: the input ends before its first record"},
        {"line data whose records follow an empty descriptor",
         kEmptyDescriptor + record("1HELLO") + record(" WORLD") + record(" AGAIN"), true, 116,
         "empty RDW record descriptor at offset 0x0: the input ends before its first record"},
    };
}

const std::vector<std::vector<std::string>> kRoads = {{"-PDF"}, {"-PDFA"},  {"-AFP"},    {"-TIFF"},
                                                      {"-PNG"}, {"-ASCII"}, {"-of:HTML"}};

TEST(EmptyInputs, EndWithAnErrorAndNoFileOnEveryRoad) {
    for (const EmptyInput& input : emptyInputs()) {
        for (const std::vector<std::string>& road : kRoads) {
            SCOPED_TRACE(std::string(input.name) + " " + road.front());
            const test::Converter converter;
            std::vector<std::string> options = road;
            if (input.lineData) {
                const std::string bin = test::programPath("");
                options.push_back("-if:" + converter.dir.write("lines.ini",
                                                               "[Settings]\nInputFormat=LPD\nSpoolFileType=Report\n"
                                                               "ScriptProcedure=" +
                                                                   bin + "skarvel.pm\nCpPath=" + bin +
                                                                   "afpcp\nExtFontPath=" + bin +
                                                                   "extfont\n[Report]\nDEF=ASA,ASCII,RDW\n"
                                                                   "BODY=Report\n"));
            }
            const test::ProcessResult result =
                converter.convert(input.data, options, input.lineData ? "empty.txt" : "empty.pdf");
            EXPECT_EQ(result.status, 256 - input.error) << result.out << result.err;
            EXPECT_THAT(result.out + result.err, HasSubstr(input.message));
            EXPECT_THAT(converter.outputs(), IsEmpty());
        }
    }
}

}  // namespace
