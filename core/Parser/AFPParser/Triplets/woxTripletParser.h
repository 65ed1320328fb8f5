#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "core/Base/woxColorSpace.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Container/woxObjectTypes.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Index/woxIndexElement.h"
#include "core/DataStructures/Resources/woxMediumMapRecords.h"
#include "core/Parser/AFPParser/Triplets/woxMDRRepeatingGroup.h"
#include "core/Parser/AFPParser/Triplets/woxTripletMask.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxMapCodedFont;
class woxStructuredField;
class woxTriplet;

/// Reads the triplets of a structured field, checks them against what the caller expects, and keeps what they say.
///
/// All AFP parsers share the pool's instance, and each of its four entry operations starts afresh. So take the results
/// before calling another parser or reading the next field.
///
/// A triplet that is not expected draws a warning and takes effect all the same. One whose id is unknown is reported
/// and skipped; since it may stand for a mandatory one, none is then missed. A malformed one ends the reading.
/// Some values raise E007, E054, E056 or E067, and an object of unknown classification raises W016.
class woxTripletParser {
public:
    using IncludeList = woxLinkedList<_woxResourceObjectInclude>;

    /// The temporary orientation and the mapping option when no triplet gave them.
    static constexpr uint8_t kNotGiven = 0xFF;

    /// Has the parser write its lines under other log flags for a scope.
    class [[nodiscard]] LogLevelScope {
    public:
        LogLevelScope(woxTripletParser& parser, LogFlag level)
            : parser_(parser), previous_(std::exchange(parser.logLevel_, level)) {}
        LogLevelScope(const LogLevelScope&) = delete;
        LogLevelScope& operator=(const LogLevelScope&) = delete;
        ~LogLevelScope() { parser_.logLevel_ = previous_; }

    private:
        woxTripletParser& parser_;
        LogFlag previous_;
    };

    /// Forgets the results of the last call, as every entry operation does first.
    woxTripletParser* initialize();

    /// Reads from the field's read position to its end, and takes the triplets that came out of both masks. Raises
    /// E009 when a mandatory one is missing.
    void parse(TripletMask& mandatory, TripletMask& optional, woxStructuredField* field);

    // These three read one repeating group of `length` bytes, which does not count the group's own length field.
    // However they end, by an exception too, the field's read position is then at the end of the group.

    /// Raises E009, or E052 when the field ends before the group.
    void repeatedTriplets(TripletMask mandatory, TripletMask optional, int length, woxStructuredField* field);
    /// Clears the entry and fills it from a group of Map Coded Font. Raises E009, or E053 for a null entry.
    void MCF_Triplets(TripletMask mandatory, TripletMask optional, long length, woxStructuredField* field,
                      woxMapCodedFont* entry);
    /// Resets the record and fills it from a group of Map Data Resource. In `context` 1 to 3 a data-object font must
    /// have a local identifier. Does nothing for length 0 or a null argument. Raises E009, E052 and W016.
    void parseMDRRepeatingTriplets(uint16_t length, woxStructuredField* field, _wox_MDRRepeatingGroup* group,
                                   uint8_t context);

    /// The bits that stand for a kind of triplet, in any field but Begin Resource.
    static TripletMask expectationOf(TripletId id);

    LogFlag getLogLevel() const { return logLevel_; }
    void setLogLevel(LogFlag level) { logLevel_ = level; }

    // ---- Names. Null when there is none.

    /// The name that stands in for the one with which the field begins.
    const char* getReplaceFirstGID() const { return found_.replaceFirstGID.get(); }
    void setReplaceFirstGID(const char* name) { found_.replaceFirstGID = name; }
    const char* getResourceName() const { return found_.resourceName.get(); }
    void setResourceName(const char* name) { found_.resourceName = name; }
    const char* getFullyQualifiedName() const { return found_.fullyQualifiedName.get(); }
    void setFullyQualifiedName(const char* name) { found_.fullyQualifiedName = name; }
    /// At most eight characters; empty, not null, when there is none.
    const char* getMediumMapName() const { return found_.mediumMapName.c_str(); }
    void setMediumMapName(const char* name);
    void resetMediumMapName() { found_.mediumMapName.clear(); }

