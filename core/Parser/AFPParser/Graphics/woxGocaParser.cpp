#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxAEGParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"

WOX_POOL_CONFIGURED_SERVICE(woxGocaParser, GOCAParser, DS_GOCA_PARSER);

namespace {

constexpr int kBeginGraphicsType = 0xA8BB;
constexpr int kObjectAreaRGLength = 23;
constexpr int kMappingRGLength = 5;

}  // namespace

woxGocaParser::woxGocaParser(woxIni& settings) : woxResParser(settings), imageSpool_(settings) {}
woxGocaParser::~woxGocaParser() = default;

bool woxGocaParser::isSFTypeMatching(unsigned int typeId) const {
    return typeId == kBeginGraphicsType;
}

woxResGOCA& woxGocaParser::resource() const {
    return static_cast<woxResGOCA&>(*resource_);
}

void woxGocaParser::initialize() {
    segment_ = false;
    prolog_ = false;
    objectX_ = 0;
    objectY_ = 0;
    xOrientation_ = 0;
    yOrientation_ = 90;
    areaSize_ = {};
    window_ = {};
    imageResolution_ = 0;
    orderCount_ = 0;
    undrawnFigures_ = 0;
    defaults_ = {};
    setColorSpecSpace(woxColorSpace::SOCA);
    setToDefaults();
    objectStart_ = current_;
    position_ = {};
    lastEnd_.reset();
    area_.reset();
    image_.reset();
    imageRows_ = 0;
    imageSpool_.clear();
    resource_.reset();
    setResName(nullptr);
    setResPhysicalName(nullptr);
    const float factor = settings().getGOCALineWidthFactor();
    lineWidthFactor_ = factor > 0 ? factor : kDefaultLineWidthFactor;
    graphicsData_.reset();
}

std::unique_ptr<woxRes> woxGocaParser::parse(const char* name, ResLocation location, const char* physicalName) {
    const woxTraceScope trace("GocaParser", "parse", DevTestLevel::ContentTrace);
    setResLocation(location);
    initialize();
    setObjectType(objectType::Graphics);
    setResName(name);
    setResPhysicalName(physicalName ? physicalName : name);

    resource_ = std::make_unique<woxResGOCA>(getResName());
    resource_->setPhysicalName(getResPhysicalName());
    // However the object ends, nothing of it stays for the next: no open area or image, and no spill file.
    const woxScopeExit forget([this] {
        area_.reset();
        image_.reset();
        imageSpool_.clear();
        graphicsData_.reset();
    });

    beginGraphicObject();
    readFieldsThrough(FieldId::EndGraphicsObject, [this](woxStructuredField& next) { readField(next); });
    return std::move(resource_);
}

void woxGocaParser::readField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::GraphicsDataDescriptor: return graphicsDataDescriptor();
    case FieldId::BeginObjectEnvironmentGroup: return objectEnvironmentGroup();
    case FieldId::GraphicsData: return graphicsData();
    case FieldId::EndGraphicsObject: return endOfData();
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxGocaParser::beginGraphicObject() {
    const woxTraceScope trace("GocaParser", "beginGraphicObject");
    const bool named = field().getAvailableBytes() >= kFieldNameSize;
    const std::string name = readNamedField("BGR", "Begin Graphics Object", TripletMask::BeginObject);
    if (named) resource().setName(name.c_str());
}

void woxGocaParser::graphicsData() {
    logStructuredField("GAD", "Graphic Data");
    if (!graphicsData_) graphicsData_.emplace();
    const woxByteSpan data = field().getBytes();
    graphicsData_->add(woxBytes(data.begin(), data.end()));
}

void woxGocaParser::endOfData() {
    woxStructuredField* end = getCurSFIBlock();
    std::optional<tagWOX_DATA_BUFFER_LIST> collected = std::exchange(graphicsData_, std::nullopt);
    if (collected) parseGraphicsDataCollection(&*collected);
    reportUndrawnContent();
    setSFIBlock(end);
    endGraphicObject();
}

void woxGocaParser::reportUndrawnContent() {
    woxGlobalRes& resources = theResources();
    if (area_) {
        resources.countUndrawnObject();
        warnLineAndLog(LogFlag::Detail, "Warning! Area without End Area dropped");
    }
    if (image_) {
        resources.countUndrawnObject();
        warnLineAndLog(LogFlag::Detail, "Warning! Image without End Image dropped");
    }
    if (undrawnFigures_ > 0) {
        resources.countUndrawnObject();
        warnLineAndLog(LogFlag::Detail, "Warning! Graphics object %s: drawing orders not drawn: %d",
                       orEmpty(getResName()), undrawnFigures_);
    }
}

void woxGocaParser::endGraphicObject() {
    const std::string name = readFieldName(field());
    if (theLog().isLevelAll()) theLog().logInfo("GOCA Order Count=%d", orderCount_);
    logStructuredField("EGR", "End Graphics Object", name.c_str());
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(TripletMask::Name);
        forgetTripletNames();
    }
}

// The object environment group

