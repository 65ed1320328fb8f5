// The triplets that name things, classify objects, point at resources and fill index entries.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr uint16_t kUTF16CCSID = 1200;
constexpr uint8_t kCharacterString = 0x00;
constexpr uint32_t kOutsideDocument = 0xFFFFFFFF;

constexpr uint8_t kPageSegmentInclude = 0x5F;
constexpr uint8_t kOverlayInclude = _woxResourceObjectInclude::kOverlay;

std::string stripped(std::string_view text) {
    return std::string(trimmed(text, woxString::kWhiteSpace));
}

std::string upperHex(woxByteSpan bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

}  // namespace

// ---- Character sets

void woxTripletParser::codedGraphicCharacterSetGlobalIdentifierTriplet() {
    isIDCorrect(TripletId::CodedGraphicCharacterSetGlobalId, "CGCSGID");
    found_.gcsgid = found_.cpgid = found_.ccsid = 0;
    found_.gcsgid = data_.u16();
    const uint16_t second = data_.u16();
    if (found_.gcsgid != 0) {
        found_.cpgid = second;
        if (dataResource_) {
            dataResource_->gcsgid = found_.gcsgid;
            dataResource_->codePageOrCCSID = found_.cpgid;
        }
        log("CGCSGID: GCSGID 0x%04X (%u), CPGID 0x%04X (%u) Format: GCSGID/CPGID", found_.gcsgid, found_.gcsgid,
            found_.cpgid, found_.cpgid);
    } else {
        found_.ccsid = second;
        if (dataResource_) dataResource_->codePageOrCCSID = found_.ccsid;
        log("CGCSGID: CCSID 0x%04X (%u) Format: CCSID", found_.ccsid, found_.ccsid);
    }
}

// ---- Fully Qualified Name

void woxTripletParser::fullyQualifiedNameTriplet() {
    validateIDAndLength(TripletId::FullyQualifiedName, 4, 254, "Fully Qualified Name");
    const bool hasType = !data_.atEnd();
    const auto type = static_cast<FQNType>(data_.u8());
    lastNameType_ = hasType ? type : FQNType::None;

    const uint8_t format = data_.u8();
    if (!logMeaning("FQN format", format, {{0x00, "character string"}, {0x10, "OID"}, {0x20, "URL"}})) {
        log("Warning! Invalid Format (0x%02X)", format);
    }
    const woxByteSpan undecoded = data_.rest();
    data_.skip(undecoded.size());
    const bool isUTF16 = format == kCharacterString && found_.ccsid == kUTF16CCSID && type != FQNType::InternalResource;
    log("FQN type: 0x%02X", toNumber(type));
    applyName(stripped(decodeName(undecoded, isUTF16)), undecoded);
}

std::string woxTripletParser::decodeName(woxByteSpan name, bool isUTF16) const {
    if (!isUTF16) return woxUtils::XlateData(name);
    if (name.empty()) return {};
    std::vector<char> text(name.size(), '\0');
    if (woxUtils::translateUTF16BEtoCP1252(name, text) != 0) throw "Unable to translate UTF-16BE text";
    return std::string(text.data(), name.size() / 2);
}

void woxTripletParser::applyName(const std::string& name, woxByteSpan undecoded) {
    const FQNType type = lastNameType_;
    const char* text = name.c_str();
    const bool given = !name.empty();
    switch (type) {
    case FQNType::ReplaceFirstGID:
        log("Replace First GID name: %s", text);
        if (given) found_.replaceFirstGID = text;
        break;
    case FQNType::FontFamily:
        log("Font family name: %s", text);
        if (given && codedFont_) codedFont_->setFontFamilyName(text);
        break;
    case FQNType::Attribute:
    case FQNType::ProcessElement:
    case FQNType::BeginPageGroup:
    case FQNType::BeginPage:
    case FQNType::BeginMediumMap:
    case FQNType::IndexElement: applyIndexingName(type, name, undecoded); break;
    case FQNType::ResourceObject:
    case FQNType::CodePage:
    case FQNType::InternalResource:
    case FQNType::OtherObjectData:
    case FQNType::ExternalResource: applyResourceReference(type, name, undecoded); break;
    case FQNType::FontTypeface:
    case FQNType::ResourceHierarchy:
    case FQNType::BeginResourceGroup:
    case FQNType::BeginDocument:
    case FQNType::CharacterSet:
    case FQNType::CodedFont:
    case FQNType::BeginDocumentIndex:
    case FQNType::BeginOverlay: log("Name: %s", text); break;
    default: warnInvalidNameType(type);
    }
}

