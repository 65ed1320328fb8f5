#include "core/Parser/RasterParser/woxRASTERDocumentParser.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxRasterPage.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "core/DataStructures/Streams/woxStream.h"
#include "core/Parser/RasterParser/woxRASTERPageParser.h"
#include "core/Parser/woxPageDisposition.h"
#include "core/Parser/woxPageSink.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

WOX_POOL_CONFIGURED_SERVICE(woxRASTERDocumentParser, RASTERDocumentParser, DS_RASTER_DOCUMENT_PARSER);

namespace {

constexpr size_t kStreamChunk = 4096;

/// The message names the input, as the image library's own does not.
[[noreturn]] void raiseImageFailure(woxImgException* caught, const char* input) {
    const std::unique_ptr<woxImgException> error(caught);
    if (isNullOrEmpty(input)) throwMessage(ErrorId::ImageLibraryMessage, error->getExceptionMessage());
    throwMessage(ErrorId::ImageLibraryMessage, formatText("%s: %s", input, error->getExceptionMessage()));
}

woxBytes readWholeStream(woxStream& stream) {
    if (!stream.isOpen()) stream.open();
    woxBytes input;
    input.reserve(static_cast<size_t>(stream.getAvailableBytes()));
    while (const long left = stream.getAvailableBytes()) {
        const size_t chunk = std::min<size_t>(kStreamChunk, static_cast<size_t>(left));
        const size_t held = input.size();
        input.resize(held + chunk);
        stream.getBytes(std::span(input.data() + held, chunk));
    }
    return input;
}

}  // namespace

woxRASTERDocumentParser::woxRASTERDocumentParser(const woxIni& settings) : woxDocumentParser(settings) {}

woxRASTERDocumentParser::~woxRASTERDocumentParser() {
    finalize();
}

void woxRASTERDocumentParser::setImageProcessor(std::unique_ptr<woxImgProcessor> processor) {
    imageProcessor_ = std::move(processor);
}

void woxRASTERDocumentParser::initialize() {
    if (initialized_) return;
    try {
        if (!imageProcessor_) {
            switch (getStreamType()) {
            case woxStream::TYPE_FILE:
                if (!equalsIgnoringCase(orEmpty(getFileName()), "stdin")) {
                    imageProcessor_ = std::make_unique<woxImgProcessor>(getFileName());
                    break;
                }
                // The image library opens files by name; standard input it takes, as the stream that told its
                // format has kept it, from memory.
                {
                    woxFileStream input("stdin");
                    setParseBuffer(readWholeStream(input));
                }
                imageProcessor_ = std::make_unique<woxImgProcessor>(
                    woxByteSpan(getParseBuffer(), static_cast<size_t>(getParseBufferLength())));
                break;
            case woxStream::TYPE_STREAM:
            case woxStream::TYPE_CHECKOUT:
                if (woxStream* stream = getStream()) {
                    if (stream->getName()) setFileName(stream->getName());
                    setParseBuffer(readWholeStream(*stream));
                }
                [[fallthrough]];
            case woxStream::TYPE_BUFFER:
                if (getParseBuffer()) {
                    imageProcessor_ = std::make_unique<woxImgProcessor>(
                        woxByteSpan(getParseBuffer(), static_cast<size_t>(getParseBufferLength())));
                }
                break;
            default: break;
            }
        }
        if (!imageProcessor_)
            throw "Unable to allocate woxImageProcessor instance at woxRASTERDocumentParser::initialize";
        setPageCount(imageProcessor_->getPageCount());
    } catch (woxImgException* caught) {
        raiseImageFailure(caught, getFileName());
    }
    pageParser_ = std::make_unique<woxRASTERPageParser>(getSettings());
    pageParser_->setSFMethodsFactory(getSFMethodsFactory());
    currentDocument_.reset();
    initialized_ = true;
}

void woxRASTERDocumentParser::finalize() {
    currentDocument_.reset();
    pendingPage_.reset();
    pageParser_.reset();
    imageProcessor_.reset();
    initialized_ = false;
}

// ---- The document loop

std::unique_ptr<woxDocument> woxRASTERDocumentParser::parseFirst(woxPageSink* driver) {
    const woxTraceScope trace("RASTERDocumentParser", "parseFirst");
    setDriver(driver);
    initialize();
    moreDocuments_ = true;
    setParserStatus(ParserStatus::DocumentEnded);
    return parse();
}

