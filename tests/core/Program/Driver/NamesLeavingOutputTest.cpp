// A name that the input, a file name pattern or a script gives a file is refused where it would lead out of the
// output directory: the input must not choose where the run writes.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

namespace test {
namespace {

using namespace afp;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kStatusRefusedName = 158;

/// Names each document after the account that the index of its pages gives, as split scripts do.
constexpr char kNamingScript[] = R"(use strict;
use warnings;
BEGIN { zul::Config->bootstrap; zul::Kernel->bootstrap; zul::Document->bootstrap; zul::Page->bootstrap;
        zul::Index->bootstrap; }
my ($document, $page);
sub initialize     { return 0 }
sub initializeDoc  { ($document) = @_; return 0 }
sub initializePage { ($page) = @_; return 0 }
sub isNewPage      { return 0 }
sub skarvel {
    for (my $index = $page->getFirstIndex; $index; $index = $page->getNextIndex) {
        $document->setOutputFilename($index->getValue . ".pdf") if $index->getName eq 'Account';
    }
    return 0;
}
sub finalizePage { return 0 }
sub finalizeDoc  { return 0 }
sub finalize     { return 0 }
1;
)";

std::string statementOf(std::string_view account) {
    return document(pageGroup("G1", tag("Account", account) + page("P1", text("Dear customer"))));
}

struct Case {
    const char* what;
    std::string account;
    std::vector<std::string> options;  ///< -sp: is added where empty.
    std::string named;                 ///< What the refusal names.
};

TEST(NamesFromTheInput, ThatLeaveTheOutputDirectoryAreRefusedAndNothingIsWrittenOutside) {
    const Case cases[] = {
        {"a script's name from the index", "../escaped", {}, "../escaped.pdf"},
        {"a script's name through a link", "linked/escaped", {}, "linked/escaped.pdf"},
        {"a pattern", "AC1", {"-PDF", "-fnpt:\"../esc_%s\",SPOOLNAME"}, "../esc_input.pdf"},
        {"a pattern for page images",
         "AC1",
         {"-PNG", "-fnpt:\"x/../../esc_%s.%ld\",SPOOLNAME,PAGEID"},
         "x/../../esc_input"},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.what);
        const Converter converter;
        const TempDir elsewhere;
        std::filesystem::create_directory_symlink(elsewhere.path(), converter.dir / "out/linked");
        std::vector<std::string> options = tried.options;
        if (options.empty()) options = {"-DOC_COLD", "-sp:" + converter.dir.write("name.pm", kNamingScript)};

        const ProcessResult result = converter.convert(statementOf(tried.account), options);
        EXPECT_EQ(result.status, kStatusRefusedName) << result.out << result.err;
        EXPECT_THAT(result.out + result.err, HasSubstr("(" + tried.named));
        EXPECT_THAT(result.out + result.err, HasSubstr("out of the output directory"));
        EXPECT_THAT(filesIn(elsewhere.path()), IsEmpty());
        for (const std::string& name : filesIn(converter.dir.path())) {
            EXPECT_TRUE(name == "input.afp" || name == "name.pm" || name.starts_with("out/") ||
                        name.starts_with("log/"))
                << name;
        }
    }
}

// Directories of the output directory's own are no way out.
TEST(NamesFromTheInput, MayNameTheOutputDirectoryByDotsThatStayInside) {
    const Converter converter;
    const ProcessResult result =
        converter.convert(statementOf("./AC1"), {"-DOC_COLD", "-sp:" + converter.dir.write("name.pm", kNamingScript)});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(converter.outputs(), std::vector<std::string>{"AC1.pdf"});
}

}  // namespace
}  // namespace test
