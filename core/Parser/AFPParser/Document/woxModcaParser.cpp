#include "core/Parser/AFPParser/Document/woxModcaParser.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxAFPDocumentIndexParser.h"
#include "core/Parser/AFPParser/Document/woxPageParser.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxHandles.h"

WOX_POOL_CONFIGURED_SERVICE(woxModcaParser, ModcaParser, DS_MODCA_PARSER);

namespace {

woxGlobalDSPool& pool() {
    return *woxGlobalDSPool::getSingleton();
}

bool scriptSplitsDocuments(const woxIni& settings) {
    return settings.getOPFileCreationMode() == FileCreationMode::DOC_COLD && !settings.isAutoSplit();
}

bool indexSplitsDocuments(const woxIni& settings) {
    const FileCreationMode mode = settings.getOPFileCreationMode();
    return mode == FileCreationMode::DOC_INDEX || (mode == FileCreationMode::DOC_COLD && settings.isAutoSplit());
}

void announceEndOfFile(const woxIni& settings, const char* fileName) {
    if (settings.isStdin()) {
        printUnlessQuiet("End of processing Stdin \n");
    } else if (fileName) {
        printUnlessQuiet("End of File - %s\n", fileName);
    } else {
        printUnlessQuiet("End of File.\n");
    }
}

}  // namespace

woxModcaParser& theModcaParser() {
    return *pool().getModcaParser();
}

woxModcaParser::woxModcaParser(const woxIni& settings) : woxAFPParser(settings), woxDocumentParser(settings) {
    setParserStatus(ParserStatus::InProgress);
}

woxModcaParser::~woxModcaParser() {
    using enum woxGlobalDSPool::woxDSType;
    for (const auto service : {DS_GLOBAL_AFP_INDEX, DS_GLOBAL_NOP, DS_PAGE_OFFSET, DS_AEG_PARSER, DS_CHARSET_PARSER,
                               DS_CODEPAGE_PARSER, DS_CODEDFONT_PARSER, DS_FORMDEF_PARSER, DS_IMIMAGE_PARSER,
                               DS_IOCA_PARSER, DS_GOCA_PARSER, DS_OBJECT_CONTAINER_PARSER, DS_OVERLAY_PARSER,
                               DS_PAGE_PARSER, DS_PSEG_PARSER, DS_PRESENTATION_TEXT_PARSER, DS_RESGROUP_PARSER}) {
        pool().deleteInstance(service);
    }
}

void woxModcaParser::noOperation() {
    if (auto data = readNoOperation()) processNoOperationData(std::move(*data));
}

// An input

void woxModcaParser::initialize() {
    document_.reset();
    heldOverPages_.clear();
    activeMediumMap_ = nullptr;
    activeMediumMapName_.reset();
    formDefParsed_ = false;
    found_ = FoundField::None;
    unfinished_.reset();
    pageMet_ = false;
    documentCount_ = 0;
    setPageCount(0);
    setParserStatus(ParserStatus::InProgress);
    closePageGroups();
    clearDocIndexes();
    openInput();

    woxPageParser& pages = *pool().getPageParser();
    pages.setPageCount(0);
    pages.setSFMethodsFactory(getSFMethodsFactory());
}

void woxModcaParser::openInput() {
    checkoutInput_ = getStreamType() == woxStream::TYPE_CHECKOUT;
    switch (getStreamType()) {
    case woxStream::TYPE_BUFFER: {
        const woxByteSpan input(getParseBuffer(), static_cast<size_t>(getParseBufferLength()));
        pmIOStream->open(std::make_unique<woxBufferStream>(input, true));
        break;
    }
    case woxStream::TYPE_FILE:
        // The reader may have been through an external index or resource group.
        pmIOStream->initialize();
        pmIOStream->open(getFileName(), false, getSettings());
        break;
    case woxStream::TYPE_STREAM:
    case woxStream::TYPE_CHECKOUT: pmIOStream->open(getStream()); break;
    default: break;
    }
    pmIOStream->setSpoolStream(true);
}

