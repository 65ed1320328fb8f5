#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "core/Base/Config/woxIniKey.h"
#include "core/Base/Config/woxIniWords.h"
#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

using namespace settingText;

namespace {

using Reply = woxIniKey::Reply;
using Setter = woxIniKey::Setter;
using Getter = woxIniKey::Getter;
using TextSetter = void (woxIni::*)(const char*);

// Refusing a value

/// The warning for a value that is no number. Its placeholders are the value, in the ini wording the ini file, and
/// the default. Without a wording the value is refused silently.
struct Refusal {
    void warn(const woxIni& ini, const char* value, bool fromIni) const {
        if (!sdkWording || (!value && ignoresNull)) return;
        const std::string warning =
            fromIni && iniWording ? formatMessage(iniWording, {orEmpty(value), ini.getINIFileName(), shownDefault})
                                  : formatMessage(sdkWording, {orEmpty(value), shownDefault});
        printConsoleLine("%s", warning.c_str());
    }

    const char* sdkWording = nullptr;
    const char* iniWording = nullptr;
    std::string shownDefault = "";
    bool ignoresNull = false;
};

Refusal unlessNull(const char* sdkWording, const char* iniWording, std::string shownDefault = "") {
    return {sdkWording, iniWording, std::move(shownDefault), true};
}

Refusal withDefault(const char* wording, double shownDefault) {
    return {wording, nullptr, formatText("%g", shownDefault)};
}

// Setters

Setter byText(TextSetter set) {
    return [set](woxIni& ini, const char* value, bool) { (ini.*set)(value); };
}

template <typename Number>
Setter byNumber(void (woxIni::*set)(Number), Refusal refusal) {
    return [=](woxIni& ini, const char* value, bool fromIni) {
        const auto whole = wholeNumber(value);
        if (!whole) return refusal.warn(ini, value, fromIni);
        (ini.*set)(std::is_floating_point_v<Number> ? static_cast<Number>(leadingDecimal(value))
                                                    : static_cast<Number>(*whole));
    };
}

Setter byFirstCharacter(void (woxIni::*set)(char)) {
    return [set](woxIni& ini, const char* value, bool) {
        if (value) (ini.*set)(*value);
    };
}

void setIndexPath(woxIni& ini, const char* value, bool) {
    ini.setIndexFilePath(value);
    ini.setUserDefinedIniAttributeFlag(UserSetting::IndexPath);
}

/// As a format type, "JPEG" means the compression inside a TIFF file.
void setFormatType(woxIni& ini, const char* value, bool) {
    ini.setFormatType(isWord(value, "JPEG") ? "JPG" : value);
}

void setJPEGQuality(woxIni& ini, const char* value, bool fromIni) {
    const auto quality = wholeNumber(value);
    if (quality && *quality >= 0 && *quality <= 100) return ini.setJPEGQuality(*quality);
    unlessNull("Warning! Invalid JPEG quality (%s) to setAttribute function",
               "Warning! [Settings] Section: Invalid JPEG Quality (%s) in (%s), Using default")
        .warn(ini, value, fromIni);
}

void setPDFDocLimits(woxIni& ini, const char* value, bool fromIni) {
    if (std::string_view(orEmpty(value)).find(',') != std::string_view::npos) return ini.setPDFDocLimits(value);
    if (const auto pages = wholeNumber(value)) return ini.setPDFDocLimits(*pages);
    unlessNull("Warning! Invalid PDF document limits (%s) to setAttribute function, Using default",
               "Warning! [Settings] Section: Invalid PDF Document Limits (%s) in (%s), Using default")
        .warn(ini, value, fromIni);
}

void setDevTestLevel(woxIni& ini, const char* value, bool) {
    if (wholeNumber(value)) return ini.setDevTestLevel(value);
    printConsoleLine("Warning! Invalid DevTest Level (%s) to setAttribute function", orEmpty(value));
}

// Getters

Reply replyFor(const char* text) {
    return text;
}

Reply replyFor(bool on) {
    return onOffText(on);
}

Reply replyFor(char character) {
    return std::string(character != '\0' ? 1 : 0, character);
}

Reply replyFor(_woxFloatPoint size) {
    return formatText("%f,%f", size.x, size.y);
}

Reply replyFor(const woxPDFStandardId& id) {
    return formatText("%d,%d,%d,%d,%d", id.part, id.amendmentYear, id.amendmentNumber, id.correctionYear,
                      id.correctionNumber);
}

template <typename Number>
requires std::is_arithmetic_v<Number> || std::is_enum_v<Number> Reply replyFor(Number number) {
    if constexpr (std::is_enum_v<Number>) {
        return std::to_string(toNumber(number));
    } else {
        return std::to_string(number);
    }
}

/// Reads a setting through its getter, in the form that its type has in replies.
template <typename Get>
Getter through(Get get) {
    return [get](woxIni& ini) { return replyFor((ini.*get)()); };
}

template <typename Value, size_t Count>
Getter asWord(Value (woxIni::*get)() const, const Named<Value> (&words)[Count], const char* fallback) {
    return [get, &words, fallback](woxIni& ini) { return nameOf(words, (ini.*get)(), fallback); };
}

Getter always(const char* reply) {
    return [reply](woxIni&) { return reply; };
}

Getter logLevelIs(const char* level) {
    return [level](woxIni& ini) { return onOffText(isWord(ini.getLogLevel(), level)); };
}

std::string onOffList(std::initializer_list<bool> flags) {
    std::string list;
    for (const bool on : flags) list.append(list.empty() ? "" : ",").append(on ? "On" : "Off");
    return list;
}

std::string describe(const _ScaleSize& scale) {
    const std::string size =
        scale.name.empty() ? formatText("%.0f,%.0f", std::trunc(scale.width), std::trunc(scale.height)) : scale.name;
    return size + ',' + nameOf(kScaleConditions, scale.condition, "gt");
}

Reply getLoggingLevel(woxIni& ini) {
    return isWord(ini.getLogLevel(), "Logging") ? "1,2,3,4,font" : ini.getLogLevel();
}

Reply getIOMode(woxIni& ini) {
    if (ini.isStdin()) return ini.isStdout() ? "std" : "si";
    return ini.isStdout() ? "so" : nullptr;
}

Reply getSDKMode(woxIni& ini) {
    if (ini.isCheckIn()) return "CheckIn";
    if (ini.isCheckOut()) return "CheckOut";
    if (ini.isSkarvel()) return "skarvel";
    return ini.isTIFF2PDF() ? "tiff2pdf" : nullptr;
}

Reply getPDFDocLimits(woxIni& ini) {
    return ini.getFormat1() ? replyFor(ini.getPDFDocLimits()) : ini.getPDFDocumentLimits().formatValue.get();
}

Reply getWatermark(woxIni& ini) {
    return formatText("%s,%s,%d,%d,%d,%d,%d", orEmpty(ini.getWaterMarkText()), orEmpty(ini.getWaterMarkFont()),
                      ini.getWaterMarkFontSize(), ini.getWaterMarkAngle(), ini.getWaterMarkClrRed(),
                      ini.getWaterMarkClrGreen(), ini.getWaterMarkClrBlue());
}

Reply getLightColorLimit(woxIni& ini) {
    if (!ini.getLightColorLimit()) return "";
    const woxRGB limit = ini.getLightColorLimit()->rgb();
    return formatText("%d,%d,%d", limit.red, limit.green, limit.blue);
}

Reply getResizeFilters(woxIni& ini) {
    return formatText("%s,%s", woxImgUtils::getResizeFilterName(ini.getStretchResizeFilter()),
                      woxImgUtils::getResizeFilterName(ini.getShrinkResizeFilter()));
}

Reply getPDFCustomFilters(woxIni& ini) {
    const PDFCustomFilter filters = ini.getPDFCustomFilterStream();
    return formatText("%s,%s", onOffText(hasAny(filters, PDFCustomFilter::CCITT)),
                      onOffText(hasAny(filters, PDFCustomFilter::Flate)));
}

Reply getAFPIS2Flags(woxIni& ini) {
    return onOffList({ini.isIS2SOCAColorEnabled(), ini.isIS2ForcePTValueControlEnabled()});
}

Reply getAFPOutputFlags(woxIni& ini) {
    return onOffList({ini.isAFPOutput5AEnabled(), ini.isAFPOutputTransformPSEGImages(), ini.isAFPOutputWriteBDTEDT(),
                      ini.isAFPOutputWriteBNGENG(), ini.isAFPOutputForcePDFImageAsPSEG()});
}

Reply getOutputScale(woxIni& ini) {
    return ini.getOutputScale() ? describe(*ini.getOutputScale()) : "";
}

Reply getScaleToSize(woxIni& ini) {
    const _ScaleSize* scale = ini.getScaleToSize();
    if (!scale) return "";
    // In single precision, or 29 per cent would come back as 28.
    const auto percent = static_cast<int>(static_cast<float>(scale->toleranceFactor * 100));
    return formatText("%s,%d,%s", describe(*scale).c_str(), percent, onOffText(scale->enabled));
}

Reply getBWSampler(woxIni& ini) {
    if (ini.isBWSamplerDither()) return "Dither";
    if (ini.isBWSamplerThresholdAdaptive()) return "Threshold:Adaptive";
    const int limit = ini.getBWSamplerThresholdLimit();
    return limit >= 1 && limit <= woxIni::kMaxBWThreshold ? formatText("Threshold:%d", limit) : "";
}

// The common kinds of row

/// A setting whose setter reads the value itself.
template <typename Get>
woxIniKey text(const char* name, TextSetter set, Get get) {
    if constexpr (std::is_member_function_pointer_v<Get>) {
        return {name, byText(set), through(get)};
    } else {
        return {name, byText(set), get};
    }
}

template <typename Number>
woxIniKey number(const char* name, void (woxIni::*set)(Number), Number (woxIni::*get)() const, Refusal refusal) {
    return {name, byNumber(set, std::move(refusal)), through(get)};
}

woxIniKey pathList(const char* name, TextSetter set, PathSetting list) {
    return text(name, set, [list](woxIni& ini) { return ini.getPathListText(list); });
}

woxIniKey pdfOutput(const char* name) {
    return {name,
            [name](woxIni& ini, const char* value, bool fromIni) {
                ini.getPDFOutConfig()->setAttribute(name, value, fromIni);
            },
            [name](woxIni& ini) { return ini.getPDFOutConfig()->getAttribute(name); }};
}

}  // namespace

