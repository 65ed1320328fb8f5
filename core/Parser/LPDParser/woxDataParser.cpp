#include "core/Parser/LPDParser/woxDataParser.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxIPSLPDPage.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/LPDParser/woxShippedScript.h"
#include "core/Parser/woxPageDisposition.h"
#include "core/Parser/woxPageSink.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"

namespace {

// A line-data page is an A4 sheet in points until a script says otherwise.
constexpr long kPageWidth = 595;
constexpr long kPageHeight = 842;
constexpr uint16_t kPageResolution = 72;

bool isEndOfData(const woxException& exception) {
    return exception.is(InfoId::EndOfSpool) || exception.is(InfoId::ReadBeyondBounds);
}

/// The bytes of a record before the zeros that stand for its delimiter (or pad it).
size_t lengthBeforeClosingZeros(woxByteSpan record) {
    size_t end = record.size();
    while (end > 0 && record[end - 1] == 0) --end;
    return end;
}

/// Hosts write the number of a code page with leading zeros ("037", "01140"); its file is named by the number.
std::string cpgidOf(const char* name) {
    const std::string_view text = orEmpty(name);
    if (text.empty() || !std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::string(text);
    }
    return std::string(text.substr(std::min(text.find_first_not_of('0'), text.size() - 1)));
}

}  // namespace

woxDataParser::woxDataParser(const woxIni& settings) : woxDocumentParser(settings), settings_(settings) {}

woxDataParser::~woxDataParser() {
    close();
    // The text of the pages read so far holds fonts of the registry; an input that ends in an error leaves them here.
    pendingPage_.reset();
    currentDocument_.reset();
}

// ---- The input

void woxDataParser::initialize() {
    lineCount_ = 0;
    firstEmptyDescriptor_.reset();
    logText(LogFlag::General, "\n");

    if (const woxSpoolFileType* type = woxGlobalDSPool::getSingleton()->getSpoolFileType()) {
        recordLength_ = type->getRecordLength();
        recordFormat_ = type->getRecordFormat();
        codePageName_ = type->getCodePageFile();
        trc_ = type->hasTRC();
        cc_ = type->hasCC();
    }
    // Without a code page the bytes are taken as they are.
    ascii_ = !codePageName_ || equalsIgnoringCase(codePageName_.view(), "ASCII");
    if (!ascii_) loadCodePage();

    line_ = std::make_unique<_woxDataLine>();

    startPageId_ = settings().getStartPageId();
    quiet_ = settings().isQuiet();
    newPageAfterLine_ = false;
    writesPagesAtOnce_ = isWrittenPageUnread();
    addedPages_.clear();
    open();
}

bool woxDataParser::isWrittenPageUnread() const {
    const woxIni& ini = settings();
    // The SDK's document writer walks the pages, index files list them, the ASCII information mode writes them
    // again, and an HTML writer script of the user's own may keep them to the document's end.
    if (!ini.isProductType(ProductType::CommandLine) || ini.isZULServer() || ini.isMemoryOutputStream()) return false;
    if (!ini.isDefault(UserSetting::IndexFormat) || !ini.isDefault(UserSetting::ScriptWriter)) return false;
    if (ini.isAsciiInfo()) return false;
    // A script of the user's own may hold on to a page and walk them all when the document ends.
    return !getSFMethodsFactory() || isShippedPageScript(ini.getScriptFilename());
}

void woxDataParser::loadCodePage() {
    codePage_.setCodePageName(codePageName_.get());
    codePage_.setCodePagePath(settings().getCodePagePath());
    codePage_.setCPGID(codePageName_ ? cpgidOf(codePageName_.get()).c_str() : nullptr);
    codePage_.mapCodePage(false, settings());
    // The characters in which the stand-in differs from the spool's code page come out wrong.
    if (codePage_.isStandIn()) incUnsupportedObjectCount();
}

int woxDataParser::open() {
    if (!pmIOStream) return -1;
    switch (getStreamType()) {
    case woxStream::TYPE_BUFFER: {
        const woxByteSpan input(getParseBuffer(), static_cast<size_t>(getParseBufferLength()));
        pmIOStream->open(std::make_unique<woxBufferStream>(input, true));
        break;
    }
    case woxStream::TYPE_STREAM:
    case woxStream::TYPE_CHECKOUT:
        pmIOStream->open(getStream());
        if (getStream() && getStream()->getName()) setFileName(getStream()->getName());
        break;
    default:
        pmIOStream->initialize();
        pmIOStream->open(getFileName(), false, getSettings());
        break;
    }
    return 0;
}

