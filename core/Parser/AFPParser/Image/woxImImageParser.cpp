#include "core/Parser/AFPParser/Image/woxImImageParser.h"

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/common/woxHandles.h"

WOX_POOL_CONFIGURED_SERVICE(woxImImageParser, ImImageParser, DS_IMIMAGE_PARSER);

namespace {

constexpr unsigned long kDefaultImageColor = 8;
constexpr uint16_t kDefaultSize = 0xFFFF;
constexpr uint16_t kDegreeMask = 0xFF80;
constexpr int kMinuteBits = 7;
constexpr int kBitsPerByte = 8;

bool meansDefaultColor(unsigned long color) {
    return color == woxOCAColor::Default || color == woxOCAColor::DeviceDefault ||
           color == woxOCAColor::PresentationDefault || color == 0xFFFF;
}

const char* unitBaseName(uint8_t base) {
    return base == 0 ? "Ten inches" : "Ten centimeters";
}

/// What an IM Image Input Descriptor holds after its first reserved bytes and before its colour.
struct InputDescriptor {
    uint8_t xBase = 0, yBase = 0;
    uint16_t xUnits = 0, yUnits = 0, xSize = 0, ySize = 0;
    uint16_t reserved[3] = {};
    uint16_t xCellSize = 0, yCellSize = 0, lastReserved = 0;
};

InputDescriptor readInputDescriptor(woxByteReader& data) {
    InputDescriptor found;
    found.xBase = data.u8();
    found.yBase = data.u8();
    found.xUnits = data.u16();
    found.yUnits = data.u16();
    found.xSize = data.u16();
    found.ySize = data.u16();
    for (uint16_t& reserved : found.reserved) reserved = data.u16();
    found.xCellSize = data.u16();
    found.yCellSize = data.u16();
    found.lastReserved = data.u16();
    return found;
}

void logInputDescriptor(const InputDescriptor& found) {
    woxLogStream& log = theLog();
    log.logInfo("Unit base for the image X axis (XBase) : %s", unitBaseName(found.xBase));
    log.logInfo("Unit base for the image Y axis (YBase) : %s", unitBaseName(found.yBase));
    log.logInfo("Image points per unit base for the image X-axis : %d", found.xUnits);
    log.logInfo("Image points per unit base for the image Y-axis : %d", found.yUnits);
    log.logInfo("Size of image in X direction (XSize) : %d", found.xSize);
    log.logInfo("Size of image in Y direction (YSize) : %d", found.ySize);
    if (found.reserved[0] != 0) log.logInfo("Warning! Reserved Bytes(2) not equal to 0x00");
    if (found.reserved[1] != 0) log.logInfo("Warning! Reserved Bytes(2) not equal to 0x00");
    if (found.reserved[2] != 0x2D00) log.logInfo("Warning! Reserved Bytes(2) not equal to 0x2D00");
    log.logInfo("Default size of image cell in X direction (XCSizeD) : %d", found.xCellSize);
    log.logInfo("Default size of image cell in Y direction (YCSizeD) : %d", found.yCellSize);
    if (found.lastReserved != 0x0001) log.logInfo("Warning! Reserved Bytes(2) not equal to 0x0001");
}

}  // namespace

woxImImageParser::woxImImageParser(const woxIni& settings) : woxAFPParser(settings), data_(settings) {
    initialize();
}

woxImImageParser::~woxImImageParser() = default;

void woxImImageParser::initialize() {
    data_.clear();
    imageColor_ = kDefaultImageColor;
    xOrigin_ = 0;
    yOrigin_ = 0;
    image_.reset();
    pageResolution_ = 0;
    cellPending_ = false;
}

std::unique_ptr<woxLinkedList<woxImageObject>> woxImImageParser::parse(woxStructuredField* beginImage) {
    const woxTraceScope trace("ImImageParser", "parse", DevTestLevel::ContentTrace);
    initialize();
    image_ = std::make_unique<woxImageObject>(settings());
    image_->setInline(false);
    cell_.clear();
    setSFIBlock(beginImage);
    const woxScopeExit forget([this] {
        data_.clear();
        cellPending_ = false;
    });

    beginImImageObject();
    readFieldsThrough(FieldId::EndIMImage, [this](woxStructuredField& next) { readField(next); });
    auto images = std::make_unique<woxLinkedList<woxImageObject>>(true);
    addImage(std::move(image_), images.get());
    return images;
}

