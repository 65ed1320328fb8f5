#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/woxSFIBlock/woxStructuredField.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_SERVICE(woxTripletParser, TripletParser, DS_TRIPLET_PARSER);

woxTripletParser* woxTripletParser::initialize() {
    found_ = Findings();
    triplet_ = nullptr;
    data_ = woxByteReader(woxByteSpan());
    codedFont_ = nullptr;
    return this;
}

void woxTripletParser::parse(TripletMask& mandatory, TripletMask& optional, woxStructuredField* field) {
    const woxTraceScope trace("TripletParser", "parse");
    initialize();
    if (!field) return;
    field_ = field;

    bool skippedUnknown = false;
    while (!field->unreadBytes().empty()) {
        if (!nextTriplet()) {
            warnLineAndLog(logLevel_, "Invalid Triplet to process in woxTripletParser::parse()");
            return;
        }
        if (!triplet_->isValidTriplet()) {
            warnLineAndLog(logLevel_, "Invalid Triplet (0x%x) to process in woxTripletParser::parse()",
                           triplet_->getTripletID());
            const woxByteSpan parameters = triplet_->bytes();
            found_.invalidTripletData.assign(parameters.begin(), parameters.end());
            skippedUnknown = true;
            continue;
        }
        const Reader* reader = readerFor(field->id(), triplet_->id());
        if (!reader) {
            warnIllegalTriplet();
            continue;
        }
        runReader(*reader, mandatory, optional);
        optional &= ~reader->bits;
    }
    if (mandatory != TripletMask::None && !skippedUnknown) raiseMissingTriplet();
}

// ---- The loops

bool woxTripletParser::nextTriplet() {
    triplet_ = field_->getTriplet();
    data_ = woxByteReader(triplet_ ? triplet_->bytes() : woxByteSpan());
    return triplet_ != nullptr;
}

const woxTripletParser::Reader* woxTripletParser::findReader(std::span<const Reader> readers, TripletId id) {
    const auto found = std::ranges::find(readers, id, &Reader::id);
    return found == readers.end() ? nullptr : &*found;
}

const woxTripletParser::Reader* woxTripletParser::commonReaderFor(TripletId id) {
    using enum TripletId;
    using M = TripletMask;
    using P = woxTripletParser;
    static constexpr Reader kReaders[] = {
        {CodedGraphicCharacterSetGlobalId, M::CharacterSetId, &P::codedGraphicCharacterSetGlobalIdentifierTriplet},
        {FullyQualifiedName, M::Name, &P::fullyQualifiedNameTriplet},
        {InterchangeSet, M::InterchangeSet, &P::MODCAInterchangeSetTriplet},
        {ObjectFunctionSetSpecification, M::FunctionSet, &P::objectFunctionSetSpecificationTriplet},
        {ResourceLocalId, M::ResourceLocalId, &P::resourceLocalIdentifierTriplet},
        {AttributeValue, M::AttributeValue, &P::attributeValueTriplet},
        {DescriptorPosition, M::DescriptorPosition, &P::descriptorPositionTriplet},
        {MediaEjectControl, M::MediaEjectControl, &P::mediaEjectControlTriplet},
        {PageOverlayConditionalProcessing, M::OverlayConditionalProcessing,
         &P::pageOverlayConditionalProcessingTriplet},
        {ResourceUsageAttribute, M::ResourceUsage, &P::resourceUsageAttributeTriplet},
        {ObjectAreaMeasurementUnits, M::MeasurementUnits, &P::objectAreaMeasurementUnitsTriplet},
        {ObjectAreaSize, M::ObjectAreaSize, &P::objectAreaSizeTriplet},
        {ObjectDateAndTimeStamp, M::TimeStamp, &P::objectDateAndTimeStampTriplet},
        {UniversalDateAndTimeStamp, M::None, &P::universalDateAndTimeStampTriplet},
        {Comment, M::Comment, &P::commentTriplet},
        {ResourceObjectInclude, M::ResourceObjectInclude, &P::resourceObjectIncludeTriplet},
        {PresentationSpaceResetMixing, M::Mixing, &P::presentationSpaceResetMixingTriplet},
        {AttributeQualifier, M::AttributeQualifier, &P::attributeQualifierTriplet},
    };
    return findReader(kReaders, id);
}

