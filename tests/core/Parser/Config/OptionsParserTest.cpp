#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/Parser/Config/woxOptionsParser.h"
#include "core/Parser/Config/woxZULIniParser.h"
#include "tests/support/PoolTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using Arguments = std::vector<const char*>;

class Options : public test::PoolTest {
protected:
    /// A parser over a fresh configuration.
    woxOptionsParser parserOf(Arguments arguments) {
        woxGlobalDSPool::destroy();
        arguments.insert(arguments.begin(), "skarvel");
        return {theIni(), static_cast<int>(arguments.size()), arguments.data()};
    }
};

TEST_F(Options, OverrideTheProfileWhichOverridesTheIniFile) {
    const std::string iniOption = "-IF:" + dir.write("run.ini", "[Settings]\nResolution=200\n[Fine]\nResolution=300\n");
    const auto resolutionWith = [&](const Arguments& arguments) {
        woxOptionsParser options = parserOf(arguments);
        options.parsePrimaryConfigOptions();
        woxZULIniParser(theIni()).parse();
        woxZULIniParser(theIni()).parseSection(theIni().getTransformationProfile());
        options.parse();
        return theIni().getPageResolution();
    };
    EXPECT_EQ(resolutionWith({iniOption.c_str()}), 200);
    EXPECT_EQ(resolutionWith({iniOption.c_str(), "-tpr:Fine"}), 300);
    EXPECT_EQ(resolutionWith({"-pr:400", iniOption.c_str(), "-tpr:Fine"}), 400);
}

TEST_F(Options, SetTheirSettings) {
    const struct {
        Arguments arguments;
        const char* key;
        const char* value;
    } cases[] = {
        {{"-Q"}, "QuietMode", "on"},
        {{"-tiff", "-pdf"}, "OutputFormat", "PDF"},
        {{"-tiffin"}, "InputFormat", "TIFF"},
        {{"-std"}, "IOMode", "std"},
        {{"-lzw"}, "FormatType", "LZW"},
        {{"-TIF:jpeg"}, "FormatType", "JPG"},
        {{"-PDFA:U"}, "PDFALevel", "U"},
        {{"-sa:a:b"}, "ScriptArgument", "a:b"},
        {{"-sName:Ann"}, "SignName", "Ann"},
        {{"-jq:0"}, "JPEGQuality", "0"},
        {{"-pr:300.9"}, "Resolution", "300"},
        {{"-glwf:0.5"}, "GOCALineWidthFactor", "0.500000"},
        {{"-mvsr:300"}, "MaxValueForSOCAResolve", "44"},
        {{"-mvsr:-3"}, "MaxValueForSOCAResolve", "145"},
        {{"-pp:5"}, "EndingPage", "-1"},
        {{"-pp:5-9"}, "StartingPage", "5"},
        {{"-pp:x-9"}, "EndingPage", "9"},
        {{"-pp:1-4294967297"}, "EndingPage", "2147483647"},
        {{"-xft:CSV", "-DOC_INDEX"}, "IndexFormat", "xml"},
        {{"-DOC_INDEX:XML", "-xft:CSV"}, "IndexFormat", "csv"},
        {{"-sdk:CHECKIN", "-PDF"}, "OutputFormat", "AFP"},
        {{"-sdk:checkout"}, "FilenamePattern", "\"build\""},
        {{"-sdk:zul", "-sd:3"}, "StartingDocument", "0"},
        {{"-sdk:t2p"}, "FileCreationMode", "DOC_MERGE"},
        {{"-of:pdfua"}, "OutputFormat", "PDF/UA"},
        {{"-PDFA:a"}, "PDFALevel", "a"},
        {{"-olang:de-AT"}, "OutputLanguage", "de-AT"},
        {{"-olang:zh-Hant-TW"}, "OutputLanguage", "zh-Hant-TW"},
    };
    for (const auto& [arguments, key, value] : cases) {
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(parserOf(arguments).parse(), 0);
        EXPECT_STREQ(theIni().getAttribute(key), value);
        EXPECT_EQ(console.take(), "");
    }
}

