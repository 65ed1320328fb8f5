#include <cstdint>
#include <memory>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Content/woxReferenceObjectList.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/AFPParser/Document/woxMediaContent.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"

namespace {

using IncludeKind = woxMedia::IncludeKind;

constexpr uint8_t kPageCoordinateSystem = 1;

IncludeKind readObjectType(woxStructuredField& field) {
    const uint8_t code = field.getByte();
    const auto kind = static_cast<IncludeKind>(code);
    const auto known = [&](const char* name) { logLine(LogFlag::Detail, "Object Type: 0x%02X <%s>", code, name); };
    switch (kind) {
    case IncludeKind::PageSegment: known("Page segment"); break;
    case IncludeKind::ObjectContainer: known("Other object data"); break;
    case IncludeKind::Graphics: known("GOCA"); break;
    case IncludeKind::Barcode: known("BCOCA"); break;
    case IncludeKind::Image: known("IOCA"); break;
    default: logLine(LogFlag::Detail, "Warning! Illegal object type Value 0x%02X", code);
    }
    return kind;
}

float readAreaOrigin(woxStructuredField& field, char axis) {
    const int offset = readIncludeOffset(field);
    logLine(LogFlag::Detail, "%c axis origin of the object area : %d (0x%x)", axis, offset, offset);
    return static_cast<float>(offset);
}

uint16_t readAreaRotation(woxStructuredField& field, char axis) {
    const uint16_t orientation = field.getShort();
    const int degrees = woxAFPParser::getAngleInDegress(orientation);
    if (degrees == woxAFPParser::kIllegalAngle) {
        logLineAt(LogFlag::Detail, field.getLastDataFileOffset(),
                  "Warning! Illegal Value for object area's %c axis rotation : %d", axis, orientation);
    } else if (axis == 'X') {
        logLine(LogFlag::Detail, "object area's X axis rotation (XoaOrent) : %d degrees", degrees);
    } else {
        logLine(LogFlag::Detail, "object area's Y axis rotation (YoaOrent)  : %d degrees", degrees);
    }
    return static_cast<uint16_t>(degrees);
}

uint16_t readContentOrigin(woxStructuredField& field, char axis) {
    const auto origin = static_cast<uint16_t>(readIncludeOffset(field));
    logLine(LogFlag::Detail, "%c axis origin of the object content : 0x%x", axis, origin);
    return origin;
}

void readPlacement(woxStructuredField& field, woxIncludedRes& entry) {
    entry.setIncludePos({readAreaOrigin(field, 'X'), readAreaOrigin(field, 'Y')});
    entry.setXOrientation(readAreaRotation(field, 'X'));
    entry.setYOrientation(readAreaRotation(field, 'Y'));
    entry.setXOriginOfObjectContent(readContentOrigin(field, 'X'));
    entry.setYOriginOfObjectContent(readContentOrigin(field, 'Y'));
    entry.setRefCoordinateSystem(field.getByte());
    logLine(LogFlag::Detail, entry.getRefCoordinateSystem() == kPageCoordinateSystem
                                 ? "Page/Overlay Coordinate system"
                                 : "Reserved value for coordinate system");
}

bool isExtent(long value) {
    return value >= 1 && value <= INT16_MAX;
}

void readObjectTriplets(woxTripletParser& triplets, woxStructuredField& field, const woxObjectInclude& include,
                        TripletMask alsoAllowed) {
    using enum TripletMask;
    const bool hasContentOrigin = include.entry->getXOriginOfObjectContent() != kDefaultOffset ||
                                  include.entry->getYOriginOfObjectContent() != kDefaultOffset;
    TripletMask mandatory = None;
    TripletMask optional = CharacterSetId | Name | MappingOption | ObjectAreaSize | ColorSpecification | alsoAllowed;
    (include.kind == IncludeKind::ObjectContainer ? mandatory : optional) |= ObjectClassification;
    (hasContentOrigin ? mandatory : optional) |= MeasurementUnits;
    triplets.parse(mandatory, optional, &field);

    // A size means nothing without its units.
    const tagSIZE size = triplets.getObjectSize();
    if (hasAny(optional, MeasurementUnits) && (isExtent(size.cx) || isExtent(size.cy))) {
        throwMessage(ErrorId::MissingMandatoryTriplet, field.getOffsetInFile());
    }
}

}  // namespace

