#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/script/Says.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"

// The record, resource and bookmark packages, and what scripts add to pages, judged in the outputs.

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace test;
using namespace test::afp;

constexpr const char* kPrelude = R"(
BEGIN {
    "zul::$_"->bootstrap for qw(Config Kernel Document Page Comment NOP Index UserData ContentBlock Bookmark Font
                                Resource Overlay PSEG MediumMap);
}
sub say { print STDERR join(' ', map { $_ // 'undef' } @_), "\n"; }
)";

// Callbacks that a script does not define itself.
constexpr const char* kQuietCallbacks[] = {"initialize",   "initializeDoc", "initializePage", "skarvel",
                                           "finalizePage", "finalizeDoc",   "finalize"};

class ScriptPackages : public ::testing::Test {
protected:
    ProcessResult run(const std::string& body, const std::vector<std::string>& format, const std::string& input,
                      std::vector<std::string> options = {}) const {
        std::string script = kPrelude + body;
        for (const char* callback : kQuietCallbacks) {
            if (body.find(std::string("sub ") + callback + " ") == std::string::npos) {
                script += std::string("sub ") + callback + " { 0 }\n";
            }
        }
        std::vector<std::string> arguments = format;
        arguments.insert(arguments.end(), {"-DOC_COLD", "-sp:" + converter.dir.write("script.pm", script)});
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(input);
        return converter.run(arguments);
    }

    ProcessResult runOnStatements(const std::string& body, const std::vector<std::string>& format = {"-PDF"}) const {
        return run(body, format, samplePath("statements.afp"));
    }

    Converter converter;
};

TEST_F(ScriptPackages, RecordsAnswerAsTheyWereSet) {
    const ProcessResult result = runOnStatements(R"(
my ($done, $page);
sub initialize {
    my $c = zul::Comment->new();
    eval { $c->setEBCDICValue("\xC1", 1) }; say("ebcdic refused:", $@ =~ /^Error! "Comment->setEBCDICValue" call is invalid in initialize/ ? 1 : 0);
    eval { zul::Page::addComment(1, 2) }; say("page comment refused:", $@ =~ /^Error! "Page->addComment" call is invalid in initialize/ ? 1 : 0);
    0
}
sub initializePage {
    return 0 if $done++;
    my $c = zul::Comment->new(); say("new comment", $c->getValue(), $c->getLength(), $c->getEBCDICValue()); $c->remove();
    $c->setValue("ABC"); say("comment", $c->getValue(), $c->getLength(), unpack("H*", $c->getEBCDICValue()));
    $c->setValue(""); say("comment emptied", $c->getValue(), $c->getLength(), unpack("H*", $c->getEBCDICValue()));
    $c->setEBCDICValue("\xC1\xC2\xC3", 2); say("comment from ebcdic", $c->getValue(), $c->getLength());
    $c->setEBCDICValue("\xC1", 0); say("comment without ebcdic", $c->getValue(), $c->getLength(), $c->getEBCDICValue());
    $c->setEBCDICValue("\xC1", 99); say("comment beyond its bytes", $c->getValue(), $c->getLength());

    my $n = zul::NOP->new(); $n->remove();
    $n->setValue("ABC"); $n->setValue(""); say("nop emptied", $n->getValue(), $n->getLength(), $n->getEBCDICValue());
    $n->setEBCDICValue("\xC1\xC2\xC3", 3); say("nop from ebcdic", $n->getValue(), $n->getLength());


    my $u = zul::UserData->new(); say("new data", $u->getId(), $u->getData(), $u->getDataLength());
    $u->setData("ab\0cd", 5); $u->setDataLength(3); say("data shortened", unpack("H*", $u->getData()), $u->getDataLength());
    $u->setDataLength(5); say("data restored", unpack("H*", $u->getData()));
    $u->setData("ab", 0); say("data dropped", $u->getData(), $u->getDataLength());
    $u->setData("ab", 9); say("data beyond its bytes", $u->getData(), $u->getDataLength());

    my $b = zul::ContentBlock->new(); say("new block", $b->getId(), $b->getType(), $b->getProperty("x"), $b->hasProperty("x") ? 1 : 0);
    $b->addProperty("Lang", "en"); $b->addAbbreviation("etc", "et cetera"); $b->addProperty("lang", "de"); $b->setType(-1);
    say("block", $b->getProperty("LANG"), $b->getExpansion("ETC"), $b->getProperty("etc"), $b->hasAbbreviation("Etc") ? 1 : 0, $b->getType());

    my $f = zul::Font->new();
    say("new font", $f->getEncoding(), $f->getHeight(), $f->getWidth(), $f->isBold() ? 1 : 0, $f->getCodedFontName(),
        zul::Resource::getName($f), zul::Resource::getType($f), zul::Resource::isSFResource($f) ? 1 : 0);
    $f->setHeight(10.5); $f->setBold("0"); $f->setItalic("00"); say("font", $f->getHeight(), $f->isBold() ? 1 : 0, $f->isItalic() ? 1 : 0);
    say("unserved fonts", zul::Font->new(0), zul::Font->new(2, "X"));
    eval { $f->getTypefaceName() }; say("typeface refused:", $@ =~ /invalid in initializePage/ ? 1 : 0);
    $page = $_[0];
    0
}
sub skarvel {
    return 0 unless $page;
    my $i = zul::Index->new();
    say("new index", $i->getName(), $i->getSequenceNumber(), $i->getIndexedObjectName(), $i->getIndexedObjectType());
    $i->setName("ABC"); $i->setEBCDICValue("\xC1\x00\xC2", 3); $i->remove();
    say("index", $i->getName(), unpack("H*", $i->getEBCDICValue()), $i->getValueLength(), $i->getValue());
    say("index added", $page->addIndex($i), $page->addIndex($i), $i->getIndexedObjectName(), $i->getIndexedObjectType());
    undef $page;
    0
}
)");
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* line : {
             "ebcdic refused: 1\n",
             "page comment refused: 1\n",
             "new comment undef 0 undef\n",
             "comment ABC 3 c1c2c3\n",
             "comment emptied undef 3 c1c2c3\n",
             "comment from ebcdic AB 2\n",
             "comment without ebcdic AB 2 undef\n",
             "comment beyond its bytes A 1\n",
             "nop emptied  3 undef\n",
             "nop from ebcdic ABC 3\n",
             "new index undef 0 undef 1\n",
             "index ABC c100c2 3 A B\n",
             "index added 0 -1 PGN00001 0\n",
             "new data undef undef 0\n",
             "data shortened 616200 3\n",
             "data restored 6162006364\n",
             "data dropped undef 0\n",
             "data beyond its bytes ab 2\n",
             "new block undef 0 undef 0\n",
             "block en et cetera undef 1 4294967295\n",
             "new font ANSI 0 -1 0 undef undef 3 1\n",
             "font 10 0 1\n",
             "unserved fonts undef undef\n",
             "typeface refused: 1\n",
         }) {
        EXPECT_THAT(result.err, HasSubstr(line));
    }
}

TEST_F(ScriptPackages, PageOfPDFInputStartsAsAnA4PageInPoints) {
    const ProcessResult result = runOnStatements(R"(
my $done;
sub finalizePage {
    return 0 if $done++;
    my $page = zul::Page->new(4);
    say("pdf page", $page->getWidth(), $page->getHeight(), $page->getResolution(), $page->getRotation());
    0
}
)");
    EXPECT_THAT(result.err, HasSubstr("pdf page 595 842 72 0\n"));
}

TEST_F(ScriptPackages, BookmarksBuildTreesAndRefuseCycles) {
    const ProcessResult result = runOnStatements(R"(
my $done;
sub initializePage {
    return 0 if $done++;
    my $root = zul::Bookmark->new();
    say("new", $root->getTitle(), $root->getLevelNumber(), $root->getTargetType(), $root->getTargetName(), $root->getColor(),
        $root->isBoldFont() ? 1 : 0, $root->getFirstChild(), $root->getNextChild());
    $root->setTargetType(258); $root->setColor(-1); $root->setBoldFont("00"); $root->setItalicFont(0);
    say("set", $root->getTargetType(), $root->getColor(), $root->isBoldFont() ? 1 : 0, $root->isItalicFont() ? 1 : 0);
    my $a;
    for my $title (qw(A B C)) {
        my $child = zul::Bookmark->new(); $child->setTitle($title); $root->addChild($child); $a //= $child;
    }
    my @walk = map { my $c = $_ ? $root->getNextChild() : $root->getFirstChild(); $c ? $c->getTitle() : 'undef' } 0 .. 4;
    say("walk", @walk);
    $root->getFirstChild()->remove();
    say("linked by addChild stays", $root->getFirstChild()->getTitle());
    eval { $a->addChild($root) }; say("cycle:", $@ =~ /below itself/ ? 1 : 0);
    eval { $root->addChild($a) }; say("second owner:", $@ =~ /only for bookmarks made by/ ? 1 : 0);
    0
}
sub finalizeDoc { eval { zul::Bookmark->new() }; say("new refused:", $@ =~ /^Error! "Bookmark->new" call is invalid in finalizeDoc/ ? 1 : 0); 0 }
)");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, test::Says({
                                "new undef 0 2 undef 0 0 undef undef\n",
                                "set 2 -1 1 0\n",
                                "walk A B C undef A\n",
                                "linked by addChild stays A\n",
                                "cycle: 1\n",
                                "second owner: 1\n",
                                "new refused: 1\n",
                            }));
}

