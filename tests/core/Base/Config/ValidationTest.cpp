#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "core/Base/Config/woxIniKey.h"
#include "core/Base/woxColor.h"
#include "tests/core/Base/Config/SettingsTest.h"
#include "tests/support/Process.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class Validation : public SettingsTest {
protected:
    /// Validates these settings, and gives what was printed.
    std::string validate(Settings settings, bool usable = true) {
        restartWith(settings);
        EXPECT_EQ(ini().validateSelf(), usable);
        return console.take();
    }

    std::string refusalOf(Settings settings) {
        restartWith(settings);
        return test::messageThrownBy([] { ini().validateSelf(); });
    }

    static std::map<std::string, woxNullableText> everySetting() {
        std::map<std::string, woxNullableText> settings;
        for (const auto table : {woxIniKey::mainTable(), woxIniKey::extensionTable()}) {
            for (const woxIniKey& key : table) settings[key.name] = ini().getAttribute(key.name);
        }
        return settings;
    }
};

TEST_F(Validation, LineDataForcesScriptedDocuments) {
    // The default mode is no choice of the user's, and so no mistake to warn of.
    EXPECT_EQ(validate({{"InputFormat", "lpdin"}, {"ColdFormat", "PHP"}}), "");
    EXPECT_EQ(ini().getOPFileCreationMode(), FileCreationMode::DOC_COLD);
    EXPECT_EQ(validate({{"InputFormat", "lpdin"}, {"FileCreationMode", "ALL"}}),
              "Warning! Invalid file creation mode (ALL) for LPD, forcing DOC_COLD\n");
    EXPECT_EQ(validate({{"InputFormat", "lpdin"}, {"FileCreationMode", "DOC"}, {"QuietMode", "on"}}), "");
    EXPECT_EQ(ini().getOPFileCreationMode(), FileCreationMode::DOC_COLD);
    EXPECT_EQ(ini().getCOLDFormat(), COLDFormat::Perl);
    EXPECT_FALSE(ini().isImmediatePageWrite());
    EXPECT_STREQ(ini().buildFilename(0, 7, "B", "A").get(), "A_B.7");
}

TEST_F(Validation, RefusesAnOutputFormatThatDoesNotExist) {
    for (const char* name : {"DOCX", "PDF/A", "\"TXT\""}) {
        EXPECT_THAT(validate({{"OutputFormat", name}}, false),
                    HasSubstr("Error! Unknown Output Format (" + std::string(name) +
                              "): the output formats are AFP, ASCII, GIF, HTML, JPEG, JPG, PDF, PNG, TIFF, TIF, XML, "
                              "PDFA, PCX, PDFUA. Aborting...\n"));
    }
    // A later choice of a format, as a command-line option makes, replaces the wrong one.
    restartWith({{"OutputFormat", "DOCX"}, {"QuietMode", "on"}});
    ini().setOutputFormat("PDF");
    EXPECT_TRUE(ini().validateSelf());
    restartWith({{"OutputFormat", "DOCX"}});
    ini().setOutputFormat(OutputFormat::ASCII);
    EXPECT_TRUE(ini().validateSelf());
}

TEST_F(Validation, PageImagesGetOneFileEach) {
    EXPECT_EQ(validate({{"OutputFormat", "PNG"}, {"FileCreationMode", "DOC"}}), "");
    EXPECT_TRUE(ini().isCustomer(switches::kUseGD));
    EXPECT_STREQ(ini().buildFilename(3, 7, "B", "A").get(), "A_B.7.3");

    validate({{"OutputFormat", "PNG"}, {"FilenamePattern", "\"p%d\",PAGEID"}});
    EXPECT_STREQ(ini().buildFilename(3, 7, "B", "A").get(), "p3");
}

TEST_F(Validation, MendsWhatTheOutputFormatCannotDo) {
    EXPECT_THAT(validate({{"PageOutput", "on"}}), HasSubstr("Single page output is not allowed"));
    EXPECT_FALSE(ini().isSinglePageOutput());
    EXPECT_STREQ(ini().getResourceGroup(), "0");

    EXPECT_EQ(validate({{"OutputFormat", "TIFF"}, {"Color", "on"}, {"PageOutput", "on"}}),
              "Warning! Color is not supported for TIFF G4 output format. Creating B/W pages... \n");
    EXPECT_FALSE(ini().isColor());
    EXPECT_TRUE(ini().isSinglePageOutput());

    EXPECT_EQ(validate({{"OutputFormat", "AFP"}}), "");
    EXPECT_STREQ(ini().getResourceGroup(), "n");
    EXPECT_EQ(validate({{"OutputFormat", "AFP"}, {"FormatType", "G4"}}),
              "Warning! Invalid AFP format type G4_FAX: AFP output takes BW (-BW) alone. Ignoring format type.\n");
    EXPECT_EQ(validate({{"OutputFormat", "AFP"}, {"FormatType", "BW"}, {"Color", "on"}, {"QuietMode", "on"}}), "");
    EXPECT_FALSE(ini().isColor());

    EXPECT_THAT(validate({{"OutputFormat", "ASCII"}, {"CodedOutput", "off"}}), HasSubstr("Non coded output"));
    EXPECT_TRUE(ini().isCodedOutput());
}