void woxDataParser::close() {
    if (pmIOStream && pmIOStream->getStream()) pmIOStream->close();
}

uint8_t woxDataParser::translated(uint8_t byte) const {
    if (ascii_) return byte;
    uint8_t presented = byte;
    codePage_.mapData({&byte, 1}, &presented);
    return presented;
}

// ---- Pages

std::unique_ptr<woxIPSLPDPage> woxDataParser::parsePage() {
    if (pendingEnd_) throw pendingEnd_.release();
    if (!pmIOStream) return nullptr;
    // The record read ahead at the end of the input still forms a page of its own.
    if (pmIOStream->isEmpty() && !carriedLine_) throwMessage(InfoId::EndOfSpool, pmIOStream->getName());

    std::unique_ptr<woxIPSLPDPage> page;
    try {
        setPageCount(getPageCount() + 1);
        checkUserReqPages();
        const long number = getPageCount();
        const bool shown = !skipPage(number);
        if (shown && !quiet_) printConsole("Parsing Page %ld\n", number);
        logLine(LogFlag::General, "Parsing Page %ld\n", number);

        page = std::make_unique<woxIPSLPDPage>(settings());
        page->setSize(kPageWidth, kPageHeight);
        page->setResolution(kPageResolution);
        page->setName(std::to_string(number).c_str());
        if (woxSFMethodsFactory* script = getSFMethodsFactory(); script && shown) script->initializePage(page.get());
        fillPage(*page);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> failure(caught);
        if (!isEndOfData(*failure) || !page) throw failure.release();
        // An end before the first record of a page, as where zeros pad the input, leaves no page to write.
        if (lineCount_ == 0) {
            setPageCount(getPageCount() - 1);
            if (getPageCount() == 0) refuseInputWithoutRecords();
            throw failure.release();
        }
        pendingEnd_ = std::move(failure);
    } catch (const char*) {
        throw;
    } catch (...) {
        throwMessage(ErrorId::Unknown);
    }
    return page;
}

void woxDataParser::fillPage(woxIPSLPDPage& page) {
    lineCount_ = 0;
    if (carriedLine_) {
        ++lineCount_;
        addLineToPage(carriedLine_.get(), &page);
        carriedLine_.reset();
    }
    _woxDataLine* line = readLine();
    if (!line) {
        reportRecordsAfterTheEnd();
        throwMessage(InfoId::EndOfSpool, pmIOStream->getName());
    }
    while (line) {
        if (isNewPage(line) && page.getObjectList() && !page.getObjectList()->isEmpty()) {
            // A record that the script dropped still ends the page, but leaves nothing to begin the next one with.
            if (line->hasData()) carriedLine_ = std::make_unique<_woxDataLine>(std::move(*line));
            line->consume();
            return;
        }
        addLineToPage(line, &page);
        line->consume();
        line = readLine();
    }
}

// An input that ends before its first record would convert to nothing, and pass.
void woxDataParser::refuseInputWithoutRecords() const {
    if (firstEmptyDescriptor_) {
        throwMessage(ErrorId::InvalidRecordFormat,
                     formatText("empty RDW record descriptor at offset 0x%llX: the input ends before its first record",
                                static_cast<unsigned long long>(*firstEmptyDescriptor_)));
    }
    throwMessage(ErrorId::SpoolBeginningNotFound, orEmpty(getFileName()));
}

void woxDataParser::reportRecordsAfterTheEnd() {
    if (recordFormat_ != RecordFormat::RDW) return;
    woxIOStream& input = *pmIOStream;
    // Zeros only pad a file of records to its block size.
    constexpr long kChunk = 1 << 16;
    bool unread = false;
    while (!unread && input.getAvailableBytes() > 0) {
        const woxBytes chunk = input.getBytes(static_cast<int>(std::min(input.getAvailableBytes(), kChunk)));
        unread = std::ranges::any_of(chunk, [](uint8_t byte) { return byte != 0; });
    }
    if (!unread) return;
    warnAndLog(LogFlag::General,
               "Warning! An empty record descriptor ends the input; the records after it are not read\n");
    theResources().countUndrawnObject();
}