TEST_F(ScriptPackages, RecordsAddedToPagesReachTheAFPOutput) {
    const ProcessResult result = runOnStatements(R"(
sub initializePage {
    my ($page) = @_;
    for my $text ("HELLO NOP", "DROPPED", "EMPTIED") {
        my $nop = zul::NOP->new(); $nop->setValue($text); $page->addNOP($nop);
        $nop->setValue("") if $text eq "EMPTIED";
    }
    for (my $nop = $page->getFirstNOP(); $nop; $nop = $page->getNextNOP()) { $nop->remove() if $nop->getValue() eq "DROPPED"; }
    my $index = zul::Index->new(); $index->setName("Script"); $index->setValue("Added"); $page->addIndex($index);
    my $comment = zul::Comment->new(); $comment->setValue("noted"); $page->addComment($comment);
    say("comment walk", $page->getFirstComment()->getValue());
    0
}
)",
                                                 {"-AFP"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("comment walk noted\n"));
    const std::vector<std::string> outputs = converter.outputs();
    const auto afp =
        std::find_if(outputs.begin(), outputs.end(), [](const std::string& name) { return name.ends_with(".afp"); });
    ASSERT_NE(afp, outputs.end());
    const std::vector<WalkedField> fields = walkAfp(readFile(converter.outputPath(*afp)));

    int added = 0;
    for (const std::string& data : dataOf(fields, FieldId::NoOperation)) {
        added += data.find(ebcdic("HELLO NOP")) != std::string::npos;
        EXPECT_EQ(data.find(ebcdic("DROPPED")), std::string::npos);
        EXPECT_FALSE(data.empty()) << "a record without bytes is not written";
    }
    EXPECT_EQ(added, 6);
    int indexed = 0, accounts = 0;
    for (const std::string& data : dataOf(fields, FieldId::TagLogicalElement)) {
        indexed += data.find(ebcdic("Script")) != std::string::npos && data.find(ebcdic("Added")) != std::string::npos;
        accounts += data.find(ebcdic("Account")) != std::string::npos;
    }
    EXPECT_EQ(indexed, 6);
    EXPECT_EQ(accounts, 3) << "the page groups keep their own index";
}