TEST_F(Validation, WarnsOfAFormatTypeThatTheOutputDoesNotTake) {
    const struct {
        Settings settings;
        const char* warning;
    } cases[] = {
        {{{"OutputFormat", "PDF"}, {"FormatType", "JPG"}},
         "Warning! The format type JPG (-JPG, FormatType) applies to TIFF output (-TIFF) only: PDF output is written "
         "without it.\n"},
        {{{"OutputFormat", "PDFUA"}, {"FormatType", "G4"}},
         "Warning! The format type G4 (-G4, FormatType) applies to TIFF output (-TIFF) only: PDF/UA output is "
         "written without it.\n"},
        // As the user named it, of the several names of one format type.
        {{{"OutputFormat", "PDF"}, {"FormatType", "g4d"}},
         "Warning! The format type G4D (-G4D, FormatType) applies to TIFF output (-TIFF) only: PDF output is written "
         "without it.\n"},
        {{{"OutputFormat", "ASCII"}, {"FormatType", "LZW"}},
         "Warning! The format type LZW (-LZW, FormatType) applies to TIFF output (-TIFF) only: ASCII output is written "
         "without it.\n"},
        {{{"OutputFormat", "TIFF"}, {"FormatType", "JPG"}}, ""},
        {{{"OutputFormat", "PDF"}}, ""},
        {{{"OutputFormat", "PDF"}, {"FormatType", "JPG"}, {"QuietMode", "on"}}, ""},
        // An earlier choice of page images set the format type, not the user.
        {{{"OutputFormat", "PNG"}, {"OutputFormat", "PDF"}}, ""},
    };
    for (const auto& [settings, warning] : cases) EXPECT_EQ(validate(settings), warning);
}