    uint16_t getGCSGID() const { return found_.gcsgid; }
    void setGCSGID(uint16_t id) { found_.gcsgid = id; }
    uint16_t getCPGID() const { return found_.cpgid; }
    void setCPGID(uint16_t id) { found_.cpgid = id; }
    uint16_t getCCSID() const { return found_.ccsid; }
    void setCCSID(uint16_t id) { found_.ccsid = id; }

    // ---- Resources

    uint8_t getResourceType() const { return found_.resourceType; }
    void setResourceType(uint8_t type) { found_.resourceType = type; }
    uint8_t getResourceLocalId() const { return found_.resourceLocalId; }
    void setResourceLocalId(uint8_t id) { found_.resourceLocalId = id; }
    IOBObjIdentifier getIOBObjIdentifier() const { return found_.objectKind; }
    void setIOBObjIdentifier(IOBObjIdentifier kind) { found_.objectKind = kind; }
    /// Stores the kind of object that a registered object identifier stands for, if it is a known one.
    void ObjectIdentifier(woxByteSpan identifier);
    const _zul_object_offset_triplet_data& getObjectOffsetData() const { return found_.objectOffset; }
    void setObjectOffsetData(const _zul_object_offset_triplet_data& offset) { found_.objectOffset = offset; }

    /// Null without a Resource Object Include.
    IncludeList* getResObjectIncludeList() const { return found_.includes.get(); }
    std::unique_ptr<IncludeList> takeResObjectIncludeList() { return std::move(found_.includes); }
    void setResObjectIncludeList(std::unique_ptr<IncludeList> includes) { found_.includes = std::move(includes); }
    void addResourceObjectInclude(uint8_t type, const char* name, int16_t x, int16_t y, uint16_t orientation);

    // ---- Geometry and colour

    uint8_t getXUnitBase() const { return found_.xUnitBase; }
    void setXUnitBase(uint8_t base) { found_.xUnitBase = base; }
    uint8_t getYUnitBase() const { return found_.yUnitBase; }
    void setYUnitBase(uint8_t base) { found_.yUnitBase = base; }
    uint16_t getXUnit() const { return found_.xUnits; }
    void setXUnit(uint16_t units) { found_.xUnits = units; }
    uint16_t getYUnit() const { return found_.yUnits; }
    void setYUnit(uint16_t units) { found_.yUnits = units; }
    /// Units per inch, whatever the unit base.
    int getObjectResolution() const { return found_.resolution; }
    void setObjectResolution(int resolution) { found_.resolution = resolution; }
    tagSIZE getObjectSize() const { return found_.objectSize; }
    void setObjectSize(tagSIZE size) { found_.objectSize = size; }
    /// A `woxMappingOption`, or `kNotGiven`.
    uint8_t getMappingOption() const { return found_.mappingOption; }
    void setMappingOption(uint8_t option) { found_.mappingOption = option; }
    uint8_t getTemporaryOrientation() const { return found_.temporaryOrientation; }
    void setTemporaryOrientation(uint8_t orientation) { found_.temporaryOrientation = orientation; }
    uint8_t getPGPRGIdentifier() const { return found_.pagePositionGroup; }
    void setPGPRGIdentifier(uint8_t id) { found_.pagePositionGroup = id; }
    unsigned long getColorSpecValue() const { return found_.color; }
    void setColorSpecValue(unsigned long color) { found_.color = color; }
    woxColorSpace getColorSpecSpace() const { return found_.colorSpace; }
    void setColorSpecSpace(woxColorSpace space) { found_.colorSpace = space; }

    /// The parameters of the last triplet of unknown id that `parse` met; empty when there was none.
    woxByteSpan getInvalidTripletData() const { return found_.invalidTripletData; }

    // ---- These keep their values from call to call.

    uint8_t getDescriptorPosition() const { return descriptorPosition_; }
    void setDescriptorPosition(uint8_t position) { descriptorPosition_ = position; }
    uint8_t getSizeType() const { return sizeType_; }
    void setSizeType(uint8_t type) { sizeType_ = type; }
    uint8_t getColorPercentage() const { return colorPercentage_; }
    void setColorPercentage(uint8_t percentage) { colorPercentage_ = percentage; }
    uint8_t getShadingPercentage() const { return shadingPercentage_; }
    void setShadingPercentage(uint8_t percentage) { shadingPercentage_ = percentage; }
    const char* getResExt() const { return resourceExtension_.get(); }
    void setResExt(const char* extension) { resourceExtension_ = extension; }

