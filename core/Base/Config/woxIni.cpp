#include "core/Base/woxIni.h"

#include "core/Base/Config/woxFilenamePattern.h"
#include "core/Base/Config/woxIniWords.h"
#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/Config/woxScriptUnit.h"
#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxLogicalLocation.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

namespace {

constexpr char kDefaultCodePage[] = "T1GIG500";
constexpr uint8_t kDefaultLightColorLimit = 175;

constexpr Named<DevTestLevel> kDevTestTokens[] = {
    {"1,", DevTestLevel::StructureTrace},    {"2,", DevTestLevel::ContentTrace},
    {"10,", DevTestLevel::LogSortedObjects}, {"20,", DevTestLevel::DrawRasterBlocks},
    {"40,", DevTestLevel::SkipPDFContent},   {"32,", DevTestLevel::NoAFPComments},
    {"64,", DevTestLevel::SkipIOCAImages},   {"128,", DevTestLevel::SkipIMImages},
    {"256,", DevTestLevel::SkipFS45Images},
};

/// What the program's entry gave last.
constinit const char* runningVersion = nullptr;
constinit const char* buildVersion = nullptr;

constexpr Named<_zulsf_UnitBase> kScriptUnits[] = {
    {"mm", _zulsf_UnitBase::Millimetres},
    {"inch", _zulsf_UnitBase::Inches},
};

}  // namespace

void woxIni::setVersions(const char* running, const char* build) {
    runningVersion = running;
    buildVersion = build;
}

woxIni::woxIni() {
    skarvelVersion_ = libafpVersion_ = title_ = runningVersion;
    buildVersion_ = buildVersion;
    defaultAFPCodePage_ = kDefaultCodePage;
    setFormatType("G4_FAX");
    setScriptUnitBase("Pixel");
    setDefaultPaths();
    setDefaultImageSettings();
    setDefaultPDFAExtSchemaDefinition();
    userSettings_ = UserSetting::None;
}

woxIni::~woxIni() = default;

void woxIni::initialize() {
    setDefaultINIFilePath();
    setDefaultOutputFilePath();
    setDefaultIndexFilePath();
    addDefaultAFPColors();
    setLightColorLimit(kDefaultLightColorLimit, kDefaultLightColorLimit, kDefaultLightColorLimit);
    for (SearchPath* list :
         {&overlayPaths_, &pageSegmentPaths_, &formDefPaths_, &pageDefPaths_, &afpFontPaths_, &objectContainerPaths_}) {
        list->text.reset();
    }
    security_.text.reset();
    ptxFlags_ = {};
    attributeText_.reset();
}

woxNullableText woxIni::setMutator(const char* text) {
    woxNullableText copy;
    woxUtils::setMutator(copy, text);
    return copy;
}

// The run

void woxIni::setSDKMode(const char* text) {
    static constexpr Named<RunMode> kModes[] = {
        {"checkin", RunMode::CheckIn},
        {"checkout", RunMode::CheckOut},
        {"zul", RunMode::InMemory},
        {"t2p", RunMode::TIFF2PDF},
    };
    runMode_ = valueOf(kModes, text).value_or(runMode_);
}

void woxIni::setPrivateKey(const char* text) {
    switchList_ = std::string(switchList_.view()) + orEmpty(text) + ',';
    lowerCaseSwitchList_ = lowerCase(switchList_.view());
}

void woxIni::addPrivateKey(const char* token) {
    if (!isNullOrEmpty(token)) setPrivateKey(token);
}

// The outputs ask this for every image and object, so it allocates nothing.
bool woxIni::isCustomer(const char* token) const {
    if (!token || !switchList_) return false;
    const std::string_view list = lowerCaseSwitchList_;
    const std::string_view wanted = token;
    for (size_t comma = list.find(',', wanted.size()); comma != list.npos; comma = list.find(',', comma + 1)) {
        if (equalsIgnoringCase(list.substr(comma - wanted.size(), wanted.size()), wanted)) return true;
    }
    return false;
}

bool woxIni::isInPKEYParam(const char* name) const {
    if (isNullOrEmpty(name) || switchParameters_.isNullOrEmpty()) return false;
    return formatText(",%s,", switchParameters_.get()).find(formatText(",%s,", name)) != std::string::npos;
}

// Console, log and reports

void woxIni::setQuiet(const char* text) {
    quiet_ = isOn(text);
}

void woxIni::setQuiet2(const char* text) {
    quiet2_ = isOn(text);
    // Even for "off": stored ini files get their quiet console this way.
    if (text) quiet_ = true;
}

void woxIni::setStatistic(const char* text) {
    statistic_ = isOn(text);
}

void woxIni::setProtocol(const char* text) {
    protocol_ = isOn(text) || isWord(text, "-p");
}

void woxIni::setPreview(const char* text) {
    preview_ = isOn(text) || isWord(text, "-pv");
}

void woxIni::setLogLevel(const char* text) {
    logLevel_ = setMutator(text);
    // A misspelt level would leave the run without the log that was asked for, and without a word.
    const std::string ignored = woxLogStream::tokensWithoutEffect(text);
    if (!ignored.empty()) warnOfInvalidValue("Logging Level", text, ("Ignoring " + ignored).c_str());
}