/// A form definition with one medium map for duplex letter-size sheets, at 1440 units per inch, four up.
std::string formDefinition() {
    const std::string medium =
        field(FieldId::MediumDescriptor, hex("00 00") + u16(14400) + u16(14400) + u24(12240) + u24(15840) + u8(0));
    const std::string duplex = field(FieldId::MediumCopyCount, hex("0001 0001 00 01")) +
                               field(FieldId::MediumModificationControl, hex("01FF F402 F901 FC04"));
    return enclosed(FieldId::BeginFormMap, "F1SCRIPT", enclosed(FieldId::BeginMediumMap, "M1", medium + duplex));
}

// A resource group with an overlay and a page segment, and two pages; the first includes both.
std::string resourceInput() {
    const std::string resources =
        resourceGroup(overlay("O1", text("OVERLAYWORD", 240, 480)) + enclosed(FieldId::BeginPageSegment, "S1", ""));
    const std::string includes = field(FieldId::IncludePageOverlay, name("O1") + u24(720) + u24(360) + u16(0)) +
                                 field(FieldId::IncludePageSegment, name("S1") + u24(480) + u24(240));
    return resources + document(field(FieldId::InvokeMediumMap, name("M1")) + page("P1", text("FIRSTPAGE") + includes) +
                                page("P2", text("SECONDPAGE")));
}