void woxDataParser::addLineToPage(_woxDataLine* line, woxPage* page) {
    if (!line || !page || !line->hasData() || line->length < 0) return;
    woxMedia& media = page->getMedia();
    uint8_t* data = line->data.data();
    const auto length = static_cast<size_t>(line->length);

    auto text = std::make_unique<woxTextObject>(settings());
    text->setTextLen(static_cast<uint16_t>(length));
    text->setOrgText(reinterpret_cast<const char*>(data));

    if (trc_ && length > 1) {
        const uint8_t zero = ascii_ ? '0' : 0xF0;
        const uint8_t reference = data[1];
        text->setCodedFontLocalId(reference >= zero && reference <= zero + 9 ? reference - zero : 0);
    }
    // The zeros that stand for a delimiter close the text. Any zero before them, a byte of the record or a code
    // point that the code page has no character for, would cut the text short there.
    const size_t shown = lengthBeforeClosingZeros({data, length});
    if (!ascii_) {
        text->setLPDCodePage(&codePage_);
        codePage_.mapData({data, length}, data);
    }
    std::string presented(reinterpret_cast<const char*>(data), shown);
    woxTextEncoding::standInForCharactersWithoutCode(presented, settings());
    if (logWants(LogFlag::General)) theLog().logInfo("Line %06d: %s%s", lineCount_, presented.c_str(), "\r\n");

    text->setText(presented.c_str());
    text->setUnitsPerInch(media.getResolution());
    text->setIAbsolute(true);
    text->setBAbsolute(true);
    text->setId(std::to_string(lineCount_).c_str());
    media.addObject(std::move(text));
    if (auto* lineDataPage = dynamic_cast<woxIPSLPDPage*>(page)) {
        lineDataPage->updateMaxRecordLength(static_cast<int>(line->length));
    }
}

// ---- Documents

void woxDataParser::createNewDocument() {
    if (currentDocument_) return;
    const char* input = getFileName();
    currentDocument_ = input ? std::make_unique<woxDocument>(settings(), woxUtils::getFileNameOnly(input, false).get(),
                                                             woxDocument::kParsedDocType)
                             : std::make_unique<woxDocument>(settings());
    if (!input) currentDocument_->setDocType(woxDocument::kParsedDocType);
    currentDocument_->setInputFilename(input);
    ++documentCount_;
    pagesLetGo_ = 0;
    woxGlobalDSPool::getSingleton()->getGlobalAFPIndex()->setDocIndexList(nullptr);
    currentDocument_->setId(static_cast<uint32_t>(documentCount_));
    if (woxSFMethodsFactory* script = getSFMethodsFactory()) {
        script->initializeDoc(currentDocument_.get());
        currentDocument_->setInitialize(true);
    }
}

void woxDataParser::parseDocument() {
    const int lastDocument = settings().getEndDocumentID();
    if (lastDocument > 0 && documentCount_ >= lastDocument) {
        currentDocument_.reset();
        pendingPage_.reset();
        throwMessage(InfoId::RequestedDocumentsParsed);
    }

    createNewDocument();
    if (pendingPage_) {
        addPageToDocument(std::move(pendingPage_));
        writeAddedPages();
    }

    std::unique_ptr<woxIPSLPDPage> page = parsePage();
    while (page) {
        const long number = getPageCount();
        if (skipPage(number)) {
            page = parsePage();
            continue;
        }
        page->setParseId(static_cast<uint32_t>(number));
        if (!getSFMethodsFactory()) {
            addPageToDocument(std::move(page));
            writeAddedPages();
            page = parsePage();
            continue;
        }
        const int result = addSFPage(currentDocument_.get(), std::move(page));
        if (result == woxPageDisposition::kBeginsNext) break;
        retrieveCurrentDocIndex(currentDocument_.get());
        writeAddedPages();
        if (result == woxPageDisposition::kEndsDocument) break;
        page = parsePage();
    }
    setParserStatus(ParserStatus::DocumentComplete);
}

int woxDataParser::addSFPage(woxDocument* document, std::unique_ptr<woxIPSLPDPage> page) {
    if (!page) return -1;
    woxSFMethodsFactory* script = getSFMethodsFactory();
    if (!script || !document) {
        addPageToDocument(std::move(page));
        return woxPageDisposition::kGoesOn;
    }

    const int answer = script->skarvel();
    script->finalizePage();
    const woxPageDisposition disposition = woxPageDisposition::of(answer);
    const bool hasPages = document->getPageCount() + pagesLetGo_ > 0;
    const woxPageDisposition::Result result = disposition.resultFor(hasPages);
    if (!disposition.kept) return result;

    page->bindScriptIncludedRes(settings());
    page->bindTextObjects(settings());
    if (result == woxPageDisposition::kBeginsNext) {
        pendingPage_ = std::move(page);
    } else {
        addPageToDocument(std::move(page));
    }
    return result;
}