void woxIni::setLogging(const char* text) {
    if (text) logLevel_ = isOn(text) || isWord(text, "-l") ? "LOGGING" : "0";
}

void woxIni::setLoggingFonts(const char* text) {
    if (isOn(text) || isWord(text, "-lf")) logLevel_ = "FONT";
}

void woxIni::setExceptionLogLevel(uint16_t level) {
    if (level != 1 && level != 2) {
        printUnlessQuiet("Warning! Invalid Exception Log Level Value:%d. Using default(1).\n", level);
        level = 1;
    }
    exceptionLogLevel_ = level;
}

void woxIni::setDevTest(const char* text) {
    devTest_ = isOn(text);
}

void woxIni::setDevTestLevel(const char* text) {
    // The end of a longer token counts too, so "32" brings "2" with it.
    const std::string tokens = std::string(orEmpty(text)) + ',';
    devTestLevel_ = DevTestLevel::None;
    for (const auto& [token, level] : kDevTestTokens) {
        if (tokens.find(token) != std::string::npos) devTestLevel_ |= level;
    }
    if (hasDevTestLevel(DevTestLevel::NoAFPComments)) devTest_ = false;
}

// Input and output

void woxIni::setIOMode(const char* text) {
    if (isWord(text, "si")) {
        stdin_ = true;
    } else if (isWord(text, "so")) {
        stdout_ = true;
    } else {
        stdin_ = stdout_ = isWord(text, "std");
    }
}

void woxIni::setMemoryOutputStream(const char* text) {
    memoryOutputStream_ = isOn(text);
}

void woxIni::setColor(const char* text) {
    if (text) color_ = !isOff(text);
}

void woxIni::setCodedOutput(const char* text) {
    if (text) codedOutput_ = !isOff(text);
}

void woxIni::setSinglePageOutput(const char* text) {
    if (text) singlePageOutput_ = isOn(text);
}

void woxIni::setImmediatePageWrite(const char* text) {
    immediatePageWrite_ = isOn(text);
}

void woxIni::setAutoSplit(const char* text) {
    autoSplit_ = isOn(text);
}

void woxIni::setFlush(const char* text) {
    flush_ = isOn(text);
}

void woxIni::setStrict(const char* text) {
    if (text) strict_ = isOn(text);
}

void woxIni::setSaveOCDataOnDisk(const char* text) {
    saveOCDataOnDisk_ = isOn(text);
}

void woxIni::setWOXNOP(const char* text) {
    woxNop_ = isOn(text);
}

void woxIni::setSkipPage(const char* text) {
    skipPage_ = isOn(text);
}

void woxIni::setPageResolution(int unitsPerInch) {
    if (unitsPerInch > 0) pageResolution_ = unitsPerInch;
}

bool woxIni::isAFPCodePageIniDefault() const {
    return isWord(defaultAFPCodePage_.get(), kDefaultCodePage);
}

void woxIni::setCodePageDefaultCharacter(const char* text) {
    if (!text) return;
    const woxNullableText value = setMutator(text);
    const bool hexadecimal = value.view().size() > 2 && equalsIgnoringCase(value.view().substr(0, 2), "0x");
    codePageDefaultCharacter_ = hexadecimal ? static_cast<char>(woxUtils::strToHex(value.get() + 2)) : *value.get();
}

void woxIni::setIndexFormat(const char* text) {
    indexFormat_ = isWord(text, "csv") ? "csv" : "xml";
    if (isWord(text, indexFormat_)) {
        setUserDefinedIniAttributeFlag(UserSetting::IndexFormat);
    } else {
        printConsole("Warning! Invalid Index Format %s - Using Default Format xml \n",
                     lowerCase(orEmpty(text)).c_str());
    }
}

// Scripts

void woxIni::setScriptFilename(const char* text) {
    if (text) setPath(scriptFilename_, text, PathSetting::Script);
}

void woxIni::setScriptWriter(const char* text) {
    if (!text) return;
    setPath(scriptWriter_, text, PathSetting::ScriptWriter);
    setUserDefinedIniAttributeFlag(UserSetting::ScriptWriter);
}

void woxIni::setScriptUnitBase(const char* text) {
    scriptUnitBase_ = setMutator(text);
    const auto unit = valueOf(kScriptUnits, scriptUnitBase_.get());
    // Positions of a script in a unit that was misspelt would be taken as pixels without a word.
    if (!unit && scriptUnitBase_ && !isWord(scriptUnitBase_.get(), "Pixel")) {
        warnOfInvalidValue("Script Unit Base", scriptUnitBase_.get(), "Using default Unit Base Pixel");
    }
    zulsf_setUnitBase(unit.value_or(_zulsf_UnitBase::Pels));
}

void woxIni::setCOLDFormat(const char* text) {
    const auto format = valueOf(kCOLDFormats, text);
    if (text && !format) warnOfInvalidValue("COLD Format", text, "Using default Format PERL");
    coldFormat_ = format.value_or(COLDFormat::Perl);
}
