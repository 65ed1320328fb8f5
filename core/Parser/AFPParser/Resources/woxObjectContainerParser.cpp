#include "core/Parser/AFPParser/Resources/woxObjectContainerParser.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"

WOX_POOL_CONFIGURED_SERVICE(woxObjectContainerParser, ObjectContainerParser, DS_OBJECT_CONTAINER_PARSER);

namespace {

using Kind = IOBObjIdentifier;

constexpr Kind kProcessable[] = {Kind::TIFF,
                                 Kind::WindowsDIB,
                                 Kind::OS2DIB,
                                 Kind::PCX,
                                 Kind::GIF,
                                 Kind::JPEG,
                                 Kind::PDFSinglePage,
                                 Kind::PDFMultiPage,
                                 Kind::PDFResource,
                                 Kind::PDFWithTransparency,
                                 Kind::PDFMultiPageWithTransparency,
                                 Kind::TrueTypeFont,
                                 Kind::JPEG2000,
                                 Kind::PNG,
                                 Kind::BMP};

constexpr Kind kImages[] = {Kind::IocaFS10,     Kind::IocaFS11, Kind::IocaFS45, Kind::TIFF, Kind::WindowsDIB,
                            Kind::OS2DIB,       Kind::PCX,      Kind::GIF,      Kind::JPEG, Kind::IocaFS42,
                            Kind::IocaFS45Tile, Kind::IocaFS40, Kind::JPEG2000, Kind::PNG,  Kind::BMP};

bool isOneOf(const woxContainerObject* container, std::span<const Kind> kinds) {
    return container && std::ranges::find(kinds, container->getObjectType()) != kinds.end();
}

/// Thrown through the parse template, which would discard a `woxException`.
struct SpoolFailure {
    woxException* error;
};

constexpr size_t kObjectAreaPositionLength = 23;

/// An offset of three bytes, of which the last two are taken.
int16_t readOffset(woxByteReader& data) {
    return static_cast<int16_t>(data.u24() & 0xFFFF);
}

void logRotation(uint16_t code, const char* format, const char* illegal, long offset) {
    const int degrees = woxAFPParser::getAngleInDegress(code);
    if (degrees == woxAFPParser::kIllegalAngle) {
        logLineAt(LogFlag::Detail, offset, illegal, code);
    } else {
        logLine(LogFlag::Detail, format, degrees);
    }
}

}  // namespace

bool woxObjectContainerParser::isProcessable(const woxContainerObject* container) {
    return isOneOf(container, kProcessable);
}

bool woxObjectContainerParser::isImage(const woxContainerObject* container) {
    return isOneOf(container, kImages);
}

void woxObjectContainerParser::initialize() {
    level_ = 0;
    container_.reset();
    releaseData();
    memoryLimit_ = settings().getImageMaxCacheSize();
    prepare(objectType::ObjectContainer, nullptr);
}

std::unique_ptr<woxRes> woxObjectContainerParser::parse(const char* name, ResLocation location,
                                                        const char* physicalName) {
    setResLocation(location);
    initialize();
    setResName(name);
    setResPhysicalName(physicalName ? physicalName : getResName());
    onMedia_ = false;
    return guarded([this] {
        if (isExternal()) return parseAsExternalResource();
        if (readBeginField()) processSFIs();
    });
}

std::unique_ptr<woxRes> woxObjectContainerParser::parse(ResLocation location, woxStructuredField* begin) {
    setResLocation(location);
    initialize();
    onMedia_ = true;
    return guarded([this, begin] {
        setSFIBlock(begin);
        processSFIs();
    });
}

std::unique_ptr<woxRes> woxObjectContainerParser::guarded(const std::function<void()>& read) {
    spoolFailed_ = false;
    std::unique_ptr<woxRes> parsed;
    try {
        parsed = finishResource([&] {
            try {
                read();
            } catch (woxException* caught) {
                if (spoolFailed_) throw SpoolFailure{caught};
                throw;
            }
        });
    } catch (SpoolFailure& failure) {
        container_.reset();
        releaseData();
        throw failure.error;
    } catch (...) {
        container_.reset();
        releaseData();
        throw;
    }
    container_.reset();
    releaseData();
    if (parsed) completeImage(static_cast<woxResObjectContainer&>(*parsed));
    return parsed;
}

void woxObjectContainerParser::completeImage(woxResObjectContainer& resource) {
    auto* object = static_cast<woxContainerObject*>(resource.getFirstObject());
    if (!isImage(object)) return;
    // Its depth is unknown where it cannot be decoded; the output that cannot draw it says so.
    catchImageFailure(
        [&] {
            if (const _woxImgInfo* info = object->getIPImgInfo()) resource.setColorDepth(info->bitsPerPixel);
        },
        [](const woxException&) {});
}

