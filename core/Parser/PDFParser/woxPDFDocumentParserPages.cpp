#include <Catalog.h>
#include <PDFDoc.h>
#include <Page.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/PDFParser/woxIPSOutputDev.h"
#include "core/Parser/PDFParser/woxPDFContentLoss.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/PDFParser/woxPDFFormFields.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "core/Parser/PDFParser/woxPDFPageParser.h"
#include "core/Parser/woxPageDisposition.h"
#include "core/Parser/woxPageSink.h"

namespace {

constexpr auto kPageLog = LogFlag::General | LogFlag::InputWarnings;

/// Whether the text shows more than white space, by its characters where it has them.
bool hasLetters(const woxTextObject& text) {
    constexpr int kNoBreakSpace = 0xA0;
    const std::span<const int> unicode = text.getUnicodeText();
    if (!unicode.empty()) {
        return std::ranges::any_of(unicode, [](int value) { return value > ' ' && value != kNoBreakSpace; });
    }
    const std::string_view bytes = orEmpty(text.getText());
    return std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

void trace(const char* text) {
    if (isTracing()) std::fprintf(stderr, "[PDFDocumentParser]: %s\n", text);
}

/// Whether an information ends the page loop with the document's index fetched first.
bool endsPages(const woxException& caught) {
    return caught.is(InfoId::EndOfSpool) || caught.is(InfoId::RequestedPagesParsed) ||
           caught.is(InfoId::RequestedDocumentsParsed) || caught.is(InfoId::CompletedWithUnsupportedObjects);
}

}  // namespace

std::unique_ptr<woxDocument> woxPDFDocumentParser::parseFirst(woxPageSink* driver) {
    trace("Begin: parseFirst");
    setDriver(driver);
    if (!initialized_) initialize();
    hasMore_ = true;
    setParserStatus(ParserStatus::DocumentEnded);
    std::unique_ptr<woxDocument> document = parse();
    trace("End: parseFirst");
    return document;
}

std::unique_ptr<woxDocument> woxPDFDocumentParser::parseNext(woxPageSink* driver) {
    trace("Begin: parseNext");
    setDriver(driver);
    if (errorState.triggered) {
        trace("End (E1): parseNext");
        return nullptr;
    }
    if (!hasMore_) {
        trace("End (E2): parseNext");
        return nullptr;
    }
    std::unique_ptr<woxDocument> document = parse();
    trace("End: parseNext");
    return document;
}

std::unique_ptr<woxDocument> woxPDFDocumentParser::parse() {
    const FileCreationMode mode = getSettings().getOPFileCreationMode();
    const auto initializeScriptDocument = [this] {
        woxSFMethodsFactory* script = getSFMethodsFactory();
        if (document_ && !document_->isInitialized() && script) {
            script->initializeDoc(document_.get());
            document_->setInitialize(true);
        }
    };
    try {
        switch (mode) {
        case FileCreationMode::PAGE: document_ = parseSinglePageDocument(); break;
        case FileCreationMode::DOC_COLD: document_ = parseSFDocument(); break;
        default: document_ = parseAsOneDocument(); break;
        }
    } catch (woxException* thrown) {
        std::unique_ptr<woxException> caught(thrown);
        switch (caught->getExceptionType()) {
        case woxException::Type::Information:
            if (caught->is(InfoId::EndOfSpool)) {
                if (mode == FileCreationMode::DOC_COLD) initializeScriptDocument();
                setParserStatus(ParserStatus::EndOfInput);
                if (!getSettings().isQuiet()) {
                    if (getSettings().isStdin()) {
                        std::fprintf(stderr, "End of processing Stdin \n");
                    } else if (getFileName()) {
                        std::fprintf(stderr, "End of File - %s\n", getFileName());
                    } else {
                        std::fprintf(stderr, "End of File.\n");
                    }
                }
                hasMore_ = false;
            } else if (caught->is(InfoId::RequestedPagesParsed)) {
                if (mode == FileCreationMode::DOC_COLD) initializeScriptDocument();
                setParserStatus(ParserStatus::PageLimit);
                hasMore_ = false;
            } else if (caught->is(InfoId::RequestedDocumentsParsed)) {
                setParserStatus(ParserStatus::DocumentLimit);
            } else if (caught->is(InfoId::ReadBeyondBounds)) {
                initializeScriptDocument();
                setParserStatus(ParserStatus::EndOfInput);
                hasMore_ = false;
            } else {
                setException(true);
                setParserStatus(ParserStatus::Failed);
                errorState.triggered = true;
                throw caught.release();
            }
            break;
        case woxException::Type::Warning: break;
        case woxException::Type::Error: hasMore_ = false; throw caught.release();
        }
    }
    return std::move(document_);
}

// ---- Documents

std::unique_ptr<woxDocument> woxPDFDocumentParser::beginDocument(bool scriptControlled, uint32_t id) const {
    const woxNullableText name = getFileName() ? woxUtils::getFileNameOnly(getFileName(), false) : woxNullableText();
    auto document = name ? std::make_unique<woxDocument>(getSettings(), name.get(), woxDocument::kParsedDocType)
                         : std::make_unique<woxDocument>(getSettings());
    if (const auto& tags = theResources().getMetainfoTagList()) document->setMetainfoTagList(tags);
    if (scriptControlled) {
        document->setInputFilename(getFileName());
        document->setId(id);
    }
    if (device_) device_->setDocumentReference(document.get());
    processDocumentProperties(pdfDoc_.get(), document.get());
    if (!scriptControlled) {
        document->setInputFilename(getFileName());
        document->setId(id);
    }
    return document;
}

// A page that the PDF rasteriser renders whole needs none of its objects.
void woxPDFDocumentParser::releaseRasterData(woxPDFPage& page) const {
    const woxIni& ini = getSettings();
    if (ini.isCodedOutput() || ini.isCustomer("UseGD") || !page.assertToBeRasterized()) return;
    page.deleteObjects(_obj_category::Content);
    page.deleteObjects(_obj_category::Records);
    page.deleteObjects(_obj_category::MediumOverlays);
}

// Page images drawn whole from the file use no object of a page, unless a script sees them or the page may be one
// image of its size, which then stands for the page; for the rest the content is not read into objects at all.
bool woxPDFDocumentParser::drawsWithoutObjects(Page& page) const {
    const woxIni& ini = getSettings();
    if (ini.isCodedOutput() || !isRasterOutput(ini.getOutputFormat()) || ini.isCustomer("UseGD") ||
        getSFMethodsFactory()) {
        return false;
    }
    return !pageParser_->needsObjects(page);
}

void woxPDFDocumentParser::writeAtOnce(woxDocument& document, woxPage* page) {
    if (woxPageSink* driver = getDriver()) driver->writePage(&document, page);
}

std::unique_ptr<woxDocument> woxPDFDocumentParser::parseAsOneDocument() {
    if (!pdfDoc_ || !pageParser_) return nullptr;
    if (!getFileName()) setFileName("");
    std::unique_ptr<woxDocument> document = beginDocument(false, 1);
    documentCount_ = 1;

    if (getSettings().isImmediatePageWrite()) {
        if (std::unique_ptr<woxPDFPage> page = parsePage(++pageNumber_)) {
            releaseRasterData(*page);
            document->addPage(std::move(page), 0);
        }
        setParserStatus(ParserStatus::PageComplete);
        return document;
    }
    try {
        while (std::unique_ptr<woxPDFPage> page = parsePage(++pageNumber_)) {
            releaseRasterData(*page);
            document->addPage(std::move(page), 0);
        }
    } catch (woxException* thrown) {
        if (thrown->is(InfoId::EndOfSpool) || thrown->is(InfoId::RequestedPagesParsed)) document_ = std::move(document);
        throw;
    }
    return document;
}

std::unique_ptr<woxDocument> woxPDFDocumentParser::parseSinglePageDocument() {
    if (!pdfDoc_ || !pageParser_) return nullptr;
    std::unique_ptr<woxDocument> document = beginDocument(false, static_cast<uint32_t>(++documentCount_));
    if (std::unique_ptr<woxPDFPage> page = parsePage(++pageNumber_)) {
        releaseRasterData(*page);
        document->addPage(std::move(page), 0);
    }
    setParserStatus(ParserStatus::PageComplete);
    return document;
}

std::unique_ptr<woxDocument> woxPDFDocumentParser::parseSFDocument() {
    if (!pdfDoc_ || !pageParser_) return nullptr;
    const woxIni& ini = getSettings();
    if (ini.getEndDocumentID() > 0 && documentCount_ >= ini.getEndDocumentID()) {
        pendingPage_.reset();
        throwMessage(InfoId::RequestedDocumentsParsed);
    }
    woxGlobalDSPool::getSingleton()->getGlobalAFPIndex()->setDocIndexList(nullptr);

    // Held as the parser's own at once, so that the pages that end by an exception are answered.
    document_ = beginDocument(true, static_cast<uint32_t>(++documentCount_));
    woxDocument& document = *document_;
    woxSFMethodsFactory* script = getSFMethodsFactory();
    if (script && !document.isInitialized()) {
        script->initializeDoc(&document);
        document.setInitialize(true);
    }
    if (pendingPage_) {
        retrieveCurrentDocIndex(&document);
        woxPage* page = document.addPage(std::move(pendingPage_), 0);
        writeAtOnce(document, page);
    }

    try {
        for (bool ended = false; !ended;) {
            std::unique_ptr<woxPDFPage> page = parsePage(++pageNumber_);
            if (!page) continue;
            woxPDFPage* parsed = page.get();
            const int pagesBefore = document.getPageCount();
            const int answer = addSFPage(document, std::move(page));
            const bool appended = document.getPageCount() > pagesBefore;
            if (answer == woxPageDisposition::kGoesOn || answer == woxPageDisposition::kEndsDocument) {
                retrieveCurrentDocIndex(&document);
                if (appended) writeAtOnce(document, parsed);
            }
            ended = answer == woxPageDisposition::kBeginsNext || answer == woxPageDisposition::kEndsDocument;
        }
    } catch (woxException* thrown) {
        if (endsPages(*thrown)) retrieveCurrentDocIndex(&document);
        throw;
    }
    if (ini.getStartDocumentID() > 0 && ini.getStartDocumentID() > documentCount_) document.deleteAllPages();
    if (getParserStatus() != ParserStatus::DocumentEnded) setParserStatus(ParserStatus::DocumentComplete);
    return std::move(document_);
}

int woxPDFDocumentParser::addSFPage(woxDocument& document, std::unique_ptr<woxPDFPage> page) {
    if (!page) return -1;
    woxSFMethodsFactory* script = getSFMethodsFactory();
    if (!script) return woxPageDisposition::kGoesOn;
    const int answer = script->skarvel();
    script->finalizePage();
    pendingPage_.reset();

    const woxPageDisposition disposition = woxPageDisposition::of(answer);
    const woxPageDisposition::Result result = disposition.resultFor(document.getPageCount() > 0);
    if (!disposition.kept) return result;

    page->bindScriptIncludedRes(getSettings());
    releaseRasterData(*page);
    if (result == woxPageDisposition::kBeginsNext) {
        pendingPage_ = std::move(page);
    } else {
        document.addPage(std::move(page), 0);
    }
    return result;
}

// ---- Pages

std::unique_ptr<woxPDFPage> woxPDFDocumentParser::parsePage(long pageNumber) {
    if (!pageParser_ || pageNumber <= 0) return nullptr;
    if (pageNumber > getPageCount() && !checkPageCount()) throwMessage(InfoId::EndOfSpool, getFileName());

    const woxIni& ini = getSettings();
    const int startPage = ini.getStartPageId();
    if ((ini.getPageParseCount() >= 0 && pageNumber > ini.getPageParseCount()) ||
        (ini.getEndPageId() > 0 && pageNumber > ini.getEndPageId())) {
        throwMessage(InfoId::RequestedPagesParsed);
    }
    const bool skipped = startPage > 0 && pageNumber < startPage;
    const bool announced = ini.getStartDocumentID() > 0 ? documentCount_ >= ini.getStartDocumentID() - 1 : !skipped;
    if (announced) {
        const std::string text = "Parsing Page " + std::to_string(pageNumber) + "\n";
        if (!ini.isQuiet()) std::fputs(text.c_str(), stderr);
        if (getLogStream() && getLogStream()->wants(kPageLog)) getLogStream()->logInfo("%s", text.c_str());
    }
    if (skipped) return nullptr;

    // What the library says while it makes the page belongs to the page.
    const unsigned warningsBefore = warningCount;
    const woxPDFContentLoss losses;
    // The library looks for a page that it cannot find again each time it is asked, with its messages.
    Catalog* catalog = pdfDoc_ ? pdfDoc_->getCatalog() : nullptr;
    Page* source = catalog ? catalog->getPage(static_cast<int>(pageNumber)) : nullptr;
    letGoOfPagesMadeUpTo(pageNumber);
    if (!checkPageBox(pageNumber, source)) return nullptr;
    if (source && formFields_) checkFormSetUp(pageNumber, *source);
    std::unique_ptr<woxPDFPage> page = source && drawsWithoutObjects(*source) ? pageParser_->frame(pageNumber, *source)
                                                                              : pageParser_->parse(pageNumber);
    if (device_) setUnsupportedObjectCount(getUnsupportedObjectCount() + device_->takeUnsupportedObjectCount());
    if (errorState.triggered) {
        page.reset();
        const std::string location = "PDFDoc->displayPages( " + std::to_string(pageNumber) + " )";
        throwLibraryError(errorState.code, errorState.message.c_str(), location.c_str());
    }
    const int leftOut = getUnsupportedObjectCount();
    checkPageDrawn(pageNumber, page.get(), warningsBefore);
    if (getUnsupportedObjectCount() == leftOut) losses.report(*this, pageNumber);
    if (page) {
        page->bind(getSettings());
        checkTextKept(pageNumber, *page);
    }
    return page;
}

namespace {

/// Whether a box of the page, in points, makes a page at least one unit wide and high at the resolution.
bool hasArea(const PDFRectangle& box, double resolution) {
    const double units = resolution / 72.0;
    return (box.x2 - box.x1) * units >= 1.0 && (box.y2 - box.y1) * units >= 1.0;
}

}  // namespace

// The library draws a page in its crop box, clipped to its media box. Where the two do not overlap, or the crop box has
// no area, the page has no size, and no output can make a page of it: the page is drawn in its media box instead, as
// readers show it, or left out where that too has no area.
bool woxPDFDocumentParser::checkPageBox(long pageNumber, Page* page) {
    if (!page) return true;
    const auto resolution = static_cast<double>(getSettings().getIPSPageResolution());
    const PDFRectangle& crop = *page->getCropBox();
    const PDFRectangle& media = *page->getMediaBox();
    if (hasArea(crop, resolution)) return true;
    incUnsupportedObjectCount();
    if (!hasArea(media, resolution)) {
        warnLineAndLog(LogFlag::InputWarnings,
                       "Warning! Page %ld of the PDF is left out: neither its crop box [%g %g %g %g] nor its media box "
                       "[%g %g %g %g] has an area",
                       pageNumber, crop.x1, crop.y1, crop.x2, crop.y2, media.x1, media.y1, media.x2, media.y2);
        return false;
    }
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! Page %ld of the PDF is drawn in its media box [%g %g %g %g]: its crop box [%g %g %g %g] "
                   "within it has no area",
                   pageNumber, media.x1, media.y1, media.x2, media.y2, crop.x1, crop.y1, crop.x2, crop.y2);
    // The page's attributes belong to the library's page, which every later drawing of the page reads again.
    const_cast<PDFRectangle&>(crop) = media;
    return true;
}

