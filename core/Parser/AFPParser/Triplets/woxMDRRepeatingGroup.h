#pragma once

#include <cstdint>
#include <string>

/// What the name of a Fully Qualified Name triplet refers to. A file may give any other value.
enum class FQNType : uint8_t {
    None = 0x00,
    ReplaceFirstGID = 0x01,
    FontFamily = 0x07,
    FontTypeface = 0x08,
    ResourceHierarchy = 0x09,
    BeginResourceGroup = 0x0A,
    Attribute = 0x0B,
    ProcessElement = 0x0C,
    BeginPageGroup = 0x0D,
    BeginDocument = 0x83,
    ResourceObject = 0x84,  ///< In Map Coded Font, a global resource identifier.
    CodePage = 0x85,
    CharacterSet = 0x86,
    BeginPage = 0x87,
    BeginMediumMap = 0x8D,
    CodedFont = 0x8E,
    BeginDocumentIndex = 0x98,
    BeginOverlay = 0xB0,
    InternalResource = 0xBE,
    IndexElement = 0xCA,
    OtherObjectData = 0xCE,
    ExternalResource = 0xDE,
};

/// What one repeating group of a Map Data Resource field says. Whatever it does not say is empty or 0.
struct _wox_MDRRepeatingGroup {
    static constexpr uint8_t kDataObjectFontClass = 0x41;

    void defValue() { *this = {}; }
    void initialize() { defValue(); }
    void finalize() { defValue(); }
    void reset() { defValue(); }

    FQNType referenceType = FQNType::None;  ///< ResourceObject, OtherObjectData or ExternalResource
    std::string externalName;

    uint8_t objectClass = 0;
    std::string objectIdentifier;  ///< 32 upper-case hexadecimal digits
    std::string objectTypeName;
    std::string releaseLevel;
    std::string companyName;

    uint16_t gcsgid = 0;
    uint16_t codePageOrCCSID = 0;
    std::string internalReference;  ///< the local identifier as a signed decimal number
    std::string codePageName;
    uint16_t codePageEncodingScheme = 0;
    uint16_t userDataEncodingScheme = 0;

    uint8_t fontFlags = 0;
    uint8_t fontTechnology = 0;
    uint16_t verticalFontSize = 0;
    uint16_t horizontalScaleFactor = 0;
    uint16_t characterRotation = 0;  ///< as coded: 0x2D00 is 90 degrees
    uint16_t encodingEnvironment = 0;
    uint16_t encodingIdentifier = 0;
};