// The structure

void woxObjectContainerParser::processSFIs() {
    if (field().id() != FieldId::BeginObjectContainer) getSFIBlock();
    beginObjectContainer();
    const bool processable = isProcessable(container_.get());
    if (!processable) {
        logLine(LogFlag::Fields, "Skipping object container due to unsupported type: %s",
                woxContainerObject::getObjectTypeAsString(container().getObjectType()));
    }

    readFieldsThrough(FieldId::EndObjectContainer, [this, processable](woxStructuredField& next) {
        switch (next.id()) {
        case FieldId::BeginObjectEnvironmentGroup: return objectEnvironmentGroup();
        case FieldId::ObjectContainerData:
            logStructuredField("OCD", "Object Container Data");
            if (processable) objectContainerData();
            return;
        case FieldId::EndObjectContainer: return endObjectContainer();
        default: return unknownSFIId(next.getSFTypeID());
        }
    });
}

void woxObjectContainerParser::beginObjectContainer() {
    const std::string name = readAndLogName("BOC", "Begin Object Container");
    if (isNullOrEmpty(getResName())) setResName(name.c_str());
    ++level_;

    woxTripletParser& found = triplets();
    IOBObjIdentifier kind = IOBObjIdentifier::Unknown;
    if (!field().unreadBytes().empty()) {
        using enum TripletMask;
        readTriplets(ObjectClassification, ColorSpecification | BeginObject);
        if (const char* replacement = found.getReplaceFirstGID()) setResName(replacement);
        kind = found.getIOBObjIdentifier();
        forgetTripletNames();
    }

    container_ = std::make_unique<woxContainerObject>(settings());
    container_->setObjectType(kind);
    container_->setName(getResName());
    container_->setOCDOrigin(OCD_Origin::ObjectContainer);
}

void woxObjectContainerParser::objectEnvironmentGroup() {
    beginObjectEnvironmentGroup();
    readFieldsThrough(FieldId::EndObjectEnvironmentGroup, [this](woxStructuredField& next) {
        switch (next.id()) {
        case FieldId::ObjectAreaDescriptor: return objectAreaDescriptor();
        case FieldId::ObjectAreaPosition: return objectAreaPosition();
        case FieldId::ContainerDataDescriptor: return containerDataDescriptor();
        case FieldId::MapContainerData: return mapContainerData();
        case FieldId::MapDataResource: return mapDataResource();
        case FieldId::EndObjectEnvironmentGroup: return endObjectEnvironmentGroup();
        default: return unknownSFIId(next.getSFTypeID());
        }
    });
}

void woxObjectContainerParser::beginObjectEnvironmentGroup() {
    const std::string name = readFieldName(field());
    logStructuredField("BOG", "Begin Object Environment Group : %s", name.c_str());
    ++level_;
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(TripletMask::CharacterSetId | TripletMask::Comment);
        forgetTripletNames();
    }
    // The kind stays the one of the Begin Object Container: the group does not name it again.
    container().setOCDOrigin(OCD_Origin::ObjectEnvironmentGroup);
}

void woxObjectContainerParser::objectAreaDescriptor() {
    logStructuredField("OBD", "Object Area Descriptor");
    if (field().unreadBytes().empty()) {
        printUnlessQuiet("Warning! Missing Mandatory Triplet.\n");
        logLine(LogFlag::Detail, "Warning! Missing Mandatory Triplet.");
        return;
    }
    const woxTripletParser& found = readTriplets(TripletMask::ObjectArea, TripletMask::Background);
    if (!onMedia_ || !isProcessable(container_.get())) return;
    container().setUnitsPerInch(static_cast<uint16_t>(found.getObjectResolution()));
    container().setSize(found.getObjectSize());
}