void woxGocaParser::objectEnvironmentGroup() {
    readNamedField("BOG", "Begin Object Enviroment Group", TripletMask::CharacterSetId | TripletMask::Comment);
    readFieldsThrough(FieldId::EndObjectEnvironmentGroup,
                      [this](woxStructuredField& next) { readEnvironmentField(next); });
}

void woxGocaParser::readEnvironmentField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::ObjectAreaDescriptor: return objectAreaDescriptor();
    case FieldId::ObjectAreaPosition: return objectAreaPosition();
    case FieldId::MapGraphicsObject: return mapGraphicsObject();
    case FieldId::MapCodedFont: return mapCodedFont();
    case FieldId::GraphicsDataDescriptor: return graphicsDataDescriptor();
    case FieldId::EndObjectEnvironmentGroup: readAndLogName("EOG", "End Object Enviroment Group"); return;
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxGocaParser::mapCodedFont() {
    // The fonts it maps belong to the graphics object. Its character strings read their code page as they are parsed,
    // so the fonts are bound at once, as the page binds its own at the end of its environment.
    woxGlobalDSPool::getSingleton()->getAEGParser()->parseMapCodedFont(&resource(), &field());
    resource().bindMappedRes(settings());
}

void woxGocaParser::warnMissingTriplet() const {
    warnLineAndLog(LogFlag::Detail, "Warning! Missing mandatory triplet. (at 0x%lx )",
                   pmIOStream ? pmIOStream->getCurrentFileOffset() : 0L);
}

void woxGocaParser::objectAreaDescriptor() {
    logStructuredField("OBD", "Object Area Descriptor");
    if (field().unreadBytes().empty()) return warnMissingTriplet();

    const woxTripletParser& area = readTriplets(TripletMask::ObjectArea, TripletMask::Background);
    resource().setResolution(static_cast<uint16_t>(area.getObjectResolution()));
    areaSize_ = area.getObjectSize();
    resource().setSize(areaSize_);
    window_.right = static_cast<int>(areaSize_.cx);
    window_.top = static_cast<int>(areaSize_.cy);
    setPPDefColor(area.getColorSpecValue());
    setPPDefColorSpace(area.getColorSpecSpace());
}

void woxGocaParser::objectAreaPosition() {
    logStructuredField("OBP", "Object Area Position");
    woxByteReader data(field().getBytes());
    const bool detail = logWants(LogFlag::Detail);

    const uint8_t positionId = data.u8();
    if (detail) theLog().logInfo("Object area position ID : %d (0x%x)", positionId, positionId);
    if (const uint8_t length = data.u8(); length != kObjectAreaRGLength && detail) {
        theLog().logInfo("Warning! Invalid RG length (0x%02x)", length);
    }
    // Offsets have three bytes, of which only the low two count.
    data.skip(1);
    objectX_ = data.s16();
    data.skip(1);
    objectY_ = data.s16();

    const uint16_t xCode = data.u16();
    xOrientation_ = getAngleInDegress(xCode);
    if (xOrientation_ == kIllegalAngle && detail) {
        theLog().logInfo("Warning! Illegal value for object area's X axis rotation: %d", xCode);
    }
    const uint16_t yCode = data.u16();
    yOrientation_ = getAngleInDegress(yCode);
    if (yOrientation_ == kIllegalAngle) {
        if (detail) theLog().logInfo("Warning! Illegal value for object area's Y axis rotation : %d", yCode);
        // The Y axis is the X axis turned a quarter; some producers write 360 for an area turned 270.
        if (xOrientation_ != kIllegalAngle) yOrientation_ = (xOrientation_ + 90) % 360;
    }
    if (data.u8() != 0) warnLineAndLog(LogFlag::Detail, "Warning! Reseved bytes not equal to 0x00");

    data.skip(1);
    const int16_t contentX = data.s16();
    data.skip(1);
    const int16_t contentY = data.s16();
    const uint16_t contentXOrientation = data.u16();
    const uint16_t contentYOrientation = data.u16();
    const uint8_t referenceSystem = data.u8();
    if (detail) {
        theLog().logInfo("X axis origin of the object area : %ld", objectX_);
        theLog().logInfo("Y axis origin of the object area : %ld", objectY_);
        theLog().logInfo("X axis origin for object content : %d", contentX);
        theLog().logInfo("Y axis origin for object content : %d", contentY);
        theLog().logInfo("Object content's X axis rotation : 0x%04X", contentXOrientation);
        theLog().logInfo("Object content's Y axis rotation : 0x%04X", contentYOrientation);
        theLog().logInfo("Reference coordinate system : %d", referenceSystem);
    }
    resource().setIncludePos({static_cast<float>(objectX_), static_cast<float>(objectY_)});
}

void woxGocaParser::mapGraphicsObject() {
    logStructuredField("MGO", "Map Graphics Object");
    if (field().unreadBytes().empty()) return warnMissingTriplet();

    const uint16_t length = field().getShort();
    if (length != kMappingRGLength) {
        warnLineAndLog(LogFlag::Detail, "Warning! Invalid RG length (0x%x)", length);
    } else {
        logLine(LogFlag::Detail, "RG Length : %d", length);
    }
    resource().setMappingOption(readTriplets(TripletMask::MappingOption, TripletMask::None).getMappingOption());
}
