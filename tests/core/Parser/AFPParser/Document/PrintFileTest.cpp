// Whole print files through the program: what wraps the documents and what a file declares of itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

namespace {

using namespace test;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

std::string interchangeSet(std::string_view typeAndId) {
    return triplet(TripletId::InterchangeSet, hex(typeAndId));
}

TEST(PrintFile, ReadsTheDocumentsOfAPrintFileThatDeclaresInterchangeSetThree) {
    const std::string document = enclosed(FieldId::BeginDocument, "DOC", afp::page("P1", afp::text("Dear customer")),
                                          u16(0) + interchangeSet("01 0D00"));
    const std::string printFile =
        enclosed(FieldId::BeginPrintFile, "PF", afp::resourceGroup("") + document, interchangeSet("01 0D00"));

    Converter converter;
    const ProcessResult result = converter.convert(printFile, {"-ASCII"});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_THAT(result.out + result.err,
                AllOf(Not(HasSubstr("E067")), Not(HasSubstr("W060")), Not(HasSubstr("Unexpected"))));
    EXPECT_THAT(readFile(converter.onlyOutput()), HasSubstr("Dear customer"));
}

}  // namespace
