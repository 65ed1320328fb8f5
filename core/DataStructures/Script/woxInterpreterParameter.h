#pragma once

#include <cstdint>

/// One value handed to a script subroutine. It owns nothing: texts, bytes and objects stay the caller's for the call.
///
/// An object kind holds the model object as its base class (`woxPage*` for every page, `woxGraphicObject*` for every
/// content object), which is how the script packages read it back.
class woxInterpreterParameter {
public:
    enum class eParamType : int32_t {
        None = 0,
        Byte = 1,
        Short = 2,
        Int = 3,
        UInt = 4,
        Long = 5,
        Float = 6,
        Double = 7,
        String = 8,
        Binary = 9,
        Config = 10,
        Kernel = 11,
        Document = 12,
        Page = 13,
        Text = 14,
        Line = 15,
        Image = 16,
        Vector = 17,
        Barcode = 18,
        Container = 19,
        Annotation = 20,
    };

    woxInterpreterParameter() = default;
    explicit woxInterpreterParameter(eParamType type) : type_(type) {}

    void setType(eParamType type) { type_ = type; }
    eParamType getType() const { return type_; }

    void setValue(int value) { intValue_ = value; }
    void setValue(long value) { longValue_ = value; }
    void setValue(float value) { floatValue_ = value; }
    void setValue(double value) { doubleValue_ = value; }
    void setValue(const char* value) { stringValue_ = value; }
    void setBinaryValue(const unsigned char* data, unsigned long length) {
        binaryValue_ = data;
        binaryLength_ = length;
    }
    void setObjectValue(void* object) { objectValue_ = object; }

    int getIntValue() const { return intValue_; }
    long getLongValue() const { return longValue_; }
    float getFloatValue() const { return floatValue_; }
    double getDoubleValue() const { return doubleValue_; }
    const char* getStringValue() const { return stringValue_; }
    const unsigned char* getBinaryValue() const { return binaryValue_; }
    unsigned long getBinaryValueLength() const { return binaryLength_; }
    void* getObjectValue() const { return objectValue_; }

    /// The package an object kind is blessed into; "" for plain values and null for unknown kinds.
    const char* getTypeName() const;

private:
    eParamType type_ = eParamType::None;
    int intValue_ = 0;
    long longValue_ = 0;
    float floatValue_ = 0;
    double doubleValue_ = 0;
    const char* stringValue_ = nullptr;
    const unsigned char* binaryValue_ = nullptr;
    unsigned long binaryLength_ = 0;
    void* objectValue_ = nullptr;
};