    // ---- Elements of an index: create one, parse the field that fills it, and take it. Reset deletes it.

    void createIndexElement() { indexElement_ = std::make_unique<woxIndexElement>(); }
    woxIndexElement* getIndexElement() const { return indexElement_.get(); }
    std::unique_ptr<woxIndexElement> takeIndexElement() { return std::move(indexElement_); }
    void resetIndexElement() { indexElement_.reset(); }
    void createAttributeElement() { attributeElement_ = std::make_unique<woxAttributeElement>(); }
    woxAttributeElement* getAttributeElement() const { return attributeElement_.get(); }
    std::unique_ptr<woxAttributeElement> takeAttributeElement() { return std::move(attributeElement_); }
    void resetAttributeElement() { attributeElement_.reset(); }

private:
    /// What one call has found.
    struct Findings {
        woxNullableText replaceFirstGID;
        woxNullableText resourceName;
        woxNullableText fullyQualifiedName;
        std::string mediumMapName;
        uint16_t gcsgid = 0;
        uint16_t cpgid = 0;
        uint16_t ccsid = 0;

        uint8_t resourceType = 0;
        uint8_t resourceLocalId = 0;
        IOBObjIdentifier objectKind = IOBObjIdentifier::Unknown;
        _zul_object_offset_triplet_data objectOffset;
        std::unique_ptr<IncludeList> includes;

        uint8_t xUnitBase = 0;
        uint8_t yUnitBase = 0;
        uint16_t xUnits = 0;
        uint16_t yUnits = 0;
        int resolution = 0;
        tagSIZE objectSize;
        uint8_t mappingOption = kNotGiven;
        uint8_t temporaryOrientation = kNotGiven;
        uint8_t pagePositionGroup = 0;
        unsigned long color = 0;
        woxColorSpace colorSpace = woxColorSpace::SOCA;

        woxBytes invalidTripletData;
    };

    /// How one kind of triplet is expected and read.
    struct Reader {
        TripletId id;
        TripletMask bits;
        void (woxTripletParser::*read)();
    };

    /// A code with its meaning, for the log.
    struct Meaning {
        unsigned code;
        const char* text;
    };
    using Meanings = std::initializer_list<Meaning>;

    // The loops
    bool nextTriplet();
    static const Reader* findReader(std::span<const Reader> readers, TripletId id);
    /// The readers of `parse`, some of which depend on the field.
    static const Reader* readerFor(FieldId field, TripletId id);
    /// The readers of `repeatedTriplets`, which `parse` has too.
    static const Reader* commonReaderFor(TripletId id);
    void runReader(const Reader& reader, TripletMask& mandatory, TripletMask optional);
    void warnIllegalTriplet() const;
    void warnUnexpectedTriplet() const;
    [[noreturn]] void raiseMissingTriplet() const;

    /// Reports a wrong id or length of the current triplet, which is read all the same.
    void validateIDAndLength(TripletId id, int length, const char* label) const;
    void validateIDAndLength(TripletId id, int minimum, int maximum, const char* label) const;
    bool isIDCorrect(TripletId id, const char* label) const;
    bool isLengthCorrect(int length, const char* label) const;
    bool isLengthCorrect(int minimum, int maximum, const char* label) const;
    void warnMissingTriplet(const char* label) const;

    bool isLogging() const;
    [[gnu::format(printf, 2, 3)]] void log(const char* format, ...) const;
    /// Logs the code with its meaning. False, with nothing logged, when it has none.
    bool logMeaning(const char* label, unsigned code, Meanings meanings) const;
    /// The next `size` characters, translated and stripped; empty unless all are there.
    std::string readText(size_t size);

