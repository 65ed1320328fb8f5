#pragma once

#include <cstdint>

/// The kind of data in an object container. Scripts see these numbers; they are not those of MO:DCA's object registry.
enum class IOBObjIdentifier : int32_t {
    Unknown = 0,
    IocaFS10 = 1,
    IocaFS11 = 2,
    IocaFS45 = 3,
    EPS = 4,
    TIFF = 5,
    ComSetupFile = 6,
    TapeLabelSetupFile = 7,
    WindowsDIB = 8,
    OS2DIB = 9,
    PCX = 10,
    ColorMappingTable = 11,
    GIF = 12,
    JPEG = 13,
    AnaStackControlRecord = 14,
    PDFSinglePage = 15,
    PDFMultiPage = 16,
    PDFResource = 17,
    PCL = 18,
    IocaFS42 = 19,
    ResidentColorProfile = 20,
    IocaFS45Tile = 21,
    EPSWithTransparency = 22,
    PDFWithTransparency = 23,
    PDFMultiPageWithTransparency = 24,
    TrueTypeFont = 25,
    TrueTypeCollection = 26,
    ResourceAccessTable = 27,
    IocaFS40 = 28,
    UP3iPrintData = 29,
    ColorManagementResource = 30,
    JPEG2000 = 31,
    PNG = 32,
    BMP = 33,
    Raster = 34,  ///< An image file whose format only its data tells.
};

/// How far the parser came in the container's own structured fields.
enum class OCD_Origin : int32_t {
    ResourceFile = 0,  ///< There were none: the data is a whole file.
    ObjectContainer = 1,
    ObjectEnvironmentGroup = 2,
};

/// The Object Offset triplet, by which an include selects one page of a container.
struct _zul_object_offset_triplet_data {
    static constexpr uint8_t kNoObject = 0x00;
    static constexpr uint8_t kPage = 0xAF;

    uint8_t type = kNoObject;
    uint64_t offset = 0;  ///< The number of objects before the selected one.
};