TEST_F(Validation, SaysThatThereIsNoViewerForAPreview) {
    const char* searchPath = std::getenv("PATH");
    const std::string kept = searchPath ? searchPath : "";
    const test::TempDir bin;
    setenv("PATH", bin.path().c_str(), 1);
    EXPECT_EQ(validate({{"LaunchPreview", "on"}}),
              "Warning! Preview needs the viewer acroread, which is not on the search path. Setting it Off\n");
    EXPECT_FALSE(ini().isPreviewOn());

    bin.write("acroread", "#!/bin/sh\n");
    std::filesystem::permissions(bin / "acroread", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(validate({{"LaunchPreview", "on"}}), "");
    EXPECT_TRUE(ini().isPreviewOn());
    setenv("PATH", kept.c_str(), 1);
}

TEST_F(Validation, OnlyTheCommandLineLosesOutputIntoMemory) {
    validate({{"MemoryOutputStream", "on"}});
    EXPECT_TRUE(ini().isMemoryOutputStream());
    ini().setProductType(ProductType::CommandLine);
    ini().validateSelf();
    EXPECT_FALSE(ini().isMemoryOutputStream());
}

TEST_F(Validation, PutsTheDocumentRangeInOrder) {
    EXPECT_THAT(validate({{"StartingDocument", "5"}, {"EndingDocument", "2"}}), HasSubstr("swapped"));
    EXPECT_EQ(std::pair(ini().getStartDocumentID(), ini().getEndDocumentID()), std::pair(2, 5));
    EXPECT_EQ(validate({{"FileCreationMode", "DOC_INDEX"}, {"StartingDocument", "5"}, {"EndingDocument", "-2"}}),
              "Warning! End Document Id value is negative. Option is ignored.\n");
    EXPECT_EQ(std::pair(ini().getStartDocumentID(), ini().getEndDocumentID()), std::pair(5, 0));
}

TEST_F(Validation, RefusesWhatCannotBeWritten) {
    EXPECT_EQ(validate({{"OutputFormat", "TIFF"}, {"FormatType", "HUFFMAN"}, {"QuietMode", "on"}}, false),
              "Error! Unsupported Tiff sub format type: HUFFMAN. Aborting...\n");
    EXPECT_EQ(validate({{"OutputFormat", "JPEG"}, {"OutputFormat", "TIFF"}}, false),
              "Error! Unknown Tiff sub format type (8). Aborting...\n");

    EXPECT_THAT(refusalOf({{"OutputFormat", "PDFA"}, {"PDFSecurity", "o,u"}}), HasSubstr("E050: PDF Security (-ps"));
    EXPECT_THAT(refusalOf({{"OutputFormat", "PDFUA"}, {"PDFUALevel", "R"}, {"PDFSecurity", "o"}}), HasSubstr("E050"));
    EXPECT_EQ(refusalOf({{"OutputFormat", "PDFUA"}, {"PDFSecurity", "o"}}), "");

    for (const std::string pattern : {"\"%s\",", "%s,SPOOLNAME", ""}) {
        EXPECT_THAT(refusalOf({{"FilenamePattern", pattern.c_str()}}),
                    HasSubstr("Section: Settings, Parameter Name: FilenamePattern, Value: <" + pattern + ">"));
    }
}

// A pattern that would name the files with what it cannot fill, or with nothing, names what it lacks.
TEST_F(Validation, RefusesAFilenamePatternThatCannotFillItsName) {
    const std::pair<std::string, std::string> refused[] = {
        {"\"%s\",FOO", "the field \"FOO\" is unknown"},
        {"\"%s_%s\",SPOOLNAME, PID", "the field \" PID\" is unknown"},
        {"\"%s_%s_%s\",SPOOLNAME", "conversion 2 of the format (%s) has no field"},
        {"\"%s_%05d\",SPOOLNAME", "conversion 2 of the format (%05d) has no field"},
        {"%s_%05d,SPOOLNAME,DOCID", "the format is not enclosed in double quotes"},
        {"\"%.0s\",SPOOLNAME", "the format makes an empty name"},
        {"\"%.0s%.0s\",SPOOLNAME,PID", "the format makes an empty name"},
    };
    for (const auto& [pattern, reason] : refused) {
        EXPECT_THAT(refusalOf({{"FilenamePattern", pattern.c_str()}}),
                    HasSubstr("Parameter Name: FilenamePattern, Value: <" + pattern + ": " + reason))
            << pattern;
    }
    for (const char* pattern :
         {"\"%s_%05d\",SPOOLNAME,DOCID", "'%s.pdf',spoolname", "\"x%s\",TIMESTAMP:%Y", "\"build\"", "\"a%%b\""}) {
        EXPECT_EQ(refusalOf({{"FilenamePattern", pattern}}), "") << pattern;
    }
}

// A key length is a choice of cipher: one that none has is refused, not replaced, and the weak one is named so.
TEST_F(Validation, TakesOnlyTheKeyLengthsOfACipherForPDFSecurity) {
    const struct {
        const char* security;
        const char* refusal;
        bool warned;
    } cases[] = {
        {"o,u", "", false},
        {"o,u,256", "", false},
        {"o,u,128,1|3", "", false},
        {"o,u,40", "", true},
        {"o,u,64", "Section: Settings, Parameter Name: PDFSecurity, Value: <64>", false},
        {"o,u,1024", "Value: <1024>", false},
        {"o,u,strong", "Value: <0>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.security);
        const std::string refusal = refusalOf({{"OutputFormat", "PDF"}, {"PDFSecurity", c.security}});
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "");
        } else {
            EXPECT_THAT(refusal, AllOf(HasSubstr("E048"), HasSubstr(c.refusal), Not(HasSubstr("o,u"))));
        }
        EXPECT_EQ(console.take().find("RC4 and a 40-bit key, which is weak") != std::string::npos, c.warned);
    }
    // Other outputs take the passwords for PDF input alone.
    EXPECT_EQ(refusalOf({{"OutputFormat", "AFP"}, {"PDFSecurity", "o,u,64"}}), "");
}

TEST_F(Validation, ASecondOneAfterRebasingChangesNothing) {
    validate({{"OutputFormat", "HTML"}, {"IniFilePath", "conf"}, {"ScaleToSize", "A4,gt"}, {"OutputSize", "A5"}});
    ini().updatePathsWithIniBasePath(PathSetting::All);
    const auto before = everySetting();
    ini().validateSelf();
    EXPECT_EQ(everySetting(), before);
    EXPECT_STREQ(ini().getScriptWriter(), "conf/html.pm");
    EXPECT_TRUE(ini().isDefault(UserSetting::ScriptWriter));
    // The shipped writer takes the pages as they come; a writer of the user's own may keep the document to its end.
    EXPECT_TRUE(ini().isImmediatePageWrite());
    validate({{"OutputFormat", "HTML"}, {"ScriptWriter", "mine.pm"}});
    EXPECT_FALSE(ini().isImmediatePageWrite());
}