void woxImImageParser::addImage(std::unique_ptr<woxImageObject> image, woxLinkedList<woxImageObject>* list) {
    if (!list) return;
    if (!image) return warnLineAndLog(LogFlag::Detail, "Warning! Attempt to add a NULL Image object to List");
    list->add(std::move(image));
}

std::vector<std::unique_ptr<woxImageObject>> woxImImageParser::takeImages(woxLinkedList<woxImageObject>& images) {
    std::vector<std::unique_ptr<woxImageObject>> taken;
    taken.reserve(static_cast<size_t>(images.getCount()));
    for (auto* node = images.getFirst(); node; node = node->getNextNodePtr()) {
        taken.emplace_back(node->getInfo());
        node->setInfo(nullptr);
    }
    images.removeAll();
    return taken;
}

void woxImImageParser::readField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::ImageInputDescriptor: return ImImageObjectDescriptor();
    case FieldId::ImageOutputControl: return ImImageObjectControl();
    case FieldId::ImageCellPosition:
        if (std::exchange(cellPending_, false)) addCellToImage();
        ImImageObjectPosition();
        image_->setSimpleImage(false);
        return;
    case FieldId::ImageRasterData: cellPending_ = true; return ImImageObjectData();
    case FieldId::EndIMImage:
        if (std::exchange(cellPending_, false)) addCellToImage();
        return endImImageObject();
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxImImageParser::beginImImageObject() {
    if (field().getAvailableBytes() >= kFieldNameSize) {
        const std::string name = readFieldName(field());
        image_->setImgName(name.c_str());
        logStructuredField("BII", "Begin IM IMAGE Object", name.c_str());
    } else {
        logStructuredField("BII", "Begin IM IMAGE Object");
    }
    // Also an image without a name needs one of its own, for the outputs and for its spill file.
    image_->setUniqueImgName(woxUtils::getUniqueImageId().c_str());
}

void woxImImageParser::endImImageObject() {
    if (field().getAvailableBytes() < kFieldNameSize) return;
    const std::string name = readFieldName(field());
    logStructuredField("EIM", "End IM IMAGE Object", name.c_str());
}

uint64_t woxImImageParser::offsetOf(const woxByteReader& data) const {
    return static_cast<uint64_t>(field().getOffsetInFile()) + kFieldIntroducerSize + data.offset();
}

void woxImImageParser::ImImageObjectControl() {
    logStructuredField("IOC", "IM Image Output Control");
    woxByteReader data(field().getBytes());
    const bool detail = logWants(LogFlag::Detail);
    woxLogStream& log = theLog();

    data.skip(1);
    xOrigin_ = data.u16();
    data.skip(1);
    yOrigin_ = data.u16();
    const uint16_t xOrientation = data.u16();
    const uint16_t yOrientation = data.u16();
    if (detail) {
        log.logInfo("X axis origin of the object area : %d", static_cast<int>(xOrigin_));
        log.logInfo("Y axis origin of the object area : %d", static_cast<int>(yOrigin_));
        log.logInfo("The object area's X axis rotation from the X axis of the reference coordinate System : ");
        logOrientationStr(xOrientation);
        log.logInfo("The object area's Y axis rotation from the X axis of the reference coordinate System : ");
        logOrientationStr(yOrientation);
    }
    constexpr int kReservedValues = 4;
    for (int i = 0; i < kReservedValues; ++i) {
        const uint64_t at = offsetOf(data);
        if (data.u16() != 0) logLineAt(LogFlag::Detail, at, "Warning! Reserved bytes(2) not equal to 0x00");
    }
    const uint16_t xMap = data.u16();
    const uint16_t yMap = data.u16();
    image_->setXmap(xMap);
    image_->setYmap(yMap);
    if (detail) {
        log.logInfo("Image mapping in X direction : ");
        logMappingString(xMap);
        log.logInfo("Image mapping in Y direction : ");
        logMappingString(yMap);
    }
    if (data.u16() != 0xFFFF) logLine(LogFlag::Detail, "Warning! Reserved Bytes(2) not equal to 0xFFFF");

    const auto xDegrees = static_cast<uint16_t>((xOrientation & kDegreeMask) >> kMinuteBits);
    const auto yDegrees = static_cast<uint16_t>((yOrientation & kDegreeMask) >> kMinuteBits);
    image_->setIAxisRot(xDegrees);
    image_->setBAxisRot(yDegrees);
    image_->setRotation(xDegrees, woxGraphicObject::rotation::Clockwise);
    image_->setAbsoluteXPos(xOrigin_);
    image_->setAbsoluteYPos(yOrigin_);
}

