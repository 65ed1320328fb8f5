#include "core/Parser/MMDParser/woxMMDDataParser.h"

#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLinkedList.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxMMDPage.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/LPDParser/woxSpoolFileType.h"
#include "core/Parser/woxPageDisposition.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Page/ActiveEnvironmentGroup.h"
#include "deplibs/wox/libafp/PageDef/DataMap.h"

namespace afp = wox::afp;

WOX_POOL_SETTER(woxMMDDataParser, MMDDocumentParser, DS_MMD_DOCUMENT_PARSER);

woxMMDDataParser* woxGlobalDSPool::getMMDDocumentParser() {
    if (!slots_[DS_MMD_DOCUMENT_PARSER]) {
        std::unique_ptr<woxMMDDataParser> parser = createMMDDataParser(*getIni());
        if (!parser) return nullptr;
        store(DS_MMD_DOCUMENT_PARSER, std::move(parser));
    }
    return find<woxMMDDataParser>(DS_MMD_DOCUMENT_PARSER);
}

namespace {

constexpr uint32_t kNextPageId = 0;

bool sameName(const char* first, const char* second) {
    return equalsIgnoringCase(orEmpty(first), orEmpty(second));
}

bool returnsEachPage(const woxIni& settings) {
    return settings.getOPFileCreationMode() == FileCreationMode::PAGE || settings.isImmediatePageWrite();
}

}  // namespace

std::unique_ptr<woxMMDDataParser> createMMDDataParser(const woxIni& settings) {
    using CarriageControl = woxSpoolFileType::CarriageControlType;
    if (!settings.isSectionLoaded(IniSection::SpoolFileType)) return nullptr;
    const woxSpoolFileType* type = woxGlobalDSPool::getSingleton()->getSpoolFileType();
    switch (type ? type->getType() : CarriageControl::ASA) {
    case CarriageControl::MachineCode: return std::make_unique<woxMMDMachineCodeDataParser>(settings);
    case CarriageControl::SiemensMachineCode: return std::make_unique<woxMMDSiemensMachineCodeDataParser>(settings);
    case CarriageControl::ASCII:
    case CarriageControl::SCS:
    case CarriageControl::IBM1403:
    case CarriageControl::IBMPrinter: return nullptr;
    default: return std::make_unique<woxMMDASADataParser>(settings);
    }
}

woxMMDDataParser::woxMMDDataParser(const woxIni& settings) : woxDataParser(settings) {}

woxMMDDataParser::~woxMMDDataParser() = default;

// Documents

void woxMMDDataParser::parseDocument() {
    setMediumMapInvoked(false);
    const int lastDocument = settings().getEndDocumentID();
    if (lastDocument > 0 && getDocumentCount() >= lastDocument) {
        heldPages_.clear();
        currentDocument_.reset();
        throwMessage(InfoId::RequestedDocumentsParsed);
    }
    createNewDocument();
    addPageList(std::exchange(heldPages_, {}));
    prepareFormatter();

    const bool eachPage = returnsEachPage(settings());
    for (std::unique_ptr<woxMMDPage> page = nextPage(); page; page = nextPage()) {
        if (skipPage(getPageCount())) continue;
        page->setParseId(static_cast<uint32_t>(getPageCount()));
        PageList pages = applyMediumMap(std::move(page));
        if (getSFMethodsFactory()) {
            const int result = addSFPageList(std::move(pages));
            if (result == woxPageDisposition::kBeginsNext || result == woxPageDisposition::kEndsDocument) {
                setParserStatus(ParserStatus::DocumentComplete);
                retrieveCurrentDocIndex(currentDocument_.get());
                return;
            }
        } else {
            addPageList(std::move(pages));
        }
        if (eachPage) {
            setParserStatus(ParserStatus::PageComplete);
            return;
        }
    }
}

void woxMMDDataParser::prepareFormatter() {
    if (!formatter_) {
        formatter_ = createFormatter();
        if (!formatter_) throw "Unable to allocate Formatter at MMD Data Parser";
        formatter_->setLineHasTRC(hasTRC());
        formatter_->setASCIIData(isASCII());
        formatter_->initCarriageControlValueArray(ccValues_);
        formatter_->setCodePageRef(isASCII() ? nullptr : getCodePage());
    }
    if (activeDataMap_) return;
    woxResPageDef* definition = pageDefinition();
    if (!definition) {
        // Nothing can place the lines: say which page definition is missing rather than fail on the first page.
        const char* named = settings().getPageDefFile();
        if (isNullOrEmpty(named)) throwMessage(ErrorId::InvalidParameter, "Settings", "PagedefFilename", "null");
        throwMessage(ErrorId::RequiredResourceNotFound, named, "PageDef");
    }
    activeDataMap_ = definition->getFirstDataMap();
    formatter_->setActiveDataMap(activeDataMap_);
}

