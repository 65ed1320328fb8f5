#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"

// The three ways of cutting an input into documents.

namespace {

constexpr uint32_t kNextPageId = 0;

bool returnsEachPage(const woxIni& settings) {
    return settings.getOPFileCreationMode() == FileCreationMode::PAGE || settings.isImmediatePageWrite();
}

bool dropsIndexedPage(int answer) {
    return answer == woxPageAnswer::kSkip || answer == (woxPageAnswer::kSkip | woxPageAnswer::kBeginsDocument) ||
           answer == (woxPageAnswer::kSkip | woxPageAnswer::kEndsDocument);
}

}  // namespace

// ---- What the modes share

void woxModcaParser::pageGroup(woxStructuredField* begin, const std::function<Reading()>& readPage) {
    readFields(begin, [&](FieldId id) {
        switch (id) {
        case FieldId::BeginPageGroup:
            beginPageGroup();
            if (pageGroupDepth_ == 1 && documentIndexExists_) checkPageGroupIndexed();
            break;
        case FieldId::EndPageGroup: endPageGroup(); break;
        case FieldId::BeginPage: return readPage();
        case FieldId::TagLogicalElement: processTagLogicalElement(); break;
        case FieldId::InvokeMediumMap: invokeMediumMap(); break;
        case FieldId::EndDocument: return finishDocument();
        default: docUnknownId();
        }
        return pageGroupDepth_ > 0 ? Reading::GoesOn : Reading::Stops;
    });
}

void woxModcaParser::addPageList(PageList pages) {
    for (std::unique_ptr<woxPtocaPage>& page : pages) {
        checkPageIndexed(*page);
        document_->addPage(std::move(page), kNextPageId);
    }
}

void woxModcaParser::countDocument() {
    const int last = settings().getEndDocumentID();
    if (last >= 1 && documentCount_ >= last) {
        heldOverPages_.clear();
        throwMessage(InfoId::RequestedDocumentsParsed);
    }
    document_->setId(++documentCount_);
}

bool woxModcaParser::isDocumentSkipped() const {
    return documentCount_ < settings().getStartDocumentID();
}

int woxModcaParser::runPageScript(woxPtocaPage& page) {
    woxSFMethodsFactory& script = *getSFMethodsFactory();
    if (page.isConstantBack()) script.initializePage(&page);
    const int answer = script.skarvel();
    script.finalizePage();
    return answer;
}

// ---- As the input has them

void woxModcaParser::parseOneDoc(woxStructuredField* first) {
    const woxTraceScope trace("ModcaParser", "parseOneDoc");
    const auto readPage = [this] { return addPageInOneDoc(FieldId::BeginPage); };
    const auto hasEnded = [this] { return getParserStatus() == ParserStatus::DocumentEnded; };

    if (pageGroupDepth_ > 0) {
        pageGroupInOneDoc(nullptr, readPage);
        if (pageGroupDepth_ > 0 || hasEnded()) return;
    }
    readFields(first, [&](FieldId id) {
        switch (id) {
        case FieldId::BeginPageGroup:
            pageGroupInOneDoc(&field(), readPage);
            return returnsEachPage(settings()) || hasEnded() ? Reading::Stops : Reading::GoesOn;
        case FieldId::BeginPage:
        case FieldId::BeginOverlay: return addPageInOneDoc(id);
        case FieldId::TagLogicalElement: processStrayTagLogicalElement(); return Reading::GoesOn;
        case FieldId::EndDocument: return finishDocument();
        default: return readCommonField(id);
        }
    });
}

void woxModcaParser::pageGroupInOneDoc(woxStructuredField* begin, const std::function<Reading()>& readPage) {
    pageGroup(begin, readPage);
    // The group's pages have gone to the output, and its attributes with them. A spool of one document and many
    // groups would otherwise keep the attributes of them all to its end.
    if (pageGroupDepth_ != 0 || !returnsEachPage(settings())) return;
    if (!readsEndedGroupIndexes()) return clearDocIndexes();
    if (onlyBookmarksReadEndedGroupIndexes()) forgetBookmarkedDocIndexes();
}

woxModcaParser::Reading woxModcaParser::addPageInOneDoc(FieldId begin) {
    PageList pages = begin == FieldId::BeginPage ? pageParser() : overlayParser();
    if (pages.empty()) return Reading::GoesOn;

    addPageList(std::move(pages));
    if (!returnsEachPage(settings())) return Reading::GoesOn;
    pageSinceEntriesForgotten_ = true;
    setParserStatus(ParserStatus::PageComplete);
    return Reading::Stops;
}

// ---- By page group