std::unique_ptr<woxDocument> woxRASTERDocumentParser::parseNext(woxPageSink* driver) {
    const woxTraceScope trace("RASTERDocumentParser", "parseNext");
    setDriver(driver);
    return moreDocuments_ ? parse() : nullptr;
}

std::unique_ptr<woxDocument> woxRASTERDocumentParser::parse() {
    try {
        switch (getSettings().getOPFileCreationMode()) {
        case FileCreationMode::PAGE: parseSinglePageDocument(); break;
        case FileCreationMode::DOC_COLD: parseSFDocument(); break;
        default: parseAsOneDocument(); break;
        }
    } catch (woxException* caught) {
        endInput(std::unique_ptr<woxException>(caught));
    } catch (woxImgException* caught) {
        moreDocuments_ = false;
        raiseImageFailure(caught, getFileName());
    }
    return std::move(currentDocument_);
}

void woxRASTERDocumentParser::endInput(std::unique_ptr<woxException> end) {
    if (end->getExceptionType() == woxException::Type::Warning) return;
    if (end->isError()) {
        moreDocuments_ = false;
        throw end.release();
    }
    const bool scripted = getSettings().getOPFileCreationMode() == FileCreationMode::DOC_COLD;
    if (end->is(InfoId::EndOfSpool)) {
        if (scripted) initializeDocLate();
        setParserStatus(ParserStatus::EndOfInput);
        if (!getSettings().isQuiet()) {
            if (getSettings().isStdin()) {
                printConsole("End of processing Stdin \n");
            } else if (getFileName()) {
                printConsole("End of File - %s\n", getFileName());
            } else {
                printConsole("End of File.\n");
            }
        }
    } else if (end->is(InfoId::RequestedPagesParsed)) {
        if (scripted) initializeDocLate();
        setParserStatus(ParserStatus::PageLimit);
    } else if (end->is(InfoId::RequestedDocumentsParsed)) {
        setParserStatus(ParserStatus::DocumentLimit);
    } else if (end->is(InfoId::ReadBeyondBounds)) {
        initializeDocLate();
        setParserStatus(ParserStatus::EndOfInput);
    } else {
        setException(true);
        setParserStatus(ParserStatus::Failed);
        throw end.release();
    }
    moreDocuments_ = false;
}

/// A document that the end of the input cut short still gets its callback.
void woxRASTERDocumentParser::initializeDocLate() {
    woxSFMethodsFactory* script = getSFMethodsFactory();
    if (!script || !currentDocument_ || currentDocument_->isInitialized()) return;
    script->initializeDoc(currentDocument_.get());
    currentDocument_->setInitialize(true);
}

// ---- Documents

void woxRASTERDocumentParser::createDocument() {
    const char* input = getFileName();
    if (input) {
        currentDocument_ = std::make_unique<woxDocument>(getSettings(), woxUtils::getFileNameOnly(input, false).get(),
                                                         woxDocument::kParsedDocType);
    } else {
        currentDocument_ = std::make_unique<woxDocument>(getSettings());
        currentDocument_->setDocType(woxDocument::kParsedDocType);
    }
    currentDocument_->setInputFilename(input);
}

void woxRASTERDocumentParser::parseAsOneDocument() {
    createDocument();
    documentCount_ = 1;
    currentDocument_->setId(1);
    if (getSettings().isImmediatePageWrite()) {
        if (auto page = parsePage(++pageCounter_, currentDocument_.get()))
            currentDocument_->addPage(std::move(page), 0);
        setParserStatus(ParserStatus::PageComplete);
        return;
    }
    while (auto page = parsePage(++pageCounter_, currentDocument_.get())) currentDocument_->addPage(std::move(page), 0);
}

void woxRASTERDocumentParser::parseSinglePageDocument() {
    createDocument();
    currentDocument_->setId(static_cast<uint32_t>(++documentCount_));
    if (auto page = parsePage(++pageCounter_, currentDocument_.get())) currentDocument_->addPage(std::move(page), 0);
    setParserStatus(ParserStatus::PageComplete);
}

