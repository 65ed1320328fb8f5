#include <algorithm>
#include <utility>

#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogicalLocation.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

namespace {

constexpr char kIniFileName[] = "skarvel.ini";
constexpr char kCurrentDirectory[] = "./";
constexpr char kLogDirectory[] = "log";
constexpr char kResourceDirectory[] = "samples/resource";
constexpr char kCodePageDirectory[] = "afpcp";
constexpr char kOutputDirectory[] = "pdf";
constexpr char kQFMDirectory[] = "afpcp/qfm";
constexpr char kExtFontDirectory[] = "extfont";

std::string asDirectory(std::string path) {
    if (!woxUtils::isFTPPath(path.c_str())) woxUtils::checkAndAddSlash(path);
    return path;
}

bool isDirectory(const woxNullableText& path) {
    return woxUtils::isPathValid(path.get());
}

/// A directory that was replaced is reported even on a quiet console.
void reportReplacement(const char* kind, const woxNullableText& invalid, const char* role, const char* replacement) {
    const std::string warning =
        formatText("Warning! Invalid %s %s, Using %s (%s)", kind, invalid.orElse(""), role, orEmpty(replacement));
    printConsole("%s\n", warning.c_str());
    logLine(LogFlag::General, "%s", warning.c_str());
}

bool isComment(std::string_view line) {
    return withoutBlanks(line).starts_with(';');
}

bool listsMediumMap(const std::string& line, std::string_view name) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos || isComment(line)) return false;
    return std::ranges::any_of(entriesOf(line.c_str() + equals + 1),
                               [&](const std::string& item) { return withoutBlanks(item) == withoutBlanks(name); });
}

}  // namespace

// Defaults and setters

void woxIni::setDefaultPaths() {
    iniFileName_ = kIniFileName;
    setDefaultLogPath();
    setDefaultResourcePath();
    setDefaultCodePagePath();
    setDefaultQFMFontPath();
    setDefaultExtFontDir();
    setDefaultTempPath();
    setAFPFontPathList(kResourceDirectory);
}

void woxIni::setDefaultINIFilePath() {
    iniFilePath_ = kCurrentDirectory;
}

void woxIni::setDefaultLogPath() {
    logPath_ = asDirectory(kLogDirectory);
}

void woxIni::setDefaultResourcePath() {
    resourcePath_ = asDirectory(kResourceDirectory);
}

void woxIni::setDefaultCodePagePath() {
    codePagePath_ = asDirectory(kCodePageDirectory);
}

void woxIni::setDefaultOutputFilePath() {
    outputFilePath_ = asDirectory(kOutputDirectory);
}

void woxIni::setDefaultIndexFilePath() {
    indexFilePath_ = asDirectory(kOutputDirectory);
}

void woxIni::setDefaultQFMFontPath() {
    qfmFontPath_ = asDirectory(kQFMDirectory);
}

void woxIni::setDefaultExtFontDir() {
    extFontDir_ = asDirectory(kExtFontDirectory);
}

void woxIni::setDefaultTempPath() {
    tempPath_ = woxUtils::getSystemTempPath();
}

void woxIni::setINIFileName(const char* text) {
    if (!text) return;
    const woxNullableText path = setMutator(text);
    iniFileName_ = isWord(path.get(), kIniFileName) ? kIniFileName : woxUtils::getFileNameOnly(path.get(), true).view();
    if (const woxNullableText directory = woxUtils::getPathString(path.get())) setINIFilePath(directory.get());
}

void woxIni::setINIFilePath(const char* text) {
    iniFilePath_ = setMutator(text);
    if (pathsVerified_ && !isDirectory(iniFilePath_)) throwMessage(ErrorId::InvalidIniPath, iniFilePath_);
    if (!iniFilePath_) return;
    iniFilePath_ = iniFilePath_.isNullOrEmpty() ? kCurrentDirectory : asDirectory(iniFilePath_.get());
    setUserDefinedIniAttributeFlag(UserSetting::INIFilePath);
}

