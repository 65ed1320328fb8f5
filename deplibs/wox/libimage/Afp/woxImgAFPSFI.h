#pragma once

#include <cstdint>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libioca/General/woxIOCACodes.h"

class woxImgIOStream;

/// The size of a page or an image, and the units per ten inches that it is measured in.
struct woxImgAFPExtent {
    uint16_t xSize = 0;
    uint16_t ySize = 0;
    uint16_t xUnits = 0;
    uint16_t yUnits = 0;
};

/// Writes single MO:DCA structured fields, fixed sequences of them, and IOCA self-defining fields.
///
/// Each writer gives `kWritten`, or `kFailed` when the stream did not take all bytes or the data is too long for one
/// field; what was written until then stays. With `prefix`, X'5A' precedes every structured field.
class woxImgAFPSFI {
public:
    static constexpr int kWritten = 1;
    static constexpr int kFailed = -1;

    static int writeBeginDoc(woxImgIOStream* stream, bool prefix);
    static int writeEndDoc(woxImgIOStream* stream, bool prefix);
    /// Begin Page and `writeAEGIMG`.
    static int writeBeginPage(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set);
    /// Ends the image object and the page.
    static int writeEndPage(woxImgIOStream* stream, bool prefix);
    /// Up to eight bytes of the name are written as they are, and filled up with zeros.
    static int writeBeginOly(woxImgIOStream* stream, bool prefix, woxByteSpan name);
    static int writeEndOly(woxImgIOStream* stream, bool prefix);
    static int writeNOP(woxImgIOStream* stream, bool prefix, woxByteSpan text);

    static int writeBeginAEG(woxImgIOStream* stream, bool prefix);
    static int writePageDescriptor(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent);
    static int writeEndAEG(woxImgIOStream* stream, bool prefix);
    /// The three above.
    static int writeAEG(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent);

    static int writeBIM(woxImgIOStream* stream, bool prefix);
    static int writeBeginOEG(woxImgIOStream* stream, bool prefix);
    static int writeObjectAreaDescriptor(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent);
    static int writeObjectAreaPosition(woxImgIOStream* stream, bool prefix);
    static int writeBeginIDD(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set);
    static int writeEndOEG(woxImgIOStream* stream, bool prefix);
    /// The six above.
    static int writeBeginImage(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set);
    /// `writeAEG` and `writeBeginImage`.
    static int writeAEGIMG(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set);
    /// Only the introducer of Image Picture Data. The length counts it too.
    static int writePictureData(woxImgIOStream* stream, bool prefix, uint16_t length);
    static int writeEIM(woxImgIOStream* stream, bool prefix);

    // The content of Image Picture Data fields

    /// From Begin Segment to IDE Size; for JPEG also the External Algorithm Specification.
    static int writeBeginSegment(woxImgIOStream* stream, woxImgAFPExtent extent, zioca::Compression compression,
                                 zioca::Recording recording, zioca::BitOrder bitOrder, uint8_t ideSize);
    /// From Begin Segment to the IDE Structure of one tile of four CMYK JPEG bands.
    static int writeBeginSegmentFS45(woxImgIOStream* stream, uint32_t tileWidth, uint32_t tileHeight);
    /// A colour space that IOCA does not have is written as YCbCr.
    static int writeIDEStructure(woxImgIOStream* stream, uint8_t flags, WOXIMG_COLORSPACE colorSpace, int bitsPerPixel);
    static int writeImageData(woxImgIOStream* stream, woxByteSpan data);
    static int writeBandImageData(woxImgIOStream* stream, uint8_t band, woxByteSpan data);
    static int writeEndTile(woxImgIOStream* stream);
    /// End Image Content and End Segment.
    static int writeEndSegment(woxImgIOStream* stream);

    // What those write, for the length of the field around them
    static constexpr int kImageDataHeaderLength = 4;
    static constexpr int kEndSegmentLength = 4;
    static constexpr int beginSegmentLength(zioca::Compression id) { return id == zioca::Compression::Jpeg ? 36 : 24; }
    static constexpr int ideStructureLength(WOXIMG_COLORSPACE space) {
        return space == WOXIMG_COLORSPACE::Cmyk ? 11 : 10;
    }
};
