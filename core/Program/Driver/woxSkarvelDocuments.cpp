#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Index/woxIndexImplementor.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxProtocol.h"
#include "core/Program/Reports/woxStatistic.h"
#include "core/Program/SDK/woxDocumentWriter.h"
#include "deplibs/wox/common/woxText.h"

namespace {

using enum FileCreationMode;

/// The input has nothing more for the document.
constexpr ParserStatus kEndInInput = ParserStatus::DocumentEnded | ParserStatus::PageLimit | ParserStatus::EndOfInput |
                                     ParserStatus::Failed | ParserStatus::DocumentLimit;
constexpr ParserStatus kAnyEnd = kEndInInput | ParserStatus::DocumentComplete;

bool endsDocument(const woxIni& ini, ParserStatus status) {
    // The ASCII information mode writes the pages again at the end, so it cannot wait until they are deleted.
    return ini.getOPFileCreationMode() == PAGE || ini.isAsciiInfo() || hasAny(status, kAnyEnd);
}

bool endsOutputFile(FileCreationMode mode, ParserStatus status) {
    switch (mode) {
    case DOC: return hasAny(status, kEndInInput);
    case PAGE: return true;
    case DOC_INDEX:
    case DOC_COLD: return hasAny(status, kAnyEnd);
    default: return false;
    }
}

void writeAnnouncedPage(woxDocument& document, woxPage& page, woxVisitor& visitor) {
    printUnlessQuiet("Writing Page %d...\n", woxDocument::getCurrentPageNr());
    document.writePage(&visitor, &page);
}

}  // namespace

int woxSkarvel::process() {
    if (!processInitialized_ || !parser_) return kNothingToDo;

    for (auto document = parser_->parseFirst(this); document; document = parser_->parseNext(this)) {
        const woxScopeExit release([&] {
            document.reset();
            theResources().resetSFDocumentList();
        });
        try {
            writeDocument(document.get(), parser_->getParserStatus());
        } catch (...) {
            parser_->setException(true);
            rethrowAsMessage();
        }
        if (aborted_) break;
    }
    return 0;
}

int woxSkarvel::writeDocument(woxDocument* document, ParserStatus status) {
    trace("Begin", "writeDocument");
    if (!document) {
        trace("End(E1)", "writeDocument");
        return kNothingToDo;
    }
    checkAndCreateVisitor();
    doDocStartup(document);
    const FileCreationMode mode = theIni().getOPFileCreationMode();
    const bool indexed = mode == DOC_INDEX || mode == DOC_COLD;

    document->write(visitor_.get());
    pageFrom_ = static_cast<int>(document->getSpoolFromPageId());
    pageTo_ = static_cast<int>(document->getSpoolToPageId());
    pageCount_ = document->getPageCount();
    keepFirstPageOutput(*document);
    if (indexed) collectIndexes(*document);

    if (endsDocument(theIni(), status)) endDocument(!hasAny(status, ParserStatus::Failed));
    const bool delivered = endsOutputFile(mode, status) && finishOutput(indexed ? document : nullptr);
    if (!output_.documentOpen) completeProtocolLine();
    if (mode == DOC_COLD) endDocumentInScript(*document);
    if (delivered) resetDocumentBufferAndLength();

    trace("End", "writeDocument");
    return 0;
}

int woxSkarvel::writePage(woxDocument* document, woxPage* page) {
    if (!document || !page) return kNothingToDo;
    checkAndCreateVisitor();
    doDocStartup(document);

    // A script may have put pages of its own in front of this one.
    for (woxDocument::incrementCurrentPageNr(); woxDocument::getCurrentPageNr() < page->getId();
         woxDocument::incrementCurrentPageNr()) {
        woxPage* earlier = document->getPage(woxDocument::getCurrentPageNr(), true);
        if (!earlier) continue;
        if (!earlier->getMedia().isBounded()) earlier->getMedia().bind(theIni());
        writeAnnouncedPage(*document, *earlier, *visitor_);
    }
    writeAnnouncedPage(*document, *page, *visitor_);
    return 1;
}

void woxSkarvel::doDocStartup(woxDocument* document) {
    trace("Begin", "doDocStartup");
    if (!output_.documentOpen && document->getPageList()) {
        if (theIni().getDocumentCount() > 0) enterSubDirectory();
        if (!visitor_->isInitialized()) claimStandardOutput();
        visitor_->initializeDoc(document);
        // Pages would pass such an output by without a word.
        if (!visitor_->isInitialized()) {
            throwMessage(ErrorId::FileOpenFailed, getOutputFileName(), "The output could not be started");
        }

        output_.documentOpen = true;
        if (fileCreationMode_ == DOC_MERGE && !output_.mergedFileName) output_.mergedFileName = getOutputFileName();
        if (protocol_) beginProtocolLine();
        if (isSDKMemoryRun()) sCheckInOutputFilename = orEmpty(document->getDocName());
    }
    trace("End", "doDocStartup");
}