TEST_F(ScriptPackages, ResourcesAreReadThroughTheirPackages) {
    const std::string input = converter.dir.write("resources.afp", resourceInput());
    const std::string form = converter.dir.write("forms/F1SCRIPT", formDefinition());
    const ProcessResult result = run(R"(
my $page;
sub initializePage {
    ($page) = @_;
    eval { zul::Overlay::getName(1) }; say("name refused:", $@ =~ /^Error! "Overlay->getName" call is invalid in initializePage/ ? 1 : 0);
    0
}
sub skarvel {
    my $overlay = $page->getFirstOverlay() or return 0;
    say("inline file", $overlay->getFilename());
    say("form file", zul::MediumMap::getFormdefFilename($page->getAppliedMediumMap()));
    say("overlay", $overlay->getName(), $overlay->getWidth(), $overlay->getResolution(), $overlay->getIncludedXPosition(),
        $overlay->getIncludedYPosition(), $overlay->getSequenceId() > 0 ? 1 : 0, $overlay->isSFResource() ? 1 : 0);
    say("overlay text", $overlay->getFirstText() ? 1 : 0, $overlay->getNextText(), $overlay->getFirstOverlay(), $overlay->getNextOverlay());
    my $segment = $page->getFirstPageSegment();
    say("segment", $segment->getName(), $segment->getIncludedXPosition(), $segment->getIncludedYPosition(), $segment->getFirstImage(), $segment->getNextVector());
    say("types", zul::Resource::getType($overlay), zul::Resource::getType($segment), zul::Resource::getName($segment));
    say("not a resource", eval { zul::Resource::getType($page); 1 } ? "kept" : $@ =~ /^zul::Resource::getType\(\) -- THIS is not a blessed SV reference/ ? "dies" : $@);
    my $map = $page->getAppliedMediumMap();
    say("map", $map->getName(), $map->getResolution(), $map->getWidth(), $map->getHeight(), $map->getFormdefName(), zul::Resource::getType($map),
        $map->getDuplexControl(), $map->getNupControl());
    0
}
)",
                                     {"-PDF"}, input, {"-sub:inch", "-fd:F1SCRIPT", "-fdp:" + converter.dir / "forms"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, test::Says({
                                "name refused: 1\n",
                                "inline file undef\n",
                                "form file " + form + "\n",
                                "overlay O1 8 240 3 1 1 0\n",
                                "overlay text 1 undef undef undef\n",
                                "segment S1 2 1 undef undef\n",
                                "types 1 2 S1\n",
                                "not a resource dies\n",
                                "map M1 1440 8 11 F1SCRIPT 5 2 4\n",
                            }));
}

// An overlay of two images, included twice, and a page segment of two images.
std::string sharedResourceInput() {
    const std::string resources = resourceGroup(overlay("O1", imSquare() + imSquare()) +
                                                enclosed(FieldId::BeginPageSegment, "S1", imSquare() + imSquare()));
    const std::string includes = field(FieldId::IncludePageOverlay, name("O1") + u24(720) + u24(360) + u16(0)) +
                                 field(FieldId::IncludePageOverlay, name("O1") + u24(1440) + u24(480) + u16(0)) +
                                 field(FieldId::IncludePageSegment, name("S1") + u24(480) + u24(240));
    return resources + document(field(FieldId::InvokeMediumMap, name("M1")) + page("P1", text("FIRSTPAGE") + includes) +
                                page("P2", text("SECONDPAGE")));
}