void woxPDFDocumentParser::checkFormSetUp(long pageNumber, Page& page) {
    std::string reason;
    {
        // What the library says of the annotations it says again when it reads them itself.
        const HeldMessages held;
        reason = formFields_->prepare(page);
    }
    if (reason.empty()) return;
    incUnsupportedObjectCount();
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! Page %ld of the PDF is drawn without its annotations and form fields: %s", pageNumber,
                   reason.c_str());
}

// The library reports a page it cannot read, or a content stream it cannot decode, only as a warning, and draws
// nothing: the page would come out blank as if converted.
void woxPDFDocumentParser::checkPageDrawn(long pageNumber, const woxPDFPage* page, unsigned warningsBefore) {
    Catalog* catalog = pdfDoc_ ? pdfDoc_->getCatalog() : nullptr;
    const bool readable = catalog && catalog->getPage(static_cast<int>(pageNumber));
    const bool blank = !page || !page->getObjectList() || page->getObjectList()->getCount() == 0;
    if (readable && !(blank && warningCount != warningsBefore)) return;
    incUnsupportedObjectCount();
    const bool warned = warningCount != warningsBefore && !lastMessage.empty();
    const char* reason = warned ? lastMessage.c_str() : "the page tree does not hold it";
    if (!readable) {
        warnLineAndLog(LogFlag::InputWarnings, "Warning! Page %ld of the PDF cannot be read and is left blank: %s",
                       pageNumber, reason);
    } else {
        warnLineAndLog(LogFlag::InputWarnings, "Warning! Page %ld of the PDF is left blank after a library error: %s",
                       pageNumber, reason);
    }
}

