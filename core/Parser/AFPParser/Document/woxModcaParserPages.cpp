#include <algorithm>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUnits.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/Document/woxOverlayParser.h"
#include "core/Parser/AFPParser/Document/woxPageParser.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr int kNotSet = woxMedia::kNoMediumOffset;
constexpr long kLargestMediumInches = 22;
/// The indentation of an overlay's lines in the log, when it stands in a resource group.
constexpr int kResourceLevel = 2;

woxGlobalDSPool& pool() {
    return *woxGlobalDSPool::getSingleton();
}

bool isSet(tagSIZE pair) {
    return pair.cx != kNotSet && pair.cy != kNotSet;
}

/// The sheet that a medium map or a form definition describes.
struct Medium {
    tagSIZE size;
    float scale = 0;  ///< from its units to those of the page
    bool fromMap = false;

    long scaled(long value) const { return saturatingCast<long>(static_cast<float>(value) * scale); }
};

Medium applyMediumMap(woxMediumMap& map, std::vector<std::unique_ptr<woxPtocaPage>>& pages) {
    woxPtocaPage& page = *pages.front();
    woxLinkedList<woxPage> sheet(false);
    sheet.add(&page);
    map.apply(&page, &sheet);
    for (woxPage* added : sheet) {
        if (added != &page) pages.emplace_back(static_cast<woxPtocaPage*>(added));
    }

    const float units = map.getUnitsPerInch();
    if (units <= 0) return {.size = {}, .fromMap = true};
    return {{map.getXmSize(), map.getYmSize()}, page.getResolution() / units, true};
}

Medium applyFormDef(woxPtocaPage& page) {
    const woxFormDefParser& form = *pool().getFormDefParser();
    const tagSIZE offset = form.getPageOffset();
    const auto units = static_cast<float>(unitsPerInch(form.getXmBase(), form.getXmUnits()));
    if (!isSet(offset) || units <= 0) return {};

    const Medium medium{{form.getXmSize(), form.getYmSize()}, page.getResolution() / units};
    page.setMediumOffsetPosition(static_cast<int>(medium.scaled(offset.cx)),
                                 static_cast<int>(medium.scaled(offset.cy)));
    return medium;
}

/// `result` comes with what the page before on this sheet got, and stays so where nothing tells the size.
void setMediumExtent(woxPtocaPage& page, const Medium& medium, tagSIZE& result) {
    const long width = std::max(medium.scaled(medium.size.cx), page.getMediumSize().cx);
    const long height = std::max(medium.scaled(medium.size.cy), page.getMediumSize().cy);
    const long limit = kLargestMediumInches * page.getResolution();
    const tagSIZE offset = page.getMediumOffsetPosition();
    const tagSIZE covered{offset.cx + page.getWidth(), offset.cy + page.getHeight()};

    if (width > 0 && height > 0 && width <= limit && height <= limit) {
        result = {width, height};
        if (isSet(offset)) result = {std::max(width, covered.cx), std::max(height, covered.cy)};
    } else if (width == 0 && height == 0 && isSet(medium.size) && medium.fromMap) {
        if (isSet(offset)) result = covered;
    } else {
        return;
    }
    page.setMediumWidth(static_cast<float>(result.cx));
    page.setMediumHeight(static_cast<float>(result.cy));
}

std::unique_ptr<woxPtocaPage> pageOfSize(const woxResOverlay& overlay, const woxIni& settings) {
    auto page = std::make_unique<woxPtocaPage>(settings);
    page->setName(overlay.getName());
    page->setUnitBase(overlay.getUnitBase());
    page->setResolution(overlay.getResolution());
    page->setSize(overlay.getSize());
    page->setPresentationSize(overlay.getPresentationSize());
    return page;
}

}  // namespace

// ---- Pages

bool woxModcaParser::countPage(const char* kind) {
    setPageCount(getPageCount() + 1);
    checkUserReqPages();

    const bool wanted = getPageCount() >= settings().getStartPageId();
    if (wanted && documentCount_ + 1 >= settings().getStartDocumentID()) {
        printUnlessQuiet("Parsing %s %ld\n", kind, getPageCount());
    }
    logLine(LogFlag::General, "Parsing %s %ld\n", kind, getPageCount());
    return wanted;
}

woxModcaParser::PageList woxModcaParser::pageParser() {
    const std::string operation = isTracing() ? formatText("pageParser(%ld)", getPageCount() + 1) : "";
    woxTraceScope trace("ModcaParser", operation.c_str());
    if (!countPage("Page")) {
        trace.endAs("End1");
        skipPage();
        return {};
    }

    trace.endAs("End2");
    unfinished_ = ErrorId::MissingEndPage;
    std::unique_ptr<woxPtocaPage> page = pool().getPageParser()->readPage(&field());
    setMediumMapInvoked(false);
    PageList pages = getQualifiedPages(std::move(page));
    unfinished_.reset();
    return pages;
}

woxModcaParser::PageList woxModcaParser::overlayParser() {
    const woxTraceScope trace("ModcaParser", "overlayParser");
    if (!countPage("Overlay")) {
        skipOverlay();
        return {};
    }

    const long offset = pmIOStream->getCurrentFileOffset() - documentOffset_;
    woxResOverlay* overlay = readOverlay();
    if (!overlay) return {};

    std::unique_ptr<woxPtocaPage> page = pageOfSize(*overlay, settings());
    page->setPageOffset(offset);
    if (getSFMethodsFactory()) getSFMethodsFactory()->initializePage(page.get());

    // Not by name alone: the registry would answer with the first overlay of that name.
    auto entry = std::make_unique<woxIncludedRes>(_woxFloatPoint{}, overlay, overlay->getName(), overlay->getType());
    entry->setContainerType(woxGraphicObject::MediaType::Page);
    page->addInclRes(std::move(entry));
    page->bindContentOf(*overlay, settings());
    return getQualifiedPages(std::move(page));
}