std::unique_ptr<woxDocument> woxModcaParser::parseFirst(woxPageSink* driver) {
    const woxTraceScope trace("ModcaParser", "parseFirst");
    setDriver(driver);
    moreDocuments_ = true;
    initialize();
    setParserStatus(ParserStatus::DocumentEnded);
    return parse();
}

std::unique_ptr<woxDocument> woxModcaParser::parseNext(woxPageSink* driver) {
    const woxTraceScope trace("ModcaParser", "parseNext");
    setDriver(driver);
    return moreDocuments_ ? parse() : nullptr;
}

// One call

std::unique_ptr<woxDocument> woxModcaParser::parse() {
    const woxTraceScope trace("ModcaParser", "parse");
    setMediumMapInvoked(false);
    woxScopeExit giveUpInput([this] {
        moreDocuments_ = false;
        heldOverPages_.clear();
        document_.reset();
    });
    try {
        readDocument();
    } catch (woxException* caught) {
        recoverFrom(std::unique_ptr<woxException>(caught));
    }
    giveUpInput.dismiss();

    setMediumMapInvoked(false);
    if (scriptSplitsDocuments(settings()) && isDocumentSkipped()) document_->deleteAllPages();
    return std::move(document_);
}

void woxModcaParser::readDocument() {
    const char* fileName = getFileName();
    document_ = fileName ? std::make_unique<woxDocument>(settings(), woxUtils::getFileNameOnly(fileName, false).get(),
                                                         woxDocument::kParsedDocType)
                         : std::make_unique<woxDocument>(settings());
    document_->setInputFilename(fileName);

    woxStructuredField* first = getParserStatus() == ParserStatus::DocumentEnded ? parseTillBDT() : nullptr;
    setParserStatus(ParserStatus::InProgress);
    document_->setGCSGID(gcsgid_);
    document_->setCPGID(cpgid_);
    document_->setCCSID(ccsid_);

    if (scriptSplitsDocuments(settings())) {
        parseSFDocument(first);
    } else if (indexSplitsDocuments(settings())) {
        parseIndexedDocument(first);
    } else {
        parseOneDoc(first);
    }
}

void woxModcaParser::recoverFrom(std::unique_ptr<woxException> exception) {
    const woxScopeExit leaveGroups([this] { closePageGroups(); });
    setMediumMapInvoked(false);

    if (exception->isError()) throw exception.release();
    if (exception->getExceptionType() == woxException::Type::Warning) {
        // The page that it came from is gone, and the exit status must show that.
        if (unfinished_ == ErrorId::MissingEndPage) incUnsupportedObjectCount();
        return;
    }

    if (exception->isEndOfInput() || exception->is(InfoId::ReadBeyondBounds)) {
        endInput(*exception);
    } else if (exception->is(InfoId::RequestedPagesParsed)) {
        if (scriptSplitsDocuments(settings())) initializeDocForScript();
        setParserStatus(ParserStatus::PageLimit);
    } else if (exception->is(InfoId::RequestedDocumentsParsed)) {
        setParserStatus(ParserStatus::DocumentLimit);
    } else {
        setException(true);
        setParserStatus(ParserStatus::Failed);
        throw exception.release();
    }
    moreDocuments_ = false;
}

void woxModcaParser::endInput(const woxException& end) {
    if (const std::optional<ErrorId> error = checkSpoolBegEndSFI()) {
        setParserStatus(ParserStatus::Failed);
        throwMessage(*error, orEmpty(getFileName()));
    }
    if (!pageMet_) {
        setParserStatus(ParserStatus::Failed);
        throwMessage(ErrorId::SpoolBeginningNotFound, orEmpty(getFileName()));
    }

    const woxStructuredField& last = *pmIOStream->getCurrentSFIBlock();
    if (last.isAfp() || last.getSFTypeID() != 0) {
        warnLineAndLog(LogFlag::General, "Warning! The input ends inside a structured field");
    }
    if (scriptSplitsDocuments(settings())) initializeDocForScript();
    setParserStatus(ParserStatus::EndOfInput);
    if (end.isEndOfInput()) announceEndOfFile(settings(), getFileName());
}

