#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/script/Says.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpWalker.h"
#include "tests/support/Converter.h"
#include "tests/support/Paths.h"
#include "tests/support/PdfText.h"

// The content packages and HTML output, run through the built program on the samples.

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kPrelude = R"(
BEGIN {
    zul::Config->bootstrap; zul::Kernel->bootstrap; zul::Document->bootstrap; zul::Page->bootstrap;
    zul::Text->bootstrap; zul::Line->bootstrap; zul::Image->bootstrap; zul::Vector->bootstrap;
    zul::Container->bootstrap; zul::Annotation->bootstrap; zul::GraphicObject->bootstrap;
}
sub say { print STDERR join(' ', map { $_ // 'undef' } @_), "\n"; }
sub initialize { 0 } sub initializeDoc { 0 } sub finalizePage { 0 } sub finalizeDoc { 0 } sub finalize { 0 }
)";

class Content : public ::testing::Test {
protected:
    /// Runs a scripting facility script on a sample, with the callbacks the prelude does not give.
    test::ProcessResult runScript(const char* sample, const std::string& body,
                                  std::vector<std::string> options = {"-PDF"}) const {
        const std::string script = converter.dir.write("script.pm", kPrelude + body);
        std::vector<std::string> arguments = {"-DOC_COLD", "-sp:" + script, "-q"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(test::samplePath(sample));
        return converter.run(arguments);
    }

    std::string only(const char* extension) const {
        for (const std::string& name : converter.outputs()) {
            if (name.ends_with(extension)) return converter.outputPath(name);
        }
        ADD_FAILURE() << "no " << extension << " output";
        return {};
    }

    /// Runs a script that places `file` at the same place on each page of `input`, a sample or a path, with the
    /// container files in a directory of their own: a red JPEG or TIFF made for the name, or a blue PDF page with a
    /// word in a standard font that it does not embed.
    static test::ProcessResult placeContainerFile(const test::Converter& run, const std::string& file,
                                                  const std::string& input, const std::vector<std::string>& options) {
        const std::string containers = run.dir / "containers/";
        if (file.ends_with(".pdf")) {
            test::PdfText page = test::PdfText::letterPage(
                "/Font << /F1 5 0 R >>", "0 0 1 rg 0 0 612 792 re f 1 0 0 rg BT /F1 96 Tf 50 400 Td (MARK) Tj ET");
            page.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
            run.dir.write("containers/" + file, page.text());
        } else {
            std::filesystem::create_directories(containers);
            test::outputOf({"convert", "-size", "16x8", "xc:red", containers + file});
        }
        const std::string script = run.dir.write("script.pm", kPrelude + std::string(R"(
my $page;
sub initializePage { ($page) = @_; 0 }
sub skarvel { $page->addImage(')") + file + "', 10, 10, 200, 100, 0); 0 }\n");
        std::vector<std::string> arguments = {"-DOC_COLD", "-sp:" + script, "-ocp:" + containers};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(input.find('/') == std::string::npos ? test::samplePath(input) : input);
        return run.run(arguments);
    }

    /// The number of paths that the PDF draws on a page: lines and areas are filled paths.
    static int pathsOnPage(const std::string& pdf, int page) {
        const std::string flat = pdf + ".flat";
        test::outputOf(
            {"qpdf", "--qdf", "--object-streams=disable", "--pages", pdf, std::to_string(page), "--", pdf, flat});
        const std::string text = test::readFile(flat);
        // A path begins with a move or is a whole rectangle.
        const std::regex start(R"((-?[0-9.]+ ){2}m\n|(-?[0-9.]+ ){4}re\n)");
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), start), {}));
    }

    test::Converter converter;
};

TEST_F(Content, TextsChangeAndVanishInThePdf) {
    const test::ProcessResult result = runScript("statements.afp", R"(
my ($page, $pages);
sub initializePage { ($page) = @_; eval { zul::Text::getEBCDICText(undef) }; say("ebcdic refused:", $@ =~ /"Text->getEBCDICText" call is invalid in initializePage/ ? 1 : 0) unless $pages; 0 }
sub skarvel {
    return 0 if $pages++;
    my $first = $page->getFirstText();
    say("first", $first->getText(), length($first->getEBCDICText()) == $first->getTextLen() ? 1 : 0);
    $first->setText("Zanzibar");
    say("ebcdic of new text", join(' ', map { sprintf '%02X', ord } split //, $first->getEBCDICText()), $first->getTextLen());
    my $second = $page->getNextText();
    say("removed", $second->getText());
    $second->remove();
    my $third = $page->getNextText();
    say("walk passes over it", $third != $second ? 1 : 0);
    $third->setEBCDICText("\xC1\x00\xC2\xC3", 4);
    say("ebcdic with zero", $third->getText(), $third->getTextLen(), length($third->getEBCDICText()));
    $third->setTextLen(1); say("shorter", length($third->getEBCDICText()));
    $third->setTextLen(60000); say("longer keeps to the bytes", length($third->getEBCDICText()));
    $third->setAngle(0); say("angle", $third->getAngle(), $page->getFirstText()->getAngle());
    $third->setAngle(90); say("angle 90", $third->getAngle());
    $third->setColor(0x1123456); say("colour", sprintf('%06X', $third->getColor()));
    $third->setXPos(25.4); say("mm", $third->getXPos());
    $third->setUnderline("00"); say("underline", $third->isUnderline() ? 1 : 0);
    $third->setUnderline("0"); say("no underline", $third->isUnderline() ? 1 : 0);
    say("kind", zul::GraphicObject::getType($third), zul::GraphicObject::getType($page->getFirstLine()));
    my $box = $third->getBoundaryBox(); say("box keys", join(',', sort keys %$box));
    say("page as text", eval { zul::Text::getText($page); 1 } ? "kept" : $@ =~ /^zul::Text::getText\(\) -- THIS is not a blessed SV reference/ ? "dies" : $@);
    say("line as text", eval { zul::Text::getText($page->getFirstLine()); 1 } ? "kept" : $@ =~ /^zul::Text::getText\(\) -- THIS is not a blessed SV reference/ ? "dies" : $@);
    my $new = zul::Text->new();
    say("new", $new->isSFObject() ? 1 : 0, $new->getResolution(), $new->getAngle(), $new->getTextLen(), $new->getText());
    $new->setText("ABC"); say("new text", $new->getText(), $new->getTextLen(), $new->getEBCDICText());
    eval { zul::Text::getText($third, 1) }; say("usage:", $@ =~ /^Usage: zul::Text::getText\(THIS\)/ ? 1 : 0);
    return 0;
}
)",
                                                 {"-PDF", "-sub:mm"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, test::Says({
                                "ebcdic refused: 1\n",
                                "first Statement AC27611 1\n",
                                "ebcdic of new text E9 81 95 A9 89 82 81 99 8\n",
                                "walk passes over it 1\n",
                                "ebcdic with zero A BC 4 4\n",
                                "shorter 1\n",
                                "longer keeps to the bytes 4\n",
                                "angle 0 360\n",
                                "angle 90 90\n",
                                "colour 123456\n",
                                "mm 25.399999",
                                "underline 1\n",
                                "no underline 0\n",
                                "kind 0 1\n",
                                "box keys bottom,left,right,top\n",
                                "page as text dies\n",
                                "line as text dies\n",
                                "new 1 240 360 0 undef\n",
                                "new text ABC 3 undef\n",
                                "usage: 1\n",
                            }));

    std::smatch removed;
    ASSERT_TRUE(std::regex_search(result.err, removed, std::regex("removed ([^\n]+)\n")));
    const std::string pages = test::outputOf({"pdftotext", "-f", "1", "-l", "1", only(".pdf"), "-"});
    EXPECT_THAT(pages, HasSubstr("Zanzibar"));
    EXPECT_THAT(pages, Not(HasSubstr("AC27611")));
    EXPECT_THAT(pages, Not(HasSubstr(removed[1].str())));
}

TEST_F(Content, TextsTurnedToTheAngleZeroStayAsTheyWereInEveryOutput) {
    // The angle 0 keeps the inline rotation 360, from which it reads back; the outputs take 360 as no turn.
    const char* turning = R"(
my $page;
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    for (my $t = $page->getFirstText(); $t; $t = $page->getNextText()) { $t->setAngle(0) }
    say("angle", $page->getFirstText()->getAngle());
    return 0;
}
)";
    // The words of the first page and where they stand. AFP is judged by what the program makes of it again.
    const auto wordBoxes = [](const std::string& output) {
        std::string pdf = output;
        test::Converter again;
        if (output.ends_with(".afp")) {
            EXPECT_EQ(again.run({"-PDF", "-q", output}).status, 0);
            pdf = again.outputPath(again.outputs().front());
        }
        return test::outputOf({"sh", "-c", "pdftotext -l 1 -bbox \"$0\" - | grep '<word'", pdf});
    };
    for (const char* format : {"-PDF", "-TIFF", "-AFP"}) {
        SCOPED_TRACE(format);
        test::Converter plain;
        ASSERT_EQ(plain.run({format, "-q", test::samplePath("letter.afp")}).status, 0);
        const std::string before = plain.outputPath(plain.outputs().front());

        for (const std::string& name : converter.outputs()) std::filesystem::remove(converter.outputPath(name));
        const test::ProcessResult result = runScript("letter.afp", turning, {format});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.err, HasSubstr("angle 0\n"));
        const std::string after = converter.outputPath(converter.outputs().front());

        if (std::string_view(format) == "-TIFF") {
            const test::ProcessResult difference =
                test::run({"compare", "-metric", "AE", before + "[0]", after + "[0]", "null:"});
            // The metric comes first; the TIFF reader may warn about private tags after it.
            EXPECT_TRUE(difference.err.starts_with("0")) << difference.err;
        } else {
            const std::string boxes = wordBoxes(before);
            EXPECT_THAT(boxes, HasSubstr(">Annual</word>"));
            EXPECT_EQ(wordBoxes(after), boxes);
        }
    }
}

