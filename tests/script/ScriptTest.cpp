#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/script/Says.h"
#include "tests/support/Converter.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The statements sample has six pages.
constexpr const char* kPrelude = R"(
BEGIN { zul::Config->bootstrap; zul::Kernel->bootstrap; zul::Document->bootstrap; zul::Page->bootstrap; }
)";

// Answers each page with the next value of the script argument.
constexpr const char* kAnswering = R"(
my ($config, @answers, $document);
sub initialize { ($config) = @_; @answers = split /,/, $config->getScriptArgs(); return 0; }
sub initializeDoc { ($document) = @_; return 0; }
sub initializePage { return 0; }
sub skarvel { return shift @answers // 0; }
sub finalizePage { return 0; }
sub finalizeDoc { print STDERR "written ", $document->getPageCount(), " ", $document->getSize(), "\n"; return 0; }
sub finalize { return 0; }
)";

// The sanitizer runtimes this test program runs with, which a host must load first to load an instrumented library;
// empty in a plain build.
std::vector<std::string> sanitizerRuntimes() {
    std::set<std::string> runtimes;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        const std::string name = std::filesystem::path(path).filename().string();
        if (name.starts_with("libasan.so") || name.starts_with("libubsan.so")) runtimes.insert(path);
    }
    return {runtimes.begin(), runtimes.end()};
}

class Scripts : public ::testing::Test {
protected:
    test::ProcessResult runScript(const std::string& body, std::vector<std::string> options = {}) const {
        const std::string script = converter.dir.write("script.pm", kPrelude + body);
        std::vector<std::string> arguments = {"-PDF", "-DOC_COLD", "-sp:" + script};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(test::samplePath("statements.afp"));
        return converter.run(arguments);
    }

    std::vector<int> pageCounts() const {
        std::vector<int> counts;
        for (const std::string& name : converter.outputs()) {
            counts.push_back(std::stoi(test::outputOf({"qpdf", "--show-npages", converter.outputPath(name)})));
        }
        return counts;
    }

    test::Converter converter;
};

struct Split {
    const char* answers;
    std::vector<int> pages;
};

class SplitByAnswers : public Scripts, public ::testing::WithParamInterface<Split> {};