void woxTripletParser::applyIndexingName(FQNType type, const std::string& name, woxByteSpan undecoded) {
    const char* text = name.c_str();
    const bool given = !name.empty();
    switch (type) {
    case FQNType::Attribute:
        log("Attribute name: %s", text);
        if (given && attributeElement_) {
            attributeElement_->setAttributeName(text);
            attributeElement_->setEBCDICName(undecoded);
        }
        break;
    case FQNType::ProcessElement:
        log("Tag logical element name: %s", text);
        if (given && attributeElement_) attributeElement_->setTLEName(text);
        break;
    case FQNType::BeginPageGroup:
        log("Begin Named Page Group name: %s", text);
        if (given) nameIndexedObject(name, ObjectType::PageGroup);
        break;
    case FQNType::BeginPage:
        log("Begin Page name: %s", text);
        if (given) nameIndexedObject(name, ObjectType::Page);
        break;
    case FQNType::BeginMediumMap:
        log("Begin Medium Map name: %s", text);
        if (!given) break;
        if (indexElement_) indexElement_->setMediumMapName(text);
        setMediumMapName(text);
        break;
    case FQNType::IndexElement:
        log("Index Element name: %s", text);
        if (given && indexElement_) indexElement_->setIELName(text);
        break;
    default: break;
    }
}

void woxTripletParser::applyResourceReference(FQNType type, const std::string& name, woxByteSpan undecoded) {
    const char* text = name.c_str();
    switch (type) {
    case FQNType::ResourceObject:
        log("Resource object reference: %s", text);
        if (dataResource_) dataResource_->externalName = name;
        if (!name.empty()) found_.fullyQualifiedName = text;
        break;
    case FQNType::CodePage:
        log("Code page name reference: %s", text);
        if (dataResource_) dataResource_->codePageName = name;
        break;
    case FQNType::InternalResource: {
        const int localId = undecoded.empty() ? 0 : static_cast<int8_t>(undecoded[0]);
        log("Data object internal resource reference: %d", localId);
        if (dataResource_) dataResource_->internalReference = std::to_string(localId);
        break;
    }
    case FQNType::OtherObjectData:
    case FQNType::ExternalResource:
        log("Data object external resource reference: %s", text);
        if (dataResource_) dataResource_->externalName = name;
        break;
    default: break;
    }
}

void woxTripletParser::nameIndexedObject(const std::string& name, ObjectType type) {
    if (indexElement_) {
        indexElement_->setIndexedObjectName(name.c_str());
        indexElement_->setIndexedObjectType(type);
    }
    if (attributeElement_) {
        attributeElement_->setIndexedObjectName(name.c_str());
        attributeElement_->setIndexedObjectType(type);
    }
}

void woxTripletParser::warnInvalidNameType(FQNType type) const {
    warnLineAndLog(logLevel_, "Warning! Invalid type in Fully Qualified Name: 0x%x", toNumber(type));
}

// ---- Object Classification

