#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/Config/woxPasswordCipher.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Parser/Config/woxOptionTable.h"
#include "core/Parser/Config/woxOptionsParser.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"

namespace {

int wholeNumber(const char* text) {
    return saturatingCast<int>(std::strtod(text, nullptr));
}

// Options whose value goes to a setter as it is.

template <typename Settings>
struct TextOption {
    const char* name;
    void (Settings::*set)(const char*);
};

constexpr TextOption<woxIni> kTextOptions[] = {
    {"rp", &woxIni::setResourcePath},
    {"rf", &woxIni::setResourceFile},
    {"pd", &woxIni::setPageDefFile},
    {"xf", &woxIni::setDocumentIndexFile},
    {"fd", &woxIni::setFormDef},
    {"ll", &woxIni::setLogLevel},
    {"lp", &woxIni::setLogPath},
    {"cp", &woxIni::setCodePagePath},
    {"fp", &woxIni::setExtFontDir},
    {"mf", &woxIni::setMappingDefFileName},
    {"pk", &woxIni::setPrivateKey},
    {"pkp", &woxIni::setPKEYParam},
    {"ap", &woxIni::setAFPFontPathList},
    {"sft", &woxIni::setSFTSectionName},
    {"op", &woxIni::setOutputFilePath},
    {"cf", &woxIni::setCOLDFormat},
    {"r", &woxIni::setPageRotation},
    {"ovp", &woxIni::setOverlayPathList},
    {"psp", &woxIni::setPageSegmentPathList},
    {"fdp", &woxIni::setFormDefPathList},
    {"ocp", &woxIni::setObjectContainerPathList},
    {"pdp", &woxIni::setPageDefPathList},
    {"wm", &woxIni::loadWaterMarkDetails},
    {"sa", &woxIni::setScriptArgs},
    {"swa", &woxIni::setScriptWriterArgs},
    {"sw", &woxIni::setScriptWriter},
    {"sub", &woxIni::setScriptUnitBase},
    {"ttfi", &woxIni::setTTFFontInterpreter},
    {"tp", &woxIni::setTempPath},
    {"dcp", &woxIni::setDefaultAFPCodePage},
    {"bwd", &woxIni::setBarcodeWidth},
    {"bht", &woxIni::setBarcodeHeight},
    {"pui", &woxIni::setPDFUIOptions},
    {"pwn", &woxIni::setPDFWinOptions},
    {"fnpt", &woxIni::setFilenamePattern},
    {"cfe", &woxIni::setCustomFileExtension},
    {"ps", &woxIni::loadPDFSecurityOptions},
    {"pdfaid", &woxIni::setPDFAIdentifier},
    {"pdfuaid", &woxIni::setPDFUAIdentifier},
    {"olang", &woxIni::setOutputLanguage},
    {"os", &woxIni::setOutputSize},
    {"isf", &woxIni::setResizeFilter},
    {"irf", &woxIni::setRotationFilter},
    {"fpm", &woxIni::setFlateParams},
    {"rgp", &woxIni::setResourceGroup},
    {"acl", &woxIni::setAFPComplianceLevel},
    {"ipf", &woxIni::setImageProcessFlags},
    {"ipv", &woxIni::setImageProcessValues},
    {"tpf", &woxIni::setTextPresentationFidelity},
    {"pcfs", &woxIni::setPDFCustomFilterStream},
    {"is2cf", &woxIni::setAFPIS2Flags},
    {"aof", &woxIni::setAFPOutputFlags},
    {"ppcf", &woxIni::setPDFParseConfFile},
    {"sis", &woxIni::setSkipImageSize},
    {"pesf", &woxIni::setPDFAExtSchemaDefFile},
    {"oscale", &woxIni::setOutputScale},
    {"s2s", &woxIni::setScaleToSize},
    {"ir", &woxIni::setInputResolutions},
    {"ipt", &woxIni::setImagePassThrough},
    {"ptxpf", &woxIni::setPTXProcessingFlags},
    {"sdk", &woxIni::setSDKMode},
    {"clr", &woxIni::addAFPColorEntry},
};

constexpr TextOption<woxPDFOutConfig> kPDFOutputOptions[] = {
    {"atts", &woxPDFOutConfig::setAttachments},
    {"pgmd", &woxPDFOutConfig::setPageMode},
    {"spwd", &woxPDFOutConfig::setSignEncryptedPassword},
    {"scf", &woxPDFOutConfig::setSignCerficateFile},
    {"sname", &woxPDFOutConfig::setSignName},
    {"sreason", &woxPDFOutConfig::setSignReason},
    {"sloc", &woxPDFOutConfig::setSignLocation},
    {"pov", &woxPDFOutConfig::setVersion},
};

// Options whose value is a number.

/// A number that is not taken is ignored, in silence unless the option says what is used instead. Only
/// `NotZeroFraction` looks behind the decimal point.
enum class Takes { Any, NotZero, NotZeroFraction, Positive };
enum class Warns { Always, UnlessQuiet };

struct NumberOption {
    const char* name;
    void (*set)(woxIni&, double);
    Takes takes = Takes::Any;
    /// For a value that is no number. Its placeholders take the value and then the default.
    const char* warning = nullptr;
    Warns warns = Warns::Always;
    int defaultValue = 0;
    /// Where given, the setting's value, which a number that is not taken leaves in place: such a number is warned of
    /// too, and the warning's second placeholder takes this in place of the default.
    int (*current)(const woxIni&) = nullptr;
};

/// A setting that is narrower than an int gets the low bits.
template <typename Number, void (woxIni::*Set)(Number)>
void setNumber(woxIni& ini, double number) {
    if constexpr (std::is_floating_point_v<Number>) {
        (ini.*Set)(static_cast<Number>(number));
    } else {
        (ini.*Set)(static_cast<Number>(saturatingCast<int>(number)));
    }
}

template <void (woxIni::*Set)(int)>
constexpr auto setInt = setNumber<int, Set>;
template <void (woxIni::*Set)(float)>
constexpr auto setFloat = setNumber<float, Set>;

constexpr NumberOption kNumberOptions[] = {
    {"ell", setNumber<uint16_t, &woxIni::setExceptionLogLevel>, Takes::Any,
     "Warning! Invalid Exception Log Level Value:(%s). Using default(1).\n"},
    {"pfh", setFloat<&woxIni::setPDFFontHeightFactor>},
    {"imcs", setFloat<&woxIni::setImageMaxCacheSize>},
    {"pc", setInt<&woxIni::setPageParseCount>, Takes::Any, "Warning! Invalid page parse count value.\n"},
    {"pr", setInt<&woxIni::setPageResolution>, Takes::Positive,
     "Warning! Invalid resolution (%s). Using %d from the ini file\n", Warns::UnlessQuiet, 0,
     [](const woxIni& ini) { return ini.getPageResolution(); }},
    {"dc", setInt<&woxIni::setDocumentCount>, Takes::NotZero,
     "Warning! Invalid Document Count Value. Using Default from Ini file\n", Warns::UnlessQuiet},
    {"mc", setInt<&woxIni::setMaxColumn>, Takes::NotZero,
     "Warning! Invalid ASCII Column Value. Using Maximum Column from Ini file\n", Warns::UnlessQuiet},
    {"mr", setInt<&woxIni::setMaxRow>, Takes::NotZero,
     "Warning! Invalid ASCII Row Value. Using Maximum Row from Ini file \n", Warns::UnlessQuiet},
    {"ct", setNumber<uint8_t, &woxIni::setColorTolerance>, Takes::Positive,
     "Warning! Invalid color tolerance %s. Using color tolerance from Ini file\n", Warns::UnlessQuiet},
    {"mgp", setInt<&woxIni::setMaxGraphicPrimitives>, Takes::Any,
     "Warning! Invalid Max Graphic Primitives Value:(%s). Using default(%d).\n", Warns::Always,
     woxIni::kDefaultMaxGraphicPrimitives},
    {"mvo", setInt<&woxIni::setMaxVectorObjects>, Takes::Any,
     "Warning! Invalid Max Vector Objects Value:(%s). Using default(%d).\n", Warns::Always,
     woxIni::kDefaultMaxVectorObjects},
    {"cpt", setInt<&woxIni::setClipTolerance>, Takes::Any,
     "Warning! Invalid Clip Tolerance Value:(%s). Using default(%d).\n", Warns::Always, woxIni::kDefaultClipTolerance},
    {"mvsr", setNumber<uint8_t, &woxIni::setMaxValueForSOCAResolve>, Takes::Positive,
     "Warning! Invalid value %s for Max value for SOCA resolve. Using default(%d)\n", Warns::UnlessQuiet,
     woxIni::kDefaultMaxValueForSOCAResolve},
    {"rogt", setInt<&woxIni::setROGTolerance>, Takes::Any,
     "Warning! Invalid ROG Tolerance Value:(%s). Using default(%d).\n", Warns::Always, woxIni::kDefaultROGTolerance},
    {"rt", setFloat<&woxIni::setRectMinSize>, Takes::Any,
     "Warning! Invalid Rectangle Thickness Value:(%s). Using default(%d).\n", Warns::Always,
     woxIni::kDefaultRectMinSize},
    {"csf", setInt<&woxIni::setCurveSamplingFactor>, Takes::NotZero,
     "Warning! Invalid curve sampling factor (%s). Using default value (%d)\n", Warns::UnlessQuiet,
     woxIni::kDefaultCurveSamplingFactor},
    {"plw", setInt<&woxIni::setPrintableLineWidth>, Takes::NotZero,
     "Warning! Invalid printable line width (%s). Using default value (%d)\n", Warns::UnlessQuiet,
     woxIni::kDefaultPrintableLineWidth},
    {"glw", setInt<&woxIni::setGOCALineWidth>, Takes::NotZero,
     "Warning! Invalid GOCA line width (%s). Using default value (%d)\n", Warns::UnlessQuiet,
     woxIni::kDefaultGOCALineWidth},
    {"glwf", setFloat<&woxIni::setGOCALineWidthFactor>, Takes::NotZeroFraction,
     "Warning! Invalid GOCA line width factor (%s). Using default value (0.01 inches)\n", Warns::UnlessQuiet},
    {"fr", setInt<&woxIni::setRasterFontResolution>, Takes::NotZero,
     "Warning! Invalid raster font resolution (%s). Using default value (%d)\n", Warns::UnlessQuiet,
     woxIni::kDefaultRasterFontResolution},
    {"dst", setInt<&woxIni::setDSTBias>, Takes::Any, "Warning! Invalid DST Bias Value:(%s). Using default(%d).\n",
     Warns::Always, woxIni::kDefaultDSTBias},
    {"ipr", setNumber<unsigned, &woxIni::setIPSPageResolution>, Takes::Any,
     "Warning! Invalid IPS Page Resolution:(%s). Using default (%d).\n", Warns::Always,
     woxIni::kDefaultIPSPageResolution},
    {"cmp", setInt<&woxIni::setColorMapPercentage>},
};

bool isTaken(Takes takes, double number) {
    switch (takes) {
    case Takes::Any: return true;
    case Takes::NotZero: return saturatingCast<int>(number) != 0;
    case Takes::NotZeroFraction: return number != 0;
    case Takes::Positive: return saturatingCast<int>(number) > 0;
    }
    return false;
}

void applyNumber(const NumberOption& option, woxIni& ini, const char* value) {
    const bool number = woxUtils::isInt(value);
    if (number && isTaken(option.takes, std::strtod(value, nullptr)))
        return option.set(ini, std::strtod(value, nullptr));
    if (number && !option.current) return;
    if (option.warning && (option.warns == Warns::Always || !ini.isQuiet())) {
        const int used = option.current ? option.current(ini) : option.defaultValue;
        printConsole("%s", formatMessage(option.warning, {value, used}).c_str());
    }
}

// Options with rules of their own.

void setPageRange(woxIni& ini, const char* value) {
    const char* dash = std::strchr(value, '-');
    const std::string first = dash ? std::string(value, dash) : value;
    if (woxUtils::isInt(first.c_str())) {
        ini.setStartPageId(wholeNumber(first.c_str()));
    } else if (!dash) {
        printConsole("Warning! Invalid parse from page value, Using default(1).\n");
    }
    if (dash && woxUtils::isInt(dash + 1)) ini.setEndPageId(wholeNumber(dash + 1));
}

void setJPEGQuality(woxIni& ini, const char* value) {
    const int quality = woxUtils::isInt(value) ? wholeNumber(value) : -1;
    if (quality < 0 || quality > 100) {
        return printConsole("Warning! Invalid JPEG Quality (%s): give 0 to 100. Using %d\n", value,
                            ini.getJPEGQuality());
    }
    ini.setJPEGQuality(quality);
}

void setDocumentID(woxIni& ini, void (woxIni::*set)(int), const char* which, const char* value) {
    if (!woxUtils::isInt(value)) {
        printConsole("Warning! Invalid %s Document ID Value. Option is ignored.\n", which);
    } else if (wholeNumber(value) == 0) {
        printConsole("Warning! %s Document ID Value is Zero. Option is ignored.\n", which);
    } else {
        (ini.*set)(wholeNumber(value));
    }
}

void setStartDocument(woxIni& ini, const char* value) {
    setDocumentID(ini, &woxIni::setStartDocumentID, "Start", value);
}

void setEndDocument(woxIni& ini, const char* value) {
    setDocumentID(ini, &woxIni::setEndDocumentID, "End", value);
}

void setDevTestLevel(woxIni& ini, const char* value) {
    ini.setDevTest(true);
    ini.setDevTestLevel(value);
}

void setIndexPath(woxIni& ini, const char* value) {
    ini.setIndexFilePath(value);
    ini.setUserDefinedIniAttributeFlag(UserSetting::IndexPath);
}

void setScriptProcedure(woxIni& ini, const char* value) {
    ini.setScriptFilename(value);
    ini.setUserDefinedIniAttributeFlag(UserSetting::ScriptProcedure);
}

void setIndexFormatIfIndexing(woxIni& ini, const char* value) {
    const FileCreationMode mode = ini.getOPFileCreationMode();
    if (mode == FileCreationMode::DOC_INDEX || mode == FileCreationMode::DOC_COLD) ini.setIndexFormat(value);
}

template <FileCreationMode Mode>
void chooseIndexingMode(woxIni& ini, const char* value) {
    ini.setOPFileCreationMode(fileCreationModeName(Mode));
    ini.setIndexFormat(value);
}

void chooseTIFF(woxIni& ini, const char* value) {
    ini.setOutputFormat("TIF");
    ini.setFormatType(equalsIgnoringCase(value, "JPEG") ? "JPG" : value);
}

void chooseAFP(woxIni& ini, const char* value) {
    ini.setOutputFormat("AFP");
    if (equalsIgnoringCase(value, "BW")) return ini.setFormatType(value);
    printUnlessQuiet("Warning! Invalid AFP format type \"%s\". Ignoring format type.\n", value);
}

void choosePDFA(woxIni& ini, const char* value) {
    ini.setOutputFormat("PDFA");
    ini.setPDFAConformanceLevel(value[0]);
}

void choosePDFUA(woxIni& ini, const char* value) {
    ini.setOutputFormat("PDFUA");
    ini.setPDFUAConformanceLevel(value[0]);
}

void appliedBeforeTheIniFile(woxIni&, const char*) {}

struct SpecialOption {
    const char* name;
    void (*apply)(woxIni&, const char* value);
};

constexpr SpecialOption kSpecialOptions[] = {
    {"pp", setPageRange},
    {"jq", setJPEGQuality},
    {"sd", setStartDocument},
    {"ed", setEndDocument},
    {"devtest", setDevTestLevel},
    {"xp", setIndexPath},
    {"sp", setScriptProcedure},
    {"xft", setIndexFormatIfIndexing},
    {"DOC_INDEX", chooseIndexingMode<FileCreationMode::DOC_INDEX>},
    {"DOC_COLD", chooseIndexingMode<FileCreationMode::DOC_COLD>},
    {"TIF", chooseTIFF},
    {"TIFF", chooseTIFF},
    {"AFP", chooseAFP},
    {"PDFA", choosePDFA},
    {"PDFUA", choosePDFUA},
    {"nco", [](woxIni& ini, const char*) { ini.setCodedOutput("off"); }},
    {"bws", [](woxIni& ini, const char* value) { ini.setBWSampler(value, false); }},
    {"if", appliedBeforeTheIniFile},
    {"ip", appliedBeforeTheIniFile},
    {"tpr", appliedBeforeTheIniFile},
};

}  // namespace

