#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Visitor/woxNameSet.h"
#include "core/Builder/woxOutputCounts.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPage.h"

namespace {

using enum FileCreationMode;

constexpr char kMergedSpoolName[] = "Merge";

woxNameSet uniqueFileNames;
woxNameSet finishedOutputs;
woxNameSet pageOutputs;

/// The counter starts again with each input, and two inputs from different directories may have the same name.
int64_t nextUniqueFileNumber(woxIni& ini, const woxDocument& document) {
    const auto pathOf = [&](int64_t number) {
        const woxNullableText name = ini.buildFilename(1, number, woxUtils::getProcessId(), document.getDocName());
        return std::string(orEmpty(ini.getOutputFilePath())).append(name.view());
    };

    unsigned int& number = ++woxUtils::uiUniqueFileCount;
    for (std::string path = pathOf(number); !uniqueFileNames.insert(path); ++number) {
        std::string next = pathOf(number + 1);
        if (next == path) break;  // The pattern does not show the number.
        path = std::move(next);
    }
    return number;
}

std::string withExtension(const woxIni& ini, const woxNullableText& name) {
    const char* custom = ini.getCustomFileExtension();
    return std::string(name.view()) + '.' + orEmpty(custom ? custom : ini.getDefaultOutputFormatExt());
}

/// A name that the input, a file name pattern or a script gives may name directories inside the output directory,
/// but it may not lead out of it: none of its parts is "..", and none of the directories that it passes through is
/// a symbolic link, which may lead anywhere.
void refuseToLeaveOutputDirectory(const std::string& directory, std::string_view name) {
    const auto refuse = [&](const char* reason) { throwMessage(ErrorId::FileOpenFailed, std::string(name), reason); };
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") refuse("The name leads out of the output directory");
        struct stat status {};
        const std::string passed = directory + std::string(name.substr(0, end));
        if (end < name.size() && !part.empty() && lstat(passed.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            refuse("The name leads through a symbolic link out of the output directory");
        }
        start = end + 1;
    }
}

std::string inOutputDirectory(const woxIni& ini, const char* name) {
    const std::string directory = orEmpty(ini.getOutputFilePath());
    if (!ini.isStdout() && !ini.isMemoryOutputStream()) refuseToLeaveOutputDirectory(directory, name);
    return directory + name;
}

/// The DOCID of the files of a document whose pages are written singly.
int64_t numberOfPageFiles(woxIni& ini, const woxDocument& document) {
    switch (ini.getOPFileCreationMode()) {
    case ALL:
    case DOC_MERGE: return 1;
    case DOC:
    case PAGE: return nextUniqueFileNumber(ini, document);
    case DOC_INDEX:
    case DOC_COLD: return document.getId();
    }
    return ini.isUniqueFileName() ? nextUniqueFileNumber(ini, document) : document.getId();
}

/// The DOCID of the file that holds a whole document.
int64_t numberOfDocumentFile(woxIni& ini, const woxDocument& document) {
    switch (ini.getOPFileCreationMode()) {
    case ALL: return 1;
    case PAGE: return nextUniqueFileNumber(ini, document);
    case DOC_MERGE: return ++woxUtils::uiUniqueFileCount;
    case DOC_INDEX:
    case DOC_COLD: return document.getId();
    default: return ini.isUniqueFileName() ? nextUniqueFileNumber(ini, document) : 0;
    }
}

}  // namespace

void woxVisitor::forgetUniqueFileNames() {
    uniqueFileNames.clear();
    finishedOutputs.clear();
    pageOutputs.clear();
}

void woxVisitor::rememberFinishedOutput(const char* path) {
    if (!isNullOrEmpty(path)) finishedOutputs.insert(path);
}

void woxVisitor::setOutputFileName(const char* name) {
    if (!name) return outputFileName_.reset();

    const std::string path = inOutputDirectory(*ini_, name);
    refuseToOverwriteInput(path);
    refuseToOverwriteFinishedOutput(path);
    outputFileName_ = path;
}

