#include "core/Builder/woxVisitor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxOutputCounts.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Resources/woxPageOffset.h"

namespace {

constexpr int kMaxMemAllocMessageLength = 512;

woxMallocHandle<char> mallocCopy(const char* data, long length) {
    if (!data || length <= 0) return nullptr;
    woxMallocHandle<char> copy(static_cast<char*>(std::malloc(static_cast<size_t>(length))));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy.get(), data, static_cast<size_t>(length));
    return copy;
}

}  // namespace

woxVisitor::woxVisitor(woxIni& settings, woxOutputCounts& counts) : ini_(&settings), counts_(counts) {
    setMemAllocExcpMsg(nullptr);
    woxVisitor::initialize();
}

woxVisitor::~woxVisitor() = default;

void woxVisitor::initialize() {
    log_ = &theLog();
    coordinateSystem_ = &theCoordinateSystem();
    if (ini_->isCustomer(switches::kTransparent)) transparent_ = true;
}

int woxVisitor::initializeDoc(woxDocument* document) {
    printTrace(DevTestLevel::ContentTrace, "[woxVisitor]: Begin: initializeDoc\n");
    if (!document) {
        printTrace(DevTestLevel::ContentTrace, "[woxVisitor]: End(E1): initializeDoc\n");
        return -1;
    }

    documentName_ = document->getDocName();
    inputFileName_ = document->getInputFilename();
    outputFileNumber_ = document->getId();
    if (operationMode_ == OperationMode::OutputEngine) counts_.setDocumentCounter(woxOutputCounts::kAddOne);
    if (documentName_ && ini_->isSinglePageOutput()) {
        nameOutputOfPages(*document);
    } else if (documentName_) {
        nameOutputOfDocument(*document);
    }
    forgetOutputFont();

    printTrace(DevTestLevel::ContentTrace, "[woxVisitor]: End: initializeDoc\n");
    return 1;
}

void woxVisitor::initializePage(woxPage* page) {
    if (operationMode_ == OperationMode::OutputEngine) {
        counts_.setTotalPageCount(woxOutputCounts::kAddOne);
        if (ini_->isSinglePageOutput()) counts_.incrementOutputFileCount();
    }

    forgetOutputFont();
    currentAFPFont_ = nullptr;
    currentFontLocalMapId_ = loggedFontLocalMapId_ = kNoFontLocalMapId;
    currentFontSubsetId_ = kNoFontSubsetId;
    loggedColorSpace_ = woxColorSpace::None;
    loggedColor_ = 0;
    outputColorSpace_ = nullptr;

    if (ini_->isSinglePageOutput()) {
        outputBuffer_.reset();
        buildSinglePageOPFileName(page);
    }
    currentPage_ = page;
}

void woxVisitor::finalizeDoc() {
    forgetOutputFont();
}

void woxVisitor::forgetOutputFont() {
    currentFontName_.reset();
    currentFontHeight_ = 0;
    currentFontWidth_ = 0;
}

void woxVisitor::setPageOffset(tagSIZE offset) {
    const bool given = offset.cx != kOffsetNotGiven && offset.cy != kOffsetNotGiven;
    pageOffset_ = given ? offset : woxGlobalDSPool::getSingleton()->getPageOffset()->getPageOffset();
}

void woxVisitor::setOutputBuffer(const char* data, long length) {
    outputBuffer_ = mallocCopy(data, length);
    if (outputBuffer_) outputBufferLength_ = length;
}

void woxVisitor::setOutputBuffer(const char* data) {
    outputBuffer_ = mallocCopy(data, outputBufferLength_);
}

void woxVisitor::setOutputBufferLength(long length) {
    if (length >= 0) outputBufferLength_ = length;
}

void woxVisitor::setCurrentException(std::unique_ptr<woxException> exception) {
    currentException_ = std::move(exception);
}

void woxVisitor::throwCurrentException() {
    if (currentException_) throw currentException_.release();
}

void woxVisitor::setMemAllocExcpMsg(const char* message) {
    std::snprintf(pcMemAllocExcpMsg.data(), pcMemAllocExcpMsg.size(), "%.*s", kMaxMemAllocMessageLength,
                  orEmpty(message));
}

std::unique_ptr<woxVisitor::ObjectList> woxVisitor::processAndFetchRasterBlocksAsImage(woxPage*) {
    return nullptr;
}

std::unique_ptr<woxVisitor::ObjectList> woxVisitor::processAndFetchPageAsImage(woxPage*, bool) {
    return nullptr;
}
