#include "core/Parser/AFPParser/Image/woxIocaParser.h"

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxIocaParser, IocaParser, DS_IOCA_PARSER);

namespace {

constexpr uint8_t kObjectAreaRGLength = 23;
constexpr uint16_t kMappingRGLength = 5;

/// The self-defining fields of an Image Data Descriptor that are read.
enum class SelfDefiningField : uint8_t { SetBilevelImageColor = 0xF6, FunctionSetIdentification = 0xF7 };
/// The first byte of a self-defining field whose id has two bytes, and whose length has two too.
constexpr uint8_t kExtendedFieldPrefix = 0xFE;

const char* functionSetLine(uint8_t functionSet) {
    switch (functionSet) {
    case 0: return "IOCA Function Set (FS00-Standalone) : %02d";
    case 10: return "IOCA Function Set (FS10-Presentation Level, not tiled) : %02d";
    case 11: return "IOCA Function Set (FS11-Presentation Level, not tiled) : %02d";
    case 20: return "IOCA Function Set (FS20-Library/Resource) : %02d";
    case 40: return "IOCA Function Set (FS40-Presentation Level, tiled) : %02d";
    case 42: return "IOCA Function Set (FS42-Presentation Level, tiled) : %02d";
    case 45: return "IOCA Function Set (FS45-Presentation Level, tiled) : %02d";
    default: return nullptr;
    }
}

}  // namespace

woxIocaParser::~woxIocaParser() = default;

void woxIocaParser::initialize() {
    data_.clear();
    image_.reset();
}

std::unique_ptr<woxImageObject> woxIocaParser::parse(woxStructuredField* beginImage) {
    const woxTraceScope trace("IocaParser", "parse", DevTestLevel::ContentTrace);
    initialize();
    image_ = std::make_unique<woxImageObject>(settings());
    image_->setImageType(WOXIMG_IMGTYPE::Ioca);
    setSFIBlock(beginImage);
    const woxScopeExit forget([this] { data_.clear(); });

    beginImageObject();
    readFieldsThrough(FieldId::EndImageObject, [this](woxStructuredField& next) { readField(next); });
    return std::move(image_);
}

void woxIocaParser::readField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::BeginObjectEnvironmentGroup: return objectEnvironmentGroup();
    case FieldId::ImagePictureData: return imagePictureData();
    case FieldId::EndImageObject: return endImageObject();
    default: return unknownSFIId(field.getSFTypeID());
    }
}

uint64_t woxIocaParser::offsetOf(const woxByteReader& data) const {
    return static_cast<uint64_t>(field().getOffsetInFile()) + kFieldIntroducerSize + data.offset();
}

void woxIocaParser::beginImageObject() {
    const std::string name = readAndLogName("BIM", "Begin Image Object");
    if (!name.empty()) image_->setImgName(name.c_str());
    image_->setUniqueImgName(woxUtils::getUniqueImageId().c_str());
    if (field().unreadBytes().empty()) return;

    readOptionalTriplets(TripletMask::BeginObject);
    image_->setActualImgName(triplets().getReplaceFirstGID());
    forgetTripletNames();
}

void woxIocaParser::endImageObject() {
    const std::string name = readFieldName(field());
    if (logWants(LogFlag::Fields)) {
        logStructuredField("EIM", "End Image Object", name.c_str());
        const char* begun = image_->getImgName();
        if (!name.empty() && !equalsIgnoringCase(begun, name.c_str())) {
            theLog().logInfo("Warning! Mismatch between image Begin SFI name (%s) and End SFI name (%s)",
                             orEmpty(begun), name.c_str());
        }
    }
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(TripletMask::Name);
        forgetTripletNames();
    }
    image_->setData(data_.take());
}

// The object environment group

void woxIocaParser::objectEnvironmentGroup() {
    readNamedField("BOG", "Begin Object Enviroment Group", TripletMask::CharacterSetId | TripletMask::Comment);
    readFieldsThrough(FieldId::EndObjectEnvironmentGroup,
                      [this](woxStructuredField& next) { readEnvironmentField(next); });
}