void woxDataParser::addPageToDocument(std::unique_ptr<woxIPSPage> page) {
    if (!currentDocument_ || !page) return;
    woxLinkedList<woxPage> extraPages(true);
    const std::string mapName = page->getActiveMediumMapName();
    if (!mapName.empty()) {
        if (woxMediumMap* map = theResources().getMediumMap(mapName.c_str())) {
            map->formMMCOverlayList();
            map->resetMMPageNr();
            map->apply(page.get(), &extraPages);
        }
    }
    page->bind(settings());
    const auto added = [this](woxPage* page) {
        if (page && writesPagesAtOnce_) addedPages_.push_back(page);
    };
    added(currentDocument_->addPage(std::unique_ptr<woxPage>(std::move(page)), 0));
    for (auto* node = extraPages.getFirst(); node; node = node->getNextNodePtr()) {
        std::unique_ptr<woxPage> owned(node->getInfo());
        node->setInfo(nullptr);
        if (!owned) continue;
        owned->getMedia().bind(settings());
        added(currentDocument_->addPage(std::move(owned), 0));
    }
}

void woxDataParser::writeAddedPages() {
    std::vector<woxPage*> pages = std::exchange(addedPages_, {});
    woxPageSink* driver = getDriver();
    if (!driver || !currentDocument_) return;
    for (woxPage* page : pages) {
        const uint32_t id = page->getId();
        driver->writePage(currentDocument_.get(), page);
        // The document keeps the id taken, so the pages to come are numbered on.
        currentDocument_->removePage(id);
        ++pagesLetGo_;
    }
}

// ---- The document loop

namespace {

/// The developer's trace of an entry point: "Begin", then "End", or the given label of the way out.
void trace(const char* point, const char* operation) {
    printTrace(DevTestLevel::StructureTrace, "[DataParser]: %s: %s\n", point, operation);
}

/// Runs `parse`, tracing how it is left by an exception: `information` or `error` as the label.
std::unique_ptr<woxDocument> traced(const char* operation, const char* information, const char* error,
                                    const std::function<std::unique_ptr<woxDocument>()>& parse) {
    try {
        std::unique_ptr<woxDocument> document = parse();
        trace("End", operation);
        return document;
    } catch (woxException* caught) {
        trace(caught->isError() ? error : information, operation);
        throw;
    }
}

}  // namespace

std::unique_ptr<woxDocument> woxDataParser::parseFirst(woxPageSink* driver) {
    trace("Begin", "parseFirst");
    setDriver(driver);
    return traced("parseFirst", "End(E1)", "End(E2)", [this] {
        initialize();
        return parse(true);
    });
}

std::unique_ptr<woxDocument> woxDataParser::parseNext(woxPageSink* driver) {
    trace("Begin", "parseNext");
    setDriver(driver);
    if (hasAny(getParserStatus(), ParserStatus::PageLimit | ParserStatus::EndOfInput | ParserStatus::DocumentLimit)) {
        trace("End(E1)", "parseNext");
        return nullptr;
    }
    return traced("parseNext", "End(E2)", "End(E3)", [this] { return parse(false); });
}

std::unique_ptr<woxDocument> woxDataParser::parse(bool first) {
    currentDocument_.reset();
    // A page that an exception kept from the output is written with the rest of its document.
    const woxScopeExit forget([this] { addedPages_.clear(); });
    try {
        parseDocument();
    } catch (woxException* caught) {
        endInput(std::unique_ptr<woxException>(caught), first);
    }
    return std::move(currentDocument_);
}

void woxDataParser::endInput(std::unique_ptr<woxException> end, bool first) {
    if (end->getExceptionType() == woxException::Type::Warning) return;
    if (end->isError()) {
        if (!first) setParserStatus(ParserStatus::Failed);
        throw end.release();
    }
    if (end->is(InfoId::EndOfSpool) || end->is(InfoId::ReadBeyondBounds)) {
        setParserStatus(ParserStatus::EndOfInput | ParserStatus::DocumentEnded);
        if (!quiet_ && end->is(InfoId::EndOfSpool)) {
            if (settings().isStdin()) {
                printConsole(first ? "End of processing Stdin \n" : "End of processing Stdin\n");
            } else if (getFileName()) {
                printConsole("End of File - %s\n", getFileName());
            } else {
                printConsole("End of File.\n");
            }
        }
    } else if (end->is(InfoId::RequestedPagesParsed)) {
        setParserStatus(ParserStatus::PageLimit);
    } else if (end->is(InfoId::RequestedDocumentsParsed)) {
        setParserStatus(ParserStatus::DocumentLimit);
    } else {
        setParserStatus(ParserStatus::Failed);
        currentDocument_.reset();
        throw end.release();
    }
    retrieveCurrentDocIndex(currentDocument_.get());
}