void woxTripletParser::objectClassification() {
    validateIDAndLength(TripletId::ObjectClassification, 24, 96, "Object Classification");
    constexpr size_t kIdentifierSize = 16;
    constexpr size_t kTypeNameSize = 32;
    constexpr size_t kReleaseSize = 8;
    constexpr size_t kCompanySize = 32;

    if (data_.atEnd()) return;
    if (const uint8_t reserved = data_.u8()) log("Warning! Reserved byte (0x%02X) is not equal to 0x00", reserved);
    if (data_.atEnd()) return;
    const uint8_t objectClass = data_.u8();
    if (dataResource_) dataResource_->objectClass = objectClass;
    logMeaning("Object class", objectClass,
               {{0x01, "time-invariant paginated presentation object"},
                {0x10, "time-variant presentation object"},
                {0x20, "executable program"},
                {0x30, "setup file"},
                {0x40, "secondary resource"},
                {0x41, "data-object font"}});
    if (data_.remaining() < 2) return;
    if (const uint16_t reserved = data_.u16())
        log("Warning! Reserved bytes (0x%04X) are not equal to 0x0000", reserved);
    if (data_.remaining() < 2) return;
    log("Structure flags: 0x%04X", data_.u16());

    found_.objectKind = IOBObjIdentifier::Unknown;
    if (data_.remaining() < kIdentifierSize) return;
    const woxByteSpan identifier = data_.take(kIdentifierSize);
    ObjectIdentifier(identifier);
    if (dataResource_) dataResource_->objectIdentifier = upperHex(identifier);

    if (data_.remaining() < kTypeNameSize) return;
    const std::string typeName = readText(kTypeNameSize);
    log("Object type name: %s", typeName.c_str());
    if (dataResource_) dataResource_->objectTypeName = typeName;
    if (found_.objectKind == IOBObjIdentifier::Unknown) objectKindOfName(typeName);
    if (found_.objectKind == IOBObjIdentifier::Unknown) {
        throwMessage(WarningId::MissingMandatoryValue,
                     "Object Classification Triplet (X'10') without Object Identifier and Object Type");
    }

    if (data_.remaining() < kReleaseSize) return;
    const std::string release = woxUtils::XlateData(data_.take(kReleaseSize));
    log("Release level: %s", release.c_str());
    if (dataResource_) dataResource_->releaseLevel = release;
    if (data_.remaining() < kCompanySize) return;
    const std::string company = woxUtils::XlateData(data_.take(kCompanySize));
    log("Company name: %s", company.c_str());
    if (dataResource_) dataResource_->companyName = company;
}

void woxTripletParser::ObjectIdentifier(woxByteSpan identifier) {
    using enum IOBObjIdentifier;
    struct Pattern {
        const char* text;
        IOBObjIdentifier kind;
    };
    // In the order in which they are tried: the first that occurs anywhere in the identifier wins.
    static constexpr Pattern kPatterns[] = {
        {"06072B12000401010D", EPS},
        {"06072B12000401010E", TIFF},
        {"06072B120004010111", WindowsDIB},
        {"06072B120004010112", OS2DIB},
        {"06072B120004010113", PCX},
        {"06072B120004010116", GIF},
        {"06072B120004010117", JPEG},
        {"06072B120004010122", PCL},
        {"06072B12000401013A", JPEG2000},
        {"06072B120004010105", IocaFS10},
        {"06072B12000401010B", IocaFS11},
        {"06072B12000401010C", IocaFS45},
        {"06072B12000401010F", ComSetupFile},
        {"06072B120004010110", TapeLabelSetupFile},
        {"06072B120004010114", ColorMappingTable},
        {"06072B120004010118", AnaStackControlRecord},
        {"06072B120004010119", PDFSinglePage},
        {"06072B12000401013F", PDFMultiPage},
        {"06072B12000401011A", PDFResource},
        {"06072B12000401012D", IocaFS42},
        {"06072B12000401012E", ResidentColorProfile},
        {"06072B12000401012F", IocaFS45Tile},
        {"06072B120004010130", EPSWithTransparency},
        {"06072B120004010131", PDFWithTransparency},
        {"06072B120004010140", PDFMultiPageWithTransparency},
        {"06072B120004010133", TrueTypeFont},
        {"06072B120004010135", TrueTypeCollection},
        {"06072B120004010136", ResourceAccessTable},
        {"06072B120004010137", IocaFS40},
        {"06072B120004010138", UP3iPrintData},
        {"06072B120004010139", ColorManagementResource},
    };
    const std::string text = upperHex(identifier);
    log("Registered object identifier: %s", text.c_str());
    const auto found = std::ranges::find_if(
        kPatterns, [&](const Pattern& pattern) { return text.find(pattern.text) != std::string::npos; });
    if (found != std::end(kPatterns)) found_.objectKind = found->kind;
}