std::optional<ErrorId> woxModcaParser::checkSpoolBegEndSFI() const {
    struct Pair {
        FoundField begin;
        FoundField end;
        ErrorId missingEnd;
    };
    static constexpr Pair kOutermostFirst[] = {
        {FoundField::BeginDocument, FoundField::EndDocument, ErrorId::MissingEndDocument},
        {FoundField::BeginPageGroup, FoundField::EndPageGroup, ErrorId::MissingEndPageGroup},
        {FoundField::BeginPage, FoundField::EndPage, ErrorId::MissingEndPage},
        {FoundField::BeginOverlay, FoundField::EndOverlay, ErrorId::MissingEndOverlay},
    };

    for (const Pair& pair : kOutermostFirst) {
        if (!isSFIFound(pair.begin)) continue;
        if (!isSFIFound(pair.end)) return pair.missingEnd;
        // The last of these was closed, but something else may have been begun around it or after it.
        return pageGroupDepth_ > 0 ? ErrorId::MissingEndPageGroup : unfinished_;
    }
    return ErrorId::SpoolBeginningNotFound;
}

void woxModcaParser::initializeDocForScript() {
    if (!getSFMethodsFactory() || document_->isInitialized()) return;
    getSFMethodsFactory()->initializeDoc(document_.get());
    document_->setInitialize(true);
}

// The fields between pages

void woxModcaParser::readFields(woxStructuredField* first, const std::function<Reading(FieldId)>& handle) {
    Reading reading = Reading::GoesOn;
    while (reading == Reading::GoesOn) {
        setSFIBlock(first ? std::exchange(first, nullptr) : getSFIBlock());
        unfinished_.reset();
        const FieldId id = field().id();
        pageMet_ |= id == FieldId::BeginPage || id == FieldId::BeginOverlay;
        handleUnlessShort([&] { reading = handle(id); });
    }
}

woxModcaParser::Reading woxModcaParser::readCommonField(FieldId id) {
    switch (id) {
    case FieldId::BeginDocumentIndex:
        unfinished_ = ErrorId::MissingEndDocument;
        if (pool().getDocumentIndexParser()->parse(&field()) == 0) documentIndexExists_ = true;
        if (field().id() == FieldId::EndDocumentIndex) unfinished_.reset();
        break;
    case FieldId::BeginResourceGroup:
        unfinished_ = ErrorId::MissingEndDocument;
        pool().getResGroupParser()->parse(&field());
        unfinished_.reset();
        break;
    case FieldId::InvokeMediumMap: invokeMediumMap(); break;
    case FieldId::BeginPrintFile:
        readNamedField("BPF", "Begin Print File", TripletMask::BeginObject | TripletMask::InterchangeSet);
        break;
    case FieldId::EndPrintFile: readNamedField("EPF", "End Print File", TripletMask::Name); break;
    default: docUnknownId();
    }
    return Reading::GoesOn;
}

woxStructuredField* woxModcaParser::parseTillBDT() {
    const woxTraceScope trace("ModcaParser", "parseTillBDT");
    woxStructuredField* first = nullptr;
    readFields(nullptr, [&](FieldId id) {
        switch (id) {
        case FieldId::BeginDocument: beginDocument(); return Reading::Stops;
        case FieldId::BeginPageGroup:
        case FieldId::BeginPage:
        case FieldId::BeginOverlay:
            documentOffset_ = pmIOStream->getCurrentFileOffset();
            first = &field();
            return Reading::Stops;
        default: return readCommonField(id);
        }
    });
    return first;
}

