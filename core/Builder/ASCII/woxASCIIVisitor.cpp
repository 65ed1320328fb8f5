#include "core/Builder/ASCII/woxASCIIVisitor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxPageSize.h"
#include "core/DataStructures/Document/woxDocument.h"

namespace {

constexpr int kRatioStep = 4;

int suggestedRows(int lines) {
    if (lines < 50) lines += 80;
    return lines < 100 ? static_cast<int>(woxUtils::round(2.25 * lines)) : lines;
}

int suggestedColumns(int length) {
    if (length < 100) length *= 2;
    return length > 350 ? static_cast<int>(length / 1.5) : length;
}

}  // namespace

woxASCIIVisitor::woxASCIIVisitor(woxIni& settings, woxOutputCounts& counts)
    : woxPassiveVisitor(settings, counts), toStandardOutput_(ini_->isStdout()), informationMode_(ini_->isAsciiInfo()) {
    setVisitorType("txt");
    setCoordinateSystemAxisOrigin();
}

woxASCIIVisitor::~woxASCIIVisitor() {
    discardFile();
}

void woxASCIIVisitor::setCoordinateSystemAxisOrigin() {
    coordinateSystem_->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
}

int woxASCIIVisitor::initializeDoc(woxDocument* document) {
    if (!document) return -1;
    documentPageNo_ = 0;
    woxVisitor::initializeDoc(document);
    currentPageNo_ = 0;

    if (informationMode_) {
        if (columnRatio_ == 0 && rowRatio_ == 0) chooseFirstRatios(*document);
        informationDocument_ = document;
    } else if (!stream_ && !ini_->isMemoryOutputStream()) {
        openOutput();
    }
    initialized_ = true;
    return 1;
}

void woxASCIIVisitor::initializePage(woxPage* page) {
    // A grid without cells would take in no run of the page.
    if (page) refusePageWithoutSize(*page);
    woxVisitor::initializePage(page);
    ++currentPageNo_;
    ++documentPageNo_;
    resetPageOffset();
    clipBox_.reset();
    if (page) layOutGrid(*page);
}

void woxASCIIVisitor::finalizePage() {
    const std::string text = optimizePageBuffer();
    if (ini_->isMemoryOutputStream()) {
        memoryText_ += text;
    } else if (stream_ && std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
        failToWrite();
    }
}

void woxASCIIVisitor::finalizeDoc() {
    woxVisitor::finalizeDoc();
    if (woxDocument* document = std::exchange(informationDocument_, nullptr)) reportGridSize(*document);
}

void woxASCIIVisitor::cleanup() {
    currentPageNo_ = documentPageNo_ = 0;
    initialized_ = false;
    if (isExceptionProcess()) return discardFile();

    closeOutput();
    if (!memoryText_.empty()) setOutputBuffer(memoryText_.data(), std::ssize(memoryText_));
}

void woxASCIIVisitor::openOutput() {
    if (toStandardOutput_) {
        stream_ = stdout;
        return;
    }
    const char* path = orEmpty(getOutputFileName());
    file_ = woxPendingFile::create(path, "w");
    if (!file_) throwMessage(ErrorId::StreamWriteFailed, path, std::strerror(errno));
    stream_ = file_->file();
}

void woxASCIIVisitor::closeOutput() {
    if (!stream_) return;
    if (!(file_ ? file_->commit() : std::fflush(stream_) == 0)) failToWrite();
    stream_ = nullptr;
    file_.reset();
}

void woxASCIIVisitor::discardFile() {
    stream_ = nullptr;
    file_.reset();
}

void woxASCIIVisitor::failToWrite() {
    const int error = errno;
    const std::string path = file_ ? file_->path() : "stdout";
    discardFile();
    throwMessage(ErrorId::StreamWriteFailed, path, std::strerror(error));
}

void woxASCIIVisitor::incrementRatioValues() {
    columnRatio_ += kRatioStep;
    rowRatio_ += kRatioStep;
}

void woxASCIIVisitor::reportGridSize(woxDocument& document) {
    woxTextGrid::Extent extent = std::exchange(largestPage_, {});
    inInformationPass_ = true;
    while (!textOverlaps_) {
        textPlaced_ = false;
        document.clearFlushedMarks();
        document.write(this);
        // Without any text, no grid is too coarse.
        if (!textPlaced_) textOverlaps_ = true;
        incrementRatioValues();
    }
    inInformationPass_ = false;
    textOverlaps_ = false;

    if (extent.longestLine == 0 || extent.lineCount == 0) extent = largestPage_;
    printConsole("Ascii Info MaxCol : %d MaxRow : %d \n", suggestedColumns(extent.longestLine),
                 suggestedRows(extent.lineCount));
}