void woxPDFDocumentParser::checkTextKept(long pageNumber, const woxPDFPage& page) {
    const woxIni& ini = getSettings();
    const OutputFormat format = ini.getOutputFormat();
    // Page images show such text as the page does, ASCII output takes every text as it stands, and HTML output
    // writes every text as a span of its own.
    if (!ini.isCodedOutput() || isRasterOutput(format) || format == OutputFormat::ASCII ||
        format == OutputFormat::HTML) {
        return;
    }
    // PDF output keeps most such text searchable over the image.
    const auto drawnInImage = [pdf = isPDFOutput(format)](const woxGraphicObject* object) {
        return object && object->getType() == GraphObjectType::Text && object->hasTobeRasterized() &&
               !object->isSuppressed() && hasLetters(*static_cast<const woxTextObject*>(object)) &&
               !(pdf && woxPDFPage::isKeptOverPageImage(*static_cast<const woxTextObject*>(object)));
    };
    const woxLinkedList<woxGraphicObject>* objects = page.getObjectList();
    if (!objects || std::ranges::none_of(*objects, drawnInImage)) return;
    incUnsupportedObjectCount();
    if (std::exchange(textInImagesSaid_, true)) return;
    warnLineAndLog(LogFlag::InputWarnings,
                   "Warning! Page %ld holds text over a part that is drawn as an image, which takes the text in: "
                   "searching and copying will not find its words",
                   pageNumber);
}