TEST_P(SplitByAnswers, KeepsSplitsAndDropsPages) {
    const test::ProcessResult result = runScript(kAnswering, {std::string("-sa:") + GetParam().answers});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(pageCounts(), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Statements, SplitByAnswers,
                         ::testing::Values(Split{"0,0,2,0,0,0", {2, 4}},     // a new document at page 3
                                           Split{"2,0,0,0,0,0", {6}},        // no empty document first
                                           Split{"0,1,2,0,1,0", {1, 3}},     // two pages dropped
                                           Split{"0,4,0,3,0,0", {2, 1, 2}},  // ends after, and dropping
                                           Split{"3,0,5,0,0,0", {1, 3}}));   // dropped pages end nothing empty

// An answer that the table of answers does not give is a mistake of the script, not a way to drop or split pages.
TEST_F(Scripts, RefusesAnAnswerThatNamesNoDisposition) {
    for (const char* answer : {"6", "7", "100"}) {
        const test::ProcessResult result = runScript(kAnswering, {std::string("-sa:0,") + answer});
        EXPECT_EQ(result.status, 168) << answer;
        EXPECT_THAT(result.err, HasSubstr(std::string("(rc=") + answer + "): skarvel returned " + answer +
                                          ", which is no answer for a page: give 0 to 5"));
    }
}

// Dropping every page is the script's right, but the run must not pass for one that wrote its output.
TEST_F(Scripts, SaysSoWhenTheScriptDropsEveryPage) {
    const test::ProcessResult result = runScript(kAnswering, {"-sa:1,1,1,1,1,1"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(converter.outputs().empty());
    EXPECT_THAT(result.err + result.out, HasSubstr("Warning! The script dropped every page of "));
    EXPECT_THAT(result.err + result.out, HasSubstr("statements.afp (6 read): nothing was written"));
}

TEST_F(Scripts, FinalizeDocReadsTheWrittenDocument) {
    const test::ProcessResult result = runScript(kAnswering, {"-sa:0,0,0,2"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> outputs = converter.outputs();
    ASSERT_EQ(outputs.size(), 2u);
    const auto size = test::readFile(converter.outputPath(outputs[0])).size();
    EXPECT_THAT(result.err, HasSubstr("written 3 " + std::to_string(size) + "\n"));
}

struct Failure {
    const char* name;
    const char* skarvel;
    const char* message;
};

class FailingScripts : public Scripts, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingScripts, EndTheRunWithTheirError) {
    const std::string body = std::string(
                                 "sub initialize { return 0 } sub initializeDoc { return 0 }\n"
                                 "sub initializePage { return 0 } sub finalizePage { return 0 }\n"
                                 "sub finalizeDoc { return 0 } sub finalize { print STDERR \"finalized\\n\"; 0 }\n") +
                             GetParam().skarvel;
    const test::ProcessResult result = runScript(body);
    EXPECT_EQ(result.status, 168) << result.err;
    EXPECT_THAT(result.err, HasSubstr(GetParam().message));
    EXPECT_THAT(result.err, Not(HasSubstr("finalized"))) << "no callback runs after a script error";
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, FailingScripts,
    ::testing::Values(Failure{"Dies", "sub skarvel { die \"no account\\n\" }", "(rc=-999): no account"},
                      Failure{"Missing", "", "(rc=-999): Undefined subroutine &main::skarvel"},
                      Failure{"CroaksInAMethod", "sub skarvel { zul::Page::getName() }",
                              "Usage: zul::Page::getName(THIS)"},
                      Failure{"RefusedPhase",
                              "my $d; sub skarvel { zul::Document->bootstrap; 0 } "
                              "sub initializeDoc { $_[0]->getSize(); 0 }",
                              "Error! \"Document->getSize\" call is invalid in initializeDoc"},
                      Failure{"DoesNotCompile", "sub skarvel { return 0 ", "(rc=-998): Unable to parse the file "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scripts, NegativeAnswersFailAndTextsReachTheMessage) {
    const char* base =
        "sub initialize { 0 } sub initializeDoc { 0 } sub initializePage { 0 } sub finalizePage { 0 }\n"
        "sub finalizeDoc { 0 } sub finalize { 0 }\n";
    test::ProcessResult result = runScript(std::string(base) + "sub skarvel { return; }");
    EXPECT_EQ(result.status, 168);
    EXPECT_THAT(result.err, HasSubstr("E088: Scripting Facility Error (rc=-1): Unable to execute skarvel function"));

    result = runScript(std::string(base) + "sub skarvel { return (-5, 'x'); }");
    EXPECT_EQ(result.status, 168);
    EXPECT_THAT(result.err, HasSubstr("E088: Scripting Facility Error (rc=-5): x"));

    result = runScript(std::string(base) + "sub skarvel { return (0, 'x'); }");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("Warning! Unexpected return values (count=2) from skarvel, Ignoring ..."));
}

TEST_F(Scripts, FollowTheMethodConventions) {
    const test::ProcessResult result = runScript(R"(
my ($kernel, $document, $page, $top);
$top = "ran";
print STDERR "top-level statements run\n";
END { print STDERR "END ran\n"; }
sub say { print STDERR join(' ', map { $_ // 'undef' } @_), "\n"; }
sub initialize { (undef, $kernel) = @_; say("top", $top); return 0; }
sub initializeDoc { ($document) = @_; eval { $document->getPageCount() }; say("refused:", $@ =~ /invalid in initializeDoc/ ? 1 : 0); 0 }
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    say("name", $document->getName(), $page->getName());
    say("plain this", eval { zul::Document::getName(5); 1 } ? "kept" : $@ =~ /^zul::Document::getName\(\) -- THIS is not a blessed SV reference/ ? "dies" : $@);
    say("page as document", eval { zul::Document::getName($page); 1 } ? "kept" : $@ =~ /^zul::Document::getName\(\) -- THIS is not a blessed SV reference/ ? "dies" : $@);
    say("version through a page", zul::Kernel::getVersion($page) eq $kernel->getVersion() ? 1 : 0);
    eval { zul::Page::getName($page, 1) }; say("usage:", $@ =~ /^Usage: zul::Page::getName\(THIS\)/ ? 1 : 0);
    eval { $$page = 0 }; say("pointer kept:", $@ ? 1 : 0);
    say("text walk", ref($page->getFirstText()), defined($page->getNextText()) ? 1 : 0);
    eval { zul::Page->bootstrap("0.02") }; say("version:", $@ =~ /zul::Page object version 0.01 does not match bootstrap parameter 0.02/ ? 1 : 0);
    return 1;
}
sub finalizePage { 0 } sub finalizeDoc { 0 } sub finalize { 0 }
)");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, Not(HasSubstr("top-level statements run")));
    EXPECT_THAT(result.err, test::Says({
                                "top undef\n",
                                "refused: 1\n",
                                "name statements PGN00001\n",
                                "plain this dies\n",
                                "page as document dies\n",
                                "version through a page 1\n",
                                "usage: 1\n",
                                "pointer kept: 1\n",
                                "text walk zul::Text 1\n",
                                "version: 1\n",
                                "END ran\n",
                            }));
}

TEST_F(Scripts, ChangeThePagesAndDocuments) {
    const test::ProcessResult result = runScript(R"(
my ($config, $document, $page);
sub say { print STDERR join(' ', map { $_ // 'undef' } @_), "\n"; }
sub initialize { ($config) = @_; 0 }
sub initializeDoc { ($document) = @_; $document->setOutputFilename("renamed.pdf"); 0 }
sub initializePage {
    ($page) = @_;
    $page->setWidth(210); say("width", $page->getWidth(), $page->getResolution());
    say("colour", $page->setBackgroundColor(1, 0xFF0000), $page->setBackgroundColor(3, 1));
    $page->setRotation(45); say("rotation", $page->getRotation());
    0
}
sub skarvel { 0 }
sub finalizePage { 0 }
sub finalizeDoc {
    say("simple", $document->getSimpleFilename());
    my @ids; for (my $p = $document->getFirstPage(); $p; $p = $document->getNextPage()) { push @ids, $p->getId(); }
    say("ids", @ids);
    0
}
sub finalize { 0 }
)",
                                                 {"-sub:mm"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, test::Says({
                                "width 209 240\n",
                                "colour 0 -1\n",
                                "rotation 0\n",
                                "simple renamed\n",
                            }));
    EXPECT_EQ(converter.outputs(), std::vector<std::string>{"renamed.pdf"});
    EXPECT_THAT(result.err, HasSubstr("ids 1 2 3 4 5 6\n"));
}

// A script may keep a reference after the owner deleted the object: a skipped page, its texts and content block, a
// removed NOP record, a written document and its user data. Using it must warn and give undef, never read freed
// memory.
// Each page written to a file of its own takes the name the script gives it; a name given to two pages is refused,
// where the later page would have replaced the earlier one.
TEST_F(Scripts, NamePageFilesButNeverTwoPagesAlike) {
    struct Case {
        const char* name;
        int status;
        size_t files;
    };
    for (const Case& c : {Case{"\"page$pages.tif\"", 0, 6}, Case{"\"same.tif\"", 158, 1}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(converter.dir / "out");
        std::filesystem::create_directories(converter.dir / "out");
        const test::ProcessResult result = runScript(std::string(R"(
my ($page, $pages);
sub initialize { $pages = 0; 0 }
sub initializeDoc { 0 }
sub initializePage { ($page) = @_; 0 }
sub skarvel { ++$pages; $page->setOutputFilename()") + c.name +
                                                         R"(); 0 }
sub finalizePage { 0 }
sub finalizeDoc { 0 }
sub finalize { 0 }
)",
                                                     {"-TIFF:G4", "-po", "-pr:50"});
        EXPECT_EQ(result.status, c.status) << result.err;
        const std::vector<std::string> files = converter.outputs();
        ASSERT_EQ(files.size(), c.files);
        // One page in each file.
        for (const std::string& file : files) {
            EXPECT_EQ(test::outputOf({"identify", "-format", "%p ", converter.outputPath(file)}), "0 ") << file;
        }
        if (c.status != 0) {
            EXPECT_THAT(result.err, HasSubstr("same.tif). Reason: An earlier page of this run has that name"));
        }
    }
}

// A reference that outlived its object dies when it is used, as every other failed call does; a script that means to
// go on catches it.
TEST_F(Scripts, ReferencesToDeletedObjectsAreRefused) {
    const test::ProcessResult result = runScript(R"(
BEGIN { zul::NOP->bootstrap; zul::Text->bootstrap; zul::ContentBlock->bootstrap; zul::UserData->bootstrap; }
my ($document, $page, $number, $skipped, $text, $block, $written, $record);
sub say { print STDERR join(' ', map { $_ // 'undef' } @_), "\n"; }
sub refused {
    my ($call) = @_;
    return eval { $call->(); 1 } ? "kept" : $@ =~ /^zul::(\S+)\(\) -- THIS is not a blessed SV reference/ ? $1 : $@;
}
sub initialize { $number = 0; 0 }
sub initializeDoc {
    $written = $document; ($document) = @_;
    unless ($record) { $record = zul::UserData->new(); $record->setId("Invoice"); $document->addUserData($record); }
    0
}
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    ++$number;
    if ($number == 1) {
        ($skipped, $text, $block) = ($page, $page->getFirstText(), zul::ContentBlock->new());
        $block->setId("para"); $page->addContentBlock($block);
        my $nop = zul::NOP->new(); $nop->setValue("kept");
        $page->addNOP($nop); $nop->remove();
        say("removed record", refused(sub { $nop->getValue() }));
        return 1;
    }
    if ($number == 2) {
        say("skipped page", refused(sub { $skipped->getName() }), refused(sub { zul::Text::getText($text) }),
            refused(sub { $block->getId() }));
        say("current record", $record->getId());
    }
    return 2 if $number == 3;
    if ($number == 4) {
        say("written document", refused(sub { $written->getName() }), refused(sub { $record->getId() }), "current",
            $document->getName());
    }
    return 0;
}
sub finalizePage { 0 } sub finalizeDoc { 0 } sub finalize { 0 }
)");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, test::Says({
                                "removed record NOP::getValue\n",
                                "skipped page Page::getName Text::getText ContentBlock::getId\n",
                                "current record Invoice\n",
                                "written document Document::getName UserData::getId current statements\n",
                            }));
}

// A font kept past its document would otherwise leave the text it is given to in a default font, unnoticed.
TEST_F(Scripts, AStaleReferenceGivenToAMethodEndsTheRun) {
    const test::ProcessResult result = runScript(R"(
BEGIN { zul::Text->bootstrap; zul::Font->bootstrap; }
my ($page, $font, $pages);
sub initialize { $pages = 0; 0 }
sub initializeDoc { 0 }
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    my $text = $page->getFirstText();
    my $used = $text->getFont();
    $font //= zul::Font->new(1, $used->getCharacterSetName(), $used->getCodePageName()) or die "no font\n";
    $text->setFont($font) if ++$pages > 2;
    return $pages == 2 ? 4 : 0;
}
sub finalizePage { 0 } sub finalizeDoc { 0 } sub finalize { 0 }
)");
    EXPECT_EQ(result.status, 168) << result.err;
    EXPECT_THAT(result.err, HasSubstr("E088: Scripting Facility Error (rc=-999): zul::Text::setFont() -- "
                                      "pmAFPFontPar is not a blessed SV reference at "));
}

TEST_F(Scripts, TheFacilityAndTheWriterKeepTheirOwnInterpreters) {
    // Both scripts use the same names; each runs in an interpreter of its own, alive at the same time.
    const char* shared = R"(
our $who;
sub initialize { say("$name sees", $who); $who = $name; 0 }
sub initializeDoc { ($document) = @_; 0 } sub initializePage { 0 } sub finalizePage { 0 }
sub finalizeDoc { say("$name finalizeDoc", $document->getName(), $document->getPageCount()); 0 }
sub finalize { say("$name ends with", $who); 0 }
)";
    const auto script = [&](const char* file, const char* name, const char* more) {
        return converter.dir.write(file, std::string(kPrelude) +
                                             "sub say { print STDERR join(' ', map { $_ // 'undef' } @_), \"\\n\"; }\n"
                                             "my $document; my $name; BEGIN { $name = '" +
                                             name + "' }\n" + shared + more);
    };
    const std::string writer = script("writer.pm", "writer",
                                      "sub writeText { 0 } sub writeLine { 0 } sub writeImage { 0 } "
                                      "sub writeContainer { 0 } sub writeVector { 0 } sub writeAnnotation { 0 }");
    const std::string facility = script("facility.pm", "facility", "sub skarvel { 0 }");
    const test::ProcessResult result =
        converter.run({"-HTML", "-DOC_COLD", "-sp:" + facility, "-sw:" + writer, test::samplePath("statements.afp")});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* line : {"facility sees undef\n", "writer sees undef\n", "facility ends with facility\n",
                             "writer ends with writer\n", "writer finalizeDoc statements 6\n"}) {
        EXPECT_THAT(result.err, HasSubstr(line));
    }

    // Outside DOC_COLD the pages of PDF input would be written as they come; the writer's document must outlast
    // them all.
    test::Converter alone;
    const test::ProcessResult pdf = alone.run({"-HTML", "-sw:" + writer, test::samplePath("statements.pdf")});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_THAT(pdf.err, HasSubstr("writer finalizeDoc statements 6\n"));
    EXPECT_EQ(pdf.err.find("finalizeDoc"), pdf.err.rfind("finalizeDoc")) << pdf.err;
}

TEST(ScriptHost, LoadsPosixWhenTheLibraryIsLoadedLocally) {
    const std::string library = test::programPath("../lib/libskarvel.so");
    ASSERT_TRUE(std::filesystem::exists(library)) << library;
    test::TempDir dir;
    const std::string script = dir.write("posix.pm", R"(
use POSIX qw(floor);
BEGIN { zul::Page->bootstrap }
my $page;
sub initialize { 0 } sub initializeDoc { 0 } sub initializePage { ($page) = @_; 0 }
sub skarvel { print STDERR "floor ", floor(2.5), " ", $page->getName(), "\n"; 0 }
sub finalizePage { 0 } sub finalizeDoc { 0 } sub finalize { 0 }
)");
    // Python's ctypes loads a library as a plugin host does: with RTLD_LOCAL.
    const std::string host = dir.write("host.py", R"(
import ctypes, sys
library = ctypes.CDLL(sys.argv[1], mode=ctypes.RTLD_LOCAL)
library.initSDKProcess()
library.setIniPath(sys.argv[2].encode())
for key, value in (("FileCreationMode", "DOC_COLD"), ("OutputFormat", "PDF"), ("ScriptProcedure", sys.argv[3]),
                   ("OutputFilePath", sys.argv[4])):
    library.setParameter(key.encode(), value.encode())
print(library.initCheckIn(), library.parse(sys.argv[5].encode()), library.cleanCheckIn())
)");
    // Without a document writer the library also leaves what it checks in in the working directory.
    std::vector<std::string> command = {"env", "-C", dir.path()};
    // An instrumented library needs its sanitizer runtimes loaded before anything else in the host; the host's own
    // allocations are not ours to judge.
    if (const std::vector<std::string> runtimes = sanitizerRuntimes(); !runtimes.empty()) {
        std::string preload = "LD_PRELOAD=";
        for (const std::string& runtime : runtimes) preload += (preload.back() == '=' ? "" : ":") + runtime;
        command.insert(command.end(), {preload, "ASAN_OPTIONS=detect_leaks=0"});
    }
    command.insert(command.end(), {"python3", host, library, test::programPath(""), script, dir.path() + "/",
                                   test::samplePath("statements.afp")});
    const test::ProcessResult result = test::run(command);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("0 0 0"));
    EXPECT_THAT(result.err, HasSubstr("floor 2 PGN00006\n"));
}

TEST(ShippedScript, PrintsRecordsWithoutCarriageControlWhole) {
    // Records that begin like ASA codes ("A" skips to channel 10, "1" to channel 1) in a spool of one page without
    // carriage control.
    test::Converter converter;
    std::string script = test::readFile(test::programPath("skarvel.pm"));
    const std::string setting = "CARRIAGE_CONTROL => 1";
    ASSERT_NE(script.find(setting), std::string::npos);
    script.replace(script.find(setting), setting.size(), "CARRIAGE_CONTROL => 0");
    const std::string bin = test::programPath("");
    const std::string ini = converter.dir.write(
        "lines.ini",
        "[Settings]\nInputFormat=LPD\nSpoolFileType=Report\nFileCreationMode=DOC_COLD\nOutputFormat=PDF\n"
        "ScriptProcedure=" +
            converter.dir.write("skarvel.pm", script) + "\nCpPath=" + bin + "afpcp\nExtFontPath=" + bin +
            "extfont\n[Report]\nDEF=S1P,ASCII,LF\nBODY=Report\n");
    const test::ProcessResult result =
        converter.convert("Account 4711\nBalance 12.00\n1 item\n", {"-if:" + ini}, "report.txt");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(test::outputOf({"pdftotext", "-layout", converter.onlyOutput(), "-"}),
              "Account 4711\nBalance 12.00\n1 item\n\f");
}

}  // namespace
