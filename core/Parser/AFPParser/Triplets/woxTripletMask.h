#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxEnum.h"

/// A set of triplet kinds that a field must or may carry. Some kinds share a bit, and so stand in for one another.
enum class TripletMask : uint32_t {
    None = 0,
    CharacterSetId = 0x1,
    Name = 0x2,  ///< Fully Qualified Name
    InterchangeSet = 0x4,
    FunctionSet = 0x8,
    DescriptorPosition = 0x10,
    MeasurementUnits = 0x20,
    ObjectAreaSize = 0x40,
    TimeStamp = 0x80,
    Comment = 0x100,
    Mixing = 0x200,  ///< Presentation Space Reset Mixing and Mixing Rules
    OverlayConditionalProcessing = 0x400,
    ResourceUsage = 0x800,
    ResourceLocalId = 0x1000,
    AttributeValue = 0x2000,
    AttributeQualifier = 0x4000,
    FontDescriptor = 0x8000,
    FontCharacterSetId = 0x10000,
    SectionNumber = 0x20000,
    CharacterRotation = 0x40000,
    EncodingScheme = 0x80000,
    FontScale = 0x100000,
    Checksum = 0x200000,
    OriginId = 0x400000,
    MediumOrientation = Checksum | OriginId,
    MappingOption = 0x800000,
    ResourceObjectInclude = 0x1000000,
    ObjectOffset = 0x2000000,
    MediaEjectControl = ObjectOffset,
    ResourceObjectType = 0x4000000,
    ObjectCount = ResourceObjectType,
    ObjectClassification = 0x8000000,
    DirectByteOffset = ObjectClassification,
    MediumMapPageNumber = 0x10000000,
    ExtensionFont = MediumMapPageNumber,
    TextOrientation = MediumMapPageNumber,
    ColorSpecification = 0x20000000,
    ObjectByteExtent = ColorSpecification,
    PositionMigration = 0x40000000,
    FieldOffset = PositionMigration,
    FieldExtent = 0x80000000,
    PagePositionInformation = FieldExtent,

    /// What a repeating group of Map Coded Font may carry.
    CodedFontGroup = CharacterSetId | Name | ResourceLocalId | FontDescriptor | FontCharacterSetId | SectionNumber |
                     CharacterRotation | EncodingScheme | FontScale | TextOrientation,
    /// What the begin field of most objects and resources may carry.
    BeginObject = CharacterSetId | Name | TimeStamp | Comment,
    /// What an Object Area Descriptor must carry.
    ObjectArea = DescriptorPosition | MeasurementUnits | ObjectAreaSize,
    /// What a descriptor of a page or an object area may carry.
    Background = ColorSpecification | Mixing,
};
WOX_FLAG_ENUM(TripletMask);