TEST_F(Content, RemovedLinesAndAreasLeaveThePdf) {
    const char* removing = R"(
my ($page, $pages);
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    return 0 if $pages++;
    my ($lines, $areas) = (0, 0);
    for (my $l = $page->getFirstLine(); $l; $l = $page->getNextLine()) { $l->remove(); $lines++; }
    for (my $v = $page->getFirstVector(); $v; $v = $page->getNextVector()) { $v->remove(); $areas++; }
    say("removed", $lines, $areas, defined($page->getFirstLine()) ? 1 : 0, defined($page->getFirstVector()) ? 1 : 0);
    return 0;
}
)";
    for (const char* sample : {"letter.afp", "chart.afp"}) {
        test::Converter plain;
        ASSERT_EQ(plain.run({"-PDF", "-q", test::samplePath(sample)}).status, 0);
        const std::string before = plain.outputPath(plain.outputs().front());
        ASSERT_GT(pathsOnPage(before, 1), 0) << sample;

        const test::ProcessResult result = runScript(sample, removing);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.err, ::testing::ContainsRegex("removed [1-9][0-9]* [0-9]+ 0 0\n")) << sample;
        EXPECT_EQ(pathsOnPage(only(".pdf"), 1), 0) << sample;
    }
}

TEST_F(Content, VectorsOfAfpGraphicsReportWhatTheyHave) {
    const test::ProcessResult result = runScript("chart.afp", R"(
my ($page, $pages);
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    return 0 if $pages++;
    my $area = $page->getFirstVector();
    say("area", zul::GraphicObject::getType($area), $area->getWidth(), $area->getHeight(), $area->isInline() ? 1 : 0);
    say("box", map { $area->getBoundaryBox()->{$_} } qw(top left right bottom));
    say("colours", $area->getUniqueColorsCount(0), $area->getUniqueColorsCount(-5), $area->getUniqueColorsCount(1));
    say("save", $area->saveAs("vector.png", "png"));
    $area->setAngle(270); say("angle", $area->getAngle());
    eval { $area->saveAs("a", "b", "c") }; say("usage:", $@ =~ /^Usage: zul::Vector::saveAs\(THIS, pcFilenamePar, pcFormatPar\)/ ? 1 : 0);
    return 0;
}
)");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, test::Says({
                                "area 9 0 0 1\n",
                                "box -1 -1 -1 -1\n",
                                "colours 0 -1 1\n",
                                "save 0\n",
                                "angle 270\n",
                                "usage: 1\n",
                            }));
    EXPECT_FALSE(std::filesystem::exists(converter.outputPath("vector.png")));
}

