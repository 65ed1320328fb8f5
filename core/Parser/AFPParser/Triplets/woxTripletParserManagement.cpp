// The triplets that are checked and logged but change nothing: time stamps, checksums, origins, comments, extents.

#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"

namespace {

constexpr uint32_t kUnknownOffset = 0xFFFFFFFF;
constexpr uint32_t kTopBit = 0x80000000;

}  // namespace

void woxTripletParser::resourceUsageAttributeTriplet() {
    validateIDAndLength(TripletId::ResourceUsageAttribute, 3, "Resource Usage Attribute");
    const uint8_t frequency = data_.u8();
    if (!logMeaning("Frequency of use", frequency, {{0x00, "low"}, {0xFF, "high"}})) {
        warnLineAndLog(logLevel_, "Warning! Illegal value for Frequency: 0x%x", frequency);
    }
}

void woxTripletParser::mediumMapPageNumberTriplet() {
    validateIDAndLength(TripletId::MediumMapPageNumber, 6, "Medium Map Page Number");
    const uint32_t number = data_.u32();
    if (number == 0 || (number & kTopBit) != 0) {
        log("Invalid page sequence number in medium map: 0x%08X", number);
    } else {
        log("Page sequence number in medium map: %u", number);
    }
}

void woxTripletParser::objectByteExtentTriplet() {
    validateIDAndLength(TripletId::ObjectByteExtent, 6, "Object Byte Extent");
    log("Object byte extent: %u", data_.u32());
}

void woxTripletParser::objectStructuredFieldOffsetTriplet() {
    validateIDAndLength(TripletId::ObjectStructuredFieldOffset, 6, "Object Structured Field Offset");
    const uint32_t offset = data_.u32();
    if (offset == kUnknownOffset) {
        log("Object structured field offset: the object lies outside the document");
    } else {
        log("Object structured field offset: %u", offset);
    }
}

void woxTripletParser::objectStructuredFieldExtentTriplet() {
    validateIDAndLength(TripletId::ObjectStructuredFieldExtent, 6, "Object Structured Field Extent");
    log("Object structured field extent: %u", data_.u32());
}

void woxTripletParser::objectChecksumTriplet() {
    validateIDAndLength(TripletId::ObjectChecksum, 6, 254, "Object Checksum");
    const uint8_t format = data_.u8();
    const uint16_t crc = data_.u16();
    const uint8_t flags = data_.u8();
    if (!logMeaning("Checksum format", format, {{0x01, "CRC"}, {0x02, "retired"}})) {
        log("Checksum format: 0x%02X is reserved", format);
    }
    log("Checksum: 0x%04X, class flags 0x%02X", crc, flags);
    if (!data_.atEnd()) log("Excess data in Object Checksum triplet");
}

void woxTripletParser::objectChecksumTriplet_Foca() {
    constexpr uint8_t kCRCManagement = 0x01;
    constexpr uint8_t kFontManagement = 0x02;
    const uint8_t type = data_.u8();
    if (type == kCRCManagement) {
        validateIDAndLength(TripletId::ObjectChecksum, 6, 255, "CRC Resource Management");
        const uint16_t value = data_.u16();
        const uint8_t flags = data_.u8();
        log("CRC resource management: value 0x%04X, class flags 0x%02X", value, flags);
        if (!data_.atEnd()) log("Excess data in CRC Resource Management Triplet");
    } else if (type == kFontManagement) {
        validateIDAndLength(TripletId::ObjectChecksum, 21, 255, "Font Resource Management");
        log("Font resource management: value 0x%08X", data_.u32());
        logTimeStamp(true);
    } else {
        log("Resource management type 0x%02X is reserved", type);
    }
}