woxResPageDef* woxMMDDataParser::pageDefinition() {
    if (!pageDefinition_) pageDefinition_ = theResources().getResPageDef();
    return pageDefinition_;
}

woxMMDDataParser::PageList woxMMDDataParser::applyMediumMap(std::unique_ptr<woxMMDPage> page) {
    woxMediumMap* map = nullptr;
    if (sameName(page->getActiveMediumMapName(), invokedMediumMapName_.c_str())) {
        map = activeMediumMap_;
    } else if (!isNullOrEmpty(page->getActiveMediumMapName())) {
        map = theResources().getMediumMap(page->getActiveMediumMapName());
    }

    PageList pages;
    woxLinkedList<woxPage> applied(false);
    applied.add(page.get());
    woxPage* front = page.get();
    pages.push_back(std::move(page));
    if (map) map->apply(front, &applied);
    // What the map added, such as the constant back of a sheet, is ours now.
    for (woxPage* added : applied) {
        if (added != front) pages.emplace_back(added);
    }
    return pages;
}

void woxMMDDataParser::addPageList(PageList pages) {
    for (std::unique_ptr<woxPage>& page : pages) {
        if (!page) continue;
        page->getMedia().bind(settings());
        currentDocument_->addPage(std::move(page), kNextPageId);
    }
}

int woxMMDDataParser::addSFPageList(PageList pages) {
    woxSFMethodsFactory& script = *getSFMethodsFactory();
    int result = woxPageDisposition::kGoesOn;
    const auto keep = [&](std::unique_ptr<woxPage> page) {
        auto& media = page->getMedia();
        media.bindScriptIncludedRes(settings());
        media.bindTextObjects(settings());
        if (result == woxPageDisposition::kBeginsNext) {
            heldPages_.push_back(std::move(page));
        } else {
            currentDocument_->addPage(std::move(page), kNextPageId);
        }
    };

    for (std::unique_ptr<woxPage>& page : pages) {
        page->getMedia().bind(settings());
        if (page->isConstantBack()) {
            if (auto* ips = dynamic_cast<woxIPSPage*>(page.get())) script.initializePage(ips);
        }
        const woxPageDisposition answer = woxPageDisposition::ofBits(script.skarvel());
        script.finalizePage();

        if (!answer.kept) {
            logText(LogFlag::General, "\t\tIgnored page -- ");
            logText(LogFlag::General, "\n");
            page.reset();
        }
        if (answer.endsBefore) {
            const bool documentHasPages = currentDocument_->getPageCount() > 0;
            if (documentHasPages) result = woxPageDisposition::kBeginsNext;
            if (page) keep(std::move(page));
        } else if (answer.endsAfter) {
            if (page) keep(std::move(page));
            result = woxPageDisposition::kEndsDocument;
        } else if (page) {
            keep(std::move(page));
        }
    }
    return result;
}

// Pages

std::unique_ptr<woxMMDPage> woxMMDDataParser::nextPage() {
    if (pendingEnd_) throw pendingEnd_.release();
    if (!pmIOStream || !formatter_ || !activeDataMap_) throw kNoDataMap;

    std::unique_ptr<woxMMDPage> page = startPage();
    try {
        readPage(*page);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!error->isEndOfInput() && !error->is(InfoId::ReadBeyondBounds)) throw error.release();
        pendingEnd_ = std::move(error);
    } catch (const char*) {
        throw;
    } catch (...) {
        throwMessage(ErrorId::Unknown);
    }

    woxGlobalNOP& nops = *woxGlobalDSPool::getSingleton()->getGlobalNOP();
    if (nops.getList()) page->setBeforePageNopList(nops.resetListToNull());
    return page;
}

std::unique_ptr<woxMMDPage> woxMMDDataParser::startPage() {
    firstByte_ = 0;
    currentField_ = nullptr;
    setPageCount(getPageCount() + 1);
    logCCPShortFormDetails_ = true;
    checkUserReqPages();
    if (!isQuiet() && !skipPage(getPageCount())) printUnlessQuiet("Parsing Page %ld\n", getPageCount());
    logLine(LogFlag::General, "Parsing Page %ld\n", getPageCount());

    auto page = std::make_unique<woxMMDPage>(settings());
    page->setName(std::to_string(getPageCount()).c_str());
    page->setParseId(static_cast<uint32_t>(getPageCount()));
    if (!invokedMediumMapName_.empty()) page->setActiveMediumMapName(invokedMediumMapName_.c_str());
    page->setMediumMapInvoked(isMediumMapInvoked());
    setMediumMapInvoked(false);
    return page;
}

void woxMMDDataParser::readPage(woxMMDPage& page) {
    const int subpage = preparePage(page);
    ReadObject next = readNextObject();
    if (next.kind == ObjectKind::None) {
        if (getPageCount() == 1 && lineCount_ == 0) refuseInputWithoutRecords();
        throwMessage(InfoId::EndOfSpool, orEmpty(pmIOStream->getName()));
    }
    for (; next.kind != ObjectKind::None; next = readNextObject()) {
        if (next.kind == ObjectKind::Field) {
            if (next.field && readPageField(*next.field, page)) return;
        } else if (readPageLine(*next.line, page, subpage)) {
            return;
        }
    }
}

