#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Index/woxIndexImplementor.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Program/Driver/woxDocLists.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxProtocol.h"
#include "core/Program/Reports/woxStatistic.h"
#include "core/Program/SDK/woxDocumentWriter.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Document/Spool.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"

WOX_POOL_KEPT_SERVICE(wox::afp::Spool, AFPLibResourceSpool, DS_AFPLIB_RESOURCE_SPOOL);

namespace {

using enum FileCreationMode;

bool sharesResourceGroup() {
    return equalsIgnoringCase(theIni().getResourceGroup(), "1");
}

void forgetFormDefPageOffset() {
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    if (!pool->isInstanceCreated(woxGlobalDSPool::DS_FORMDEF_PARSER)) return;
    pool->getFormDefParser()->setPageOffset(woxFormDefParser::kNoPageOffset, woxFormDefParser::kNoPageOffset);
}

}  // namespace

const char* woxSkarvel::getOutputFileName() const {
    return output_.mergedFileName.orElse(visitor_ ? orEmpty(visitor_->getOutputFileName()) : "");
}

/// True when the output went to the SDK's document writer. The buffer is still held then.
bool woxSkarvel::finishOutput(woxDocument* indexedDocument) {
    const std::string fileName = getOutputFileName();
    const int pageCount = visitor_->getCurrentPageNo();
    const bool complete = visitor_->isInitialized() && !aborted_;

    if (indexedDocument && !aborted_) {
        indexedDocument->writeIndex(visitor_.get());
        indexedDocument->writeAttachments(visitor_.get());
    }
    {
        // An index file gets its name after the output that it describes, and with it.
        std::optional<woxPendingSet> indexed;
        if (indexedDocument) indexed.emplace();
        cleanupAndPreview();
        if (indexedDocument) indexedDocument->setOutputFileSize(woxUtils::getFileSize(fileName.c_str()));
        if (indexWriter_ && complete) writeIndexFile(fileName.c_str());
        if (indexed && !indexed->commit()) {
            throwMessage(ErrorId::StreamWriteFailed, fileName.c_str(), std::strerror(errno));
        }
    }
    indexWriter_.reset();

    if (!complete || !isSDKMemoryRun()) return false;
    deliverOutput(fileName.c_str(), pageCount, indexedDocument);
    return true;
}

void woxSkarvel::cleanupAndPreview() {
    if (!visitor_) return;
    // Also after a failure: a visitor is never cleaned up twice.
    const woxScopeExit release([this] { setVisitor(nullptr); });

    const bool started = visitor_->isInitialized();
    if (started) {
        visitor_->setExceptionProcess(aborted_);
        try {
            visitor_->cleanup();
        } catch (...) {
            // The file never got its end: the document was not written.
            if (protocol_) protocol_->setCurrentDocumentStatus(woxProtocol::DocumentStatus::Error);
            completeProtocolLine();
            completeWaitingLines(false);
            throw;
        }
        if (aborted_) {
            if (protocol_) protocol_->setCurrentDocumentStatus(woxProtocol::DocumentStatus::Error);
        } else if (theIni().isMemoryOutputStream()) {
            takeMemoryOutput(*visitor_);
        } else {
            woxVisitor::rememberFinishedOutput(getOutputFileName());
            if (theIni().isPreviewOn()) woxUtils::preview(getOutputFileName());
        }
    }
    // Only now is it known that the document has reached its file.
    completeProtocolLine();
    completeWaitingLines(started && !aborted_);
    logText(LogFlag::General, "\n");
}

void woxSkarvel::takeMemoryOutput(woxVisitor& visitor) {
    if (!theIni().isSinglePageOutput()) {
        documentBuffer_.reset(reinterpret_cast<unsigned char*>(visitor.takeOutputBuffer().release()));
        documentBufferLength_ = documentBuffer_ ? visitor.getOutputBufferLength() : 0;
        return;
    }

    resetDocumentBufferAndLength();
    if (!output_.firstPage || output_.firstPage->empty()) return;
    documentBuffer_.reset(static_cast<unsigned char*>(std::malloc(output_.firstPage->size())));
    if (!documentBuffer_) throw std::bad_alloc();
    std::ranges::copy(*output_.firstPage, documentBuffer_.get());
    documentBufferLength_ = output_.firstPage->size();
}

void woxSkarvel::writeIndexFile(const char* outputFileName) {
    indexWriter_->writeIndex(outputFileName);
    const std::unique_ptr<woxDocumentIndex> index = indexWriter_->getIndex();
    if (index && index->getType() == woxDocumentIndex::Type::CList) {
        indexList_.reset(static_cast<woxCListIndex&>(*index).getIndexList());
    }
}