TEST_F(Options, WarnOfValuesTheyCannotUse) {
    const struct {
        Arguments arguments;
        const char* warning;
    } cases[] = {
        {{"-jq:101"}, "Warning! Invalid JPEG Quality (101): give 0 to 100. Using 50\n"},
        {{"-q", "-rt:%n"}, "Warning! Invalid Rectangle Thickness Value:(%n). Using default(5).\n"},
        {{"-pr:abc"}, "Warning! Invalid resolution (abc). Using 240 from the ini file\n"},
        {{"-pr:0"}, "Warning! Invalid resolution (0). Using 240 from the ini file\n"},
        {{"-pr:300", "-pr:-5"}, "Warning! Invalid resolution (-5). Using 300 from the ini file\n"},
        {{"-q", "-pr:abc"}, ""},
        {{"-os:100000,100000"},
         "Warning! Invalid Output Size: 100000,100000, more than the 268435456 pixels that a page image may have. "
         "Using the size of each page\n"},
        {{"-os:0,100"}, "Warning! Invalid Output Size: 0,100. Using the size of each page\n"},
        {{"-os:800,600", "-os:-1,600"}, "Warning! Invalid Output Size: -1,600. Using 800,600\n"},
        {{"-ed:0"}, "Warning! End Document ID Value is Zero. Option is ignored.\n"},
        {{"-pp:x"}, "Warning! Invalid parse from page value, Using default(1).\n"},
        {{"-AFP:G4"}, "Warning! Invalid AFP format type \"G4\". Ignoring format type.\n"},
        {{"-PDFA:Z"}, "Warning! Invalid PDF/A Level (Z), Using default Level B\n"},
        {{"-PDFUA:X"}, "Warning! Invalid PDF/UA Level (X), Ignoring Level\n"},
        {{"-olang:xx_bad!"},
         "Warning! Invalid Output Language (xx_bad!), not a language tag such as en-US. Ignoring it\n"},
        {{"-q", "-PDFA:Z"}, ""},
    };
    for (const auto& [arguments, warning] : cases) {
        EXPECT_EQ(parserOf(arguments).parse(), 0);
        EXPECT_EQ(console.take(), warning);
    }
}

TEST_F(Options, SayWhenTheyTakeAnotherValueThanTheOneGiven) {
    const struct {
        const char* argument;
        const char* key;
        const char* readBack;
        const char* warning;
    } cases[] = {
        {"-acl:modcais3", "AFPComplianceLevel", "modcais3",
         "Warning! Invalid AFP Compliance Level (modcais3), Using default Level modcap\n"},
        {"-acl:MODCAIS2", "AFPComplianceLevel", "MODCAIS2", ""},
        {"-acl:modcap", "AFPComplianceLevel", "modcap", ""},
        {"-isf:Bicubic", "ImageResizeFilter", "Mitchell,Lanczos",
         "Warning! Invalid Image Resize Filter (Bicubic), not a stretch and a shrink filter such as Mitchell,Lanczos. "
         "Ignoring it\n"},
        {"-isf:bicubic, box", "ImageResizeFilter", "Bicubic,Box", ""},
        {"-ttfi:autohinting", "TTFontInterpreter", "",
         "Warning! Invalid TrueType Font Interpreter (autohinting), Using None\n"},
        {"-ttfi:bytecode", "TTFontInterpreter", "ByteCode", ""},
        {"-ttfi:None", "TTFontInterpreter", "", ""},
        {"-rgp:yes", "ResourceGroup", "n",
         "Warning! Invalid Resource Group (yes), Using default n, a resource file for each output file\n"},
        {"-rgp:10", "ResourceGroup", "1", ""},
        {"-rgp:N", "ResourceGroup", "n", ""},
        {"-ll:verbose", "LoggingLevel", "verbose", "Warning! Invalid Logging Level (verbose), Ignoring verbose\n"},
        {"-ll:WARN,2,9", "LoggingLevel", "WARN,2,9", "Warning! Invalid Logging Level (WARN,2,9), Ignoring WARN,9\n"},
        {"-ll:1, warn,12,RES,font", "LoggingLevel", "1, warn,12,RES,font",
         "Warning! Invalid Logging Level (1, warn,12,RES,font), Ignoring warn\n"},
        {"-ll:0", "LoggingLevel", "0", ""},
        {"-ll:1,WARN,12,res,FONTS,,", "LoggingLevel", "1,WARN,12,res,FONTS,,", ""},
        {"-ipf:maybe", "ImageProcessFlags", "on", "Warning! Invalid Image Process Flags (maybe), Using on,on,on,off\n"},
        {"-ipf:off,maybe", "ImageProcessFlags", "off",
         "Warning! Invalid Image Process Flags (off,maybe), Using off,on,on,off\n"},
        {"-ipf:off,off,off,off,off", "ImageProcessFlags", "on",
         "Warning! Invalid Image Process Flags (off,off,off,off,off), Using on,on,on,off\n"},
        {"-ipf:OFF, on,,", "ImageProcessFlags", "off", ""},
    };
    for (const auto& [argument, key, readBack, warning] : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(parserOf({argument}).parse(), 0);
        EXPECT_EQ(console.take(), warning);
        EXPECT_STREQ(theIni().getAttribute(key), readBack);
    }
    parserOf({"-q", "-acl:x", "-isf:x", "-ttfi:x", "-rgp:x", "-ll:x", "-ipf:x"}).parse();
    EXPECT_EQ(console.take(), "");
}