int woxMMDDataParser::preparePage(woxMMDPage& page) {
    if (pageDefinition_) pageDefinition_->reset();
    formatter_->initNewPage();

    int ccpResult = -1;
    afp::CCPRepeatingGroup* group = nullptr;
    if (carriedLine_) applyCCP(carriedLine_->bytes(), nextLineDescriptor(), &page, ccpResult, group);
    const afp::LineDescriptor* first = nextLineDescriptor();
    const int subpage = first ? first->getSuppageId() : 0;
    if (theLog().isLevelAll() && ccpResult == 0) {
        logLine(LogFlag::All, "\tNone of the conditions matched, using current Data Map and Medium Map\n");
        logLine(LogFlag::All, "\tDataMap=%s MediumMap=%s SubPageId=%d\n",
                activeDataMap_ && activeDataMap_->getName() ? activeDataMap_->getName() : "null",
                activeMediumMap_ && activeMediumMap_->getName() ? activeMediumMap_->getName() : "null", subpage);
    }

    setPageSizeAndResolution(&page, activeDataMap_);
    formatter_->setActivePage(&page);
    if (woxSFMethodsFactory* script = getSFMethodsFactory()) script->initializePage(&page);

    lineCount_ = 0;
    if (const std::unique_ptr<_woxDataLine> carried = std::move(carriedLine_)) {
        ++lineCount_;
        requireDataMap();
        formatLine(carried->bytes());
        if (group) doCCPAction(group, true, &page);
    }
    return subpage;
}

bool woxMMDDataParser::readPageField(woxStructuredField& field, woxMMDPage& page) {
    if (processStructuredFields(&field, &page) == 1 && pageHasObjects(page)) return true;
    if (!invokedMediumMapName_.empty()) page.setActiveMediumMapName(invokedMediumMapName_.c_str());
    page.setMediumMapInvoked(isMediumMapInvoked());
    setMediumMapInvoked(false);
    return false;
}

bool woxMMDDataParser::readPageLine(_woxDataLine& line, woxMMDPage& page, int subpage) {
    const auto carry = [&] {
        carriedLine_ = std::make_unique<_woxDataLine>(std::move(line));
        line.consume();
        return true;
    };
    if (isNewPage(&line) && pageHasObjects(page)) return carry();
    const afp::LineDescriptor* descriptor = nextLineDescriptor();
    if (descriptor && isEndPage(&line, descriptor) == 1 && pageHasObjects(page)) return carry();
    // A match acts once, for the line that was evaluated.
    int ccpResult = -1;
    afp::CCPRepeatingGroup* group = nullptr;
    if (descriptor) applyCCP(line.bytes(), descriptor, &page, ccpResult, group);
    if (descriptor && descriptor->getSuppageId() != subpage) {
        logLine(LogFlag::General, "\tNew SubPageIdd:%d", descriptor->getSuppageId());
        return carry();
    }
    requireDataMap();
    formatLine(line.bytes());
    line.consume();
    if (group) doCCPAction(group, true, &page);
    return false;
}

afp::LineDescriptor* woxMMDDataParser::nextLineDescriptor() const {
    return activeDataMap_ ? activeDataMap_->getLineDescriptor(formatter_->getNextLineDescriptorNr()) : nullptr;
}

void woxMMDDataParser::requireDataMap() const {
    // A data map that an Invoke Data Map or a condition took away leaves nothing to place the line with.
    if (!activeDataMap_) throw kNoDataMap;
}

bool woxMMDDataParser::pageHasObjects(const woxMMDPage& page) const {
    const auto* objects = page.getObjectList();
    const auto* includes = page.getInclResList();
    return (objects && !objects->isEmpty()) || (includes && !includes->isEmpty());
}

void woxMMDDataParser::formatLine(woxByteSpan record) {
    if (record.empty() || !formatter_) return;
    logLine(LogFlag::General, "Processing Line: %d\n", lineCount_);
    formatter_->format(record);
}

void woxMMDDataParser::setPageSizeAndResolution(woxMMDPage* page, const afp::DataMap* map) {
    const afp::ActiveEnvironmentGroup* environment = map ? map->getActiveEnvironmentGroup() : nullptr;
    const afp::PageDescriptor* descriptor = environment ? environment->getPageDescriptor() : nullptr;
    if (!page || !descriptor) return;
    page->setUnitBase(descriptor->getXUnitBase() == 0 ? unitBase::TenInches : unitBase::TenCentimetres);
    page->setResolution(static_cast<uint16_t>(descriptor->getXUnits() / 10));
    page->setSize(descriptor->getXExtent(), descriptor->getYExtent());
}