const woxTripletParser::Reader* woxTripletParser::readerFor(FieldId field, TripletId id) {
    using enum TripletId;
    using M = TripletMask;
    using P = woxTripletParser;
    // Two ids mean another triplet in some fields.
    static constexpr Reader kResourceObjectType{ResourceObjectType, M::ResourceObjectType,
                                                &P::resourceObjectTypeTriplet};
    static constexpr Reader kFontTimeStamp{ObjectDateAndTimeStamp, M::TimeStamp,
                                           &P::objectDateAndTimeStampTriplet_Foca};
    static constexpr Reader kResourceManagement{ObjectChecksum, M::Checksum, &P::objectChecksumTriplet_Foca};
    static constexpr Reader kReaders[] = {
        {MappingOption, M::MappingOption, &P::mappingOptionTriplet},
        {ObjectClassification, M::ObjectClassification, &P::objectClassification},
        {LineDataObjectPositionMigration, M::PositionMigration, &P::lineDataObjectPositionMigrationTriplet},
        {DirectByteOffset, M::DirectByteOffset, &P::directByteOffsetTriplet},
        {ColorSpecification, M::ColorSpecification, &P::colorSpecificationTriplet},
        {MediumMapPageNumber, M::MediumMapPageNumber, &P::mediumMapPageNumberTriplet},
        {ObjectByteExtent, M::ObjectByteExtent, &P::objectByteExtentTriplet},
        {ObjectStructuredFieldOffset, M::FieldOffset, &P::objectStructuredFieldOffsetTriplet},
        {ObjectStructuredFieldExtent, M::FieldExtent, &P::objectStructuredFieldExtentTriplet},
        {ObjectOffset, M::ObjectOffset, &P::objectOffsetTriplet},
        {ObjectCount, M::ObjectCount, &P::objectCountTriplet},
        {ObjectChecksum, M::Checksum, &P::objectChecksumTriplet},
        {ObjectOriginId, M::OriginId, &P::objectOriginIdentifierTriplet},
        {MediumOrientation, M::MediumOrientation, &P::mediumOrientationTriplet},
        {ExtensionFont, M::ExtensionFont, &P::extensionFontTriplet},
        {PresentationSpaceMixingRules, M::Mixing, &P::presentationSpaceMixingRulesTriplet},
        {PagePositionInformation, M::PagePositionInformation, &P::pagePositionInformationTriplet},
    };

    const bool inFont = field == FieldId::BeginCodePage || field == FieldId::BeginFont;
    if (id == ResourceObjectType && field == FieldId::BeginResource) return &kResourceObjectType;
    if (id == ObjectDateAndTimeStamp && inFont) return &kFontTimeStamp;
    if (id == ObjectChecksum && inFont) return &kResourceManagement;
    if (const Reader* common = commonReaderFor(id)) return common;
    return findReader(kReaders, id);
}

void woxTripletParser::runReader(const Reader& reader, TripletMask& mandatory, TripletMask optional) {
    const bool expected = hasAny(mandatory | optional, reader.bits);
    mandatory &= ~reader.bits;
    (this->*reader.read)();
    // A comment or a time stamp changes nothing in what a field means, wherever it stands.
    const bool informsOnly = reader.id == TripletId::Comment || reader.id == TripletId::UniversalDateAndTimeStamp;
    if (!expected && !informsOnly) warnUnexpectedTriplet();
}

void woxTripletParser::warnIllegalTriplet() const {
    warnLineAndLog(logLevel_, "Warning! Illegal Triplet: 0x%x", triplet_->getTripletID());
}

void woxTripletParser::warnUnexpectedTriplet() const {
    warnLineAndLog(logLevel_, "Warning! Unexpected Triplet: 0x%x", triplet_->getTripletID());
}

void woxTripletParser::raiseMissingTriplet() const {
    throwMessage(ErrorId::MissingMandatoryTriplet, field_->getOffsetInFile());
}

TripletMask woxTripletParser::expectationOf(TripletId id) {
    const Reader* reader = readerFor(FieldId{}, id);
    return reader ? reader->bits : TripletMask::None;
}

// ---- Checks of id and length

void woxTripletParser::validateIDAndLength(TripletId id, int length, const char* label) const {
    if (!isIDCorrect(id, label) || !isLengthCorrect(length, label)) warnMissingTriplet(label);
}

void woxTripletParser::validateIDAndLength(TripletId id, int minimum, int maximum, const char* label) const {
    if (!isIDCorrect(id, label) || !isLengthCorrect(minimum, maximum, label)) warnMissingTriplet(label);
}

bool woxTripletParser::isIDCorrect(TripletId id, const char* label) const {
    if (triplet_->id() == id) return true;
    log("Method %s cannot parse triplet 0x%x", label, triplet_->getTripletID());
    return false;
}

bool woxTripletParser::isLengthCorrect(int length, const char* label) const {
    if (triplet_->getTripletLength() == length) return true;
    log("Triplet %s should be of length 0x%x", label, length);
    return false;
}

bool woxTripletParser::isLengthCorrect(int minimum, int maximum, const char* label) const {
    const int length = triplet_->getTripletLength();
    if (length >= minimum && length <= maximum) return true;
    log("Length %s should be in range (0x%x to 0x%x)", label, minimum, maximum);
    return false;
}

void woxTripletParser::warnMissingTriplet(const char* label) const {
    warnAndLogAs(LogFlag::Detail, "Warning! Missing (%s) Triplet (at 0x%lx )\n",
                 "Warning! Missing (%s) Triplet (at 0x%lx )", label, field_->getLastDataFileOffset());
}

// ---- The log

bool woxTripletParser::isLogging() const {
    return logWants(logLevel_);
}

void woxTripletParser::log(const char* format, ...) const {
    if (!isLogging()) return;
    va_list values;
    va_start(values, format);
    theLog().logInfoList(format, values);
    va_end(values);
}

bool woxTripletParser::logMeaning(const char* label, unsigned code, Meanings meanings) const {
    const auto found = std::ranges::find(meanings, code, &Meaning::code);
    if (found == meanings.end()) return false;
    log("%s: 0x%02X (%s)", label, code, found->text);
    return true;
}

std::string woxTripletParser::readText(size_t size) {
    const woxByteSpan bytes = data_.take(size);
    if (bytes.empty()) return {};
    return std::string(trimmed(woxUtils::XlateData(bytes), woxString::kWhiteSpace));
}

// ---- Accessors

void woxTripletParser::setMediumMapName(const char* name) {
    constexpr size_t kNameSize = 8;
    found_.mediumMapName = std::string_view(orEmpty(name)).substr(0, kNameSize);
}