void woxSkarvel::endDocument(bool succeeded) {
    woxDocument::resetCurrentPageNr();
    output_.documentOpen = false;
    visitor_->finalizeDoc();
    if (protocol_ && succeeded && !aborted_) protocol_->setCurrentDocumentStatus(woxProtocol::DocumentStatus::Ok);
    if (!output_.waitingLines.empty()) output_.waitingLines.back().ended = succeeded && !aborted_;
}

void woxSkarvel::enterSubDirectory() {
    woxIni& ini = theIni();
    const int64_t documentsBefore = int64_t{ini.getStartDocumentID()} + woxStatistic::getDocumentCounter();
    const auto number = static_cast<int>(documentsBefore / ini.getDocumentCount());
    if (number <= subDirectoryCount_) return;
    subDirectoryCount_ = number;

    if (!outputFilePath_) outputFilePath_ = ini.getOutputFilePath();
    std::string directory(outputFilePath_.view());
    woxUtils::checkAndAddSlash(directory) += formatText("%02d", number);
    if (woxUtils::makeDirectory(directory.c_str()) != 0) {
        return printUnlessQuiet("Warning! Unable to create Sub Directory : %s \n", directory.c_str());
    }

    // The directory is rebased already, and must not be marked as waiting for that.
    const PathSetting waiting = ini.getPathsUpdatedFlag();
    directory += '/';
    ini.setOutputFilePath(directory.c_str());
    ini.setIndexFilePath(directory.c_str());
    ini.setPathsUpdatedFlag(waiting);
}

// The options refuse what is known to need more PDF files than one before the run; a script that splits the input
// is known only now, and its second file must not follow the first on the stream as if it were part of it.
void woxSkarvel::claimStandardOutput() {
    const woxIni& ini = theIni();
    if (!ini.isStdout() || ini.isMemoryOutputStream() || !isPDFOutput(ini.getOutputFormat())) return;
    if (standardOutputFiles_++ == 0) return;
    throwMessage(ErrorId::FileOpenFailed, "stdout",
                 "Standard output takes one PDF file, and the run begins a second one (a script that ends "
                 "documents, or several inputs): write the files with -op: in place of -so");
}

void woxSkarvel::beginProtocolLine() {
    endTime_ = std::time(nullptr);
    protocol_->setTimeStamp(getStartTime(), endTime_);
    protocol_->incrementDocumentId(1);
    if (theIni().isZULServer()) {
        // A conversion server keeps no document lines.
    } else if (fileCreationMode_ == OPFileMode::ALL || fileCreationMode_ == OPFileMode::DOC_MERGE) {
        // Every document goes to one file, which can still fail when it ends.
        output_.waitingLines.push_back({protocol_->getDocumentId(), endTime_, getOutputFileName()});
    } else {
        protocol_->setFQOPFileName(getOutputFileName());
        protocol_->write();
        output_.protocolLineOpen = true;
    }
    protocol_->setCurrentDocumentStatus(woxProtocol::DocumentStatus::Error);
}

void woxSkarvel::completeWaitingLines(bool fileWritten) {
    for (const OpenOutput::DocumentLine& line : std::exchange(output_.waitingLines, {})) {
        if (!protocol_) break;
        const bool written = fileWritten && line.ended;
        protocol_->writeZULSProcessStatus(
            static_cast<int>(line.id), line.time, line.file.c_str(),
            written ? woxProtocol::DocumentStatus::Ok : woxProtocol::DocumentStatus::Error);
    }
}

void woxSkarvel::completeProtocolLine() {
    if (std::exchange(output_.protocolLineOpen, false) && protocol_) protocol_->writeProcessStatus();
}

void woxSkarvel::keepFirstPageOutput(const woxDocument& document) {
    if (!theIni().isMemoryOutputStream() || !theIni().isSinglePageOutput()) return;
    for (woxPage* page : document.getPlacedPages()) {
        if (page->getOutputBufferLength() == 0) continue;
        // The output is one page image, and a second page would be lost without a word.
        if (output_.firstPage) {
            throwMessage(ErrorId::FileOpenFailed, orEmpty(page->getOutputFilename()),
                         "An output to memory holds one page image");
        }
        const unsigned char* bytes = page->getOutputBuffer();
        output_.firstPage.emplace(bytes, bytes + page->getOutputBufferLength());
    }
}

void woxSkarvel::collectIndexes(const woxDocument& document) {
    const woxIni& ini = theIni();
    const bool wanted = ini.getOPFileCreationMode() == DOC_INDEX || ini.isZULServer() ||
                        !ini.isDefault(UserSetting::IndexFormat) || isSDKMemoryRun();
    if (wanted && !indexWriter_) indexWriter_ = createIndexImplementor();
    if (indexWriter_ && visitor_->isInitialized()) indexWriter_->addIndexes(&document);
}