void woxIni::setPath(woxNullableText& path, const char* text, PathSetting setting) {
    path = setMutator(text);
    pathsUpdated_ |= setting;
}

void woxIni::setPDFParseConfFile(const char* text) {
    if (text) setPath(pdfParseConfFile_, text, PathSetting::PDFParserConf);
}

void woxIni::setPDFAExtSchemaDefFile(const char* text) {
    pdfaExtSchemaDefFile_ = setMutator(text);
    if (pdfaExtSchemaDefFile_) pdfaExtSchemaDefFile_ = rebasedFile(pdfaExtSchemaDefFile_.get());
}

// Search paths

woxIni::TextList woxIni::setPathListMutator(const char* text) {
    TextList directories;
    for (const std::string& entry : entriesOf(text)) {
        const woxNullableText path = setMutator(entry.c_str());
        if (!path.isNullOrEmpty()) directories.push_back(asDirectory(path.get()));
    }
    return directories;
}

void woxIni::setPathList(SearchPath& list, const char* text) {
    list.text = text;
    list.current = list.given = setPathListMutator(list.text.get());
    pathsUpdated_ |= list.setting;
}

const char* woxIni::getPathListText(PathSetting list) const {
    for (const SearchPath* path :
         {&overlayPaths_, &pageSegmentPaths_, &formDefPaths_, &pageDefPaths_, &afpFontPaths_, &objectContainerPaths_}) {
        if (path->setting == list) return path->text.get();
    }
    return nullptr;
}

woxIni::TextList* woxIni::getSearchPathList(PathSetting list) {
    for (SearchPath* path :
         {&overlayPaths_, &pageSegmentPaths_, &formDefPaths_, &pageDefPaths_, &afpFontPaths_, &objectContainerPaths_}) {
        if (path->setting == list) return &path->current;
    }
    return nullptr;
}

std::string woxIni::getListPathAsString(const TextList& list) {
    std::string text;
    for (const std::string& path : list) text += path + ", ";
    return text;
}

// Rebasing

std::string woxIni::rebasedFile(const std::string& path) const {
    if (woxUtils::isFTPPath(path.c_str()) || woxUtils::isAbsolutePath(path.c_str())) return path;
    return iniFilePath_.orElse("") + path;
}

std::string woxIni::setPathMutator(const std::string& path) const {
    return asDirectory(rebasedFile(path));
}

void woxIni::createPathList(SearchPath& list) const {
    list.current.clear();
    for (const std::string& given : list.given) {
        std::string directory = setPathMutator(given);
        if (pathsVerified_ && !woxUtils::isFTPPath(directory.c_str()) && !isDirectory(directory)) {
            printConsole("Warning! Invalid %s file path %s\n", list.label, directory.c_str());
            printConsoleLine("Writing the %s file in the ini path (%s)", list.label, iniFilePath_.orElse(""));
            directory = iniFilePath_.view();
        }
        list.current.push_back(std::move(directory));
    }
}

void woxIni::updatePathsWithIniBasePath(PathSetting settings) {
    const auto rebaseDirectory = [&](PathSetting setting, woxNullableText& path) {
        if (hasAny(settings, setting) && path) path = setPathMutator(path.get());
    };
    const auto rebaseFile = [&](PathSetting setting, woxNullableText& path) {
        if (hasAny(settings, setting) && path) path = rebasedFile(path.get());
    };

    rebaseDirectory(PathSetting::Log, logPath_);
    rebaseDirectory(PathSetting::Resource, resourcePath_);
    rebaseDirectory(PathSetting::CodePage, codePagePath_);
    rebaseDirectory(PathSetting::Output, outputFilePath_);
    rebaseDirectory(PathSetting::Index, indexFilePath_);
    rebaseDirectory(PathSetting::QFMFont, qfmFontPath_);
    rebaseDirectory(PathSetting::ExtFont, extFontDir_);
    rebaseDirectory(PathSetting::Temp, tempPath_);
    rebaseFile(PathSetting::Script, scriptFilename_);
    rebaseFile(PathSetting::ScriptWriter, scriptWriter_);
    rebaseFile(PathSetting::PDFParserConf, pdfParseConfFile_);
    for (SearchPath* list :
         {&formDefPaths_, &pageDefPaths_, &overlayPaths_, &pageSegmentPaths_, &objectContainerPaths_, &afpFontPaths_}) {
        if (hasAny(settings, list->setting)) createPathList(*list);
    }
    pathsUpdated_ &= ~settings;

    if (hasDevTestLevel(DevTestLevel::StructureTrace)) listPaths();
}

