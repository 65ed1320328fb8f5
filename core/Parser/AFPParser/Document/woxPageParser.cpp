#include "core/Parser/AFPParser/Document/woxPageParser.h"

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxPageTextList.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Resources/woxGlobalNOP.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxAEGParser.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "core/Parser/AFPParser/Image/woxImImageParser.h"
#include "core/Parser/AFPParser/Image/woxIocaParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxHandles.h"

WOX_POOL_CONFIGURED_SERVICE(woxPageParser, PageParser, DS_PAGE_PARSER);

namespace {

woxGlobalDSPool& pool() {
    return *woxGlobalDSPool::getSingleton();
}

bool writesAfp(const woxIni& settings) {
    return hasAny(settings.getOutputFormat(), OutputFormat::AFP);
}

void logOverlayOrientation(uint16_t orientation) {
    const int degrees = woxAFPParser::getAngleInDegress(orientation);
    if (degrees == woxAFPParser::kIllegalAngle) {
        if (logWants(LogFlag::Detail))
            warnAndLog(LogFlag::Detail, "Illegal Overlay X Axis Rotation Value : %d\n", orientation);
        return;
    }
    logLine(LogFlag::Detail, "Overlay's X axis Orientation : %d degrees", degrees);
}

}  // namespace

woxPageParser::woxPageParser(const woxIni& settings) : woxAFPParser(settings) {}
woxPageParser::~woxPageParser() = default;

void woxPageParser::noOperation() {
    if (auto data = readNoOperation()) keepNoOperation(std::move(*data));
}

void woxPageParser::initialize() {
    page_.reset();
    textConditions_.reset();
    fontMaps_.clear();
    scriptHasPage_ = false;
    ++pageCount_;
}

std::unique_ptr<woxPtocaPage> woxPageParser::readPage(woxStructuredField* beginField) {
    const woxTraceScope trace("PageParser", "readPage");
    initialize();
    woxScopeExit forgetPage([this] {
        page_.reset();
        textConditions_.reset();
    });

    page_ = std::make_unique<woxPtocaPage>(settings());
    page_->setMediumMapInvoked(theModcaParser().isMediumMapInvoked());
    addUserTexts();
    setSFIBlock(beginField);
    beginPage();
    readFieldsThrough(FieldId::EndPage, [this](woxStructuredField& next) { readField(next); });
    // Also where End Page is missing or cut short.
    page_->bindIncludedRes(settings());

    if (!scriptHasPage_) initializePageForScript();
    textConditions_.reset();
    page_->setBeforePageNopList(pool().getGlobalNOP()->resetListToNull());
    forgetPage.dismiss();
    return std::move(page_);
}

void woxPageParser::addUserTexts() {
    if (!pool().isInstanceCreated(woxGlobalDSPool::DS_PAGE_TEXT_LIST)) return;
    woxPageTextList& texts = *pool().getPageTextList();
    const long number = theModcaParser().getPageCount();
    if (_woxUserText* own = texts.getUserText(static_cast<int>(number))) {
        page_->setCustomObjectsList(own->takeObjectList());
    }
    page_->setCustomMediaObjectsList(number % 2 != 0 ? texts.getEveryPageAndEveryOddPageObjectsList()
                                                     : texts.getEveryPageAndEveryEvenPageObjectsList());
}

void woxPageParser::readField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::TagLogicalElement: return parseTagLogicalElement();
    case FieldId::BeginIMImage: return parseImImage();
    case FieldId::BeginObjectContainer:
        return writesAfp(settings()) ? readObjectContainer(page_.get(), &field)
                                     : parseObjectContainer(page_.get(), &field);
    case FieldId::BeginPresentationText: return addPresentationText(*page_, field, textConditions_.get());
    case FieldId::BeginGraphicsObject:
        return writesAfp(settings()) ? readGraphicsObject(page_.get(), &field, fontMaps_) : parseGraphicsObject();
    case FieldId::BeginActiveEnvironmentGroup: return activeEnvironmentGroup();
    case FieldId::BeginBarCodeObject:
        return writesAfp(settings()) ? readBarCodeObject(page_.get(), &field, fontMaps_)
                                     : addBarCodeObject(*page_, field);
    case FieldId::BeginImageObject: return parseIocaImage();
    case FieldId::EndPage: return endPage();
    case FieldId::IncludePageSegment: return includePageSegment();
    case FieldId::IncludeObject: return includeObject();
    case FieldId::IncludePageOverlay: return includePageOverlay();
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxPageParser::beginPage() {
    woxModcaParser& document = theModcaParser();
    const long offset = pmIOStream->getCurrentFileOffset() - document.getCurrentDocOffset();
    const std::string name = readFieldName(field());
    page_->setName(name.c_str());
    page_->setPageOffset(offset);
    page_->setPageGroupName(document.getCurrentPageGroupName());
    page_->setPageGroupOffset(document.getCurrentPageGroupOffset());
    logStructuredField("BPG", "Begin Page ", name.c_str());
    ++level_;

    std::string mediumMap;
    if (!field().unreadBytes().empty()) {
        using enum TripletMask;
        triplets().resetMediumMapName();
        woxTripletParser& found = readOptionalTriplets(CharacterSetId | Name | Comment | PagePositionInformation);
        found.setResourceName(nullptr);
        if (found.getReplaceFirstGID()) page_->setName(found.getReplaceFirstGID());
        found.setReplaceFirstGID(nullptr);
        mediumMap = found.getMediumMapName();
    }
    document.setSFIFound(FoundField::BeginPage);
    document.resetSFIFound(FoundField::EndPage);
    document.changeMediumMap(mediumMap.c_str());
}