TEST_F(ScriptPackages, SharedResourcesKeepOneWalkAndTheirLastInclusion) {
    const std::string input = converter.dir.write("shared.afp", sharedResourceInput());
    const std::string medium =
        field(FieldId::MediumDescriptor, hex("01 01") + u16(1440) + u16(1440) + u24(3000) + u24(4200) + u8(0));
    const std::string fourUp = field(FieldId::MediumCopyCount, hex("0001 0001 00 01")) +
                               field(FieldId::MediumModificationControl, hex("01FF FC04"));
    converter.dir.write("forms/F1SCRIPT", enclosed(FieldId::BeginFormMap, "F1SCRIPT",
                                                   enclosed(FieldId::BeginMediumMap, "M1", medium + fourUp)));
    const ProcessResult result = run(R"(
my ($page, $map, $font);
sub initialize { $font = zul::Font->new(1, "C0H20000", "T1V10500"); 0 }
sub initializePage {
    ($page) = @_;
    return 0 unless $map;
    eval { $map->getName() }; say("map name refused:", $@ =~ /^Error! "MediumMap->getName" call is invalid in initializePage/ ? 1 : 0);
    say("form file", $map->getFormdefFilename());
    0
}
sub skarvel {
    return 0 if $map;
    $map = $page->getAppliedMediumMap();
    say("map", $map->getResolution(), $map->getWidth(), $map->getHeight(), $map->getDuplexControl(), $map->getNupControl());
    my $first = $page->getFirstOverlay();
    my ($x, $sequence) = ($first->getIncludedXPosition(), $first->getSequenceId());
    my $second = $page->getNextOverlay();
    say("inclusions", $x, $first->getIncludedXPosition(), $first->getSequenceId() > $sequence ? 1 : 0, $$first == $$second ? 1 : 0,
        $page->getNextOverlay());
    say("one walk", $first->getFirstImage() ? 1 : 0, $second->getNextImage() ? 1 : 0, $first->getNextImage(), $second->getNextImage());
    my $segment = $page->getFirstPageSegment();
    say("segment walks", $segment->getNextImage(), $segment->getFirstImage() ? 1 : 0, $segment->getFirstVector(),
        $segment->getNextImage() ? 1 : 0, $segment->getNextImage(), $segment->getNextVector());
    my ($one, $again) = map { zul::Font->new(1, "C0H20000", "T1V10500") } 1 .. 2;
    $one->setBold(1);
    say("font", $$one == $$again ? 1 : 0, $$one == $$font ? 1 : 0, $again->isBold() ? 1 : 0, zul::Resource::getType($one),
        zul::Resource::isSFResource($one) ? 1 : 0);
    0
}
sub finalizeDoc {
    eval { zul::Resource::getType($font) }; say("type refused:", $@ =~ /^Error! "Resource->getType" call is invalid in finalizeDoc/ ? 1 : 0);
    eval { zul::Resource::getFilename($font) }; say("file read:", $@ ? 0 : 1);
    0
}
)",
                                     {"-PDF"}, input, {"-sub:mm", "-fd:F1SCRIPT", "-fdp:" + converter.dir / "forms"});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* line : {
             "map 365 208 292 1 4\n",  // 1440 units in ten centimetres
             "inclusions 76 152 1 1 undef\n",
             "one walk 1 1 undef undef\n",
             "segment walks undef 1 undef 1 undef undef\n",
             "font 1 0 1 3 1\n",  // one font for each scope
             "map name refused: 1\n",
             "type refused: 1\n",
             "file read: 1\n",
         }) {
        EXPECT_THAT(result.err, HasSubstr(line));
    }
    EXPECT_THAT(result.err, HasSubstr("form file " + converter.dir / "forms/F1SCRIPT" + "\n"));
}

}  // namespace

TEST_F(ScriptPackages, InclusionsAndAnnotationsAddedInSkarvelAreWritten) {
    const std::string input = converter.dir.write("resources.afp", resourceInput());
    const ProcessResult result = run(R"(
my $page;
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    if ($page->getName() eq "P2") {
        $page->addOverlay("O1", 1, 2);
    } else {
        $page->addAnnotation(1, 1, 2, 1, 'https://example.com/a");x("\\', 0);
    }
    say("added to", $page->getName());
    0
}
sub finalizeDoc { eval { $page->addOverlay("O1", 0, 0) }; say("refused:", $@ =~ /^Error! "Page->addOverlay" call is invalid in finalizeDoc/ ? 1 : 0); 0 }
)",
                                     {"-PDF"}, input, {"-sub:inch"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("added to P2\n"));
    EXPECT_THAT(result.err, HasSubstr("refused: 1\n"));
    const std::string pdf = converter.onlyOutput();
    const std::string second = outputOf({"pdftotext", "-f", "2", "-l", "2", pdf, "-"});
    EXPECT_THAT(second, HasSubstr("SECONDPAGE"));
    EXPECT_THAT(second, HasSubstr("OVERLAYWORD")) << "the overlay that the script included";
    const std::string qdf = outputOf({"qpdf", "--qdf", "--object-streams=disable", pdf, "-"});
    EXPECT_THAT(qdf, HasSubstr("/Link"));
    EXPECT_THAT(qdf, HasSubstr("/URI"));
}