void woxIni::listPaths() const {
    const std::pair<const char*, woxNullableText> lines[] = {
        {"IniPath", iniFilePath_},
        {"LogPath", logPath_},
        {"ResPath", resourcePath_},
        {"Codepage", codePagePath_},
        {"OutputPath", outputFilePath_},
        {"ExtFontPath", extFontDir_},
        {"IndexPath", indexFilePath_},
        {"TempPath", tempPath_},
        {"ScriptFilename", scriptFilename_},
        {"ScriptArgs", scriptArgs_},
        {"ScriptWriter", scriptWriter_},
        {"ScriptWriterArgs", scriptWriterArgs_},
        {"PDFParseConfFile", pdfParseConfFile_},
        {"OverlayPathList", getListPathAsString(overlayPaths_.current)},
        {"FormDefPathList", getListPathAsString(formDefPaths_.current)},
        {"PageSegPathList", getListPathAsString(pageSegmentPaths_.current)},
        {"FontPathList", getListPathAsString(afpFontPaths_.current)},
        {"ObjectContainerPathList    ", getListPathAsString(objectContainerPaths_.current)},
        {"PageDefPathList", getListPathAsString(pageDefPaths_.current)},
    };
    for (const auto& [label, value] : lines) printConsole("%-16s : %s\n", label, value.orElse(""));
}

// The checks before the first input

void woxIni::verifyPaths() {
    pathsVerified_ = true;
    if (!isDirectory(iniFilePath_)) throwMessage(ErrorId::InvalidIniPath, iniFilePath_);
    if (!isDirectory(outputFilePath_)) {
        // A relative output directory was joined to the ini directory, which the user may not have expected.
        const std::string_view ini = iniFilePath_.view();
        if (!ini.empty() && outputFilePath_.view().starts_with(ini)) {
            throwMessage(ErrorId::InvalidOutputPath,
                         formatText("%s; a relative output path starts at the ini directory %s, not at the current "
                                    "directory",
                                    outputFilePath_.get(), iniFilePath_.get()));
        }
        throwMessage(ErrorId::InvalidOutputPath, outputFilePath_);
    }
    verifyLogPath();
    verifyCodePagePath();
    verifyTempPath();
    verifyIndexPath();
}

void woxIni::verifyLogPath() {
    if (isWord(logLevel_.get(), "0") || isDirectory(logPath_)) return;
    printConsole("Warning! Invalid Log File Path %s \n", logPath_.orElse(""));
    printConsole("Writing the Log File in the output directory (%s)\n", outputFilePath_.get());
    logPath_ = outputFilePath_;
}

void woxIni::verifyCodePagePath() {
    if (isDirectory(codePagePath_)) return;
    printConsole("Warning! Invalid Codepage Path %s, Using default (%s)\n", codePagePath_.orElse(""),
                 kCodePageDirectory);
    setDefaultCodePagePath();
    if (isDirectory(codePagePath_)) return;
    printConsole("Warning! Invalid Codepage Path %s, Using current directory (./)\n", kCodePageDirectory);
    codePagePath_ = kCurrentDirectory;
}

void woxIni::verifyTempPath() {
    if (tempPath_ && !(isDirectory(tempPath_) && woxUtils::isWritable(tempPath_.get()))) {
        setDefaultTempPath();
        if (tempPath_)
            printConsoleLine("Warning! Invalid Temporary Path, using System Temporary Path %s", tempPath_.get());
    }
    if (tempPath_) return;
    printConsoleLine("Warning! System/Given Temporary Path is invalid, using output path %s", outputFilePath_.get());
    tempPath_ = outputFilePath_;
}