std::span<const woxIniKey> woxIniKey::mainTable() {
    static const woxIniKey keys[] = {
        // The run, the console and the log
        text("SDK", &woxIni::setSDKMode, getSDKMode),
        text("Alias", &woxIni::setAlias, &woxIni::getAlias),
        text("PKEY", &woxIni::setPrivateKey, &woxIni::getPrivateKey),
        text("PKEYParam", &woxIni::setPKEYParam, &woxIni::getPKEYParam),
        text("QuietMode", &woxIni::setQuiet, &woxIni::isQuiet),
        text("Quiet2Mode", &woxIni::setQuiet2, &woxIni::isQuiet2),
        text("Statistic", &woxIni::setStatistic, &woxIni::isStatisticOn),
        text("Protocol", &woxIni::setProtocol, &woxIni::isProtocol),
        text("LaunchPreview", &woxIni::setPreview, &woxIni::isPreviewOn),
        text("Logging", &woxIni::setLogging, logLevelIs("Logging")),
        text("LoggingFont", &woxIni::setLoggingFonts, logLevelIs("Font")),
        text("LoggingLevel", &woxIni::setLogLevel, getLoggingLevel),
        number("ExceptionLoggingLevel", &woxIni::setExceptionLogLevel, &woxIni::getExceptionLogLevel,
               {"Warning! Exception Log Level Value (%s) to setAttribute function, Using default(1)\n",
                "Warning! [Settings] Section: Invalid Exception Log Level Value (%s) in (%s), Using default(1)"}),
        text("DevTest", &woxIni::setDevTest, &woxIni::isDevTest),
        {"DevTestLevel", setDevTestLevel, through(&woxIni::getDevTestLevel)},

        // Input and output
        text("InputFormat", &woxIni::setInputFormat, &woxIni::getInputFormatAsText),
        text("OutputFormat", &woxIni::setOutputFormat, &woxIni::getOutputFormatAsText),
        {"FormatType", setFormatType, through(&woxIni::getFormatTypeAsText)},
        text("FileCreationMode", &woxIni::setOPFileCreationMode,
             [](woxIni& ini) { return fileCreationModeName(ini.getOPFileCreationMode()); }),
        text("IOMode", &woxIni::setIOMode, getIOMode),
        text("MemoryOutputStream", &woxIni::setMemoryOutputStream, &woxIni::isMemoryOutputStream),
        text("Color", &woxIni::setColor, &woxIni::isColor),
        text("PageOutput", &woxIni::setSinglePageOutput, &woxIni::isSinglePageOutput),
        text("AutoSplit", &woxIni::setAutoSplit, &woxIni::isAutoSplit),
        text("Strict", &woxIni::setStrict, &woxIni::isStrict),
        text("SaveOCDataOnDisk", &woxIni::setSaveOCDataOnDisk, &woxIni::isSaveOCDataOnDisk),
        text("WOXNOP", &woxIni::setWOXNOP, &woxIni::isWOXNOP),
        text("SkipPage", &woxIni::setSkipPage, &woxIni::isSkipPage),
        number("SkipObjectSize", &woxIni::setSkipObjSize, &woxIni::getSkipObjSize,
               {"Warning! Invalid skip object size value (%s) to setAttribute function, Using default"}),
        number("Resolution", &woxIni::setPageResolution, &woxIni::getPageResolution,
               unlessNull("Warning! Invalid page resolution (%s) to setAttribute function, Using default",
                          "Warning! [Settings] Section: Invalid Page Resolution (%s) in (%s), Using default")),
        text("Title", &woxIni::setTitle, &woxIni::getTitle),
        text("Subject", &woxIni::setSubject, &woxIni::getSubject),
        text("Keywords", &woxIni::setKeywords, &woxIni::getKeywords),
        text("Creator", &woxIni::setCreator, &woxIni::getCreator),
        text("CodePage", &woxIni::setDefaultAFPCodePage, &woxIni::getDefaultAFPCodePage),
        text("CodePageDefaultChar", &woxIni::setCodePageDefaultCharacter, &woxIni::getCodePageDefaultCharacter),
        text("FontMetric", &woxIni::setQFM, &woxIni::isQFM),
        text("IndexFormat", &woxIni::setIndexFormat, &woxIni::getIndexFormat),
        text("IndexRecord", &woxIni::setIndexRecordStructure, &woxIni::getIndexRecordStructure),
        text("SpoolFileType", &woxIni::setSFTSectionName, &woxIni::getSFTSectionName),

        // Which documents and pages
        number("PageParse", &woxIni::setPageParseCount, &woxIni::getPageParseCount,
               unlessNull("Warning! Invalid page parse count (%s) to setAttribute function, Using default",
                          "Warning! [Settings] Section: Invalid Page Parse Count (%s) in (%s), Using default")),
        number("DocumentCount", &woxIni::setDocumentCount, &woxIni::getDocumentCount,
               unlessNull("Warning! Invalid document count value (%s) to setAttribute function, Using default",
                          "Warning! [Settings] Section: Invalid Document Count Value (%s) in (%s), Using default")),
        number("StartingDocument", &woxIni::setStartDocumentID, &woxIni::getStartDocumentID,
               unlessNull("Warning! Invalid starting document ID (%s) to setAttribute function",
                          "Warning! [Settings] Section: Invalid Starting Document ID (%s) in (%s), Using default")),
        number("EndingDocument", &woxIni::setEndDocumentID, &woxIni::getEndDocumentID,
               unlessNull("Warning! Invalid ending document ID (%s) to setAttribute function",
                          "Warning! [Settings] Section: Invalid Ending Document ID (%s) in (%s), Using default")),
        number("StartingPage", &woxIni::setStartPageId, &woxIni::getStartPageId,
               unlessNull("Warning! Invalid starting page id (%s) to setAttribute function",
                          "Warning! [Settings] Section: Invalid Starting Page Id (%s) in (%s), Using default")),
        number("EndingPage", &woxIni::setEndPageId, &woxIni::getEndPageId,
               unlessNull("Warning! Invalid ending page id (%s) to setAttribute function",
                          "Warning! [Settings] Section: Invalid Ending Page Id (%s) in (%s), Using default")),

        // ASCII output
        number("PageLength", &woxIni::setPageLength, &woxIni::getPageLength,
               unlessNull("Warning! Invalid page length (%s) to setAttribute function, Using default",
                          "Warning! [Settings] Section: Invalid Page Length (%s) in (%s), Using default")),
        number("MaxCols", &woxIni::setMaxColumn, &woxIni::getMaxColumn,
               unlessNull(
                   "Warning! Invalid Ascii page maximum column limit (%s) to setAttribute function, Using default",
                   "Warning! [Settings] Section: Invalid ASCII Page Maximum Column Limit (%s) in (%s), Using default")),
        number("MaxRows", &woxIni::setMaxRow, &woxIni::getMaxRow,
               unlessNull(
                   "Warning! Invalid Ascii page maximum row limit (%s) to setAttribute function, Using default",
                   "Warning! [Settings] Section: Invalid ASCII Page Maximum Row Limit (%s) in (%s), Using default")),

        // Scripts
        text("ScriptProcedure", &woxIni::setScriptFilename, &woxIni::getScriptFilename),
        text("ScriptArgument", &woxIni::setScriptArgs, &woxIni::getScriptArgs),
        text("ScriptUnitBase", &woxIni::setScriptUnitBase, &woxIni::getScriptUnitBase),
        text("ColdFormat", &woxIni::setCOLDFormat, asWord(&woxIni::getCOLDFormat, kCOLDFormats, nullptr)),

        // Directories and files
        text("IniFilename", &woxIni::setINIFileName, &woxIni::getINIFileName),
        text("IniFilePath", &woxIni::setINIFilePath, &woxIni::getINIFilePath),
        text("LogPath", &woxIni::setLogPath, &woxIni::getLogPath),
        text("ResPath", &woxIni::setResourcePath, &woxIni::getResourcePath),
        text("CpPath", &woxIni::setCodePagePath, &woxIni::getCodePagePath),
        text("OutputFilePath", &woxIni::setOutputFilePath, &woxIni::getOutputFilePath),
        {"IndexPath", setIndexPath, through(&woxIni::getIndexFilePath)},
        text("TempPath", &woxIni::setTempPath, &woxIni::getTempPath),
        text("ExtFontPath", &woxIni::setExtFontDir, &woxIni::getExtFontDir),
        text("QFMFontPath", &woxIni::setQFMFontPath, &woxIni::getQFMFontPath),
        pathList("AFPFontPath", &woxIni::setAFPFontPathList, PathSetting::AFPFontList),
        pathList("OverlayPath", &woxIni::setOverlayPathList, PathSetting::OverlayList),
        pathList("PageSegmentPath", &woxIni::setPageSegmentPathList, PathSetting::PageSegmentList),
        pathList("FormDefPath", &woxIni::setFormDefPathList, PathSetting::FormDefList),
        pathList("PageDefPath", &woxIni::setPageDefPathList, PathSetting::PageDefList),
        text("ResourceGroupFilename", &woxIni::setResourceFile, &woxIni::getResourceFile),
        text("DocumentIndexFilename", &woxIni::setDocumentIndexFile, &woxIni::getDocumentIndexFile),
        text("FormdefFilename", &woxIni::setFormDef, &woxIni::getFormDef),
        text("MappingDefFilename", &woxIni::setMappingDefFileName, &woxIni::getMappingDefFileName),
        text("FormdefExt", &woxIni::setFormDefExtension, &woxIni::getFormDefExtension),
        text("PagedefExt", &woxIni::setPageDefExtension, &woxIni::getPageDefExtension),
        text("OverlayExt", &woxIni::setOverLayExtension, &woxIni::getOverLayExtension),
        text("PageSegExt", &woxIni::setPageSegExtension, &woxIni::getPageSegExtension),
        text("CharSetExt", &woxIni::setCharSetExtension, &woxIni::getCharSetExtension),
        text("CodePageExt", &woxIni::setCodePageExtension, &woxIni::getCodePageExtension),
        text("CodedFontExt", &woxIni::setCodedFontExtension, &woxIni::getCodedFontExtension),
        text("FilenamePattern", &woxIni::setFilenamePattern, &woxIni::getFilenamePattern),
        text("GenerateUniqueFile", &woxIni::setUniqueFileName, &woxIni::isUniqueFileName),
        text("CustomFileExtension", &woxIni::setCustomFileExtension, &woxIni::getCustomFileExtension),

        // Pages, images and colours
        text("PageRotation", &woxIni::setPageRotation, &woxIni::getPageRotation),
        text("OutputSize", &woxIni::setOutputSize, &woxIni::getOutputSize),
        {"ImageMaxCacheSize", byNumber<float>(&woxIni::setImageMaxCacheSize, {}),
         through(&woxIni::getImageMaxCacheSize)},
        {"JPEGQuality", setJPEGQuality, through(&woxIni::getJPEGQuality)},
        text("FlateParameters", &woxIni::setFlateParams, &woxIni::getFlateParams),
        text("IOCAColorSpace", &woxIni::setIOCAColorSpace, asWord(&woxIni::getIOCAColorSpace, kIOCAColorSpaces, "")),
        text("CMYKTORGB", &woxIni::setCMYKTORGB, &woxIni::isCMYKTORGB),
        text("ColorTableEntry", &woxIni::addAFPColorEntry, always("")),
        text("LightColorLimit", &woxIni::setLightColorLimit, getLightColorLimit),
        {"ColorTolerance",
         byNumber(&woxIni::setColorTolerance,
                  unlessNull("Warning! [Settings] Section: Invalid Color Tolerance (%s), Using default (0)",
                             "Warning! [Settings] Section: Invalid Color Tolerance (%s) in (%s), Using default (0)")),
         always(nullptr)},
        number("MaxValueForSOCAResolve", &woxIni::setMaxValueForSOCAResolve, &woxIni::getMaxValueForSOCAResolve,
               unlessNull("Warning! [Settings] Section: Invalid SOCA Color value (%s), Using default (%d)",
                          "Warning! [Settings] Section: Invalid SOCA Color value (%s) in (%s), Using default (%d)",
                          std::to_string(woxIni::kDefaultMaxValueForSOCAResolve))),

        // Graphics, barcodes and font rendering
        number("MarkerHeight", &woxIni::setMarkerCellHt, &woxIni::getMarkerCellHt,
               unlessNull("Warning! Invalid marker cell height (%s) to setAttribute function",
                          "Warning! [Settings] Section: Invalid Marker Cell Height (%s) in (%s), Using default")),
        number("MarkerWidth", &woxIni::setMarkerCellWd, &woxIni::getMarkerCellWd,
               unlessNull("Warning! Invalid marker cell width (%s) to setAttribute function",
                          "Warning! [Settings] Section: Invalid Marker Cell Width (%s) in (%s), Using default")),
        number("CurveSamplingFactor", &woxIni::setCurveSamplingFactor, &woxIni::getCurveSamplingFactor,
               withDefault(
                   "Warning! Invalid curve sampling factor value (%s) to setAttribute function, Using default (%d)",
                   woxIni::kDefaultCurveSamplingFactor)),
        number(
            "PrintableLineWidth", &woxIni::setPrintableLineWidth, &woxIni::getPrintableLineWidth,
            withDefault("Warning! Invalid printable line width value (%s) to setAttribute function, Using default (%d)",
                        woxIni::kDefaultPrintableLineWidth)),
        number("GOCALineWidth", &woxIni::setGOCALineWidth, &woxIni::getGOCALineWidth,
               withDefault("Warning! Invalid GOCA line width value (%s) to setAttribute function, Using default (%d)",
                           woxIni::kDefaultGOCALineWidth)),
        number("GOCALineWidthFactor", &woxIni::setGOCALineWidthFactor, &woxIni::getGOCALineWidthFactor,
               withDefault("Warning! Invalid GOCA line width factor value (%s) to setAttribute function, Using default "
                           "(%d inches)",
                           woxIni::kDefaultGOCALineWidthFactor)),
        number("MaxGraphicPrimitives", &woxIni::setMaxGraphicPrimitives, &woxIni::getMaxGraphicPrimitives,
               withDefault(
                   "Warning! Invalid Max Graphic Primitives value (%s) to setAttribute function, Using default (%d)",
                   woxIni::kDefaultMaxGraphicPrimitives)),
        number(
            "MaxVectorObjects", &woxIni::setMaxVectorObjects, &woxIni::getMaxVectorObjects,
            withDefault("Warning! Invalid Max Vector Objects value (%s) to setAttribute function, Using default (%d)",
                        woxIni::kDefaultMaxVectorObjects)),
        number("ROGTolerance", &woxIni::setROGTolerance, &woxIni::getROGTolerance,
               withDefault("Warning! Invalid ROG Tolerance value (%s) to setAttribute function, Using default (%d)",
                           woxIni::kDefaultROGTolerance)),
        number("ClipTolerance", &woxIni::setClipTolerance, &woxIni::getClipTolerance,
               withDefault("Warning! Invalid CLIP Tolerance value (%s) to setAttribute function, Using default (%d)",
                           woxIni::kDefaultClipTolerance)),
        number("FontResolution", &woxIni::setRasterFontResolution, &woxIni::getRasterFontResolution,
               withDefault(
                   "Warning! Invalid raster font resolution value (%s) to setAttribute function, Using default (%d)",
                   woxIni::kDefaultRasterFontResolution)),
        text("BarcodeWidth", &woxIni::setBarcodeWidth, &woxIni::getBarcodeWidth),
        text("BarcodeHeight", &woxIni::setBarcodeHeight, &woxIni::getBarcodeHeight),
        text("TTFontInterpreter", &woxIni::setTTFFontInterpreter,
             asWord(&woxIni::getTTFFontInterpreter, kTTFInterpreters, "")),
        text("FontAliasing", &woxIni::setFontAntiAliasing, &woxIni::getFontAntiAliasing),

        // AFP and PDF options
        text("AFPComplianceLevel", &woxIni::setAFPComplianceLevel, &woxIni::getAFPComplianceLevel),
        text("PDFCompression", &woxIni::setPDFCompression, &woxIni::isPDFCompression),
        text("PDFBookMark", &woxIni::setPDFBookMark, &woxIni::isPDFBookMarkOn),
        text("PDFUIOptions", &woxIni::setPDFUIOptions, &woxIni::getPDFUIOptions),
        text("PDFWinOptions", &woxIni::setPDFWinOptions, &woxIni::getPDFWinOptions),
        {"PDFDocLimits", setPDFDocLimits, getPDFDocLimits},
        {"PDFALevel", byFirstCharacter(&woxIni::setPDFAConformanceLevel), through(&woxIni::getPDFAConformanceLevel)},
        text("PDFAIdentifier", &woxIni::setPDFAIdentifier, &woxIni::getPDFAIdentifier),
        text("PDFSecurity", &woxIni::loadPDFSecurityOptions, &woxIni::getPDFSecurity),
        text("Watermark", &woxIni::loadWaterMarkDetails, getWatermark),
        number("PDFFontHeightFactor", &woxIni::setPDFFontHeightFactor, &woxIni::getPDFFontHeightFactor,
               {"Warning! Invalid PDF Font Height Factor (%s) to setAttribute function, Using default(1.0)\n"}),
    };
    return keys;
}

