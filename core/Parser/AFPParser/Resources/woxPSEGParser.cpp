#include "core/Parser/AFPParser/Resources/woxPSEGParser.h"

#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "core/DataStructures/woxGlobalDSPool.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "deplibs/wox/common/woxNotBuilt.h"

WOX_POOL_SERVICE(woxPSEGParser, PSEGParser, DS_PSEG_PARSER);

void woxPSEGParser::initialize() {
    prepare(objectType::PageSegment, theIni().getPageSegExtension());
}

bool woxPSEGParser::isSFTypeMatching(unsigned int typeId) const {
    return typeId == typeIdOf(FieldId::BeginPageSegment);
}

std::unique_ptr<woxRes> woxPSEGParser::parse(const char* name, ResLocation location, const char* physicalName) {
    return readResource(name, location, physicalName, [this] {
        if (readBeginField()) parsePSEG();
    });
}

woxResPSEG& woxPSEGParser::segment() const {
    return static_cast<woxResPSEG&>(*resource_);
}

void woxPSEGParser::parsePSEG() {
    beginResource<woxResPSEG>();
    beginPageSegment();
    readFieldsThrough(FieldId::EndPageSegment, [this](woxStructuredField& field) {
        switch (field.id()) {
        case FieldId::BeginIMImage:
            // TODO(afp-content): the pool's woxImImageParser reads the object, each image of its list goes to addImage.
            throwNotBuilt("Reading IM images");
        case FieldId::BeginGraphicsObject: return beginGraphicObject();
        case FieldId::BeginImageObject:
            // TODO(afp-content): the pool's woxIocaParser reads the object, and its image goes to addImage.
            throwNotBuilt("Reading IOCA images");
        case FieldId::EndPageSegment: return endPageSegment();
        default: return unknownSFIId(field.getSFTypeID());
        }
    });
}

void woxPSEGParser::beginPageSegment() {
    const std::string name = readAndLogName("BPS", "Begin Page Segment");
    if (isNullOrEmpty(segment().getName())) segment().setName(name.c_str());
    constexpr int kShortestTriplet = 3;
    if (field().getAvailableBytes() >= kShortestTriplet) {
        using enum TripletMask;
        readOptionalTriplets(CharacterSetId | TimeStamp | Checksum | OriginId | Comment);
        forgetTripletNames();
    }
}

void woxPSEGParser::endPageSegment() {
    readAndLogName("EPS", "End Page Segment");
}

void woxPSEGParser::beginGraphicObject() {
    writeLog("GOCA : Graphic Object in page segment ");
    // TODO(afp-content): give the pool's woxGocaParser this field, parse it inline under the resource name, and move
    // the objects of the graphics resource it gives, in their order, into the page segment.
    throwNotBuilt("Reading graphics objects");
}

void woxPSEGParser::addImage(std::unique_ptr<woxImageObject> image) {
    if (!image) return;
    image->setInline(false);
    segment().setColorDepth(image->getColorDepth());
    segment().addObject(std::move(image));
}