void woxTripletParser::objectOriginIdentifierTriplet() {
    isIDCorrect(TripletId::ObjectOriginId, "Object Origin Identifier");
    constexpr size_t kSystemIdSize = 8;
    constexpr size_t kMediaIdSize = 6;
    constexpr size_t kDataSetIdSize = 44;
    if (data_.atEnd()) return;
    const uint8_t system = data_.u8();
    if (!logMeaning("Originating system", system, {{0x01, "MVS"}, {0x02, "VM"}, {0x03, "PC-DOS"}, {0x04, "VSE"}})) {
        log("Originating system: 0x%02X is reserved", system);
    }
    for (const auto& [size, label] :
         {std::pair{kSystemIdSize, "System id and serial number"}, std::pair{kMediaIdSize, "Storage media id"},
          std::pair{kDataSetIdSize, "Data set id"}}) {
        if (data_.remaining() < size) break;
        log("%s: %s", label, readText(size).c_str());
    }
}

void woxTripletParser::commentTriplet() {
    const bool inFont = woxGlobalDSPool::getSingleton()->getResGroupParser()->isFoca();
    if (inFont) {
        validateIDAndLength(TripletId::Comment, 2, 255, "Comment");
    } else {
        validateIDAndLength(TripletId::Comment, 3, 254, "Comment");
    }
    if (!isLogging()) return;
    log("Comment: %s", woxUtils::XlateData(data_.rest()).c_str());
}

void woxTripletParser::extensionFontTriplet() {
    validateIDAndLength(TripletId::ExtensionFont, 4, "Extension Font");
    log("Extension font GCSGID: %u", data_.u16());
}

// ---- Time stamps

void woxTripletParser::objectDateAndTimeStampTriplet() {
    validateIDAndLength(TripletId::ObjectDateAndTimeStamp, 17, "Object Date and Time Stamp");
    log("Object Date and Time Stamp");
    if (stampType("retired time stamp type")) logTimeStamp(false);
}

void woxTripletParser::universalDateAndTimeStampTriplet() {
    log("Universal Date and Time Stamp");
}

void woxTripletParser::objectDateAndTimeStampTriplet_Foca() {
    validateIDAndLength(TripletId::ObjectDateAndTimeStamp, 17, "Object Date and Time Stamp");
    log("Object Date and Time Stamp (FOCA)");
    if (stampType("APSRMARK time stamp type")) logTimeStamp(true);
}

bool woxTripletParser::stampType(const char* nameOfRetiredType) {
    const uint8_t type = data_.u8();
    if (!logMeaning("Stamp type", type, {{0x00, "creation"}, {0x01, nameOfRetiredType}, {0x03, "revision"}})) {
        warnLineAndLog(logLevel_, "Warning! Invalid Stamp Type Value: 0x%x", type);
        return false;
    }
    return true;
}

void woxTripletParser::logTimeStamp(bool inFont) {
    constexpr uint8_t kNineteenth = 0x40;
    constexpr uint8_t kFirstDigit = 0xF0;
    constexpr uint8_t kLastDigit = 0xF9;
    // Fonts may also give the hundreds of years as a binary 0 or 1.
    constexpr uint8_t kBinaryTwentieth = 0x00;
    constexpr uint8_t kBinaryTwentyFirst = 0x01;

    const uint8_t hundreds = data_.u8();
    std::string century;
    if (hundreds == kNineteenth) {
        century = "19";
    } else if (hundreds >= kFirstDigit && hundreds <= kLastDigit) {
        century = "2" + std::to_string(hundreds - kFirstDigit);
    } else if (inFont && hundreds == kBinaryTwentieth) {
        century = "20";
    } else if (inFont && hundreds == kBinaryTwentyFirst) {
        century = "21";
    } else {
        if (inFont) log("Warning! Invalid Century Value");
        century = "??";
    }
    const auto digits = [this](size_t count) { return woxUtils::XlateData(data_.take(count)); };
    const std::string year = century + digits(2);
    const std::string day = digits(3);
    const std::string hour = digits(2);
    const std::string minute = digits(2);
    const std::string second = digits(2);
    const std::string hundredths = digits(2);
    log("Year: %s, Day of Year: %s, Time: %s:%s:%s:%s", year.c_str(), day.c_str(), hour.c_str(), minute.c_str(),
        second.c_str(), hundredths.c_str());
}
