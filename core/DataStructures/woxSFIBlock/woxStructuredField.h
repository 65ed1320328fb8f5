#pragma once

#include <cstddef>
#include <cstdint>

#include "core/DataStructures/woxSFIBlock/woxRecordData.h"
#include "core/DataStructures/woxSFIBlock/woxTriplet.h"
#include "deplibs/wox/common/woxModcaIds.h"

class woxStream;

/// One MO:DCA structured field: its introducer, its extension, where it stood in the input, and its data, which is
/// read through `woxRecordData`. A reader refills one record for every field; `storeSFIBlock` keeps a copy.
class woxStructuredField : public woxRecordData {
public:
    static constexpr uint8_t byMODCAByte = kFieldClassCode;

    /// The second byte of an identifier.
    enum TypeCode : uint8_t {
        FONT_INDEX = 0x8C,
        ATTRIBUTE = 0xA0,
        COPY_COUNT = 0xA2,
        DESCRIPTOR = 0xA6,
        CONTROL = 0xA7,
        BEGIN = 0xA8,
        END = 0xA9,
        COUNT = 0xAA,
        MAP = 0xAB,
        POSITION = 0xAC,
        PROCESS = 0xAD,
        FONT = 0xAE,
        INCLUDE = 0xAF,
        TABLE = 0xB0,
        MIGRATION = 0xB1,
        VARIABLE = 0xB2,
        LINK = 0xB4,
        DATA = 0xEE,
    };

    /// The third byte of an identifier.
    enum CategoryCode : uint8_t {
        PAGE_SEGMENT = 0x5F,
        OBJECT_AREA = 0x6B,
        COLOR_ATTRIBUTE_TABLE = 0x77,
        IM_IMAGE = 0x7B,
        CODEPAGE = 0x87,
        MEDIUM = 0x88,
        FONT_TYPE = 0x89,
        CODED_FONT = 0x8A,
        PROCESS_ELEMENT = 0x90,
        OBJECT_CONTAINER = 0x92,
        PRESENTATION_TEXT = 0x9B,
        PRINT_FILE = 0xA5,
        INDEX = 0xA7,
        DOCUMENT = 0xA8,
        PAGE_GROUP = 0xAD,
        PAGE = 0xAF,
        GRAPHICS = 0xBB,
        DATA_RESOURCE = 0xC3,
        DOCUMENT_ENVIRONMENT_GROUP = 0xC4,
        FORM_ENVIRONMENT_GROUP = 0xC5,
        RESOURCE_GROUP = 0xC6,
        OBJECT_ENVIRONMENT_GROUP = 0xC7,
        ACTIVE_ENVIRONMENT_GROUP = 0xC9,
        DATA_MAP = 0xCA,
        PAGE_MAP = 0xCB,
        MEDIUM_MAP = 0xCC,
        FORM_MAP = 0xCD,
        RESOURCE = 0xCE,
        PAGE_OVERLAY = 0xD8,
        RESOURCE_ENVIRONMENT_GROUP = 0xD9,
        OVERLAY = 0xDF,
        DATA_MAP_TRANS_SUBCASE = 0xE3,
        LINE = 0xE7,
        DATA_SUPPRESSION = 0xEA,
        BAR_CODE = 0xEB,
        FIXED_DATA = 0xEC,
        NOOPERATION = 0xEE,
        IMAGE = 0xFB,
    };