void woxPageParser::endPage() {
    const std::string name = readFieldName(field());
    --level_;
    logStructuredField("EPG", "End Page", name.c_str());
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(TripletMask::Name);
        forgetTripletNames();
    }
    theModcaParser().setSFIFound(FoundField::EndPage);
}

void woxPageParser::activeEnvironmentGroup() {
    woxAEGParser& group = *pool().getAEGParser();
    group.parse(page_.get(), &field());
    textConditions_ = group.getTextCondition();
    fontMaps_ = group.takeMapCodedFontFields();
    page_->bindMappedRes(settings());
    initializePageForScript();
}

void woxPageParser::initializePageForScript() {
    if (!scriptFactory_ || scriptHasPage_) return;
    scriptFactory_->initializePage(page_.get());
    scriptHasPage_ = true;
}

// Objects

void woxPageParser::parseImImage() {
    woxImImageParser& parser = *woxGlobalDSPool::getSingleton()->getImImageParser();
    parser.setPPDefColor(getPPDefColor());
    parser.setPPDefColorSpace(getPPDefColorSpace());
    parser.setPageResolution(page_->getResolution());
    const auto images = parser.parse(&field());
    // The list owns its images, so for this customer they go with it.
    if (!settings().isCustomer("HOLM_ROSTEN")) addImageList(*images);
    setPPDefColor(parser.getPPDefColor());
    setPPDefColorSpace(parser.getPPDefColorSpace());
}

void woxPageParser::addImageList(woxLinkedList<woxImageObject>& images) {
    for (std::unique_ptr<woxImageObject>& image : woxImImageParser::takeImages(images)) {
        if (!image) continue;
        image->setInline(true);
        page_->addObject(std::move(image));
    }
}

void woxPageParser::parseIocaImage() {
    woxIocaParser& parser = *woxGlobalDSPool::getSingleton()->getIocaParser();
    parser.setPPDefColor(getPPDefColor());
    parser.setPPDefColorSpace(getPPDefColorSpace());
    if (std::unique_ptr<woxImageObject> image = parser.parse(&field())) {
        page_->setColorDepth(image->getColorDepth());
        image->setInline(true);
        page_->addObject(std::move(image));
    }
    setPPDefColor(parser.getPPDefColor());
    setPPDefColorSpace(parser.getColorSpecSpace());
}

void woxPageParser::parseGraphicsObject() {
    logLine(LogFlag::Any, "GOCA : Graphic Object in Page");
    woxGocaParser& parser = *woxGlobalDSPool::getSingleton()->getGOCAParser();
    parser.setInPageParse(true);
    const woxScopeExit outOfPage([&parser] { parser.setInPageParse(false); });
    addGraphicsObject(*page_, field());
}

// Includes

void woxPageParser::includePageOverlay() {
    const std::string name = readAndLogName("IPO", "Include Page Overlay");
    const int x = readSignedIncludeOffset(field());
    const int y = readSignedIncludeOffset(field());
    logLine(LogFlag::Detail, "Include Overlay at Position: %d,%d (0x%x, 0x%x)", x, y, x, y);
    // The older short form of this field ends after the offsets; its overlay is upright.
    constexpr size_t kOrientationSize = 2;
    logOverlayOrientation(field().unreadBytes().size() >= kOrientationSize ? field().getShort() : 0);
    if (!field().unreadBytes().empty()) {
        using enum TripletMask;
        readOptionalTriplets(CharacterSetId | Name | OverlayConditionalProcessing | ResourceUsage);
        forgetTripletNames();
    }
    includeOn(*page_, woxRes::ResType::Overlay, name, {static_cast<float>(x), static_cast<float>(y)});
}

void woxPageParser::includePageSegment() {
    const std::string name = readAndLogName("IPS", "Include Page Segment");
    const int x = readSignedIncludeOffset(field());
    const int y = readSignedIncludeOffset(field());
    logLine(LogFlag::Detail, "Include Page Segment at Position: %d, %d (0x%x, 0x%x) ", x, y, x, y);
    if (field().getAvailableBytes() > kTripletHeaderSize) {
        readOptionalTriplets(TripletMask::CharacterSetId | TripletMask::PositionMigration);
        forgetTripletNames();
    }
    includeOn(*page_, woxRes::ResType::PageSegment, name, {static_cast<float>(x), static_cast<float>(y)});
}

void woxPageParser::includeObject() {
    std::optional<woxObjectInclude> include = readIncludeObject(*this, TripletMask::ObjectOffset);
    if (!include) return;

    switch (include->kind) {
    case woxMedia::IncludeKind::PageSegment: break;
    case woxMedia::IncludeKind::ObjectContainer:
        include->entry->setObjectOffset(include->objectOffset);
        [[fallthrough]];
    case woxMedia::IncludeKind::Image: passAreaUnits(*include); break;
    case woxMedia::IncludeKind::Graphics:
    case woxMedia::IncludeKind::Barcode: return reportUndrawnInclude(*include);
    default: return;
    }
    includeOn(*page_, std::move(include->entry));
}

// Indexes

void woxPageParser::parseTagLogicalElement() {
    page_->incrementTLECount(1);
    std::unique_ptr<woxAttributeElement> attribute = readTagLogicalElement();
    if (!attribute) return;

    woxGlobalAFPIndex& indexes = *pool().getGlobalAFPIndex();
    woxPagePageGroupIndex* entry = indexes.getAFPIndex(page_->getPageOffset());
    if (!entry) entry = indexes.getAFPIndex(page_->getName(), ObjectType::Page);
    if (entry) {
        if (page_->getTLECount() == 1) page_->setIndexed(true);
        entry->addAttribute(std::move(attribute), true);
        return;
    }
    auto created = std::make_unique<woxPagePageGroupIndex>(page_->getName(), ObjectType::Page);
    created->addAttribute(std::move(attribute), false);
    indexes.addAFPIndex(std::move(created));
}