void woxVisitor::refuseToOverwriteInput(const std::string& path) const {
    if (!inputFileName_ || ini_->isStdout() || ini_->isMemoryOutputStream()) return;
    if (std::error_code missing; std::filesystem::equivalent(path, inputFileName_.get(), missing)) {
        throwMessage(ErrorId::FileOpenFailed, path, "The output file is the input file");
    }
}

// Two inputs of one name in different directories, or a pattern that names every document alike, would otherwise
// leave only the last of their files.
void woxVisitor::refuseToOverwriteFinishedOutput(const std::string& path) const {
    if (ini_->isStdout() || ini_->isMemoryOutputStream() || !finishedOutputs.contains(path)) return;
    throwMessage(ErrorId::FileOpenFailed, path, "An earlier output of this run has that name");
}

// A pattern without the page number, such as the one name that a check-out is given, names every page alike.
void woxVisitor::refuseToOverwriteEarlierPage(const std::string& path) const {
    if (ini_->isStdout() || ini_->isMemoryOutputStream() || pageOutputs.insert(path)) return;
    throwMessage(ErrorId::FileOpenFailed, path, "An earlier page of this run has that name");
}

void woxVisitor::claimPageFileName(const char* fileName) const {
    const std::string path = inOutputDirectory(*ini_, fileName);
    refuseToOverwriteInput(path);
    refuseToOverwriteEarlierPage(path);
}

void woxVisitor::nameOutputOfPages(woxDocument& document) {
    outputFileNumber_ = numberOfPageFiles(*ini_, document);
    // The name of the first page's file, which the protocol and the statistics give.
    const bool merged = ini_->getOPFileCreationMode() == DOC_MERGE;
    const woxNullableText name = ini_->buildFilename(1, outputFileNumber_, woxUtils::getProcessId(),
                                                     merged ? kMergedSpoolName : documentName_.get());
    if (!name) return;

    setOutputFileName(withExtension(*ini_, name).c_str());
    document.setSimpleFilename(name.get());
}

void woxVisitor::nameOutputOfDocument(woxDocument& document) {
    const FileCreationMode mode = ini_->getOPFileCreationMode();
    const bool alreadyCounted = mode == DOC_MERGE && counts_.getTotalOutputFileCount() > 0;
    if (operationMode_ == OperationMode::OutputEngine && !alreadyCounted) counts_.incrementOutputFileCount();
    if (document.getOutputFilename()) return setOutputFileName(document.getOutputFilename());

    const woxNullableText name =
        ini_->buildFilename(mode == PAGE ? 1 : 0, numberOfDocumentFile(*ini_, document), woxUtils::getProcessId(),
                            mode == DOC_MERGE ? kMergedSpoolName : documentName_.get());
    if (!name) return;

    const std::string fileName = withExtension(*ini_, name);
    setOutputFileName(fileName.c_str());
    document.setSimpleFilename(name.get());
    document.setOutputFilename(fileName.c_str());
}

void woxVisitor::buildSinglePageOPFileName(woxPage* page) {
    if (!page) return;
    // A name that the script gave the page, or that the other engine of a composite made, is held to the same rules
    // by the engine that writes the file.
    if (page->getOutputFilename()) {
        if (operationMode_ == OperationMode::OutputEngine) claimPageFileName(page->getOutputFilename());
        return;
    }

    const FileCreationMode mode = ini_->getOPFileCreationMode();
    int pageId = 0;
    switch (mode) {
    case ALL:
    case DOC_MERGE: pageId = currentPageNo_; break;
    case DOC:
    case DOC_INDEX:
    case DOC_COLD: pageId = documentPageNo_; break;
    case PAGE: pageId = 1; break;
    }

    const woxNullableText name = ini_->buildFilename(pageId, outputFileNumber_, woxUtils::getProcessId(),
                                                     mode == DOC_MERGE ? kMergedSpoolName : documentName_.get());
    if (!name) return;

    const std::string fileName = withExtension(*ini_, name);
    if (operationMode_ == OperationMode::OutputEngine) claimPageFileName(fileName.c_str());
    page->setSimpleFilename(name.get());
    page->setOutputFilename(fileName.c_str());
}