void woxTripletParser::objectKindOfName(const std::string& typeName) {
    using enum IOBObjIdentifier;
    struct Name {
        const char* text;
        IOBObjIdentifier kind;
    };
    static constexpr Name kNames[] = {
        {"eps", EPS}, {"tiff", TIFF}, {"win dib", WindowsDIB}, {"os/2 dib", OS2DIB},
        {"pcx", PCX}, {"gif", GIF},   {"jpeg", JPEG},          {"pcl", PCL},
        {"png", PNG}, {"bmp", BMP},   {"jp2", JPEG2000},       {"jpx", JPEG2000},
    };
    const auto found =
        std::ranges::find_if(kNames, [&](const Name& name) { return equalsIgnoringCase(typeName, name.text); });
    if (found != std::end(kNames)) found_.objectKind = found->kind;
}

// ---- Resources

void woxTripletParser::resourceLocalIdentifierTriplet() {
    validateIDAndLength(TripletId::ResourceLocalId, 4, "Resource Local Identifier");
    found_.resourceType = data_.u8();
    found_.resourceLocalId = data_.u8();
    if (!logResourceType(found_.resourceType)) {
        warnLineAndLog(logLevel_, "Warning! Illegal Resource Type - 0x%x", found_.resourceType);
    }
    if (found_.resourceLocalId == 0x00 || found_.resourceLocalId == 0xFF) {
        log("Warning! Illegal value: 0x%x for Resource local ID", found_.resourceLocalId);
    } else {
        log("Resource local ID: 0x%02X", found_.resourceLocalId);
    }
}

bool woxTripletParser::logResourceType(uint8_t type) const {
    return logMeaning(
        "Resource type", type,
        {{0x00, "usage dependent"}, {0x02, "page overlay"}, {0x05, "coded font"}, {0x07, "color attribute table"}});
}

void woxTripletParser::resourceObjectTypeTriplet() {
    validateIDAndLength(TripletId::ResourceObjectType, 10, "Resource Object Type");
    const uint8_t type = data_.u8();
    woxGlobalDSPool::getSingleton()->getResGroupParser()->setResObjectType(
        static_cast<woxResGroupParser::resObjectType>(type));
    logMeaning("Resource object type", type,
               {{0x03, "graphics (GOCA)"},
                {0x05, "bar code (BCOCA)"},
                {0x06, "image (IOCA)"},
                {0x40, "font character set"},
                {0x41, "code page"},
                {0x42, "coded font"},
                {0x92, "object container"},
                {0xFB, "page segment"},
                {0xFC, "overlay"},
                {0xFD, "page definition"},
                {0xFE, "form definition"}});
    constexpr size_t kConstantSize = 7;
    const woxByteSpan constant = data_.take(std::min(data_.remaining(), kConstantSize));
    for (const uint8_t byte : constant) {
        if (byte != 0) log("Warning! Constant Data is not 0x00");
    }
}

