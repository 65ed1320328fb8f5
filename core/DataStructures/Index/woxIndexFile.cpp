#include "core/DataStructures/Index/woxIndexFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_SERVICE(woxIndexFile, IndexFile, DS_INDEX_FILE);

woxIndexFile::~woxIndexFile() {
    closeIndexFiles();
}

void woxIndexFile::setPDFFileName(const char* path) {
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    pdfFileName_ = slash ? slash + 1 : path;
}

void woxIndexFile::setIndexFilePath(const char* directory) {
    indexFilePath_ = directory;
}

INDEXRECORD* woxIndexFile::newIndexRecord() {
    unlisted_ = std::make_unique<INDEXRECORD>();
    return current_ = unlisted_.get();
}

void woxIndexFile::setIndex(const char* text) {
    if (current_ && text) current_->index = text;
}

void woxIndexFile::setDuplicateRecord(bool duplicate) {
    if (current_) current_->duplicate = duplicate;
}

void woxIndexFile::setIndexRecordList() {
    if (!current_) return;
    records_.push_back(unlisted_ ? std::move(unlisted_) : std::make_unique<INDEXRECORD>(*current_));
    current_ = records_.back().get();
}

void woxIndexFile::resetIndexRecordList() {
    records_.clear();
    current_ = unlisted_.get();
}

void woxIndexFile::write() {
    if (!documentIndexFile_ || records_.empty()) return;
    findFileHandle();
    writeRecords();
    // The file is closed only when the run is over, too late to fail it.
    if (std::fflush(currentFile_) != 0 || std::ferror(currentFile_)) {
        const char* reason = std::strerror(errno);
        throwMessage(ErrorId::StreamWriteFailed, currentPath(), reason);
    }
}

void woxIndexFile::writeRecords() const {
    int page = 1;
    const char* run = nullptr;  // the index text of the pages that have no line yet
    const auto endRun = [&] {
        if (run) writeIndexRecord(currentFile_, std::exchange(run, nullptr), page++);
    };

    for (const auto& record : records_) {
        const char* text = record->index.orElse("");
        if (record->duplicate) {
            endRun();
            writeIndexRecord(currentFile_, text, page++);
        } else if (run && equalsIgnoringCase(run, text)) {
            ++page;
        } else {
            endRun();
            run = text;
        }
    }
    endRun();
}

void woxIndexFile::writeIndexRecord(std::FILE* file, const char* index, int pageNumber) const {
    if (!recordStructure_) {
        printUnlessQuiet("Warning! No Index Record structure for the document");
        logLine(LogFlag::Detail, "Warning! No Index Record structure for the document\n");
        return;
    }

    std::string line;
    for (int number = 1;; ++number) {
        const woxNullableText field = woxUtils::fetchValueWithoutKey(recordStructure_.get(), number, delimiter_);
        if (!field) break;
        line.append(fieldValue(field.get(), index, pageNumber)).push_back(delimiter_);
        if (delimiter_ == 0) break;  // The whole structure is then one field.
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
}

std::string woxIndexFile::fieldValue(const char* field, const char* index, int pageNumber) const {
    const std::string_view name = field;
    if (name == "DOC_COUNTER") return std::to_string(documentCounter_);
    if (name == "PAGE_COUNT") return std::to_string(pageCount_);
    if (name == "PAGE_NR") return std::to_string(pageNumber);
    if (name == "PDFFILE") return pdfFileName_.orElse("");
    if (name == "INDEX") return orEmpty(index);
    return woxUtils::isConstantString(field) ? field : "";
}

std::string woxIndexFile::currentPath() const {
    return formatText("%s%s", indexFilePath_.orElse(""), documentIndexFile_.orElse(""));
}

void woxIndexFile::findFileHandle() {
    if (!documentIndexFile_) return;
    const auto known = std::ranges::find(files_, documentIndexFile_.view(), &FILEHANDLE::documentIndexFile);
    if (known != files_.end()) {
        currentFile_ = known->file.get();
        return;
    }

    const std::string path = currentPath();
    woxFileHandle file = woxUtils::openFile(path.c_str(), 'w');
    if (!file) throwMessage(ErrorId::IndexFileOpenFailed, path);
    files_.push_back({documentType_, std::move(file), documentIndexFile_.get()});
    currentFile_ = files_.back().file.get();
}

void woxIndexFile::closeIndexFiles() {
    for (FILEHANDLE& handle : files_) woxUtils::closeFile(std::move(handle.file));
    files_.clear();
    currentFile_ = nullptr;
}