void woxModcaParser::parseIndexedDocument(woxStructuredField* first) {
    countDocument();
    if (isDocumentSkipped()) {
        skipDocument(first);
        woxGlobalDSPool::getSingleton()->getGlobalNOP()->setList(nullptr);
        return;
    }

    clearDocIndexes();
    readFields(first, [this](FieldId id) {
        switch (id) {
        case FieldId::BeginPageGroup: processIndexedPageGroup(); return Reading::Stops;
        case FieldId::BeginPage: processIndexedPage(); return Reading::Stops;
        case FieldId::BeginOverlay: processIndexedOverlay(); return Reading::Stops;
        case FieldId::TagLogicalElement: processStrayTagLogicalElement(); return Reading::GoesOn;
        case FieldId::EndDocument: return finishDocument();
        default: return readCommonField(id);
        }
    });
    if (getParserStatus() != ParserStatus::DocumentEnded) return setParserStatus(ParserStatus::DocumentComplete);
    // What follows the last page group of a document up to its end is no document of its own, so it takes no
    // number: the output files of the next one follow on without a gap.
    if (document_->getPageCount() == 0) --documentCount_;
}

void woxModcaParser::processIndexedPageGroup() {
    pageGroup(&field(), [this] {
        processIndexedPage();
        return Reading::GoesOn;
    });
}

void woxModcaParser::processIndexedPage() {
    initializeDocForScript();
    addIndexedPageList(pageParser());
}

void woxModcaParser::processIndexedOverlay() {
    initializeDocForScript();
    addIndexedPageList(overlayParser());
}

void woxModcaParser::addIndexedPageList(PageList pages) {
    for (std::unique_ptr<woxPtocaPage>& page : pages) {
        checkPageIndexed(*page);
        if (getSFMethodsFactory()) {
            if (dropsIndexedPage(runPageScript(*page))) continue;
            page->bindScriptIncludedRes(settings());
            moveDocumentNameIndexTo(*page);
        }
        document_->addPage(std::move(page), kNextPageId);
    }
}

void woxModcaParser::skipDocument(woxStructuredField* first) {
    readFields(first, [this](FieldId id) {
        switch (id) {
        case FieldId::BeginPageGroup: skipPageGroup(); return Reading::Stops;
        case FieldId::BeginPage: skipPage(); return Reading::Stops;
        case FieldId::BeginOverlay: skipOverlay(); return Reading::Stops;
        case FieldId::EndDocument: return finishDocument();
        default: return readCommonField(id);
        }
    });
}

void woxModcaParser::skipPageGroup() {
    setSFIFound(FoundField::BeginPageGroup);
    resetSFIFound(FoundField::EndPageGroup);
    for (pageGroupDepth_ = 1; pageGroupDepth_ > 0;) {
        switch (getSFIBlock()->id()) {
        case FieldId::BeginPage: pageMet_ = true; break;
        case FieldId::BeginPageGroup: ++pageGroupDepth_; break;
        case FieldId::EndPageGroup: --pageGroupDepth_; break;
        case FieldId::EndDocument: finishDocument(); return;
        default: break;
        }
    }
    setSFIFound(FoundField::EndPageGroup);
}

// ---- Where the script says

void woxModcaParser::parseSFDocument(woxStructuredField* first) {
    const woxTraceScope trace("ModcaParser", "parseSFDocument");
    countDocument();
    addPageList(std::exchange(heldOverPages_, {}));
    clearDocIndexes();

    readFields(first, [this](FieldId id) {
        switch (id) {
        case FieldId::BeginPage: initializeDocForScript(); return addSFPageList(pageParser());
        case FieldId::BeginOverlay: initializeDocForScript(); return addSFPageList(overlayParser());
        case FieldId::BeginDocument: beginDocument(); break;
        case FieldId::EndDocument: endDocument(); break;
        case FieldId::BeginPageGroup:
            beginPageGroup();
            if (documentIndexExists_) adoptPageGroupIndex();
            break;
        case FieldId::EndPageGroup:
            initializeDocForScript();
            endPageGroup();
            break;
        case FieldId::TagLogicalElement: processTagLogicalElement(); break;
        default: return readCommonField(id);
        }
        return Reading::GoesOn;
    });
    setParserStatus(ParserStatus::DocumentComplete);
}

woxModcaParser::Reading woxModcaParser::addSFPageList(PageList pages) {
    bool complete = false;
    for (std::unique_ptr<woxPtocaPage>& page : pages) {
        moveDocIndexesTo(*page);
        retrieveCurrentDocIndex(document_.get());
        moveDocumentNameIndexTo(*page);
        checkPageIndexed(*page);

        int answer = getSFMethodsFactory() ? runPageScript(*page) : 0;
        if (checkoutInput_) answer &= ~(woxPageAnswer::kBeginsDocument | woxPageAnswer::kEndsDocument);
        const bool endsAfter = answer & woxPageAnswer::kEndsDocument;
        const bool endsBefore = !endsAfter && answer & woxPageAnswer::kBeginsDocument && document_->getPageCount() > 0;
        complete |= endsAfter || endsBefore;
        if (answer & woxPageAnswer::kSkip) continue;

        page->bindScriptIncludedRes(settings());
        moveDocumentNameIndexTo(*page);
        // The back of a sheet stays with its front.
        if (endsBefore || !heldOverPages_.empty()) {
            heldOverPages_.push_back(std::move(page));
        } else {
            document_->addPage(std::move(page), kNextPageId);
        }
    }
    return complete ? Reading::Stops : Reading::GoesOn;
}