void woxIocaParser::readEnvironmentField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::ObjectAreaDescriptor: return objectAreaDescriptor();
    case FieldId::ObjectAreaPosition: return objectAreaPosition();
    case FieldId::MapImageObject: return mapImageObject();
    case FieldId::ImageDataDescriptor: return imageDataDescriptor();
    case FieldId::EndObjectEnvironmentGroup: readAndLogName("EOG", "End Object Enviroment Group"); return;
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxIocaParser::objectAreaDescriptor() {
    logStructuredField("OBD", "Object Area Descriptor");
    if (field().unreadBytes().empty()) {
        const long offset = pmIOStream ? pmIOStream->getCurrentFileOffset() : 0;
        warnAndLogAs(LogFlag::Detail, "Warning! Missing Mandatory Triplet. (at %ld (0x%lx) )\n",
                     "Warning! Missing Mandatory Triplet. (at %ld 0x%lx )", offset, offset);
        return;
    }

    const woxTripletParser& area = readTriplets(TripletMask::ObjectArea, TripletMask::Background);
    const auto resolution = static_cast<uint16_t>(area.getObjectResolution());
    image_->setUnitsPerInch(resolution);
    image_->setXUnitsPerInch(resolution);
    image_->setYUnitsPerInch(resolution);
    image_->setDescriptorPosition(area.getDescriptorPosition());
    image_->setXUnitBase(area.getXUnitBase());
    image_->setYUnitBase(area.getYUnitBase());
    image_->setXUnit(area.getXUnit());
    image_->setYUnit(area.getYUnit());
    image_->setSizeType(area.getSizeType());
    image_->setSize(area.getObjectSize());
    image_->setForeColor(static_cast<long>(area.getColorSpecValue()));
    image_->setFGColorSpace(area.getColorSpecSpace());
    image_->setColorPercentage(area.getColorPercentage());
    image_->setShadingPercentage(area.getShadingPercentage());
    setPPDefColor(area.getColorSpecValue());
    setPPDefColorSpace(area.getColorSpecSpace());
}

void woxIocaParser::objectAreaPosition() {
    logStructuredField("OBP", "Object Area Position");
    woxByteReader data(field().getBytes());
    readAreaPosition(data);
    readContentPosition(data);
    const uint8_t referenceSystem = data.u8();
    image_->setRefCoordinateSystem(referenceSystem);
    if (logWants(LogFlag::Detail)) theLog().logInfo("Reference coordinate system (RefCSys) : %d", referenceSystem);
}

void woxIocaParser::readAreaPosition(woxByteReader& data) {
    const bool detail = logWants(LogFlag::Detail);
    woxLogStream& log = theLog();
    const uint8_t positionId = data.u8();
    image_->setOAPosID(positionId);
    if (detail) log.logInfo("Object area position ID : %d (0x%x)", positionId, positionId);
    if (data.u8() != kObjectAreaRGLength && detail) log.logInfo("Warning! RG Length not equal to 23");

    // An offset has three bytes, of which the low two count.
    data.skip(1);
    const int16_t x = data.s16();
    data.skip(1);
    const int16_t y = data.s16();
    image_->setAbsoluteXPos(x);
    image_->setAbsoluteYPos(y);
    if (detail) {
        log.logInfo("X axis origin of the object area (XoaOset) : %d (0x%x)", x, static_cast<uint16_t>(x));
        log.logInfo("Y axis origin of the object area (YoaOset) : %d (0x%x)", y, static_cast<uint16_t>(y));
    }
    if (const int degrees = readOrientation(data, "object area's X axis rotation (XoaOrent) : %d degrees",
                                            "Warning! Illegal Value for object area's X axis rotation: %d");
        degrees != kIllegalAngle) {
        image_->setIAxisRot(static_cast<uint16_t>(degrees));
    }
    if (const int degrees = readOrientation(data, "object area's Y axis rotation (YoaOrent) : %d degrees",
                                            "Warning! Illegal Value for object area's Y axis rotation : %d");
        degrees != kIllegalAngle) {
        image_->setBAxisRot(static_cast<uint16_t>(degrees));
    }
    if (data.u8() != 0) warnLineAndLog(LogFlag::Detail, "Warning! Reseved bytes not equal to 0x00");
}

void woxIocaParser::readContentPosition(woxByteReader& data) {
    data.skip(1);
    const int16_t contentX = data.s16();
    data.skip(1);
    const int16_t contentY = data.s16();
    image_->setXocaOset(contentX);
    image_->setYocaOset(contentY);
    if (logWants(LogFlag::Detail)) {
        theLog().logInfo("X axis origin for object content (XocaOset): %d (0x%x)", contentX,
                         static_cast<uint16_t>(contentX));
        theLog().logInfo("Y axis origin for object content (YocaOset): %d (0x%x)", contentY,
                         static_cast<uint16_t>(contentY));
    }
    // An illegal rotation of the content is kept, as the 16 bits of -1.
    image_->setXocaOrent(
        static_cast<uint16_t>(readOrientation(data, "object content's  X axis rotation (XocaOrent): %d degrees",
                                              "Warning! Illegal Value for object content's  X axis rotation: %d")));
    image_->setYocaOrent(
        static_cast<uint16_t>(readOrientation(data, "object content's Y axis rotation (YocaOrent) : %d degrees",
                                              "Warning! Illegal Value for object content's Y axis rotation: %d")));
}

int woxIocaParser::readOrientation(woxByteReader& data, const char* legal, const char* illegal) const {
    const uint64_t at = offsetOf(data);
    const uint16_t code = data.u16();
    const int degrees = getAngleInDegress(code);
    if (degrees == kIllegalAngle) {
        logLineAt(LogFlag::Detail, at, illegal, code);
    } else if (logWants(LogFlag::Detail)) {
        theLog().logInfo(legal, degrees);
    }
    return degrees;
}