void woxObjectContainerParser::objectAreaPosition() {
    logStructuredField("OBP", "Object Area Position");
    woxByteReader data(field().unreadBytes());
    const uint8_t positionId = data.u8();
    const uint8_t length = data.u8();
    const long offset = field().getOffsetInFile();
    if (length != kObjectAreaPositionLength) logLineAt(LogFlag::Detail, offset, "Warning! RG Length not equal to 23");
    const int16_t x = readOffset(data);
    const int16_t y = readOffset(data);
    const uint16_t xRotation = data.u16();
    const uint16_t yRotation = data.u16();
    if (data.u8() != 0) warnLineAndLog(LogFlag::Detail, "Warning! Reseved bytes not equal to 0x00");
    const int16_t xContent = readOffset(data);
    const int16_t yContent = readOffset(data);
    const uint16_t xContentRotation = data.u16();
    const uint16_t yContentRotation = data.u16();
    const uint8_t referenceSystem = data.u8();

    if (logWants(LogFlag::Detail)) {
        logLine(LogFlag::Detail, "Object area position ID : %d (0x%x)", positionId, positionId);
        logLine(LogFlag::Detail, "X axis origin of the object area (XoaOset) : %d (0x%x)", x, x);
        logLine(LogFlag::Detail, "Y axis origin of the object area (YoaOset) : %d (0x%x)", y, y);
        logRotation(xRotation, "object area's X axis rotation (XoaOrent) : %d degrees",
                    "Warning! Illegal Value for object area's X axis rotation: %d", offset);
        logRotation(yRotation, "object area's Y axis rotation (YoaOrent)  : %d degrees",
                    "Warning! Illegal Value for object area's Y axis rotation : %d", offset);
        logLine(LogFlag::Detail, "X axis origin for object content (XocaOset): %d (0x%x)", xContent, xContent);
        logLine(LogFlag::Detail, "Y axis origin for object content (YocaOset): %d (0x%x)", yContent, yContent);
        logRotation(xContentRotation, "object content's  X axis rotation (XocaOrent): %d degrees",
                    "Warning! Illegal Value for object content's  X axis rotation: %d", offset);
        logRotation(yContentRotation, "object content's Y axis rotation (YocaOrent) : %d degrees",
                    "Warning! Illegal Value for object content's Y axis rotation: %d", offset);
        logLine(LogFlag::Detail, "Reference coordinate system (RefCSys) : %d", referenceSystem);
    }

    if (!onMedia_ || !isProcessable(container_.get())) return;
    woxContainerObject& object = container();
    object.setAbsolutePos(x, y);
    const int xDegrees = getAngleInDegress(xRotation);
    const int yDegrees = getAngleInDegress(yRotation);
    if (xDegrees != kIllegalAngle) {
        object.setIAxisRot(static_cast<uint16_t>(xDegrees));
        object.setRotation(static_cast<float>(xDegrees), woxGraphicObject::rotation::Clockwise);
    }
    if (yDegrees != kIllegalAngle) object.setBAxisRot(static_cast<uint16_t>(yDegrees));
    object.setXOriginOfObjectContent(static_cast<uint16_t>(xContent));
    object.setYOriginOfObjectContent(static_cast<uint16_t>(yContent));
    object.setXOrientationOfObjectContent(xContentRotation);
    object.setYOrientationOfObjectContent(yContentRotation);
    object.setRefCoordinateSystem(referenceSystem);
}

void woxObjectContainerParser::containerDataDescriptor() {
    // Its parameters say nothing that the data does not.
    logStructuredField("CDD", "Container Data Descriptor");
}

void woxObjectContainerParser::mapContainerData() {
    logStructuredField("MCD", "Map Container Data");
    woxStructuredField& data = field();
    constexpr int kLengthSize = 2;
    if (data.getAvailableBytes() < kLengthSize) return;
    const int length = data.getShort() - kLengthSize;
    triplets().repeatedTriplets(TripletMask::MappingOption, TripletMask::None, length, &data);
    forgetTripletNames();
}

void woxObjectContainerParser::mapDataResource() {
    logStructuredField("MDR", "Map Data Resource");
    woxStructuredField& data = field();
    constexpr int kLengthSize = 2;
    using enum TripletMask;
    while (data.getAvailableBytes() >= kLengthSize) {
        const int length = data.getSignedShort() - kLengthSize;
        if (length <= 0) break;
        triplets().repeatedTriplets(ObjectClassification | ResourceLocalId | Name, CharacterSetId | Name, length,
                                    &data);
        forgetTripletNames();
    }
}

void woxObjectContainerParser::endObjectEnvironmentGroup() {
    const std::string name = readFieldName(field());
    logStructuredField("EOG", "End Object Environment Group : %s", name.c_str());
    --level_;
}

void woxObjectContainerParser::endObjectContainer() {
    readAndLogName("EOC", "End Object Container");
    --level_;
    if (!field().unreadBytes().empty()) {
        readOptionalTriplets(TripletMask::Name);
        forgetTripletNames();
    }
    if (!isProcessable(container_.get())) {
        container_.reset();
        releaseData();
        return;
    }

    finishData();
    woxResObjectContainer& resource = beginResource<woxResObjectContainer>();
    resource.setFound(true);
    resource.addObject(std::move(container_));
}

// The data