void woxImImageParser::logOrientationStr(uint16_t orientation) {
    if (!logWants(LogFlag::Detail)) return;
    switch (orientation) {
    case 0x0000: return theLog().log("0 Degrees");
    case 0x2D00: return theLog().log("90 Degrees");
    case 0x5A00: return theLog().log("180 Degrees");
    case 0x8700: return theLog().log("270 Degrees");
    default: return theLog().logInfo("Warning! Illegal orientation Value 0x%x ", orientation);
    }
}

void woxImImageParser::logMappingString(uint16_t mapping) {
    constexpr uint16_t kPointToPel = 1000;
    constexpr uint16_t kPointToTwoPels = 2000;
    if (!logWants(LogFlag::Detail)) return;
    if (mapping == kPointToPel) return theLog().log("Image point-to-pel");
    if (mapping == kPointToTwoPels) return theLog().log("Image point-to-two pel [double dot]");
    theLog().logInfo("Warning! Illegal Map Value.");
}

void woxImImageParser::checkIODReservedBytes(woxByteReader& data) const {
    static constexpr uint16_t kExpected[] = {0x0000, 0x0960, 0x0960, 0x0000, 0x0000, 0x0000};
    for (const uint16_t expected : kExpected) {
        if (data.remaining() < sizeof(uint16_t)) {
            data.skip(data.remaining());
            return;
        }
        const uint64_t at = offsetOf(data);
        if (data.u16() == expected) continue;
        logLineAt(LogFlag::Detail, at,
                  expected == 0 ? "Warning! Reserved Bytes(2) not equal to 0x0000"
                                : "Warning! Reserved Bytes(2) not equal to 0x0960");
    }
}

void woxImImageParser::ImImageObjectDescriptor() {
    logStructuredField("IID", "IM Image Input Descriptor");
    woxByteReader data(field().getBytes());
    checkIODReservedBytes(data);
    const InputDescriptor found = readInputDescriptor(data);
    if (data.remaining() >= sizeof(uint16_t)) imageColor_ = data.u16();

    image_->setXUnitBase(found.xBase);
    image_->setYUnitBase(found.yBase);
    image_->setXUnit(found.xUnits);
    image_->setYUnit(found.yUnits);
    image_->setXCSizeD(found.xCellSize);
    image_->setYCSizeD(found.yCellSize);
    if (logWants(LogFlag::Detail)) logInputDescriptor(found);

    if (found.xCellSize != 0 || found.yCellSize != 0) {
        image_->setCelled(true);
    } else {
        cell_.setCellSize(found.xSize, found.ySize);
        cell_.setAbsolutePos(0, 0);
    }
    applyImageColor();

    // Units per inch, whatever the unit base: the raster has the page's resolution.
    image_->setUnitsPerInch(static_cast<uint16_t>(found.xUnits / 10));
    if (xOrigin_ != 0 || !pmIOStream || !pmIOStream->isResource()) {
        image_->setAbsoluteXPos(xOrigin_);
        image_->setAbsoluteYPos(yOrigin_);
    }
    image_->setSize(found.xSize, found.ySize);
}

void woxImImageParser::applyImageColor() {
    logImageColor(static_cast<long>(imageColor_));
    if (meansDefaultColor(imageColor_)) {
        image_->setPPDefColor(getPPDefColor());
        image_->setPPDefColorSpace(getPPDefColorSpace());
    } else {
        setPPDefColor(imageColor_);
        setPPDefColorSpace(woxColorSpace::SOCA);
        image_->setForeColor(static_cast<long>(imageColor_));
        image_->setFGColorSpace(woxColorSpace::SOCA);
    }
}

