#pragma once

#include <cstdint>

/// The carriage-control byte that may stand in front of every structured field.
inline constexpr uint8_t kFieldCarriageControl = 0x5A;
/// The first byte of every structured field identifier.
inline constexpr uint8_t kFieldClassCode = 0xD3;
/// Length (2), identifier (3), flags (1) and sequence number (2).
inline constexpr int kFieldIntroducerSize = 8;
/// The bit of the introducer's flags that announces an extension.
inline constexpr uint8_t kFieldExtensionFlag = 0x80;
/// Length (1) and identifier (1).
inline constexpr int kTripletHeaderSize = 2;

/// MO:DCA structured field identifiers: class code, type code and category code.
/// Where a field has two formats, the plain name is format 2.
enum class FieldId : uint32_t {
    // Print files, documents, page groups, pages and overlays
    BeginPrintFile = 0xD3A8A5,
    EndPrintFile = 0xD3A9A5,
    BeginDocument = 0xD3A8A8,
    EndDocument = 0xD3A9A8,
    BeginDocumentIndex = 0xD3A8A7,
    EndDocumentIndex = 0xD3A9A7,
    BeginPageGroup = 0xD3A8AD,
    EndPageGroup = 0xD3A9AD,
    BeginPage = 0xD3A8AF,
    EndPage = 0xD3A9AF,
    BeginOverlay = 0xD3A8DF,
    EndOverlay = 0xD3A9DF,
    BeginActiveEnvironmentGroup = 0xD3A8C9,
    EndActiveEnvironmentGroup = 0xD3A9C9,
    IndexElement = 0xD3B2A7,
    TagLogicalElement = 0xD3A090,
    NoOperation = 0xD3EEEE,
    PageDescriptor = 0xD3A6AF,
    IncludeObject = 0xD3AFC3,
    IncludePageOverlay = 0xD3AFD8,
    IncludePageSegment = 0xD3AF5F,
    InvokeMediumMap = 0xD3ABCC,
    MapCodedFontFormat1 = 0xD3B18A,
    MapCodedFont = 0xD3AB8A,
    MapDataResource = 0xD3ABC3,
    MapPageOverlay = 0xD3ABD8,
    MapPageSegment = 0xD3B15F,
    BeginResourceEnvironmentGroup = 0xD3A8D9,
    EndResourceEnvironmentGroup = 0xD3A9D9,
    PreprocessPresentationObject = 0xD3ADC3,

    // Resources
    BeginResourceGroup = 0xD3A8C6,
    EndResourceGroup = 0xD3A9C6,
    BeginResource = 0xD3A8CE,
    EndResource = 0xD3A9CE,
    BeginPageSegment = 0xD3A85F,
    EndPageSegment = 0xD3A95F,

    // Data objects
    BeginObjectEnvironmentGroup = 0xD3A8C7,
    EndObjectEnvironmentGroup = 0xD3A9C7,
    BeginPresentationText = 0xD3A89B,
    EndPresentationText = 0xD3A99B,
    BeginGraphicsObject = 0xD3A8BB,
    EndGraphicsObject = 0xD3A9BB,
    BeginImageObject = 0xD3A8FB,
    EndImageObject = 0xD3A9FB,
    BeginIMImage = 0xD3A87B,
    EndIMImage = 0xD3A97B,
    BeginBarCodeObject = 0xD3A8EB,
    EndBarCodeObject = 0xD3A9EB,
    BeginObjectContainer = 0xD3A892,
    EndObjectContainer = 0xD3A992,
    ObjectAreaDescriptor = 0xD3A66B,
    ObjectAreaPosition = 0xD3AC6B,
    ComposedTextControl = 0xD3A79B,
    PresentationTextDescriptorFormat1 = 0xD3A69B,
    PresentationTextDescriptor = 0xD3B19B,
    PresentationTextData = 0xD3EE9B,
    MapGraphicsObject = 0xD3ABBB,
    GraphicsDataDescriptor = 0xD3A6BB,
    GraphicsData = 0xD3EEBB,
    MapImageObject = 0xD3ABFB,
    ImageDataDescriptor = 0xD3A6FB,
    ImagePictureData = 0xD3EEFB,
    ImageOutputControl = 0xD3A77B,
    ImageInputDescriptor = 0xD3A67B,
    ImageCellPosition = 0xD3AC7B,
    ImageRasterData = 0xD3EE7B,
    MapBarCodeObject = 0xD3ABEB,
    BarCodeDataDescriptor = 0xD3A6EB,
    BarCodeData = 0xD3EEEB,
    MapContainerData = 0xD3AB92,
    ContainerDataDescriptor = 0xD3A692,
    ObjectContainerData = 0xD3EE92,

