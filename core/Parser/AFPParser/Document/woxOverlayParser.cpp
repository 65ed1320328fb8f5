#include "core/Parser/AFPParser/Document/woxOverlayParser.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/Parser/AFPParser/Document/woxAEGParser.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/Text/woxPresentationTextParser.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxOverlayParser, OverlayParser, DS_OVERLAY_PARSER);

namespace {

woxGlobalDSPool& pool() {
    return *woxGlobalDSPool::getSingleton();
}

/// An overlay in a resource file is read without a document parser, which then has nothing to note.
void noteInDocument(FoundField seen, FoundField unseen = FoundField::None) {
    if (!pool().isInstanceCreated(woxGlobalDSPool::DS_MODCA_PARSER)) return;
    theModcaParser().setSFIFound(seen);
    theModcaParser().resetSFIFound(unseen);
}

/// Where the last text that was read ended, in this overlay or before it.
std::optional<_woxFloatPoint> lastTextPosition() {
    if (!pool().isInstanceCreated(woxGlobalDSPool::DS_PRESENTATION_TEXT_PARSER)) return std::nullopt;
    const _woxFloatPoint position = pool().getPresentationTextParser()->getLastAbsolutePosition();
    if (position.x <= 0 || position.y <= 0) return std::nullopt;
    return _woxFloatPoint{std::trunc(position.x), std::trunc(position.y)};
}

}  // namespace

void woxOverlayParser::initialize() {
    prepare(objectType::Overlay, settings().getOverLayExtension());
}

std::unique_ptr<woxRes> woxOverlayParser::parse(const char* name, ResLocation location, const char* physicalName) {
    woxTraceScope trace("OverlayParser", "parse(Overloaded)");
    std::unique_ptr<woxRes> overlay = readResource(name, location, physicalName, [this] {
        if (readBeginField()) parseOverlay();
    });
    if (!overlay) {
        trace.dismiss();
        return nullptr;
    }
    overlay->setPhysicalName(getResPhysicalName());
    return overlay;
}

std::unique_ptr<woxRes> woxOverlayParser::parse(woxStructuredField* beginField) {
    woxTraceScope trace("OverlayParser", "parse");
    setResLocation(ResLocation::Inline);
    initialize();
    setSFIBlock(beginField);
    std::unique_ptr<woxRes> overlay = finishResource([this, beginField] {
        if (isSFTypeMatching(beginField->getSFTypeID())) {
            parseOverlay();
        } else {
            unknownSFIId(beginField->getSFTypeID());
        }
    });
    if (!overlay) trace.dismiss();
    return overlay;
}

woxResOverlay& woxOverlayParser::overlay() const {
    return static_cast<woxResOverlay&>(*resource_);
}

void woxOverlayParser::parseOverlay() {
    const woxTraceScope trace("OverlayParser", "parseOverlay");
    const woxScopeExit forgetConditions([this] { textConditions_.reset(); });
    beginResource<woxResOverlay>();
    beginOverlay();
    readFieldsThrough(FieldId::EndOverlay, [this](woxStructuredField& next) { readField(next); });
}

void woxOverlayParser::readField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::BeginIMImage: return addImImage(overlay(), field);
    case FieldId::BeginObjectContainer: return parseObjectContainer(&overlay(), &field);
    case FieldId::BeginPresentationText: return addPresentationText(overlay(), field, textConditions_.get());
    case FieldId::BeginGraphicsObject: return beginGraphicObject();
    case FieldId::BeginActiveEnvironmentGroup: return activeEnvironmentGroup();
    case FieldId::BeginBarCodeObject: return addBarCodeObject(overlay(), field);
    case FieldId::BeginImageObject: return addIocaImage(overlay(), field);
    case FieldId::EndOverlay: return endOverlay();
    case FieldId::IncludePageOverlay: return includePageOverlay();
    case FieldId::IncludePageSegment: return includePageSegment();
    case FieldId::IncludeObject: return includeObject();
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxOverlayParser::beginOverlay() {
    const woxTraceScope trace("OverlayParser", "beginOverlay");
    const std::string name = readAndLogName("BMO", "Begin Overlay");
    // One that was asked for by name keeps that name.
    if (isNullOrEmpty(overlay().getName())) overlay().setName(name.c_str());
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(TripletMask::BeginObject);
        forgetTripletNames();
    }
    noteInDocument(FoundField::BeginOverlay, FoundField::EndOverlay);
}

void woxOverlayParser::endOverlay() {
    const woxTraceScope trace("OverlayParser", "endOverlay");
    readNamedField("EMO", "End Overlay", TripletMask::Name);
    noteInDocument(FoundField::EndOverlay);
}

void woxOverlayParser::activeEnvironmentGroup() {
    woxAEGParser& group = *pool().getAEGParser();
    group.parse(&overlay(), &field());
    textConditions_ = group.getTextCondition();
}

void woxOverlayParser::beginGraphicObject() {
    logLine(LogFlag::Fields, "GOCA : Graphic Object in overlay ");
    addGraphicsObject(overlay(), field());
}

// MO:DCA lets an overlay include another, placed in the including overlay's own coordinates.
void woxOverlayParser::includePageOverlay() {
    const std::string name = readAndLogName("IPO", "Include Page Overlay");
    const int x = readSignedIncludeOffset(field());
    const int y = readSignedIncludeOffset(field());
    logLine(LogFlag::Detail, "Include Overlay at Position: %d,%d (0x%x, 0x%x)", x, y, x, y);
    // The newer form of the field has an orientation after the offsets, which the page does not take either.
    constexpr size_t kOrientationSize = 2;
    if (field().unreadBytes().size() >= kOrientationSize) field().getShort();
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(TripletMask::CharacterSetId | TripletMask::Name | TripletMask::ResourceUsage);
        forgetTripletNames();
    }
    includeOn(overlay(), woxRes::ResType::Overlay, name, {static_cast<float>(x), static_cast<float>(y)});
}

void woxOverlayParser::includePageSegment() {
    const std::string name = readAndLogName("IPS", "Include Page Segment");
    const int x = readIncludeOffset(field());
    const int y = readIncludeOffset(field());
    logLine(LogFlag::Detail, "Include Page Segment at Position: (0x%x, 0x%x) ", x, y);
    _woxFloatPoint position{static_cast<float>(x), static_cast<float>(y)};
    if (x == kDefaultOffset && y == kDefaultOffset) position = lastTextPosition().value_or(position);

    if (field().getAvailableBytes() > kTripletHeaderSize) {
        readOptionalTriplets(TripletMask::CharacterSetId | TripletMask::PositionMigration);
        forgetTripletNames();
    }
    includeOn(overlay(), woxRes::ResType::PageSegment, name, position);
}

void woxOverlayParser::includeObject() {
    std::optional<woxObjectInclude> include = readIncludeObject(*this, TripletMask::None);
    if (!include) return;
    switch (include->kind) {
    case woxMedia::IncludeKind::PageSegment:
    case woxMedia::IncludeKind::ObjectContainer: break;
    case woxMedia::IncludeKind::Image:
        // Its area is measured in these units, as on a page.
        passAreaUnits(*include);
        break;
    case woxMedia::IncludeKind::Graphics:
    case woxMedia::IncludeKind::Barcode: return reportUndrawnInclude(*include);
    default: return;
    }
    includeOn(overlay(), std::move(include->entry));
}