void woxIocaParser::mapImageObject() {
    logStructuredField("MIO", "Map Image Object");
    const uint16_t length = field().getAvailableBytes() >= 2 ? field().getShort() : 0;
    if (length != kMappingRGLength) warnLineAndLog(LogFlag::Detail, "Warning! RG Length not equal to 5");

    const uint8_t option = readTriplets(TripletMask::MappingOption, TripletMask::None).getMappingOption();
    if (option != woxTripletParser::kNotGiven) image_->setMappingOption(static_cast<woxMappingOption>(option));
}

// The Image Data Descriptor

void woxIocaParser::imageDataDescriptor() {
    logStructuredField("IDD", "Image Data Descriptor");
    woxByteReader data(field().getBytes());
    const bool detail = logWants(LogFlag::Detail);
    woxLogStream& log = theLog();

    const uint8_t unitBase = data.u8();
    image_->setUnitBase(unitBase);
    if (detail) {
        log.logInfo("Unit base (UNITBASE) : %s", unitBase == 0 ? "Ten inches" : "Ten centimeters");
        if (unitBase != 0) log.logInfo("WARNING ! UnitBase MUST be 10 inches in MO:DCA-P Data Stream !!!");
    }
    const uint16_t xResolution = data.u16();
    const uint16_t yResolution = data.u16();
    const uint16_t xSize = data.u16();
    const uint16_t ySize = data.u16();
    image_->setXResol(xResolution);
    image_->setYResol(yResolution);
    image_->setXSize(xSize);
    image_->setYSize(ySize);
    if (detail) {
        log.logInfo("Horizontal resolution in image points per unit base (XRESOL) : %d (0x%x)", xResolution,
                    xResolution);
        log.logInfo("Vertical resolution in image points per unit base (YRESOL) : %d (0x%x)", yResolution, yResolution);
        log.logInfo("Horizontal size of the Image in image points (XSIZE) : %d (0x%x)", xSize, xSize);
        log.logInfo("Vertical size of the Image in image points (YSIZE) :   %d (0x%x)", ySize, ySize);
    }
    while (!data.atEnd()) readSelfDefiningField(data);
}

void woxIocaParser::readSelfDefiningField(woxByteReader& data) {
    const uint8_t id = data.u8();
    if (id == kExtendedFieldPrefix) {
        data.skip(1);
        data.skip(data.u16());
        return;
    }
    const uint8_t length = data.u8();
    const size_t end = data.offset() + length;
    switch (static_cast<SelfDefiningField>(id)) {
    case SelfDefiningField::SetBilevelImageColor: setBilevelImageColor(data, length); break;
    case SelfDefiningField::FunctionSetIdentification: functionSetIdentification(data, length); break;
    default: break;
    }
    // Whatever a field holds, the next begins where its length says: a colour value may look like a field id.
    if (data.offset() < end) data.seek(end);
}

void woxIocaParser::setBilevelImageColor(woxByteReader& data, uint8_t length) {
    constexpr uint8_t kLength = 4;
    logLine(LogFlag::Detail, "BiLevel Image Color");
    if (length != kLength)
        warnLineAndLog(LogFlag::Detail, "Error! Illegal IOCA_AREA %d (%08x) in function", length, length);
    if (const uint8_t area = data.u8(); area != 0) {
        warnLineAndLog(LogFlag::Detail, "Error! Illegal IOCA_AREA %d (%08x) in function", area, area);
    } else {
        logLine(LogFlag::Detail, "Applicability Area : Foreground");
    }
    if (data.u8() != 0) logLine(LogFlag::Detail, "Warning! Reserved Byte not equal to 0x00");
    const uint16_t color = data.u16();
    image_->setForeColor(color);
    image_->setFGColorSpace(woxColorSpace::SOCA);
    image_->setIDDFunctinSet(true);
    logImageColor(color);
}

void woxIocaParser::functionSetIdentification(woxByteReader& data, uint8_t length) {
    constexpr uint8_t kLength = 2;
    constexpr uint8_t kCategory = 1;
    if (length != kLength) {
        warnLineAndLog(LogFlag::Detail, "Error! Illegal IOCA_LENGTH %d (%08x) in function", length, length);
    }
    if (const uint8_t category = data.u8(); category != kCategory) {
        warnLineAndLog(LogFlag::Detail, "Error! Illegal IOCA_CATEGORY %08x in function", category);
    }
    const uint8_t functionSet = data.u8();
    image_->setIOCA_FCNSET(static_cast<woxImageObject::FunctionSet>(functionSet));
    if (const char* line = functionSetLine(functionSet)) {
        logLine(LogFlag::Detail, line, functionSet);
    } else {
        warnLineAndLog(LogFlag::Detail, "Warning! Illegal IOCA Function Set Value : %02d", functionSet);
    }
}

// The image data

void woxIocaParser::imagePictureData() {
    logStructuredField("IPD", "Image Picture Data ");
    const auto count = static_cast<uint16_t>(field().getAvailableBytes());
    logLine(LogFlag::Detail, "Length of Picture Data : %d", count);
    data_.append(field().getBytes(count), image_->getUniqueImgName());
}