    // The codes that `isValidSFType()` accepts. The parsers skip a field with any other.
    static constexpr uint8_t abySFTypeCodes[] = {FONT_INDEX, ATTRIBUTE, COPY_COUNT, DESCRIPTOR, CONTROL, BEGIN,
                                                 END,        COUNT,     MAP,        POSITION,   PROCESS, FONT,
                                                 INCLUDE,    TABLE,     MIGRATION,  VARIABLE,   LINK,    DATA};
    // clang-format off
    static constexpr uint8_t abySFCategoryCodes[] = {
        PAGE_SEGMENT, OBJECT_AREA, COLOR_ATTRIBUTE_TABLE, IM_IMAGE, CODEPAGE, MEDIUM, FONT_TYPE, CODED_FONT,
        PROCESS_ELEMENT, OBJECT_CONTAINER, PRESENTATION_TEXT, PRINT_FILE, INDEX, DOCUMENT, PAGE_GROUP, PAGE, GRAPHICS,
        DATA_RESOURCE, DOCUMENT_ENVIRONMENT_GROUP, FORM_ENVIRONMENT_GROUP, RESOURCE_GROUP, OBJECT_ENVIRONMENT_GROUP,
        ACTIVE_ENVIRONMENT_GROUP, DATA_MAP, PAGE_MAP, MEDIUM_MAP, FORM_MAP, RESOURCE, PAGE_OVERLAY,
        RESOURCE_ENVIRONMENT_GROUP, OVERLAY,
        DATA_MAP_TRANS_SUBCASE, LINE, DATA_SUPPRESSION, BAR_CODE, FIXED_DATA, NOOPERATION, IMAGE};
    // clang-format on

    woxStructuredField() : woxRecordData(Kind::Field) {}

    /// Resets the introducer and the AFP mark. Data, read position, extension and offset stay.
    void clear();
    /// Makes this field a copy of `source`, with its read position but without its AFP mark.
    woxStructuredField* storeSFIBlock(const woxStructuredField* source);

    FieldId id() const { return fieldIdOf(typeId_); }
    void setId(FieldId id) { typeId_ = typeIdOf(id); }
    TypeCode typeCode() const { return static_cast<TypeCode>(typeId_ >> 8); }
    CategoryCode categoryCode() const { return static_cast<CategoryCode>(typeId_ & 0xFF); }
    /// The identifier without its class byte.
    uint16_t getSFTypeID() const { return typeId_; }
    void setSFTypeID(uint16_t typeId) { typeId_ = typeId; }
    bool isValidSFType() const;

    /// Counts the introducer, the extension and the data, but no carriage control.
    uint32_t getSFLength() const { return length_; }
    void setSFLength(uint32_t length) { length_ = length; }
    uint8_t getFlag() const { return flag_; }
    void setFlag(uint8_t flag) { flag_ = flag; }
    int16_t getSeqNo() const { return sequenceNumber_; }
    void setSeqNo(int16_t number) { sequenceNumber_ = number; }
    /// Where the field begins, with its carriage control and any gap in front of that.
    long getOffsetInFile() const { return offsetInFile_; }
    void setOffsetInFile(long offset) { offsetInFile_ = offset; }
    /// Whether the field came behind the carriage-control byte 0x5A.
    bool isAfp() const { return afp_; }
    void setAfp(bool afp) { afp_ = afp; }

    /// The extension's bytes after its own length byte.
    woxByteSpan getExtensionData() const { return extension_; }
    uint8_t getExtLength() const { return static_cast<uint8_t>(extension_.size()); }
    void setExtData(woxBytes extension);
    /// Only shortens.
    void setExtLength(uint8_t length);

    /// Takes the data, of any length, and reads from its start.
    void setSFData(woxBytes data);
    /// Takes the next `count` bytes of `input` as the data, into memory that is reused from field to field.
    void readSFData(woxStream& input, size_t count);
    const uint8_t* getSFData() const { return bytes().data(); }
    long getSFDataLength() const { return static_cast<long>(bytes().size()); }
    /// Only shortens.
    void setSFDataLength(uint32_t length) { truncate(length); }
    /// The read position.
    int getSFDataIndex() const {
        requireData();
        return static_cast<int>(position());
    }
    void setSFDataIndex(uint32_t index) { setPosition(index); }
    long getLastDataFileOffset() const { return offsetInFile_ + kFieldIntroducerSize + getSFDataIndex(); }

    /// Consumes the triplet at the read position. Null at the end of the data and for a triplet that has no
    /// parameters or runs past the end. The field owns the result, which is valid until its next triplet or data.
    woxTriplet* getTriplet();

private:
    void useStorage(size_t length);

    uint32_t length_ = 0;
    uint16_t typeId_ = 0;
    uint8_t flag_ = 0;
    bool afp_ = false;
    int16_t sequenceNumber_ = 0;
    long offsetInFile_ = 0;
    woxBytes extension_;
    woxBytes storage_;  ///< Begins with the data; may be longer.
    woxTriplet triplet_;
};