void woxModcaParser::beginDocument() {
    const woxTraceScope trace("ModcaParser", "beginDocument");
    documentOffset_ = pmIOStream->getCurrentFileOffset();
    readAndLogName("BDT", "Begin Document");
    ++level_;
    if (field().getAvailableBytes() >= 2 && field().getShort() != 0) {
        logLineAt(LogFlag::Detail, field().getLastDataFileOffset(), "Warning! Illegal reserved Bytes");
    }

    if (field().getAvailableBytes() > 0) {
        using enum TripletMask;
        const woxTripletParser& found =
            readOptionalTriplets(CharacterSetId | Name | InterchangeSet | FunctionSet | Comment);
        gcsgid_ = found.getGCSGID();
        cpgid_ = found.getCPGID();
        ccsid_ = found.getCCSID();
        forgetTripletNames();
    }
    setSFIFound(FoundField::BeginDocument);
    resetSFIFound(FoundField::EndDocument);
    addStreamIndexes();
}

void woxModcaParser::addStreamIndexes() {
    const woxStreamState* state = pmIOStream->getState();
    if (!state) return;
    for (const auto& [key, value] : state->getIndexList()) {
        if (!key) continue;
        auto attribute = std::make_unique<woxAttributeElement>();
        attribute->setAttributeName(key);
        attribute->setAttributeValue(value);
        attribute->setEBCDICName(woxUtils::asciiToEBCDIC(key));
        attribute->setEBCDICValue(woxUtils::asciiToEBCDIC(orEmpty(value)));
        document_->addIndex(std::move(attribute));
    }
}

void woxModcaParser::endDocument() {
    const woxTraceScope trace("ModcaParser", "endDocument");
    if (level_ > 0) --level_;
    if (const int available = field().getAvailableBytes(); available < kFieldNameSize) {
        logStructuredField("EDT", "End Document");
        logLine(LogFlag::Detail, "Warning! Insufficient data for SFI name, expected 8, exist %d only", available);
    } else {
        readNamedField("EDT", "End Document", TripletMask::Name);
    }
    setSFIFound(FoundField::EndDocument);
    if (pageGroupDepth_ > 0) closePageGroups();
}

void woxModcaParser::docUnknownId() {
    if (field().id() == FieldId::BeginResourceEnvironmentGroup) return skipResourceEnvironmentGroup();
    unknownSFIId(field().getSFTypeID());
    if (field().id() == FieldId::EndPage || field().id() == FieldId::EndOverlay) incUnsupportedObjectCount();
}

void woxModcaParser::skipResourceEnvironmentGroup() {
    // It names the resources of the pages that follow for a printer to load ahead; the pages map them again.
    constexpr FieldId kMembers[] = {FieldId::MapDataResource, FieldId::MapPageOverlay, FieldId::MapPageSegment,
                                    FieldId::PreprocessPresentationObject, FieldId::NoOperation};
    logStructuredField("BSG", "Begin Resource Environment Group");
    for (;;) {
        const FieldId id = getSFIBlock()->id();
        if (id == FieldId::EndResourceEnvironmentGroup)
            return logStructuredField("ESG", "End Resource Environment Group");
        if (std::ranges::find(kMembers, id) != std::end(kMembers)) continue;
        // A group without its end ends where something else begins, which is read as ever.
        unknownSFIId(field().getSFTypeID());
        pmIOStream->setRevertLastReadSFIBlock(true);
        return;
    }
}

woxModcaParser::Reading woxModcaParser::finishDocument() {
    if (pageGroupDepth_ > 0) {
        warnLineAndLog(LogFlag::Fields, "Warning! EDT occurs within nested pagegroup at level %d", pageGroupDepth_);
    }
    endDocument();
    setParserStatus(ParserStatus::DocumentEnded);
    return Reading::Stops;
}