TEST_F(Options, TakeTheImageProcessFlagsByPosition) {
    const struct {
        const char* argument;
        bool bestMatch, ignoreErrors, widthFromData, fewerBits;
    } cases[] = {
        {"-ipf:,,off", true, true, false, false},
        {"-ipf:off,,,on", false, true, true, true},
        {"-ipf:on,off", true, false, true, false},
    };
    for (const auto& [argument, bestMatch, ignoreErrors, widthFromData, fewerBits] : cases) {
        SCOPED_TRACE(argument);
        parserOf({argument}).parse();
        EXPECT_EQ(theIni().isIPFBestMatchAlgorithmEnabled(), bestMatch);
        EXPECT_EQ(theIni().isIgnoreImageDecompErrorEnabled(), ignoreErrors);
        EXPECT_EQ(theIni().isGetWidthFromDataEnabled(), widthFromData);
        EXPECT_EQ(theIni().isOptimizeBPPBasedOnColor(), fewerBits);
        EXPECT_EQ(console.take(), "");
    }
}

TEST_F(Options, TellAMistakeFromAnAnswer) {
    const struct {
        const char* argument;
        int result;
        bool unknown;
        const char* text;
    } cases[] = {
        {"-h", -2, false, "\nUsage : skarvel [Options] AFP-File\n  Options:\n  -pr:200/240/300 "},
        {"-?", -2, false, "its sub components\n\n"},
        {"-v", -3, false, "\nRunning "},
        {"-epwd:secret", -5, false, "Encrypted Password: v2:"},
        {"-q:1", -2, true, "\n ==> Unknown or wrong use of Option: -q:1\n\n\nRunning "},
        {"-", -5, true, "Option: -\n\n"},
        // A format that does not exist is not quietly taken for another.
        {"-of:DOCX", -2, true, "-of:DOCX\n ==> The output formats are AFP, ASCII, GIF, HTML, JPEG, JPG, PDF, PNG,"},
        {"-of:PDF/A", -2, true, "-of:PDF/A\n"},
    };
    for (const auto& [argument, result, unknown, text] : cases) {
        SCOPED_TRACE(argument);
        woxOptionsParser options = parserOf({argument, "in.afp"});
        EXPECT_EQ(options.parse(), result);
        EXPECT_EQ(options.stoppedOnUnknownOption(), unknown);
        EXPECT_THAT(console.take(), HasSubstr(text));
        EXPECT_TRUE(theIni().getInputFilenameList().empty());
    }
}

TEST_F(Options, HelpShowsEveryOptionTheyTake) {
    parserOf({}).usage();
    const std::string help = console.take();
    std::vector<std::string_view> names = woxOptionsParser::flagNames();
    for (const std::string_view name : woxOptionsParser::valuedOptionNames()) names.push_back(name);
    for (const std::string_view name : names) {
        // As "-name" or in a group such as "-AFP/PDF/TIFF", ignoring case.
        const std::regex shown(
            "(^|[-/])" + (name == "?" ? std::string(R"(\?)") : std::string(name)) + "($|[^A-Za-z0-9_])",
            std::regex::icase | std::regex::multiline);
        EXPECT_TRUE(std::regex_search(help, shown)) << name;
    }
    EXPECT_THAT(help, Not(HasSubstr("C:\\")));
}

TEST_F(Options, CollectInputFiles) {
    parserOf({"a.afp", "-c", "b:c.afp"}).parse();
    EXPECT_THAT(theIni().getInputFilenameList(), ElementsAre("a.afp", "b:c.afp"));
    EXPECT_STREQ(theIni().getFilenameList(), "a.afp b:c.afp");
}

TEST_F(Options, NeverShowPasswords) {
    woxOptionsParser options = parserOf({"-PS:Own,Usr", "-psp:res", "-spwd:46", "-devtest", "-epwd:secret"});
    options.parsePrimaryConfigOptions();
    options.parse();
    EXPECT_STREQ(theIni().getCommandLineArguments(), "-ps:*** -psp:res -spwd:*** -devtest -epwd:*** ");
    EXPECT_STREQ(theIni().getPDFSecurityUserPwd(), "Usr");
    EXPECT_THAT(console.take(), EndsWith("Decrypted Password: ***\n"));
}

}  // namespace
