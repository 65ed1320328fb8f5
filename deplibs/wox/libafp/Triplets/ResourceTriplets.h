#pragma once

#include <cstdint>
#include <ctime>

#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/Triplets/Triplet.h"

// The triplets that identify, date and place a resource.

namespace wox::afp {

/// Resource Object Type.
class ROTTriplet : public Triplet {
public:
    enum ObjectType : uint8_t {
        Graphics = 0x03,
        BarCode = 0x05,
        Image = 0x06,
        FontCharacterSet = 0x40,
        CodePage = 0x41,
        CodedFont = 0x42,
        ObjectContainer = 0x92,
        Document = 0xA8,
        PageSegment = 0xFB,
        Overlay = 0xFC,
        PageDef = 0xFD,
        FormDef = 0xFE,
    };

    explicit ROTTriplet(uint8_t objectType = 0);

private:
    void encode(ByteWriter& out) override;

    uint8_t objectType_;
};

/// Resource Local Identifier.
class RLITriplet : public Triplet {
public:
    enum ResourceType : uint8_t { UsageDependent = 0, PageOverlay = 2, CodedFont = 5, ColorAttributeTable = 7 };

    explicit RLITriplet(uint8_t resourceType = UsageDependent, uint8_t localId = 0);
    void setResourceType(uint8_t value) { resourceType_ = value; }
    uint8_t getResourceType() const { return resourceType_; }
    void setLocalId(uint8_t value) { localId_ = value; }
    uint8_t getLocalId() const { return localId_; }

private:
    void encode(ByteWriter& out) override;

    uint8_t resourceType_, localId_;
};

/// Extended Resource Local Identifier.
class ERLITriplet : public Triplet {
public:
    ERLITriplet();
    void setLocalId(uint32_t value) { localId_ = value; }
    uint32_t getLocalId() const { return localId_; }

private:
    void encode(ByteWriter& out) override;

    uint32_t localId_ = 0;
};

/// Resource Usage Attribute.
class RUATriplet : public Triplet {
public:
    enum class Frequency : uint8_t { Low = 0x00, High = 0xFF };

    explicit RUATriplet(Frequency frequency = Frequency::Low);
    void init() { frequency_ = Frequency::Low; }
    void setFrequency(Frequency value) { frequency_ = value; }
    Frequency getFrequency() const { return frequency_; }

private:
    void encode(ByteWriter& out) override { out.u8(frequency_); }

    Frequency frequency_;
};

/// Resource Management, in its CRC format.
class RMTTriplet : public Triplet {
public:
    enum class ResClassFlag : uint8_t {};

    explicit RMTTriplet(ResClassFlag flag = {});
    void setResClassFlag(ResClassFlag value) { flag_ = value; }
    ResClassFlag getResClassFlag() const { return flag_; }

private:
    void encode(ByteWriter& out) override;

    ResClassFlag flag_;
};

/// A moment as two triplets carry it. The numbers are written as they are.
struct TimeStamp {
    uint8_t century = 0;
    uint16_t year = 0;
    int dayOfYear = 0;
    uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;

    void appendTo(ByteWriter& out) const;
};

/// Resource Management, in its font format.
class FRMTTriplet : public Triplet {
public:
    explicit FRMTTriplet(int engineeringChange = 0, const TimeStamp& time = {});
    void setEngChangeInfo(int value) { engineeringChange_ = value; }
    int getEngChangeInfo() const { return engineeringChange_; }
    void setThouHundYearPos(uint8_t value) { time_.century = value; }
    uint8_t getThouHundYearPos() const { return time_.century; }
    void setTenUnitYearPos(uint16_t value) { time_.year = value; }
    uint16_t getTenUnitYearPos() const { return time_.year; }
    void setDayOfYear(int value) { time_.dayOfYear = value; }
    int getDayOfYear() const { return time_.dayOfYear; }
    void setHourOfDay(uint16_t value) { time_.hour = value; }
    uint16_t getHourOfDay() const { return time_.hour; }
    void setMinOfHour(uint16_t value) { time_.minute = value; }
    uint16_t getMinOfHour() const { return time_.minute; }
    void setSecOfMin(uint16_t value) { time_.second = value; }
    uint16_t getSecOfMin() const { return time_.second; }
    void setHundOFSec(uint16_t value) { time_.hundredths = value; }
    uint16_t getHundOFSec() const { return time_.hundredths; }

private:
    void encode(ByteWriter& out) override;

    int engineeringChange_;
    TimeStamp time_;
};

/// Local Date and Time Stamp.
class LDTSTriplet : public Triplet {
public:
    enum class TimeStampType : uint8_t {};

    explicit LDTSTriplet(const TimeStamp& time = {}, TimeStampType type = {});
    LDTSTriplet(const std::time_t* time, TimeStampType type) : LDTSTriplet() { setTime(time, type); }

    /// Takes the day and the time of day in UTC, but of the year only whether it lies before 2000.
    void setTime(const std::time_t* time, TimeStampType type);
    void setTimeStampType(TimeStampType value) { type_ = value; }
    TimeStampType getTimeStampType() const { return type_; }
    void setThousHundrYearPosition(uint8_t value) { time_.century = value; }
    uint8_t getThousHundrYearPosition() const { return time_.century; }
    void setTensHundrYearPosition(uint16_t value) { time_.year = value; }
    uint16_t getTensHundrYearPosition() const { return time_.year; }
    void setDayOfYear(int value) { time_.dayOfYear = value; }
    int getDayOfYear() const { return time_.dayOfYear; }
    void setHourOfDay(uint16_t value) { time_.hour = value; }
    uint16_t getHourOfDay() const { return time_.hour; }
    void setMinuteOfHour(uint16_t value) { time_.minute = value; }
    uint16_t getMinuteOfHour() const { return time_.minute; }
    void setSecondOfMinute(uint16_t value) { time_.second = value; }
    uint16_t getSecondOfMinute() const { return time_.second; }
    void setHundrOfSecond(uint16_t value) { time_.hundredths = value; }
    uint16_t getHundrOfSecond() const { return time_.hundredths; }

private:
    void encode(ByteWriter& out) override { time_.appendTo(out.u8(type_)); }

    TimeStampType type_;
    TimeStamp time_;
};

/// Object Origin Identifier.
class OOITriplet : public Triplet {
public:
    enum class FormatQualifier : uint8_t { MVS = 1 };

    OOITriplet();
    OOITriplet(const char* host, const char* media, const char* dataSet, FormatQualifier qualifier);
    void init();

    void setFormatQualifier(FormatQualifier value) { qualifier_ = value; }
    FormatQualifier getFormatQualifier() const { return qualifier_; }
    void setHostIdentifier(const char* host);
    const char* getHostIdentifier() const { return host_.get(); }
    void setMediaIdentifier(const char* media);
    const char* getMediaIdentifier() const { return media_.get(); }
    void setDataSetIdentifier(const char* dataSet);
    const char* getDataSetIdentifier() const { return dataSet_.get(); }

private:
    void encode(ByteWriter& out) override;

    FormatQualifier qualifier_;
    woxNullableText host_, media_, dataSet_;
};

}  // namespace wox::afp