void woxIni::verifyIndexPath() {
    if (fileCreationMode_ != FileCreationMode::DOC_INDEX && fileCreationMode_ != FileCreationMode::DOC_COLD) return;
    if (!isDefault(UserSetting::IndexPath)) {
        if (isDirectory(indexFilePath_)) return;
        printConsoleLine("Warning! Invalid Index Path %s", indexFilePath_.orElse(""));
    }
    indexFilePath_ = outputFilePath_;
}

// The directories that are checked on first use

bool woxIni::isFirstCheck(CheckedPath path) {
    return !hasAny(std::exchange(checkedPaths_, checkedPaths_ | path), path);
}

const char* woxIni::getResourcePath() {
    if (!isFirstCheck(CheckedPath::Resource)) return resourcePath_.get();
    const char* path = resourcePath_.get();
    if (woxUtils::isFTPPath(path) ? getLogicalLocation(path + 1) != nullptr : isDirectory(resourcePath_)) return path;

    if (!isWord(path, kResourceDirectory)) {
        reportReplacement("resource path", resourcePath_, "default", kResourceDirectory);
        setDefaultResourcePath();
    }
    if (!isDirectory(resourcePath_)) {
        reportReplacement("resource path", resourcePath_, "current directory", kCurrentDirectory);
        resourcePath_ = kCurrentDirectory;
    }
    return resourcePath_.get();
}

const char* woxIni::getQFMFontPath() {
    if (!isFirstCheck(CheckedPath::QFMFont) || isDirectory(qfmFontPath_)) return qfmFontPath_.get();
    reportReplacement("QFM font Path", qfmFontPath_, "output directory", outputFilePath_.get());
    qfmFontPath_ = outputFilePath_;
    if (!isDirectory(qfmFontPath_)) {
        reportReplacement("QFM font Path", qfmFontPath_, "default directory", kQFMDirectory);
        setDefaultQFMFontPath();
    }
    return qfmFontPath_.get();
}

const char* woxIni::getExtFontDir() {
    if (!isFirstCheck(CheckedPath::ExtFont) || isDirectory(extFontDir_)) return extFontDir_.get();
    reportReplacement("ext font Path", extFontDir_, "default", kExtFontDirectory);
    setDefaultExtFontDir();
    if (!isDirectory(extFontDir_)) {
        reportReplacement("ext font Path", extFontDir_, "current directory", kCurrentDirectory);
        extFontDir_ = kCurrentDirectory;
    }
    return extFontDir_.get();
}

// Form definitions and logical locations

void woxIni::addFormdef(const char* line) {
    if (line) formDefLines_.emplace_back(line);
}

woxNullableText woxIni::getFormDefName(const char* mediumMap) const {
    if (!mediumMap) return {};
    // A whole item comes first, or MM1 would find the line that lists MM10.
    auto line = std::ranges::find_if(formDefLines_, [&](const auto& text) { return listsMediumMap(text, mediumMap); });
    if (line == formDefLines_.end()) {
        line = std::ranges::find_if(formDefLines_, [&](const auto& text) { return text.find(mediumMap) != text.npos; });
    }
    if (line == formDefLines_.end() || isComment(*line)) return {};

    const size_t equals = line->find('=');
    if (equals == 0 || equals == std::string::npos) return {};
    return std::string(withoutBlanks(std::string_view(*line).substr(0, equals)));
}

void woxIni::addLogicalLocation(std::unique_ptr<woxLogicalLocation> location) {
    if (location) locations_.push_back(std::move(location));
}

woxLogicalLocation* woxIni::getLogicalLocation(const char* name) const {
    if (!name) return nullptr;
    for (const auto& location : locations_) {
        if (isWord(location->getName(), name)) return location.get();
    }
    return nullptr;
}

woxNullableText woxIni::getLogicalLocationAsString(const char* name) const {
    woxLogicalLocation* location = getLogicalLocation(name);
    return location ? location->getToString() : nullptr;
}