int woxOptionsParser::setAttributeOption(const char* text, int colonPosition) {
    if (!text || colonPosition < 1 || static_cast<size_t>(colonPosition) > std::strlen(text)) return kArgumentMissing;
    const std::string_view name(text, colonPosition - 1);
    const char* value = text + colonPosition;

    if (const auto* option = findOption(kTextOptions, name)) {
        (ini_.*option->set)(value);
    } else if (const auto* pdfOption = findOption(kPDFOutputOptions, name)) {
        (ini_.getPDFOutConfig()->*pdfOption->set)(value);
    } else if (const auto* numberOption = findOption(kNumberOptions, name)) {
        applyNumber(*numberOption, ini_, value);
    } else if (const auto* specialOption = findOption(kSpecialOptions, name)) {
        specialOption->apply(ini_, value);
    } else if (equalsIgnoringCase(name, "of")) {
        // A run that writes some other format than the one asked for is no conversion at all.
        if (!woxIni::isOutputFormatName(value)) {
            refuseOutputFormat(text);
            return kUnknownValuedOption;
        }
        ini_.setOutputFormat(value);
    } else if (equalsIgnoringCase(name, "epwd")) {
        printEncryptedPassword(value);
        return kPasswordShown;
    } else {
        rejectOption(text);
        return kUnknownValuedOption;
    }
    return kSuccess;
}

std::vector<std::string_view> woxOptionsParser::valuedOptionNames() {
    std::vector<std::string_view> names = {"epwd", "of"};
    const auto add = [&names](const auto& table) {
        for (const auto& row : table) names.emplace_back(row.name);
    };
    add(kTextOptions);
    add(kPDFOutputOptions);
    add(kNumberOptions);
    add(kSpecialOptions);
    return names;
}

void woxOptionsParser::printEncryptedPassword(const char* password) const {
    const woxPasswordCipher& cipher = *woxGlobalDSPool::getSingleton()->getPasswordCipher();
    const woxNullableText encrypted = cipher.encrypt(password);
    if (!encrypted) return;
    printConsole("Encrypted Password: %s\n", encrypted.get());
    if (ini_.isDevTest() && cipher.decrypt(encrypted.get()) == password) {
        printConsole("Decrypted Password: ***\n");
    }
}