void includeOn(woxMedia& media, std::unique_ptr<woxIncludedRes> entry) {
    if (media.getMediaType() == woxMedia::mediaType::AFPPage) {
        entry->setContainerType(woxGraphicObject::MediaType::Page);
    } else if (media.getMediaType() == woxMedia::mediaType::Overlay) {
        entry->setContainerType(woxGraphicObject::MediaType::Overlay);
    }
    auto placeholder = std::make_unique<woxReferenceObjectList>();
    entry->setMediaReferenceObject(placeholder.get());
    media.addInclRes(std::move(entry));
    media.addObject(std::move(placeholder));
}

void includeOn(woxMedia& media, woxRes::ResType type, const std::string& name, _woxFloatPoint position) {
    includeOn(media, std::make_unique<woxIncludedRes>(position, nullptr, name.c_str(), type));
}

int readIncludeOffset(woxStructuredField& field) {
    const auto offset = field.getBigEndian<int32_t, 3>();
    return offset >= INT16_MIN && offset < -1 ? offset : static_cast<uint16_t>(offset);
}

int readSignedIncludeOffset(woxStructuredField& field) {
    field.skipBytes(1);
    return field.getSignedShort();
}

std::optional<woxObjectInclude> readIncludeObject(woxAFPParser& parser, TripletMask alsoAllowed) {
    woxStructuredField& field = *parser.getCurSFIBlock();
    const std::string name = readFieldName(field);
    parser.logStructuredField("IOB", "Include Object", name.c_str());
    if (field.getByte() != 0) {
        logLineAt(LogFlag::Detail, field.getLastDataFileOffset(), "Warning! Reserved byte not equal to 0x00");
    }

    const IncludeKind kind = readObjectType(field);
    const auto type =
        kind == IncludeKind::PageSegment ? woxRes::ResType::PageSegment : woxRes::ResType::ObjectContainer;
    woxObjectInclude include;
    include.kind = kind;
    include.entry = std::make_unique<woxIncludedRes>(_woxFloatPoint{}, nullptr, name.c_str(), type);
    woxIncludedRes& entry = *include.entry;
    readPlacement(field, entry);

    // Without triplets nothing is read, and the values of an earlier field must not be taken for this one's.
    static const woxTripletParser kResetValues;
    const woxTripletParser* found = &kResetValues;
    if (!field.unreadBytes().empty()) {
        woxTripletParser& triplets = *woxGlobalDSPool::getSingleton()->getTripletParser();
        if (!handleIfClassified([&] { readObjectTriplets(triplets, field, include, alsoAllowed); })) return {};
        parser.setPPDefColor(triplets.getColorSpecValue());
        parser.setPPDefColorSpace(triplets.getColorSpecSpace());
        parser.setColorSpecSpace(triplets.getColorSpecSpace());
        if (triplets.getReplaceFirstGID()) entry.setResName(triplets.getReplaceFirstGID());
        triplets.setReplaceFirstGID(nullptr);
        triplets.setResourceName(nullptr);
        found = &triplets;
    }

    if (type == woxRes::ResType::ObjectContainer) {
        entry.setResolution(static_cast<uint16_t>(found->getObjectResolution()));
        entry.setObjectType(found->getIOBObjIdentifier());
        entry.setObjectSize(found->getObjectSize());
        entry.setMappingOption(found->getMappingOption());
    }
    include.xUnitBase = found->getXUnitBase();
    include.yUnitBase = found->getYUnitBase();
    include.xUnits = found->getXUnit();
    include.yUnits = found->getYUnit();
    include.objectOffset = found->getObjectOffsetData();
    return include;
}

void reportUndrawnInclude(const woxObjectInclude& include) {
    theResources().countUndrawnObject();
    warnLineAndLog(LogFlag::Detail, "Warning! Object %s not drawn: an included %s object is not drawn",
                   orEmpty(include.entry->getResName()),
                   include.kind == IncludeKind::Graphics ? "graphics" : "bar code");
}

void passAreaUnits(woxObjectInclude& include) {
    woxIncludedRes& entry = *include.entry;
    entry.setXoaBase(include.xUnitBase);
    entry.setYoaBase(include.yUnitBase);
    entry.setXoaUnits(include.xUnits);
    entry.setYoaUnits(include.yUnits);
}