std::span<const woxIniKey> woxIniKey::extensionTable() {
    static const woxIniKey keys[] = {
        // The run, its scripts and its files
        text("TransformationProfile", &woxIni::setTransformationProfile,
             [](woxIni& ini) { return orEmpty(ini.getTransformationProfile()); }),
        text("CodedOutput", &woxIni::setCodedOutput, &woxIni::isCodedOutput),
        text("Flush", &woxIni::setFlush, &woxIni::isFlush),
        text("OutputLanguage", &woxIni::setOutputLanguage, &woxIni::getOutputLanguage),
        number("DSTBias", &woxIni::setDSTBias, &woxIni::getDSTBias,
               {"Warning! Invalid DST Bias value (%s) to setAttribute function, Using default(%d)\n",
                "Warning! [Settings] Section: Invalid DST Bias value (%s) in (%s), Using default(%d)",
                std::to_string(woxIni::kDefaultDSTBias)}),
        text("ScriptWriter", &woxIni::setScriptWriter, &woxIni::getScriptWriter),
        text("ScriptWriterArgument", &woxIni::setScriptWriterArgs, &woxIni::getScriptWriterArgs),
        text("PagedefFilename", &woxIni::setPageDefFile, &woxIni::getPageDefFile),
        pathList("ObjectContainerPath", &woxIni::setObjectContainerPathList, PathSetting::ObjectContainerList),

        // Pages, images and colours
        text("OutputScale", &woxIni::setOutputScale, getOutputScale),
        text("ScaleToSize", &woxIni::setScaleToSize, getScaleToSize),
        text("ImageResizeFilter", &woxIni::setResizeFilter, getResizeFilters),
        text("ImageRotationFilter", &woxIni::setRotationFilter,
             [](woxIni& ini) { return woxImgUtils::getResizeFilterName(ini.getRotationFilter()); }),
        text("ImageProcessFlags", &woxIni::setImageProcessFlags, &woxIni::isIPFBestMatchAlgorithmEnabled),
        text("ImageProcessValues", &woxIni::setImageProcessValues,
             [](woxIni& ini) { return formatText("%0.2f", ini.getImageProcessValues()->inputResolution); }),
        text("ImagePassThrough", &woxIni::setImagePassThrough,
             [](woxIni& ini) { return ini.getImagePassThrough()->normalizedText.get(); }),
        text("InputResolutions", &woxIni::setInputResolutions, &woxIni::getInputResolutions),
        text("SkipImageSize", &woxIni::setSkipImageSize, &woxIni::getSkipImageSize),
        text("AutoRotateImage", &woxIni::setAutoRotateImage, &woxIni::isAutoRotateImage),
        {"BWSampler", &woxIni::setBWSampler, getBWSampler},
        text("Colorspace", &woxIni::setColorspace, asWord(&woxIni::getColorspace, kOutputColorSpaces, "")),
        {"ColorMapPercentage", byNumber<int>(&woxIni::setColorMapPercentage, {}), always(nullptr)},

        // AFP options
        text("ResourceGroup", &woxIni::setResourceGroup, &woxIni::getResourceGroup),
        text("AFPIS2ComplianceFlags", &woxIni::setAFPIS2Flags, getAFPIS2Flags),
        text("AFPOutputFlags", &woxIni::setAFPOutputFlags, getAFPOutputFlags),
        text("PTXProcessingFlags", &woxIni::setPTXProcessingFlags, &woxIni::getPTXProcessingFlagsAsString),
        text("TextPresentationFidelity", &woxIni::setTextPresentationFidelity,
             asWord(&woxIni::getTextPresentationFidelity, kTextFidelities, nullptr)),

        // PDF input
        text("PDFParserConfFile", &woxIni::setPDFParseConfFile, &woxIni::getPDFParseConfFile),
        text("PDFCustomFilterStream", &woxIni::setPDFCustomFilterStream, getPDFCustomFilters),
        text("SpaceGlyphNames", &woxIni::setSpaceGlyphNames, &woxIni::getSpaceGlyphNames),
        {"IPSPageResolution", byNumber(&woxIni::setIPSPageResolution, {}), always(nullptr)},
        {"RectangleThickness",
         byNumber(&woxIni::setRectMinSize,
                  withDefault("Warning! Invalid Rectangle Thickness value (%s) to setAttribute function, "
                              "Using default (%d)",
                              woxIni::kDefaultRectMinSize)),
         [](woxIni& ini) { return formatText("%.2f", ini.getRectMinSize()); }},

        // PDF output
        text("PDFAExtSchemaDefFile", &woxIni::setPDFAExtSchemaDefFile, always(nullptr)),
        {"PDFUALevel", byFirstCharacter(&woxIni::setPDFUAConformanceLevel), through(&woxIni::getPDFUAConformanceLevel)},
        text("PDFUAIdentifier", &woxIni::setPDFUAIdentifier, &woxIni::getPDFUAIdentifier),
        pdfOutput("Attachments"),
        pdfOutput("PageMode"),
        pdfOutput("PDFVersion"),
        pdfOutput("Sign"),
        pdfOutput("SignPassword"),
        pdfOutput("SignCertificateFile"),
        pdfOutput("SignName"),
        pdfOutput("SignReason"),
        pdfOutput("SignLocation"),
        text("PasswordKey", &woxIni::setPasswordKey, always(nullptr)),
        text("PasswordIV", &woxIni::setPasswordIV, always(nullptr)),
    };
    return keys;
}