    // Fonts and code pages
    BeginFont = 0xD3A889,
    EndFont = 0xD3A989,
    BeginCodedFont = 0xD3A88A,
    EndCodedFont = 0xD3A98A,
    BeginCodePage = 0xD3A887,
    EndCodePage = 0xD3A987,
    FontDescriptor = 0xD3A689,
    FontControl = 0xD3A789,
    FontOrientation = 0xD3AE89,
    FontPosition = 0xD3AC89,
    FontIndex = 0xD38C89,
    FontNameMap = 0xD3AB89,
    FontPatternsMap = 0xD3A289,
    FontPatterns = 0xD3EE89,
    CodedFontControl = 0xD3A78A,
    CodedFontIndex = 0xD38C8A,
    CodePageDescriptor = 0xD3A687,
    CodePageControl = 0xD3A787,
    CodePageIndex = 0xD38C87,

    // Form definitions
    BeginFormMap = 0xD3A8CD,
    EndFormMap = 0xD3A9CD,
    BeginDocumentEnvironmentGroup = 0xD3A8C4,
    EndDocumentEnvironmentGroup = 0xD3A9C4,
    BeginMediumMap = 0xD3A8CC,
    EndMediumMap = 0xD3A9CC,
    BeginFormEnvironmentGroup = 0xD3A8C5,
    EndFormEnvironmentGroup = 0xD3A9C5,
    FormEnvironmentGroupDescriptor = 0xD3A6C5,
    MediumDescriptor = 0xD3A688,
    MediumCopyCount = 0xD3A288,
    MediumModificationControl = 0xD3A788,
    MediumFinishingControl = 0xD3A088,
    MapMediaType = 0xD3AB88,
    MapMediumOverlay = 0xD3B1DF,
    MapSuppression = 0xD3ABEA,
    PagePositionFormat1 = 0xD3ACAF,
    PagePosition = 0xD3B1AF,
    PageModificationControl = 0xD3A7AF,

    // Page definitions
    BeginPageMap = 0xD3A8CB,
    EndPageMap = 0xD3A9CB,
    BeginDataMap = 0xD3A8CA,
    EndDataMap = 0xD3A9CA,
    BeginDataMapTransmissionSubcase = 0xD3A8E3,
    EndDataMapTransmissionSubcase = 0xD3A9E3,
    DataMapTransmissionSubcaseDescriptor = 0xD3A6E3,
    InvokeDataMap = 0xD3ABCA,
    ConditionalProcessingControl = 0xD3A7CA,
    LineDescriptorCount = 0xD3AAE7,
    LineDescriptor = 0xD3A6E7,
    FixedDataSize = 0xD3AAEC,
    FixedDataText = 0xD3EEEC,
};

/// The identifier without its class code: 0xA8AF for Begin Page.
constexpr uint16_t typeIdOf(FieldId id) {
    return static_cast<uint16_t>(id);
}

constexpr FieldId fieldIdOf(uint16_t typeId) {
    return static_cast<FieldId>(kFieldClassCode << 16 | typeId);
}

/// MO:DCA and FOCA triplet identifiers.
enum class TripletId : uint8_t {
    CodedGraphicCharacterSetGlobalId = 0x01,
    FullyQualifiedName = 0x02,
    MappingOption = 0x04,
    ObjectClassification = 0x10,
    InterchangeSet = 0x18,
    TextOrientation = 0x1D,
    FontDescriptorSpecification = 0x1F,
    FontCodedGraphicCharacterSetGlobalId = 0x20,
    ResourceObjectType = 0x21,              ///< In Begin Resource.
    ObjectFunctionSetSpecification = 0x21,  ///< Everywhere else.
    ExtendedResourceLocalId = 0x22,
    ResourceLocalId = 0x24,
    ResourceSectionNumber = 0x25,
    CharacterRotation = 0x26,
    LineDataObjectPositionMigration = 0x27,
    DirectByteOffset = 0x2D,
    AttributeValue = 0x36,
    DescriptorPosition = 0x43,
    MediaEjectControl = 0x45,
    PageOverlayConditionalProcessing = 0x46,
    ResourceUsageAttribute = 0x47,
    ObjectAreaMeasurementUnits = 0x4B,
    ObjectAreaSize = 0x4C,
    AreaDefinition = 0x4D,
    ColorSpecification = 0x4E,
    EncodingSchemeId = 0x50,
    MediumMapPageNumber = 0x56,
    ObjectByteExtent = 0x57,
    ObjectStructuredFieldOffset = 0x58,
    ObjectStructuredFieldExtent = 0x59,
    ObjectOffset = 0x5A,
    FontHorizontalScaleFactor = 0x5D,
    ObjectCount = 0x5E,
    ObjectDateAndTimeStamp = 0x62,
    ObjectChecksum = 0x63,  ///< Resource Management in a font.
    ObjectOriginId = 0x64,
    Comment = 0x65,
    MediumOrientation = 0x68,
    ResourceObjectInclude = 0x6C,
    ExtensionFont = 0x6D,
    PresentationSpaceResetMixing = 0x70,
    PresentationSpaceMixingRules = 0x71,
    UniversalDateAndTimeStamp = 0x72,
    PageCountControl = 0x7C,
    MarginDefinition = 0x7F,
    AttributeQualifier = 0x80,
    PagePositionInformation = 0x81,
    ParameterValue = 0x82,
    DataObjectFontDescriptor = 0x8B,
    LocaleSelector = 0x8C,
    ColorManagementResourceDescriptor = 0x91,
};