void woxObjectContainerParser::objectContainerData() {
    const woxByteSpan data = field().unreadBytes();
    if (data.empty()) return;
    spool(data);
}

void woxObjectContainerParser::spool(woxByteSpan data) {
    const uint64_t limit = isImage(container_.get()) ? memoryLimit_ : 0;
    if (!spool_ && received_ + data.size() <= limit) {
        data_.insert(data_.end(), data.begin(), data.end());
    } else {
        if (!spool_) openSpoolFile(data);
        writeToSpool(data);
    }
    received_ += data.size();
}

void woxObjectContainerParser::openSpoolFile(woxByteSpan firstData) {
    const char* extension = container().getTypeBasedExt();
    constexpr std::string_view kOpenTypeMark = "OTTO";
    const bool openType = container().getObjectType() == IOBObjIdentifier::TrueTypeFont &&
                          firstData.size() >= kOpenTypeMark.size() &&
                          std::memcmp(firstData.data(), kOpenTypeMark.data(), kOpenTypeMark.size()) == 0;
    if (openType) extension = "otf";

    std::optional<woxTempFile> created = container().createTempFile(extension);
    if (!created) failSpool(ErrorId::StreamWriteFailed, orEmpty(settings().getTempPath()));
    spool_.emplace(std::move(*created));
    const woxBytes held = std::exchange(data_, woxBytes());
    writeToSpool(held);
}

void woxObjectContainerParser::writeToSpool(woxByteSpan data) {
    if (data.empty()) return;
    if (std::fwrite(data.data(), 1, data.size(), spool_->file()) != data.size()) {
        failSpool(ErrorId::StreamWriteFailed, spool_->path().c_str());
    }
}

void woxObjectContainerParser::failSpool(ErrorId id, const char* path) {
    const std::string reason = std::strerror(errno);
    spoolFailed_ = true;
    throwMessage(id, path, reason);
}

void woxObjectContainerParser::finishData() {
    woxContainerObject& object = container();
    if (!spool_) {
        if (!data_.empty()) object.setData(std::exchange(data_, woxBytes()));
        return;
    }

    if (isImage(&object)) {
        // The image was larger than the limit, and is wanted in memory all the same.
        woxBytes whole(received_);
        std::FILE* file = spool_->file();
        if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0 ||
            std::fread(whole.data(), 1, whole.size(), file) != whole.size()) {
            failSpool(ErrorId::StreamWriteFailed, spool_->path().c_str());
        }
        object.setData(std::move(whole));
        spool_.reset();
        return;
    }

    const std::string path = spool_->path();
    if (!spool_->keep()) {
        spool_.reset();
        failSpool(ErrorId::StreamWriteFailed, path.c_str());
    }
    spool_.reset();
    object.setFileName(path.c_str());
    object.setDeleteCacheFile(!settings().isDevTest());
}

void woxObjectContainerParser::releaseData() {
    data_ = woxBytes();
    received_ = 0;
    spool_.reset();
}

// A container that is a file of its own

void woxObjectContainerParser::parseAsExternalResource() {
    woxTripletParser& found = triplets();
    container_ = std::make_unique<woxContainerObject>(settings());
    container_->setObjectType(found.getIOBObjIdentifier());
    container_->setName(getResName());
    container_->setOCDOrigin(OCD_Origin::ResourceFile);

    const char* extension = container_->getTypeBasedExt();
    if (container_->getObjectType() == IOBObjIdentifier::Raster) {
        extension = found.getResExt() ? found.getResExt() : kAnyExtension;
    }
    const woxNullableText previousExtension =
        getResExtension() ? woxNullableText(getResExtension()) : woxNullableText();
    if (extension) setResExtension(extension);
    const woxNullableText path = getResFile();
    setResExtension(previousExtension.get());
    if (!path) {
        theResources().countMissingResource();
        throwMessage(woxMessage(ErrorId::ResourceNotFound).recoverable(), orEmpty(getResName()));
    }

    if (woxUtils::isFile(path.get())) {
        container_->fillBuffer(path.get());
    } else {
        // Found on a logical location, whose stream the search has made the shared one.
        woxBytes remote = readRemoteFile();
        if (remote.empty()) {
            warnLineAndLog(LogFlag::Detail, "Warning! Include object file (%s) is of length zero", path.get());
        }
        container_->fillBuffer(std::move(remote));
    }
    if (!container_->getFileName() && container_->getData().empty()) {
        container_.reset();
        return;
    }
    woxResObjectContainer& resource = beginResource<woxResObjectContainer>();
    resource.setFileName(container_->getFileName());
    resource.setFound(true);
    resource.addObject(std::move(container_));
}