void woxImImageParser::ImImageObjectPosition() {
    logStructuredField("ICP", "IM Image Cell Position");
    woxByteReader data(field().getBytes());
    const bool detail = logWants(LogFlag::Detail);
    woxLogStream& log = theLog();

    const uint16_t xOffset = data.u16();
    const uint16_t yOffset = data.u16();
    if (detail) {
        log.logInfo("Offset of image cell in X direction : {   %4.2f}", static_cast<double>(xOffset));
        log.logInfo("Offset of image cell in Y direction : {   %4.2f}", static_cast<double>(yOffset));
    }

    uint16_t width = data.u16();
    if (width == kDefaultSize) {
        width = image_->getXCSizeD();
        if (detail) {
            log.logInfo("Size of image cell in X direction : {   %4d}, using default cell width %4d specified in IID",
                        kDefaultSize, width);
        }
    } else if (detail) {
        log.logInfo("Size of image cell in X direction : {   %4d}", width);
    }
    uint16_t height = data.u16();
    if (height == kDefaultSize) {
        height = image_->getYCSizeD();
        if (detail) {
            log.logInfo("Size of image cell in Y direction : {   %4d}, using default cell height %4d specified in IID",
                        kDefaultSize, height);
        }
    } else if (detail) {
        log.logInfo("Size of image cell in Y direction : {   %4d}", height);
    }

    const auto fillSize = [&](uint16_t cellSize, const char* label, const char* missing) {
        if (data.remaining() < sizeof(uint16_t)) {
            data.skip(data.remaining());
            logLine(LogFlag::Detail, "%s", missing);
            return cellSize;
        }
        const uint16_t value = data.u16();
        const uint16_t size = value == kDefaultSize ? cellSize : value;
        if (detail) log.logInfo(label, size);
        return size;
    };
    const uint16_t fillWidth = fillSize(width, "Size of fill rectangle in X direction : {   %4d}",
                                        "ERROR: XFilSize missing in IMAGE CELL POSITION: D3AC7B");
    const uint16_t fillHeight = fillSize(height, "Size of fill rectangle in Y direction : {   %4d}",
                                         "ERROR: YFilSize missing in IMAGE CELL POSITION: D3AC7B");

    cell_.setFillRectWidth(fillWidth);
    cell_.setFillRectHeight(fillHeight);
    image_->setCelled(true);
    cell_.setAbsoluteXPos(xOffset);
    cell_.setAbsoluteYPos(yOffset);
    cell_.setCellSize(width, height);
}

void woxImImageParser::ImImageObjectData() {
    logStructuredField("IRD", "IM Image Raster Data");
    const auto count = static_cast<uint16_t>(field().getAvailableBytes());
    const woxByteSpan bytes = field().getBytes(count);
    if (logWants(LogFlag::Data)) logHexLines(theLog(), bytes);
    data_.append(bytes, image_->getUniqueImgName());
}

void woxImImageParser::addCellToImage() {
    woxBytes data = data_.take();
    const long width = cell_.getCellSize().cx;
    if (width <= 0) {
        // The rows of a cell without width are unknown, so its data cannot be placed.
        constexpr const char* kSkipped = "Warning! Image cell without width skipped (%zu bytes of data)";
        if (data.empty()) return logLine(LogFlag::Detail, kSkipped, data.size());
        theResources().countUndrawnObject();
        return warnLineAndLog(LogFlag::Detail, kSkipped, data.size());
    }
    cell_.setScanLineCount(static_cast<uint16_t>(data.size() * kBitsPerByte / static_cast<uint64_t>(width)));
    cell_.setScanLineWidth(static_cast<uint16_t>((width + kBitsPerByte - 1) / kBitsPerByte));
    cell_.setRefCell(nullptr);
    cell_.setImageMapOption(image_->getMappingOption());

    auto cell = std::make_unique<woxCell>(cell_);
    const char* name = image_->getImgName();
    if (settings().isCustomer("KORVANE") && name && settings().isInPKEYParam(name)) {
        // Cells of equal sizes are shared by size alone, at the user's request.
        woxGlobalRes& registry = theResources();
        woxCell* shared = registry.getCell(cell_.getCellSize(), cell_.getFillRectSize(), data.size());
        if (!shared) {
            auto registered = std::make_unique<woxCell>(cell_);
            registered->setData(std::move(data));
            registered->setUniqueImgName(woxUtils::getUniqueImageId().c_str());
            shared = registry.addCell(std::move(registered));
        }
        cell->setRefCell(shared);
    } else {
        cell->setData(std::move(data));
    }
    image_->addCell(std::move(cell));
}