TEST_F(Validation, ResolvesPaperNamesAndResolutions) {
    validate({{"OutputSize", "letter"},
              {"OutputScale", "Letter,lt"},
              {"ScaleToSize", "Letter,gt,10"},
              {"Resolution", "300"},
              {"InputResolutions", "200,,x,300"}});
    EXPECT_EQ(ini().getOutputSize(), (_woxFloatPoint{2550, 3300}));
    EXPECT_TRUE(ini().getOutputScale()->assertSize({2549, 3300}));
    EXPECT_FALSE(ini().getOutputScale()->assertSize({2550, 3300}));
    EXPECT_THAT(std::span(ini().getInputResolutionsArray(), ini().getInputResolutionsArrayCount()),
                testing::ElementsAre(200, 0, 300));

    // 8.5 inches and a tenth more are 9.35 inches, at any resolution.
    EXPECT_FALSE(ini().getScaleToSize()->assertSize({934, 1100}, 100));
    EXPECT_TRUE(ini().getScaleToSize()->assertSize({936, 1100}, 100));

    validate({{"ScaleToSize", "A4"}, {"OutputSize", "A4"}, {"OutputSize", "10,20"}});
    EXPECT_FALSE(ini().getScaleToSize()->assertSize({99999, 99999}));
    EXPECT_EQ(ini().getOutputSize(), (_woxFloatPoint{10, 20}));

    EXPECT_EQ(validate({{"ScaleToSize", "Legal,gt,150"}}),
              "Warning! Ignored invalid tolerance (150), using default 0.\n"
              "Warning! Invalid size macro on scale to size: Legal. Using input page size AS IS.\n");
}

TEST_F(Validation, BuildsTheColourTableFromDefaultsAndEntries) {
    EXPECT_EQ(ini().getAFPColorTable(), nullptr);
    validate({{"ColorTableEntry", "blue,0,0,128,30"}, {"ColorTableEntry", "Own,1,2,3"}, {"ColorTolerance", "4"}});

    std::string colors;
    for (const auto& color : ini().getAFPColorList()) {
        const woxRGB rgb = color->rgb();
        colors += testing::PrintToString(std::tuple(std::string(color->getName()), +rgb.red, +rgb.green, +rgb.blue));
    }
    std::erase_if(colors, [](char c) { return c == '"' || c == ','; });
    EXPECT_EQ(colors,
              "(Blue 0 0 128)(Red 255 0 0)(Magenta 255 0 255)(Green 0 255 0)(Cyan 0 255 255)(Yellow 255 255 0)"
              "(White 255 255 255)(Black 0 0 0)(DarkBlue 0 0 170)(Orange 255 128 0)(Purple 170 0 170)"
              "(DarkGreen 0 146 0)(DarkCyan 0 146 170)(Mustard 196 160 32)(Gray 131 131 131)(Brown 144 48 0)"
              "(Medium 255 255 255)(Default 0 0 0)(Own 1 2 3)");

    const woxColor& blue = *ini().getAFPColorTable()[woxOCAColor::Blue];
    EXPECT_TRUE(blue.doesRGBMatch(0, 3, 131, true));
    EXPECT_EQ(std::pair(blue.getMinShadingValue(), blue.getMaxShadingValue()), std::pair(30, 235));
    EXPECT_EQ(ini().getAFPColorTable()[woxOCAColor::Magenta], ini().getAFPColor("magenta"));
    EXPECT_STREQ(ini().getAFPColorTable()[woxColor::kMediumSlot]->getName(), "Medium");
}

TEST_F(Validation, GivesPDFA1NoLevelU) {
    EXPECT_THAT(validate({{"OutputFormat", "PDFA"}, {"PDFALevel", "U"}}),
                HasSubstr("PDF/A-1 has no conformance level U"));
    EXPECT_EQ(ini().getPDFAIdentifier().conformance, 'B');
    validate({{"OutputFormat", "PDFA"}, {"PDFALevel", "U"}, {"PDFAIdentifier", "2"}});
    EXPECT_EQ(ini().getPDFAIdentifier().conformance, 'U');
}

TEST_F(Validation, TakesTheExtensionSchemaFromItsFileOrKeepsAWellFormedDefault) {
    EXPECT_THAT(validate({{"OutputFormat", "PDFA"}}), HasSubstr("zulschema.xmp does not exist"));
    const std::string rdf = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
                            std::string(ini().getPDFAExtSchemaDefinition()) + "</rdf:RDF>";
    const test::ProcessResult lint = test::run({"xmllint", "--noout", "-"}, rdf);
    EXPECT_EQ(lint.status, 0);
    EXPECT_EQ(lint.err, "");
    // The shipped file holds the default, so that the program finds what it looks for and writes the same.
    EXPECT_EQ(test::readFile(test::programPath("zulschema.xmp")),
              ini().getPDFAExtSchemaDefinition() + std::string("\n"));

    dir.write("own.xmp", "<own/>");
    validate({{"OutputFormat", "PDFA"}, {"IniFilePath", dir.path().c_str()}, {"PDFAExtSchemaDefFile", "own.xmp"}});
    EXPECT_STREQ(ini().getPDFAExtSchemaDefinition(), "<own/>");
}

}  // namespace