void woxTripletParser::resourceObjectIncludeTriplet() {
    validateIDAndLength(TripletId::ResourceObjectInclude, 17, 19, "Resource Object Include");
    constexpr size_t kNameSize = 8;
    const uint8_t type = data_.u8();
    if (type != kPageSegmentInclude && type != kOverlayInclude) {
        logLine(LogFlag::Detail, "Invalid object type (0x%02x)", type);
        return;
    }
    const std::string name = readText(kNameSize);
    data_.skip(1);
    const int16_t x = data_.s16();
    data_.skip(1);
    const int16_t y = data_.s16();
    const uint16_t orientation = data_.u16();
    logLine(LogFlag::Detail, "Resource Object Include: type 0x%02X, name %s, origin (%d, %d)", type, name.c_str(), x,
            y);
    if (const int degrees = woxAFPParser::getAngleInDegress(orientation); degrees != woxAFPParser::kIllegalAngle) {
        logLine(LogFlag::Detail, "Object orientation: %d degrees", degrees);
    } else {
        logLine(LogFlag::Detail, "Invalid Object orientation: 0x%04x", orientation);
    }
    addResourceObjectInclude(type, name.c_str(), x, y, orientation);
}

void woxTripletParser::addResourceObjectInclude(uint8_t type, const char* name, int16_t x, int16_t y,
                                                uint16_t orientation) {
    if (!name) return;
    auto include = std::make_unique<_woxResourceObjectInclude>();
    include->objectType = type;
    woxString::copyString(include->name, name, sizeof(include->name) - 1);
    include->xOffset = x;
    include->yOffset = y;
    include->orientation = static_cast<int16_t>(orientation);
    if (!found_.includes) found_.includes = std::make_unique<IncludeList>(true);
    found_.includes->add(include.release());
}

// ---- Index entries and attributes

void woxTripletParser::directByteOffsetTriplet() {
    validateIDAndLength(TripletId::DirectByteOffset, 6, "Direct Byte Offset");
    const uint32_t offset = data_.u32();
    if (offset == kOutsideDocument) {
        log("Direct byte offset: the object lies outside the document");
        return;
    }
    log("Direct byte offset: 0x%08X (%u)", offset, offset);
    if (indexElement_) indexElement_->setObjectByteOffset(offset);
}

void woxTripletParser::attributeValueTriplet() {
    validateIDAndLength(TripletId::AttributeValue, 4, 254, "Attribute Value");
    if (const uint16_t reserved = data_.u16()) {
        log("Warning! Illegal Reserved Bytes: 0x%x. Should be Zero.", reserved);
    }
    const woxByteSpan ebcdic = data_.rest();
    data_.skip(ebcdic.size());
    std::string value = woxUtils::XlateData(ebcdic);
    std::ranges::replace(value, '\0', ' ');
    value = stripped(value);
    log("Attribute value: %s", value.c_str());
    if (attributeElement_) {
        attributeElement_->setAttributeValue(value.c_str());
        attributeElement_->setEBCDICValue(ebcdic);
    }
}

void woxTripletParser::attributeQualifierTriplet() {
    validateIDAndLength(TripletId::AttributeQualifier, 10, "Attribute Qualifier");
    const uint32_t sequence = data_.u32();
    const uint32_t level = data_.u32();
    log("Attribute qualifier: sequence number %u, level number %u", sequence, level);
    if (attributeElement_) {
        attributeElement_->setSequenceNumber(sequence);
        attributeElement_->setLevelNumber(level);
    }
}

void woxTripletParser::objectCountTriplet() {
    validateIDAndLength(TripletId::ObjectCount, 8, "Object Count");
    const uint8_t type = data_.u8();
    if (data_.u8() != 0) log("Improper Value: Reserved Byte is not Zero");
    const uint32_t count = data_.u32();
    log("Object count: %u of object type 0x%02X", count, type);
    if (indexElement_) indexElement_->setSubObjectsCount(count);
}

void woxTripletParser::objectOffsetTriplet() {
    validateIDAndLength(TripletId::ObjectOffset, 8, "Object Offset");
    found_.objectOffset = {};
    found_.objectOffset.type = data_.u8();
    if (data_.u8() != 0) log("Improper Value: Reserved Byte is not Zero");
    found_.objectOffset.offset = data_.u32();
    log("Object offset: %llu objects of type 0x%02X before it",
        static_cast<unsigned long long>(found_.objectOffset.offset), found_.objectOffset.type);
}