void woxRASTERDocumentParser::parseSFDocument() {
    const int lastDocument = getSettings().getEndDocumentID();
    if (lastDocument > 0 && documentCount_ >= lastDocument) {
        pendingPage_.reset();
        throwMessage(InfoId::RequestedDocumentsParsed);
    }

    woxGlobalDSPool::getSingleton()->getGlobalAFPIndex()->setDocIndexList(nullptr);
    createDocument();
    woxDocument* document = currentDocument_.get();
    document->setId(static_cast<uint32_t>(++documentCount_));
    woxSFMethodsFactory* script = getSFMethodsFactory();
    if (script && !document->isInitialized()) {
        script->initializeDoc(document);
        document->setInitialize(true);
    }

    if (pendingPage_) {
        retrieveCurrentDocIndex(document);
        writePage(document, document->addPage(std::move(pendingPage_), 0));
    }

    int result = woxPageDisposition::kGoesOn;
    try {
        for (;;) {
            std::unique_ptr<woxRasterPage> page = parsePage(++pageCounter_, document);
            woxPage* appended = nullptr;
            if (page) {
                const int pagesBefore = document->getPageCount();
                woxRasterPage* candidate = page.get();
                result = addSFPage(document, std::move(page));
                if (document->getPageCount() > pagesBefore) appended = candidate;
            }
            if (result == woxPageDisposition::kBeginsNext) break;
            retrieveCurrentDocIndex(document);
            // Only a page that was appended is written: a dropped one is gone.
            writePage(document, appended);
            if (result == woxPageDisposition::kEndsDocument) break;
        }
    } catch (woxException* caught) {
        std::unique_ptr<woxException> end(caught);
        if (end->is(InfoId::EndOfSpool) || end->is(InfoId::RequestedPagesParsed) ||
            end->is(InfoId::RequestedDocumentsParsed)) {
            retrieveCurrentDocIndex(document);
        }
        throw end.release();
    }

    const int firstDocument = getSettings().getStartDocumentID();
    if (firstDocument > 0 && firstDocument > documentCount_) document->deleteAllPages();
    if (getParserStatus() != ParserStatus::DocumentEnded) setParserStatus(ParserStatus::DocumentComplete);
}

void woxRASTERDocumentParser::writePage(woxDocument* document, woxPage* page) {
    if (page && getDriver()) getDriver()->writePage(document, page);
}

int woxRASTERDocumentParser::addSFPage(woxDocument* document, std::unique_ptr<woxRasterPage> page) {
    if (!page) return -1;
    woxSFMethodsFactory* script = getSFMethodsFactory();
    if (!script || !document) {
        if (document) document->addPage(std::move(page), 0);
        return woxPageDisposition::kGoesOn;
    }

    const int answer = script->skarvel();
    script->finalizePage();
    const woxPageDisposition disposition = woxPageDisposition::of(answer);
    const woxPageDisposition::Result result = disposition.resultFor(document->getPageCount() > 0);
    if (!disposition.kept) return result;

    page->bindScriptIncludedRes(getSettings());
    if (result == woxPageDisposition::kBeginsNext) {
        pendingPage_ = std::move(page);
    } else {
        document->addPage(std::move(page), 0);
    }
    return result;
}

std::unique_ptr<woxRasterPage> woxRASTERDocumentParser::parsePage(long pageNumber, woxDocument* document) {
    if (!pageParser_ || !document) return nullptr;
    const woxIni& ini = getSettings();
    const int parseCount = ini.getPageParseCount();
    const int lastPage = ini.getEndPageId();
    if ((parseCount >= 0 && pageNumber > parseCount) || (lastPage > 0 && pageNumber > lastPage)) {
        throwMessage(InfoId::RequestedPagesParsed);
    }
    // A skipped page is not decoded; the end of the input is still found past the last page.
    if (ini.getStartPageId() > 0 && pageNumber < ini.getStartPageId() && pageNumber <= getPageCount()) return nullptr;

    const int firstDocument = ini.getStartDocumentID();
    const bool shown = firstDocument <= 0 || documentCount_ >= firstDocument - 1;
    document->setImgProcessor(imageProcessor_.get());
    pageParser_->setDocumentReference(document);
    std::unique_ptr<woxRasterPage> page = pageParser_->parse(pageNumber, getSpoolType(), getFileName(), shown);
    if (!page) throwMessage(InfoId::EndOfSpool, getFileName());

    page->bind(getSettings());
    if (woxSFMethodsFactory* script = getSFMethodsFactory())
        script->initializePage(static_cast<woxIPSPage*>(page.get()));
    return page;
}
