#include "core/Parser/AFPParser/Resources/woxPSEGParser.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResGOCA.h"
#include "core/DataStructures/Resources/woxResPSEG.h"
#include "core/Parser/AFPParser/Barcode/woxBarcodeParser.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "core/Parser/AFPParser/Image/woxImImageParser.h"
#include "core/Parser/AFPParser/Image/woxIocaParser.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxPSEGParser, PSEGParser, DS_PSEG_PARSER);

void woxPSEGParser::initialize() {
    prepare(objectType::PageSegment, settings().getPageSegExtension());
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
            return addImageList(*woxGlobalDSPool::getSingleton()->getImImageParser()->parse(&field));
        case FieldId::BeginGraphicsObject: return beginGraphicObject();
        case FieldId::BeginImageObject:
            return addImage(woxGlobalDSPool::getSingleton()->getIocaParser()->parse(&field));
        case FieldId::BeginBarCodeObject: return skipBarCode(field);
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
    woxGocaParser& parser = *woxGlobalDSPool::getSingleton()->getGOCAParser();
    parser.setSFIBlock(&field());
    const std::unique_ptr<woxRes> graphics = parser.parse(getResName(), woxResLocation::Inline, nullptr);
    if (graphics) segment().appendObjectList(static_cast<woxResGOCA&>(*graphics).getObjectList());
}

namespace {

/// Whether an output draws the objects of a page segment, where AFP output of the full architecture copies the
/// segment as the input has it and ASCII output draws no bar codes.
bool drawsSegmentObjects(const woxIni& ini) {
    const char* level = orEmpty(ini.getAFPComplianceLevel());
    const bool copiesSegments = !equalsIgnoringCase(level, "modcais1") && !equalsIgnoringCase(level, "modcais2") &&
                                !ini.isAFPOutputTransformPSEGImages();
    OutputFormat drawing = ini.getOutputFormat() & ~OutputFormat::ASCII;
    if (copiesSegments) drawing &= ~OutputFormat::AFP;
    return drawing != OutputFormat{};
}

}  // namespace

// Segments of other producers hold bar codes too. They cannot yet be placed where the segment is included, so the
// object is read past whole, and the run tells of it and does not look complete.
void woxPSEGParser::skipBarCode(woxStructuredField& begin) {
    const std::unique_ptr<woxBarcodeObject> barcode =
        woxGlobalDSPool::getSingleton()->getBarcodeParser()->parse(&begin);
    if (!drawsSegmentObjects(settings())) return;
    warnLineAndLog(LogFlag::General, "Warning! Page segment %s: a bar code object is not drawn",
                   orEmpty(segment().getName()));
    theResources().countUndrawnObject();
}

void woxPSEGParser::addImageList(woxLinkedList<woxImageObject>& images) {
    for (std::unique_ptr<woxImageObject>& image : woxImImageParser::takeImages(images)) addImage(std::move(image));
}

void woxPSEGParser::addImage(std::unique_ptr<woxImageObject> image) {
    if (!image) return;
    image->setInline(false);
    segment().setColorDepth(image->getColorDepth());
    segment().addObject(std::move(image));
}