woxResOverlay* woxModcaParser::readOverlay() {
    woxOverlayParser& parser = *pool().getOverlayParser();
    const woxScopeExit restoreLevel([&] { parser.setLevelToShift(kResourceLevel); });
    parser.setLevelToShift(0);

    unfinished_ = ErrorId::MissingEndOverlay;
    std::unique_ptr<woxRes> overlay = parser.parse(&field());
    if (isSFIFound(FoundField::EndOverlay)) unfinished_.reset();
    if (!overlay) {
        // A page is missing, and the exit status must show that.
        incUnsupportedObjectCount();
        return nullptr;
    }

    if (isNullOrEmpty(overlay->getName())) overlay->setName(getUniqueOvlId().c_str());
    overlay->setPhysicalName(overlay->getName());
    overlay->setFound(true);
    return static_cast<woxResOverlay*>(theResources().add(std::move(overlay)));
}

void woxModcaParser::skipPage() {
    setSFIFound(FoundField::BeginPage);
    resetSFIFound(FoundField::EndPage);
    unfinished_ = ErrorId::MissingEndPage;
    skipFieldsThrough(FieldId::EndPage);
    unfinished_.reset();
    setSFIFound(FoundField::EndPage);
}

void woxModcaParser::skipOverlay() {
    setSFIFound(FoundField::BeginOverlay);
    resetSFIFound(FoundField::EndOverlay);
    unfinished_ = ErrorId::MissingEndOverlay;
    skipFieldsThrough(FieldId::EndOverlay);
    unfinished_.reset();
    setSFIFound(FoundField::EndOverlay);
}

woxModcaParser::PageList woxModcaParser::getQualifiedPages(std::unique_ptr<woxPtocaPage> page) {
    PageList pages;
    woxPtocaPage& front = *pages.emplace_back(std::move(page));
    front.setParseId(static_cast<uint32_t>(getPageCount()));
    if (!activeMediumMap_) activateMediumMap(getActiveMedMapName());
    front.setActiveMediumMapName(getActiveMedMapName());

    const Medium medium = activeMediumMap_ ? applyMediumMap(*activeMediumMap_, pages) : applyFormDef(front);
    tagSIZE extent;
    for (const std::unique_ptr<woxPtocaPage>& side : pages) {
        side->bind(settings());
        setMediumExtent(*side, medium, extent);
    }

    if (settings().isSkipPage() && settings().getSkipObjSize() != 0 && front.isEmpty(settings())) {
        // Its index goes with it, or the next page of that name would get it.
        checkPageIndexed(front);
        return {};
    }
    return pages;
}

// ---- Page groups

void woxModcaParser::beginPageGroup() {
    const long offset = pmIOStream->getCurrentFileOffset() - documentOffset_;
    const std::string name = readAndLogName("BNG", "Begin Named Page Group");
    // Without triplets the group has no other name and asks for no medium map, whatever an earlier field said.
    std::string qualifiedName;
    std::string mediumMap;
    if (!field().unreadBytes().empty()) {
        triplets().resetMediumMapName();
        const woxTripletParser& found =
            readOptionalTriplets(TripletMask::CharacterSetId | TripletMask::Name | TripletMask::Comment);
        qualifiedName = orEmpty(found.getReplaceFirstGID());
        mediumMap = found.getMediumMapName();
        forgetTripletNames();
    }
    if (++pageGroupDepth_ == 1) {
        pageGroupName_ = qualifiedName.empty() ? name.c_str() : qualifiedName.c_str();
        pageGroupOffset_ = offset;
    }
    setSFIFound(FoundField::BeginPageGroup);
    resetSFIFound(FoundField::EndPageGroup);
    changeMediumMap(mediumMap.c_str());
}

void woxModcaParser::endPageGroup() {
    const woxTraceScope trace("ModcaParser", "endPageGroup");
    readNamedField("ENG", "End Named Page Group", TripletMask::Name);
    if (--pageGroupDepth_ <= 0) closePageGroups();
    setSFIFound(FoundField::EndPageGroup);
}

void woxModcaParser::closePageGroups() {
    pageGroupDepth_ = 0;
    pageGroupName_.reset();
    pageGroupOffset_ = 0;
    currentIndex_ = nullptr;
}

// ---- Medium maps

void woxModcaParser::invokeMediumMap() {
    const woxTraceScope trace("ModcaParser", "invokeMediumMap");
    activateMediumMap(readNamedField("IMM", "Invoke Medium Map", TripletMask::CharacterSetId).c_str());
    setMediumMapInvoked(true);
}

void woxModcaParser::changeMediumMap(const char* name) {
    if (isNullOrEmpty(name)) return;
    if (!activeMediumMap_ || !equalsIgnoringCase(orEmpty(activeMediumMap_->getName()), name)) activateMediumMap(name);
}

void woxModcaParser::activateMediumMap(const char* name) {
    if (!name) return;
    // The name may be the triplet parser's, which reading a form definition overwrites.
    const std::string wanted = name;
    setActiveMedMapName(wanted.c_str());
    woxMediumMap* map = theResources().getMediumMap(wanted.c_str());
    if (!map) return;

    setActiveMediumMap(map);
    map->formMMCOverlayList();
    map->resetMMPageNr();
}

void woxModcaParser::setActiveMediumMap(woxMediumMap* map) {
    activeMediumMap_ = map;
    if (map) map->resetLastCopyCount();
}
