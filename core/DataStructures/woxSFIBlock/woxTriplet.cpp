#include "core/DataStructures/woxSFIBlock/woxTriplet.h"

#include <algorithm>

const std::array<TripletId, 48> woxTriplet::abyTripletIDs = {
    TripletId::CodedGraphicCharacterSetGlobalId,
    TripletId::FullyQualifiedName,
    TripletId::MappingOption,
    TripletId::ObjectClassification,
    TripletId::InterchangeSet,
    TripletId::TextOrientation,
    TripletId::FontDescriptorSpecification,
    TripletId::FontCodedGraphicCharacterSetGlobalId,
    TripletId::ResourceObjectType,
    TripletId::ExtendedResourceLocalId,
    TripletId::ResourceLocalId,
    TripletId::ResourceSectionNumber,
    TripletId::CharacterRotation,
    TripletId::LineDataObjectPositionMigration,
    TripletId::DirectByteOffset,
    TripletId::AttributeValue,
    TripletId::DescriptorPosition,
    TripletId::MediaEjectControl,
    TripletId::PageOverlayConditionalProcessing,
    TripletId::ResourceUsageAttribute,
    TripletId::ObjectAreaMeasurementUnits,
    TripletId::ObjectAreaSize,
    TripletId::AreaDefinition,
    TripletId::ColorSpecification,
    TripletId::EncodingSchemeId,
    TripletId::MediumMapPageNumber,
    TripletId::ObjectByteExtent,
    TripletId::ObjectStructuredFieldOffset,
    TripletId::ObjectStructuredFieldExtent,
    TripletId::ObjectOffset,
    TripletId::FontHorizontalScaleFactor,
    TripletId::ObjectCount,
    TripletId::ObjectDateAndTimeStamp,
    TripletId::ObjectChecksum,
    TripletId::ObjectOriginId,
    TripletId::Comment,
    TripletId::MediumOrientation,
    TripletId::ResourceObjectInclude,
    TripletId::ExtensionFont,
    TripletId::PresentationSpaceResetMixing,
    TripletId::PresentationSpaceMixingRules,
    TripletId::UniversalDateAndTimeStamp,
    TripletId::AttributeQualifier,
    TripletId::PagePositionInformation,
    TripletId::ParameterValue,
    TripletId::DataObjectFontDescriptor,
    TripletId::LocaleSelector,
    TripletId::ColorManagementResourceDescriptor,
};

woxTriplet::woxTriplet(woxByteSpan raw)
    : woxTriplet(readBigEndian<uint8_t>(raw, 0).value_or(0), readBigEndian<uint8_t>(raw, 1).value_or(0),
                 clampedSpan(raw, kTripletHeaderSize)) {}

woxTriplet::woxTriplet(uint8_t length, uint8_t id, woxByteSpan data)
    : woxRecordData(Kind::Triplet), length_(length), id_(id) {
    setTripletData(clampedSpan(data, 0, std::max(length - kTripletHeaderSize, 0)));
}

void woxTriplet::setTripletData(woxByteSpan data) {
    storage_ = woxBytes(data.begin(), data.end());
    setBytes(storage_);
}

bool woxTriplet::isValidTriplet() const {
    return std::ranges::find(abyTripletIDs, id()) != abyTripletIDs.end();
}