TEST_F(Content, ImagesSaveAsImageFiles) {
    const std::string script = converter.dir.write("writer.pm", std::string(kPrelude) + R"(
my $images;
sub initializePage { 0 } sub writeText { 0 } sub writeLine { 0 } sub writeContainer { 0 } sub writeVector { 0 }
sub writeImage {
    my ($image) = @_;
    return 0 unless ++$images == 3;
    say("colours", $image->getUniqueColorsCount());
    say("saved", map { $image->saveAs(@$_) } ["colour.png", "png"], ["colour.tif", "TIFF:LZW"], ["colour.xyz", "xyz"],
        ["small.png", "png", { Width => 20, Height => 10 }], ["plain.png", "png", [1, 2]]);
    say("data", length($image->getData()) == $image->getDataLength() ? 1 : 0, $image->getOriginalData());
    say("facts", $image->getWidth(), $image->getHeight(), $image->getFormat(), $image->getName(), $image->getAngle());
    say("limited", $image->getUniqueColorsCount(2), $image->getUniqueColorsCount(0));
    $image->setAngle(90); say("angle", $image->getAngle());
    return 0;
}
sub finalizeDoc { eval { zul::Image::remove(undef) }; say("remove in finalizeDoc:", $@ =~ /"Image->remove" call is invalid in finalizeDoc/ ? 1 : 0); 0 }
)");
    const test::ProcessResult result = converter.run({"-HTML", "-q", "-sw:" + script, test::samplePath("images.afp")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, test::Says({
                                "saved 0 0 0 0 0\n",
                                "data 1 undef\n",
                                "facts 403 301 4 IMG00003 360\n",
                                "limited 2 -3\n",
                                "angle 90\n",
                                "remove in finalizeDoc: 1\n",
                            }));

    const auto identify = [&](const std::string& name, const char* format) {
        return test::outputOf({"identify", "-format", format, converter.outputPath(name)});
    };
    EXPECT_EQ(identify("colour.png", "%m"), "PNG");
    EXPECT_EQ(identify("colour.xyz", "%m"), "PNG");
    EXPECT_EQ(identify("small.png", "%wx%h"), "20x10");
    EXPECT_EQ(identify("plain.png", "%wx%h"), "403x301");
    EXPECT_THAT(test::outputOf({"tiffinfo", converter.outputPath("colour.tif")}), HasSubstr("Compression Scheme: LZW"));
    const test::ProcessResult difference =
        test::run({"compare", "-metric", "AE", "-fuzz", "1%", converter.outputPath("colour.png"),
                   converter.outputPath("colour.tif"), "null:"});
    // The metric comes first; the TIFF reader may warn about private tags after it.
    EXPECT_TRUE(difference.err.starts_with("0")) << difference.err;
    std::smatch colours;
    ASSERT_TRUE(std::regex_search(result.err, colours, std::regex("colours ([0-9]+)\n")));
    EXPECT_EQ(identify("colour.png", "%k"), colours[1].str());
}

TEST_F(Content, ContainerFilesArePlacedOnThePagesOfAfpPdfAndImageInputs) {
    // An input that is no AFP leaves the resource readers no stream of their own while they read a container's file,
    // and the PDF page draws its word with a font file that the font mapping names, whatever the input.
    const auto imagesOnFirstPage = [](const std::string& pdf) {
        const std::string list = test::outputOf({"pdfimages", "-f", "1", "-l", "1", "-list", pdf});
        return std::ranges::count(list, '\n') - 2;  // below the two lines of the heading
    };
    const std::string scan = converter.dir / "scan.tif";
    test::outputOf({"convert", "-size", "850x1100", "xc:white", "-depth", "8", "-type", "Grayscale", scan});
    for (const std::string input : {"letter.afp", "letter.pdf", scan.c_str()}) {
        for (const std::string file : {"mark.jpg", "mark.tif", "mark.pdf"}) {
            test::Converter run;
            const test::ProcessResult result = placeContainerFile(run, file, input, {"-PDF", "-q"});
            const std::string label = file + " on " + input;
            ASSERT_EQ(result.status, 0) << label << "\n" << result.err;
            EXPECT_THAT(result.err, Not(HasSubstr("E099"))) << label;
            ASSERT_EQ(run.outputs().size(), 1U) << label;
            // The scan is an image of its own.
            EXPECT_EQ(imagesOnFirstPage(run.outputPath(run.outputs().front())), input == scan ? 2 : 1) << label;
        }
    }
}

// AFP output writes no container's data, so it includes none by name either: no reader could find it.
TEST_F(Content, ContainerFilesPlacedOnAfpOutputAreReportedAsNotWritten) {
    for (const std::string file : {"mark.jpg", "mark.tif"}) {
        test::Converter run;
        // Without -q, for the console's warnings.
        const test::ProcessResult result = placeContainerFile(run, file, "letter.afp", {"-AFP"});
        SCOPED_TRACE(file);
        EXPECT_EQ(result.status, 2) << result.err;
        // The letter has two pages, and the script places the file on each.
        const std::regex warning("Warning! Object container mark is not written: its data cannot be written into AFP");
        EXPECT_EQ(std::distance(std::sregex_iterator(result.err.begin(), result.err.end(), warning), {}), 2)
            << result.err;
        const std::vector<std::string> outputs = run.outputs();
        const auto afp = std::ranges::find_if(outputs, [](const std::string& name) { return name.ends_with(".afp"); });
        ASSERT_NE(afp, outputs.end());
        const std::string written = run.outputPath(*afp);
        EXPECT_TRUE(test::dataOf(test::walkAfp(test::readFile(written)), FieldId::IncludeObject).empty());
        test::Converter back;
        const test::ProcessResult read = back.run({"-PDF", "-q", written});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(back.outputs().size(), 1U);
    }
}

TEST_F(Content, TheShippedScriptWritesEachPageAsHtml) {
    const test::ProcessResult result = converter.run({"-HTML", "-q", test::samplePath("letter.afp")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string page = only(".html");
    const test::ProcessResult lint = test::run({"xmllint", "--html", "--noout", page});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_EQ(lint.err, "");
    const std::string html = test::readFile(page);
    const std::string twin = test::outputOf({"pdftotext", test::samplePath("letter.pdf"), "-"});
    for (const char* word : {"Annual notice", "monthly deposit renewal account"}) {
        ASSERT_THAT(twin, HasSubstr(word));
        EXPECT_THAT(html, HasSubstr(word));
    }
    EXPECT_THAT(html, ::testing::ContainsRegex("<div class=\"page\"[^\n]*\n(.*\n)*.*<div class=\"page\""));
    EXPECT_THAT(html, HasSubstr("background:#"));
}

// A spool of two documents, the six pages of the statements and the two of the letter, in each file-creation mode.
TEST_F(Content, TheShippedScriptKeepsEveryDocumentOfASpoolInEachMode) {
    const std::string spool =
        test::readFile(test::samplePath("statements.afp")) + test::readFile(test::samplePath("letter.afp"));
    for (const auto& [mode, files] : {std::pair{"-ALL", 1}, {"-DOC", 2}, {"-PAGE", 8}, {"-DOC_MERGE", 1}}) {
        SCOPED_TRACE(mode);
        test::Converter spooled;
        const test::ProcessResult result = spooled.convert(spool, {"-HTML", "-q", mode}, "spool.afp");
        ASSERT_EQ(result.status, 0) << result.err;
        std::string html;
        int pages = 0;
        for (const std::string& name : spooled.outputs()) {
            ASSERT_TRUE(name.ends_with(".html")) << name;
            const std::string path = spooled.outputPath(name);
            const test::ProcessResult lint = test::run({"xmllint", "--html", "--noout", path});
            EXPECT_EQ(lint.status + lint.err.size(), 0u) << lint.err;
            const std::string page = test::readFile(path);
            for (size_t at = page.find("<div class=\"page\""); at != std::string::npos;
                 at = page.find("<div class=\"page\"", at + 1)) {
                ++pages;
            }
            html += page;
        }
        EXPECT_EQ(spooled.outputs().size(), static_cast<size_t>(files));
        EXPECT_EQ(pages, 8);
        for (const char* word : {"AC27611", "AC45267", "Annual notice"}) EXPECT_THAT(html, HasSubstr(word));
    }
}

TEST_F(Content, TheShippedScriptWritesTheLettersThatSingleByteTextLacks) {
    const test::ProcessResult result = converter.run({"-HTML", "-q", test::samplePath("truetype.afp")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string html = test::readFile(only(".html"));
    // The sample places each glyph on its own, the blanks too; the script joins them into the words of its line.
    EXPECT_THAT(html, HasSubstr(">Łódź Ελλάδα Москва<"));
}

TEST_F(Content, HtmlOutputNamesAndCountsTheGraphicsThatNoCallbackHas) {
    const test::ProcessResult result = converter.run({"-HTML", test::samplePath("chart.afp")});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err + result.out,
                HasSubstr("Page 1: no script callback has 10 area fills, 8 GOCA boxes, 1 GOCA full arcs, 1 GOCA "
                          "fillets; they are left out of the output"));
    // The axes are lines of GOCA, 800 and 1333 units of 240 to the inch long, which the script has as rules.
    const std::string html = test::readFile(only(".html"));
    EXPECT_THAT(html, HasSubstr("width:7.20px;height:320.00px;background:#000000"));
    EXPECT_THAT(html, HasSubstr("width:533.20px;height:7.20px;background:#000000"));
}

TEST_F(Content, TheShippedScriptPutsImagesBesideThePageInAnyUnitBase) {
    // The program runs in the test's directory and writes into "out/": the pictures belong beside the HTML.
    ASSERT_EQ(converter.run({"-HTML", "-q", test::samplePath("images.afp")}).status, 0);
    const std::string page = only(".html");
    const std::string html = test::readFile(page);
    const std::regex picture(R"re(<img src="([^"]+)" alt="" style="(left:[^;]+;top:[^;]+);)re");
    std::vector<std::string> places;
    for (auto found = std::sregex_iterator(html.begin(), html.end(), picture); found != std::sregex_iterator();
         ++found) {
        const std::string file = converter.outputPath((*found)[1].str());
        EXPECT_EQ(test::outputOf({"identify", "-format", "%m", file}), "PNG") << file;
        places.push_back((*found)[2].str());
    }
    EXPECT_EQ(places.size(), 4u);

    test::Converter inMillimetres;
    ASSERT_EQ(inMillimetres.run({"-HTML", "-q", "-sub:mm", test::samplePath("images.afp")}).status, 0);
    const std::string measured = test::readFile(inMillimetres.outputPath("images.html"));
    for (const std::string& place : places) EXPECT_THAT(measured, HasSubstr(place));
}

TEST_F(Content, RemovedObjectsReachNoHtmlCallback) {
    const std::string writer = converter.dir.write("writer.pm", std::string(kPrelude) + R"(
my %seen;
sub initializePage { 0 } sub writeText { $seen{text}++; 0 } sub writeLine { $seen{line}++; 0 }
sub writeImage { 0 } sub writeContainer { 0 } sub writeVector { $seen{vector}++; 0 }
sub finalize { say("seen", map { "$_=$seen{$_}" } sort keys %seen); 0 }
)");
    const test::ProcessResult result = runScript("chart.afp", R"(
my $page;
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    for (my $l = $page->getFirstLine(); $l; $l = $page->getNextLine()) { $l->remove(); }
    for (my $v = $page->getFirstVector(); $v; $v = $page->getNextVector()) { $v->remove(); }
    for (my $t = $page->getFirstText(); $t; $t = $page->getNextText()) { $t->remove(); }
    return 0;
}
)",
                                                 {"-HTML", "-sw:" + writer});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("seen\n"));

    test::Converter untouched;
    const test::ProcessResult plain = untouched.run({"-HTML", "-q", "-sw:" + writer, test::samplePath("chart.afp")});
    ASSERT_EQ(plain.status, 2) << plain.err;  // its boxes, arc and fillet reach no callback
    EXPECT_THAT(plain.err, ::testing::ContainsRegex("seen line=[0-9]+ text=[0-9]+ vector=[0-9]+\n"));
}

// A string that a script removes still moves the position on, as the PDF output has it: the strings that the
// producer places by moves from its end keep their places on the text roads. "software" went to where "cument" began.
TEST_F(Content, TextThatAScriptRemovesStillMovesTheStringsAfterIt) {
    const std::string input = converter.dir.write(
        "kerned.afp", test::afp::document(test::enclosed(FieldId::BeginPage, "P1",
                                                         test::afp::environment() + test::afp::kernedLine(9))));
    const std::string script = converter.dir.write("script.pm", std::string(kPrelude) + R"(
my $page;
sub initializePage { ($page) = @_; 0 }
sub skarvel {
    for (my $t = $page->getFirstText(); $t; $t = $page->getNextText()) { $t->remove() if $t->getText() eq 'cument'; }
    return 0;
}
)");
    // Where "software" begins: its column in ASCII output, whose cells are narrower than its letters, so that the
    // column follows the place, and its place in HTML output.
    const struct {
        const char* option;
        const char* extension;
        std::regex place;
    } roads[] = {
        {"-ASCII", ".txt", std::regex("( *the groff +do(?:cument)? +)software")},
        {"-HTML", ".html", std::regex("left:([0-9.]+)px[^>]*>software<")},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.option);
        const auto placeOfSoftware = [&](const test::Converter& run, std::vector<std::string> arguments) {
            arguments.insert(arguments.end(), {road.option, "-q", input});
            EXPECT_EQ(run.run(arguments).status, 0);
            std::string output;
            for (const std::string& name : run.outputs()) {
                if (name.ends_with(road.extension)) output = test::readFile(run.outputPath(name));
            }
            std::smatch found;
            if (!std::regex_search(output, found, road.place)) return "not found in " + output;
            return road.extension == std::string_view(".txt") ? std::to_string(found[1].length()) : found[1].str();
        };
        const test::Converter removed, whole;
        EXPECT_EQ(placeOfSoftware(removed, {"-DOC_COLD", "-sp:" + script}), placeOfSoftware(whole, {}));
    }
}

}  // namespace
