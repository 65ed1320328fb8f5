#include <set>
#include <string>

#include "core/Base/Config/woxIniKey.h"
#include "core/DataStructures/Script/zulsfUnitBase.h"
#include "core/Parser/Config/woxZULIniParser.h"
#include "core/Program/woxVersion.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "tests/core/Base/Config/SettingsTest.h"

namespace {

using Keys = SettingsTest;

constexpr const char* kSame = "=";

struct KeyCase {
    const char* key;
    const char* initial;
    const char* value;
    const char* readBack = kSame;
};

const KeyCase kKeyCases[] = {
    {"Title", sSkarvelSDK_Version, " \"A title\"\t", "A title"},
    {"Subject", "AFP and TIFF Conversions (https://skarvel.example)", "\"\"", ""},
    {"Keywords", "AFP LPD PDF TIFF", nullptr, nullptr},
    {"Creator", "Skarvel", "Bank"},
    {"Logging", "off", "-l", "on"},
    {"LoggingFont", "off", "-lf", "on"},
    {"LoggingLevel", "0", "logging", "1,2,3,4,font"},
    {"ExceptionLoggingLevel", "1", "2"},
    {"ImageMaxCacheSize", "5242880", "2", "2097152"},
    {"ImageMaxCacheSize", "5242880", "-1", "0"},
    {"PDFFontHeightFactor", "1.000000", "1.5", "1.500000"},
    {"LogPath", "log/", "logs"},
    {"CpPath", "afpcp/", "cp"},
    {"CodePage", "T1GIG500", "T1V10500"},
    {"OutputFilePath", "pdf/", "out"},
    {"IndexPath", "pdf/", "index"},
    {"IndexFormat", "xml", "CSV", "csv"},
    {"IndexRecord", "PAGE_GROUP_NAME,PAGE_NAME,PAGE_COUNT,FILE_NAME,FILE_TYPE,INDEX,FILE_SIZE", "INDEX"},
    {"PageParse", "-1", "12.7", "12"},
    {"Alias", "None", "PRESERVEBLACK"},
    {"OutputFormat", "PDF", "\"tif\"", "TIFF"},
    {"OutputFormat", "PDF", "pdfa", "PDF/A"},
    {"InputFormat", "AFP", "pngin", "PNG"},
    {"PDFALevel", "B", "a"},
    {"Resolution", "240", "300"},
    {"Resolution", "240", "0", "240"},
    {"FormatType", "G4_FAX", "jpeg", "JPG"},
    {"FormatType", "G4_FAX", "g3d", "G3_FAX(Dithered Output)"},
    {"FormatType", "G4_FAX", "gif", nullptr},
    {"IOMode", nullptr, "STD", "std"},
    {"IOMode", nullptr, "so"},
    {"Color", "off", "yes", "on"},
    {"ColorTolerance", nullptr, "9", nullptr},
    {"MaxValueForSOCAResolve", "145", "300", "44"},
    {"PageOutput", "off", "ON", "on"},
    {"Statistic", "off", "on"},
    {"Statistic", "off", "yes", "off"},
    {"Protocol", "off", "-p", "on"},
    {"PDFCompression", "on", "off"},
    {"FileCreationMode", "ALL", "doc_merge", "DOC_MERGE"},
    {"PageLength", "100", "  42 ", "42"},
    {"QuietMode", "off", "on"},
    {"Quiet2Mode", "off", "on"},
    {"AFPFontPath", nullptr, "a,b"},
    {"GenerateUniqueFile", "off", "-u", "on"},
    {"PDFDocLimits", "200", "10,,5"},
    {"PDFDocLimits", "200", "300"},
    {"PDFUIOptions", "0", "on,off,on", "5"},
    {"PDFUIOptions", "0", "on, on", "1"},
    {"PDFWinOptions", "0", ",,,ON", "8"},
    {"FormdefExt", "*", "fde"},
    {"PagedefExt", "*", "pde"},
    {"OverlayExt", "*", "oly"},
    {"PageSegExt", "*", "psg"},
    {"CharSetExt", "*", "fnt"},
    {"CodePageExt", "*", "cdp"},
    {"CodedFontExt", "*", "cft"},
    {"CodePageDefaultChar", " ", "0x40", "@"},
    {"CodePageDefaultChar", " ", "0x", "0"},
    {"LaunchPreview", "off", "-pv", "on"},
    {"PKEY", nullptr, "UseGD", "UseGD,"},
    {"PKEYParam", nullptr, "A1,B2"},
    {"PDFBookMark", "off", "on"},
    {"MaxCols", "0", "132"},
    {"MaxRows", "0", "66"},
    {"FontMetric", "off", "on", "off"},
    {"OverlayPath", nullptr, "o"},
    {"PageSegmentPath", nullptr, "s"},
    {"FormDefPath", nullptr, "f"},
    {"PageDefPath", nullptr, "p"},
    {"Strict", "off", "on"},
    {"DocumentCount", "0", "7"},
    {"StartingDocument", "0", "2"},
    {"EndingDocument", "0", "3"},
    {"StartingPage", "-1", "4"},
    {"EndingPage", "-1", "5"},
    {"JPEGQuality", "50", "-0", "0"},
    {"Watermark", ",Helvetica,600,60,189,219,231", "x=1, Courier,,45", "x=1,Courier,600,45,189,219,231"},
    {"Watermark", ",Helvetica,600,60,189,219,231", "watermark = A,B,1,2,3,4,5", "A,B,1,2,3,4,5"},
    {"Watermark", ",Helvetica,600,60,189,219,231", nullptr, "Confidential,Helvetica,600,60,189,219,231"},
    {"SaveOCDataOnDisk", "off", "on"},
    {"MarkerHeight", "0.100000", ".5", "0.500000"},
    {"MarkerWidth", "0.100000", "2", "2.000000"},
    {"ScriptArgument", nullptr, "a b"},
    {"ScriptProcedure", "skarvel.pm", "own.pm"},
    {"ScriptUnitBase", "Pixel", "mm"},
    {"ColdFormat", nullptr, "php", "PHP"},
    {"FilenamePattern", "\"%s\",SPOOLNAME", "\"fixed\""},
    {"WOXNOP", "off", "on"},
    {"SkipPage", "off", "on"},
    {"SkipObjectSize", "2048", "10"},
    {"PDFSecurity", nullptr, "PDFSecurity=o,u", "o,u"},
    {"CMYKTORGB", "on", "off"},
    {"AutoSplit", "off", "on"},
    {"SpoolFileType", nullptr, "Report"},
    {"MemoryOutputStream", "off", "on"},
    {"IniFilename", "skarvel.ini", "conf/run.ini", "run.ini"},
    {"IniFilePath", "./", "conf", "conf/"},
    {"ResourceGroupFilename", nullptr, "a.rgp"},
    {"DocumentIndexFilename", nullptr, "a.idx"},
    {"FormdefFilename", nullptr, "F1A"},
    {"PageRotation", "0", "Landscape", "363"},
    {"MappingDefFilename", "mapping.def", "own.def"},
    {"CustomFileExtension", nullptr, "\"dat\"", "dat"},
    {"SDK", nullptr, "CHECKOUT", "CheckOut"},
    {"ColorTableEntry", "", "Blue,0,0", ""},
    {"BarcodeWidth", "0.000000", "0.25in", "0.250000"},
    {"BarcodeHeight", "0.000000", "1", "1.000000"},
    {"PDFAIdentifier", "1,0,0,0,0", "2, 2005,1,,7,9", "2,0,1,0,7"},
    {"OutputSize", "0.000000,0.000000", "100,200.5", "100.000000,200.500000"},
    {"AFPComplianceLevel", "modcap", "modcais2"},
    {"CurveSamplingFactor", "64", "8"},
    {"PrintableLineWidth", "1", "2"},
    {"LightColorLimit", "175,175,175", "200;210;220", "200,210,220"},
    {"DevTest", "off", "on"},
    {"DevTestLevel", "0", "32", "34"},
    {"GOCALineWidth", "1", "3"},
    {"GOCALineWidthFactor", "0.010000", "0.02", "0.020000"},
    {"MaxGraphicPrimitives", "100", "5"},
    {"MaxVectorObjects", "-1", "0"},
    {"ROGTolerance", "20", "6"},
    {"ClipTolerance", "5", "7"},
    {"FlateParameters", "6", "9,1"},
    {"FontResolution", "300", "600"},
    {"TTFontInterpreter", "AutoHint", "none", ""},
    {"FontAliasing", "off", "on"},
    {"IOCAColorSpace", "YCbCr", "YCRCB", "YCrCb"},
    {"ResourceGroup", "n", "10", "1"},
    {"ImageResizeFilter", "Mitchell,Lanczos", "bicubic, nearestpixel", "Bicubic,NearestPixel"},
    {"SpaceGlyphNames", "space,nbspace,woxspace,sp010000", "blank"},
    {"ImageRotationFilter", "None", "nearest neighbour", "Nearest Neighbour"},
    {"Colorspace", "RGB", "ycbcr", "YCbCr"},
    {"CodedOutput", "on", "off"},
    {"ImageProcessFlags", "on", "off,on", "off"},
    {"RectangleThickness", "5.00", "1.5", "1.50"},
    {"Flush", "off", "on"},
    {"TextPresentationFidelity", "Char", "ochar", "OChar"},
    {"PagedefFilename", nullptr, "P1A"},
    {"PDFCustomFilterStream", "on,on", "on,off"},
    {"DSTBias", "-60", "0"},
    {"AFPIS2ComplianceFlags", "On,Off", "off,on", "Off,On"},
    {"AFPOutputFlags", "On,Off,On,On,Off", "off,on", "Off,On,On,On,Off"},
    {"AFPOutputFlags", "On,Off,On,On,Off", "off,on,on,on,on,on", "On,Off,On,On,Off"},
    {"PDFParserConfFile", "pdfparser.conf", "own.conf"},
    {"ColorMapPercentage", nullptr, "word", nullptr},
    {"IPSPageResolution", nullptr, "word", nullptr},
    {"SkipImageSize", "0.000000,0.000000", "x,4", "0.000000,4.000000"},
    {"PDFAExtSchemaDefFile", nullptr, "own.xmp", nullptr},
    {"AutoRotateImage", "off", "on"},
    {"OutputScale", "", "A4", "A4,gt"},
    {"OutputScale", "", "100.9,200,NE", "100,200,ne"},
    {"ScaleToSize", "", "A4,lt,29,off"},
    {"ScaleToSize", "", "2000,3000,x,y,z", "2000,3000,gt,20,on"},
    {"TransformationProfile", "", "Archive"},
    {"BWSampler", "", "threshold:50", "Threshold:50"},
    {"BWSampler", "", "threshold:adaptive", "Threshold:Adaptive"},
    {"ImageProcessValues", "72.00", "dpi= 96,5", "96.00"},
    {"ScriptWriterArgument", nullptr, "x"},
    {"ScriptWriter", "scriptwriter.pm", "writer.pm"},
    {"ObjectContainerPath", nullptr, "c"},
    {"Attachments", nullptr, "[]"},
    {"PageMode", nullptr, "UseThumbs"},
    {"Sign", "off", "ON", "on"},
    {"SignPassword", nullptr, "00FF"},
    {"SignCertificateFile", nullptr, "a.p12"},
    {"SignName", nullptr, "\"A. Signer\"", "A. Signer"},
    {"SignReason", nullptr, "Approval"},
    {"SignLocation", nullptr, "Here"},
    {"PDFUAIdentifier", "1,0,0,0,0", "2,,2014", "2,2014,0,0,0"},
    {"PDFUAIdentifier", "1,0,0,0,0", "2,2,3,4,5,6", "1,0,0,0,0"},
    {"PDFUALevel", "", "r", "R"},
    {"OutputLanguage", nullptr, "en-GB"},
    {"InputResolutions", nullptr, "200,300"},
    {"PDFVersion", nullptr, "1.4"},
    {"ImagePassThrough", nullptr, "G4", nullptr},
    {"PTXProcessingFlags", "", "sec,ignorecolsize", "SEC,IgnoreColSize"},
    {"PTXProcessingFlags", "", "SEC", ""},
    {"PasswordKey", nullptr, "0123456789abcdef", nullptr},
    {"PasswordIV", nullptr, "0123456789abcdef", nullptr},
};

TEST_F(Keys, EveryKeyHasItsDefaultAndReadsBackWhatWasSet) {
    // These depend on the machine's directories, and are tested with the paths.
    std::set<std::string> covered = {"ResPath", "ExtFontPath", "QFMFontPath", "TempPath"};
    for (const KeyCase& row : kKeyCases) {
        SCOPED_TRACE(row.key);
        restartWith({});
        EXPECT_STREQ(ini().getAttribute(row.key), row.initial);
        set({{row.key, row.value}});
        EXPECT_STREQ(ini().getAttribute(row.key), row.readBack == kSame ? row.value : row.readBack);
        EXPECT_EQ(console.take(), "");
        covered.insert(row.key);
    }
    for (const auto table : {woxIniKey::mainTable(), woxIniKey::extensionTable()}) {
        for (const woxIniKey& key : table) EXPECT_EQ(covered.erase(key.name), 1U) << key.name;
    }
}

TEST_F(Keys, AreMatchedWholeAndIgnoringCase) {
    EXPECT_EQ(ini().setAttribute("PAGELENGTH", "7", false), 0);
    EXPECT_STREQ(ini().getAttribute("pagelength"), "7");
    for (const char* key : {"PageLength ", "Page", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(ini().setAttribute(key, "8", false), -1);
        EXPECT_EQ(ini().getAttribute(key), nullptr);
    }
    EXPECT_EQ(ini().setAttribute("pdfoutput", "Sign", " on ", true), 0);
    EXPECT_STREQ(ini().getAttribute("PDFOutput", "sign"), "on");
    EXPECT_EQ(ini().setAttribute("PDFOutput", "Title", "x", true), -1);
    EXPECT_EQ(console.take(), "");
}

TEST_F(Keys, SurviveNullEmptyLongAndTheirOwnValues) {
    const std::string longText(5000, 'x');
    for (const auto table : {woxIniKey::mainTable(), woxIniKey::extensionTable()}) {
        for (const woxIniKey& key : table) {
            for (const char* value : {static_cast<const char*>(nullptr), "", "\"", ",", "%n%s", longText.c_str()}) {
                set({{key.name, value}});
                set({{key.name, ini().getAttribute(key.name)}});
            }
        }
    }
    EXPECT_THAT(ini().getAttribute("Watermark"), testing::StartsWith(longText + ','));
    EXPECT_TRUE(ini().isCustomer(longText.c_str()));
}

TEST_F(Keys, ARefusedValueWarnsAndKeepsTheSetting) {
    const struct {
        const char* key;
        const char* value;
        bool fromIni;
        const char* warning;
    } cases[] = {
        {"PageLength", "4 2", false, "Warning! Invalid page length (4 2) to setAttribute function, Using default\n"},
        {"PageLength", nullptr, true, ""},
        {"JPEGQuality", "101", true,
         "Warning! [Settings] Section: Invalid JPEG Quality (101) in (skarvel.ini), Using default\n"},
        {"DSTBias", "x", false, "Warning! Invalid DST Bias value (x) to setAttribute function, Using default(-60)\n"},
        {"DSTBias", "x", true,
         "Warning! [Settings] Section: Invalid DST Bias value (x) in (skarvel.ini), Using default(-60)\n"},
        {"GOCALineWidthFactor", "%s", true,
         "Warning! Invalid GOCA line width factor value (%s) to setAttribute function, Using default (0.01 inches)\n"},
        {"ImageMaxCacheSize", "much", true, ""},
        {"BWSampler", "threshold:300", false,
         "Warning! Invalid BWSampler value (threshold:300) to setAttribute API, BWSampler ignored: give Dither, "
         "Threshold:Adaptive or Threshold:1 to Threshold:100.\n"},
        {"BWSampler", "threshold:101", true,
         "Warning! [Settings] Section: Invalid BWSampler value (threshold:101) in (skarvel.ini), BWSampler ignored.\n"},
        // Beyond an int: 2^32 + 50, which was read as 50.
        {"BWSampler", "threshold:4294967346", false,
         "Warning! Invalid BWSampler value (threshold:4294967346) to setAttribute API, BWSampler ignored: give Dither, "
         "Threshold:Adaptive or Threshold:1 to Threshold:100.\n"},
        {"JPEGQuality", "4294967346", true,
         "Warning! [Settings] Section: Invalid JPEG Quality (4294967346) in (skarvel.ini), Using default\n"},
        {"FormatType", "zip", true, "Warning! Invalid Format Type (zip), Ignoring Format Type\n"},
        {"IndexFormat", "TXT", true, "Warning! Invalid Index Format txt - Using Default Format xml \n"},
        {"PageRotation", "45", true, "Warning! Invalid PageRotation (45). Using default value (0)\n"},
        {"OutputSize", "Legal", true, "Warning! Unknown Output Paper Size: Legal. Output Paper Size value ignored.\n"},
        {"ImageRotationFilter", "End", true, "Invalid Rotation Filter name=End. Using default filter \"None\".\n"},
        {"AFPOutputFlags", "on,maybe", true,
         "Warning! Invalid token \"maybe\" given for AFP output flags to transform page segment images, "
         "Using default value (off)\n"},
        {"AFPIS2ComplianceFlags", "x", true,
         "Warning! Invalid token \" x \"given for AFP IS2 compliance flag, Using default value (on)\n"},
    };
    for (const auto& row : cases) {
        const std::string before = ini().getAttribute(row.key);
        EXPECT_EQ(ini().setAttribute(row.key, row.value, row.fromIni), 0);
        EXPECT_EQ(console.take(), row.warning);
        EXPECT_EQ(ini().getAttribute(row.key), before) << row.key;
    }
}

TEST_F(Keys, AnUnknownFormatOrLevelWarnsOfTheOneTaken) {
    const struct {
        const char* key;
        const char* value;
        const char* readBack;
        const char* warning;
    } cases[] = {
        // Refused when the settings are validated, not taken for AFP.
        {"OutputFormat", "unheard of", "AFP", ""},
        {"PDFALevel", "x", "B", "Warning! Invalid PDF/A Level (x), Using default Level B\n"},
        {"PDFUALevel", "A", "", "Warning! Invalid PDF/UA Level (A), Ignoring Level\n"},
        {"FileCreationMode", "DOCS", "ALL", "Warning! Invalid File Creation Mode (DOCS), Using ALL\n"},
        {"ColdFormat", "Python", "PERL", "Warning! Invalid COLD Format (Python), Using default Format PERL\n"},
        {"ScriptUnitBase", "cm", "cm", "Warning! Invalid Script Unit Base (cm), Using default Unit Base Pixel\n"},
        {"ScriptUnitBase", "PIXEL", "PIXEL", ""},
        {"ResourceGroup", "yes", "n",
         "Warning! Invalid Resource Group (yes), Using default n, a resource file for each output file\n"},
        {"OutputLanguage", "en US", nullptr,
         "Warning! Invalid Output Language (en US), not a language tag such as en-US. Ignoring it\n"},
    };
    for (const auto& [key, value, readBack, warning] : cases) {
        restartWith({});
        EXPECT_EQ(ini().setAttribute(key, value, true), 0);
        EXPECT_EQ(console.take(), warning);
        EXPECT_STREQ(ini().getAttribute(key), readBack) << key;
    }
}

TEST_F(Keys, OnlyTheUsersOwnChoicesCountAsGiven) {
    ini().setInputFormat(_woxFileFormat::PDF);
    ini().setInputFormat("PNG");
    EXPECT_TRUE(ini().isDefault(~UserSetting::None));

    set({{"InputFormat", "\"PDFIN\""}, {"OutputFormat", "jpg"}});
    EXPECT_FALSE(ini().isDefault(UserSetting::InputFormat));
    EXPECT_FALSE(ini().isDefault(UserSetting::FormatType));
    EXPECT_EQ(ini().getFormatType(), WOXIMG_ENCODETYPE::Jpeg);
}

TEST_F(Keys, SomeReachBeyondTheirOwnSetting) {
    set({{"Quiet2Mode", "off"}, {"ScriptUnitBase", "INCH"}, {"DevTest", "on"}, {"DevTestLevel", "32"}});
    EXPECT_TRUE(ini().isQuiet());
    EXPECT_EQ(zulsf_getUnitBase(), _zulsf_UnitBase::Inches);
    EXPECT_FALSE(ini().isDevTest());
}

TEST_F(Keys, SwitchesMatchTheEndOfATokenAndParametersAWholeName) {
    EXPECT_FALSE(ini().isCustomer("UseGD"));
    set({{"PKEY", "UseGD"}, {"PKEY", "cells,bayerdither"}, {"PKEYParam", "A1,B2"}});
    for (const char* token : {"UseGD", "CELLS", "gd"}) EXPECT_TRUE(ini().isCustomer(token)) << token;
    for (const char* token : {"Use", "xUseGD"}) EXPECT_FALSE(ini().isCustomer(token)) << token;
    EXPECT_EQ(ini().getDitherMethodId(), WOXIMG_DITHER::Bayer);

    EXPECT_TRUE(ini().isInPKEYParam("B2"));
    for (const char* name : {"b2", "B", ""}) EXPECT_FALSE(ini().isInPKEYParam(name)) << name;
}

TEST_F(Keys, PDFSecurityKeepsEqualsSignsAndCombinesPermissions) {
    set({{"PDFSecurity", "own, us=er ,128,1|3"}});
    EXPECT_STREQ(ini().getPDFSecurityOwnerPwd(), "own");
    EXPECT_STREQ(ini().getPDFSecurityUserPwd(), "us=er");
    EXPECT_EQ(ini().getPDFSecurityKeyLength(), 128);
    EXPECT_EQ(toNumber(ini().getPDFSecurityFlags()), 20);

    restartWith({{"PDFSecurity", "o,u,40,8|0|1"}});
    EXPECT_EQ(toNumber(ini().getPDFSecurityFlags()), 196);

    restartWith({{"PDFSecurity", "o,u,40,9"}});
    EXPECT_EQ(toNumber(ini().getPDFSecurityFlags()), 192);
    EXPECT_EQ(console.take(), "Warning! Invalid Permission Flag 9 in PDFSecurity Option. Option Ignored.\n");
}

TEST_F(Keys, ThePassThroughListIsNormalisedAnewAfterEachChange) {
    set({{"ImagePassThrough", "G3"}});
    ini().getImagePassThrough()->normalize();
    set({{"ImagePassThrough", "G4, Lzw"}});
    EXPECT_EQ(ini().getImagePassThrough()->normalize(), ",g4,lzw,");
    EXPECT_STREQ(ini().getAttribute("ImagePassThrough"), ",g4,lzw,");
}

TEST_F(Keys, TheShippedIniFileNeedsNoEditing) {
    ini().setINIFileName(test::programPath("skarvel.ini").c_str());
    ASSERT_EQ(woxZULIniParser(theIni()).parse(), 0);
    EXPECT_TRUE(ini().validateSelf());
    ini().updatePathsWithIniBasePath(PathSetting::All);
    ini().verifyPaths();
    EXPECT_EQ(ini().getResourcePath(), test::programPath("samples/resource/"));
    EXPECT_EQ(ini().getExtFontDir(), test::programPath("extfont/"));
    EXPECT_EQ(console.take(), "");
}

}  // namespace