    // Names, classification, resources and indexes
    void codedGraphicCharacterSetGlobalIdentifierTriplet();
    void fullyQualifiedNameTriplet();
    /// EBCDIC, or else UTF-16BE. Throws a text when UTF-16BE has no CP1252 form.
    std::string decodeName(woxByteSpan name, bool isUTF16) const;
    void applyName(const std::string& name, woxByteSpan undecoded);
    /// The names that index a document and tag its pages and groups.
    void applyIndexingName(FQNType type, const std::string& name, woxByteSpan undecoded);
    /// The names by which a data object refers to its resources.
    void applyResourceReference(FQNType type, const std::string& name, woxByteSpan undecoded);
    void nameIndexedObject(const std::string& name, ObjectType type);
    void warnInvalidNameType(FQNType type) const;
    void objectClassification();
    /// Stores the kind of object that an object type name stands for, if it is a known one.
    void objectKindOfName(const std::string& typeName);
    void resourceLocalIdentifierTriplet();
    bool logResourceType(uint8_t type) const;
    void resourceObjectTypeTriplet();
    void resourceObjectIncludeTriplet();
    void directByteOffsetTriplet();
    void attributeValueTriplet();
    void attributeQualifierTriplet();
    void objectCountTriplet();
    void objectOffsetTriplet();

    // The groups of Map Coded Font and Map Data Resource
    struct MDRContent;
    bool readMDRTriplet(MDRContent& content);
    bool isMDRGroupComplete(const MDRContent& content, uint8_t context) const;
    void MCFFullyQualifiedNameTriplet();
    void globalResourceIdentifier();
    void MCFTextOrientationTriplet();
    void MCFFontDescriptorSpecificationTriplet();
    void MCFFontCodedGraphicCharacterSetGlobalIdTriplet();
    void MCFResourceLocalIdentifierTriplet();
    void MCFResourceSectionNumberTriplet();
    void MCFCharacterRotationTriplet();
    void MCFEncodingSchemeIDTriplet();
    void MCFFontHorizontalScaleTriplet();
    int readRotation(const char* label);
    void logEncodingScheme(const char* label, uint16_t scheme) const;
    void dataObjectFontDescriptorTriplet();
    void localeSelectorTriplet();
    void colorManagementResourceDescriptorTriplet();

    // Presentation, geometry and colour
    void mappingOptionTriplet();
    void lineDataObjectPositionMigrationTriplet();
    void descriptorPositionTriplet();
    void pagePositionInformationTriplet();
    void objectAreaMeasurementUnitsTriplet();
    void objectAreaSizeTriplet();
    uint16_t extentOf(uint32_t field);
    void colorSpecificationTriplet();
    void colorValue(std::span<const uint8_t, 4> componentBits);
    void mediaEjectControlTriplet();
    void mediumOrientationTriplet();
    void presentationSpaceResetMixingTriplet();
    void presentationSpaceMixingRulesTriplet();
    void pageOverlayConditionalProcessingTriplet();

    // Management: checked and logged, but nothing is kept
    void MODCAInterchangeSetTriplet();
    void objectFunctionSetSpecificationTriplet();
    void resourceUsageAttributeTriplet();
    void mediumMapPageNumberTriplet();
    void objectByteExtentTriplet();
    void objectStructuredFieldOffsetTriplet();
    void objectStructuredFieldExtentTriplet();
    void objectChecksumTriplet();
    void objectChecksumTriplet_Foca();
    void objectOriginIdentifierTriplet();
    void commentTriplet();
    void extensionFontTriplet();
    void objectDateAndTimeStampTriplet();
    void universalDateAndTimeStampTriplet();
    void objectDateAndTimeStampTriplet_Foca();
    bool stampType(const char* nameOfRetiredType);
    void logTimeStamp(bool inFont);

    LogFlag logLevel_ = LogFlag::Detail;
    woxStructuredField* field_ = nullptr;
    woxTriplet* triplet_ = nullptr;
    woxByteReader data_{woxByteSpan()};  ///< The unread parameters of the current triplet.
    woxMapCodedFont* codedFont_ = nullptr;
    _wox_MDRRepeatingGroup* dataResource_ = nullptr;

    Findings found_;
    FQNType lastNameType_ = FQNType::None;
    uint8_t descriptorPosition_ = 0;
    uint8_t sizeType_ = 0;
    bool negativeExtentTold_ = false;
    uint8_t colorPercentage_ = 0;
    uint8_t shadingPercentage_ = 0;
    woxNullableText resourceExtension_;
    std::unique_ptr<woxIndexElement> indexElement_;
    std::unique_ptr<woxAttributeElement> attributeElement_;
};