void woxSkarvel::deliverOutput(const char* fileName, int pageCount, const woxDocument* indexedDocument) const {
    const _zulDocProperties properties{.name = fileName,
                                       .id = 1,
                                       .format = theIni().getDefaultOutputFormatExt(),
                                       .size = documentBufferLength_,
                                       .pageCount = pageCount};
    const woxPropertiesList propertyList = ::createCPropertiesList(&properties);
    const auto indexList = indexedDocument ? createCIndexList(*indexedDocument) : nullptr;
    const auto userDataList = indexedDocument ? createCUserDataList(*indexedDocument) : nullptr;
    std::string name = indexedDocument ? orEmpty(indexedDocument->getDocName()) : sCheckInOutputFilename;

    _zul_DocumentObject document{.name = name.data(),
                                 .data = getDocumentBuffer(),
                                 .length = documentBufferLength_,
                                 .indexList = indexList.get(),
                                 .userDataList = userDataList.get(),
                                 .propertyList = propertyList.get()};
    invokeDocumentWriterCallback(&document);
}

woxPropertiesList woxSkarvel::createCPropertiesList(const woxDocument* document, const woxVisitor* visitor) const {
    if (!document || !visitor) return nullptr;
    const woxIni& ini = theIni();
    const woxPage* firstPage = document->getPageList() ? document->getPageList()->getElementAt(0) : nullptr;
    const bool hasPageGroup = firstPage && ini.getInputFormat() == _woxFileFormat::AFP;

    const _zulDocProperties properties{.name = document->getOutputFilename(),
                                       .id = static_cast<int>(document->getId()),
                                       .format = ini.getDefaultOutputFormatExt(),
                                       .size = documentBufferLength_,
                                       .pageCount = document->getPageCount(),
                                       .pageId = ini.isSinglePageOutput() ? 1 : 0,
                                       .pageGroup = hasPageGroup ? firstPage->getPageGroupName() : nullptr};
    return ::createCPropertiesList(&properties);
}

void woxSkarvel::finalizeFileProcess() {
    endInput();
    if (parser_ && theIni().isStatisticOn()) {
        woxStatistic::setTotalInputPageCount(woxStatistic::getTotalInputPageCount() +
                                             static_cast<int>(parser_->getPageCount()));
    }
    clear();
}

void woxSkarvel::finalizeRequestProcess() {
    endInput();
    finalize();
    clear();
    protocol_.reset();
}

void woxSkarvel::endInput() {
    woxIni& ini = theIni();
    processInitialized_ = false;
    // In the ALL mode the input's one print file and the resource file of the run get their names together.
    std::optional<woxPendingSet> printFileAndResources;
    const std::string printFile = getOutputFileName();
    if (fileCreationMode_ == ALL && sharesResourceGroup()) printFileAndResources.emplace();
    if (visitor_) finishOpenOutput();
    if (fileCreationMode_ != DOC_MERGE && sharesResourceGroup()) writeAFPResourceSpool();
    if (printFileAndResources && !printFileAndResources->commit(printFile)) {
        throwMessage(ErrorId::StreamWriteFailed, printFile, std::strerror(errno));
    }
    takeEndTime();
    if (inputFormat_ == _woxFileFormat::AFP) forgetFormDefPageOffset();

    if (outputFilePath_) {
        const PathSetting waiting = ini.getPathsUpdatedFlag();
        ini.setOutputFilePath(std::exchange(outputFilePath_, {}).get());
        ini.setPathsUpdatedFlag(waiting);
    }
    inputFilename_.reset();
    indexFilename_.reset();
    resourceFilename_.reset();
}

/// Some parsers deliver their last page and then simply stop, so the document may be open too.
void woxSkarvel::finishOpenOutput() {
    if (output_.documentOpen && !aborted_) endDocument(true);
    if (fileCreationMode_ == DOC_MERGE) return completeProtocolLine();
    if (finishOutput(nullptr)) resetDocumentBufferAndLength();
}

void woxSkarvel::finishMergedOutput() {
    // The coordinate system that the visitor knows has gone with the parser of the last input.
    visitor_->initialize();
    if (finishOutput(nullptr)) resetDocumentBufferAndLength();
    if (sharesResourceGroup()) writeAFPResourceSpool();
}

void woxSkarvel::writeAFPResourceSpool() {
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    wox::afp::Spool* spool = pool->getAFPLibResourceSpool();
    if (!spool) return;
    const woxScopeExit release([pool] { pool->deleteInstance(woxGlobalDSPool::DS_AFPLIB_RESOURCE_SPOOL); });

    spool->finalize();
    if (wox::afp::ResourceGroup* resources = spool->getResourceGroup()) resources->close();
}
