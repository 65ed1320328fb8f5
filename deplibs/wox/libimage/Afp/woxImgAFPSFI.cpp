#include "deplibs/wox/libimage/Afp/woxImgAFPSFI.h"

#include <array>

#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"

using zioca::Field;

namespace {

constexpr size_t kNameLength = 8;
constexpr uint64_t kBlankName = 0x4040404040404040;
constexpr auto kTenInches = zioca::UnitBase::TenInches;
constexpr uint8_t kAreaPositionId = 1;
constexpr uint16_t kDegrees0 = 0x0000;
constexpr uint16_t kDegrees90 = 0x2D00;

/// The fixed bytes of a field, assembled on the stack from numbers and enumerators.
class FieldBytes {
public:
    template <size_t Size>
    FieldBytes& put(auto... values) {
        ((storeBigEndian<Size>(&bytes_[size_], static_cast<uint64_t>(values)), size_ += Size), ...);
        return *this;
    }
    FieldBytes& u8(auto... values) { return put<1>(values...); }
    FieldBytes& u16(auto... values) { return put<2>(values...); }
    FieldBytes& u24(auto... values) { return put<3>(values...); }
    FieldBytes& u32(auto... values) { return put<4>(values...); }

    FieldBytes& zeros(size_t count) {
        size_ += count;
        return *this;
    }

    /// A whole self-defining field whose parameters are single bytes.
    FieldBytes& field(Field id, auto... parameters) { return u8(id, sizeof...(parameters), parameters...); }

    woxByteSpan view() const { return {bytes_.data(), size_}; }

private:
    std::array<uint8_t, 81> bytes_{};
    size_t size_ = 0;
};

int resultOf(bool written) {
    return written ? woxImgAFPSFI::kWritten : woxImgAFPSFI::kFailed;
}

bool succeeded(int result) {
    return result == woxImgAFPSFI::kWritten;
}

bool write(woxImgIOStream* stream, woxByteSpan bytes) {
    return bytes.empty() || stream->writeBytes(bytes) == static_cast<long>(bytes.size());
}

bool writeIntroducer(woxImgIOStream* stream, bool prefix, FieldId id, size_t length) {
    if (length > UINT16_MAX || (prefix && stream->writeByte(kFieldCarriageControl) == -1)) return false;
    return write(stream, FieldBytes().u16(length).u24(id).zeros(3).view());
}

int writeField(woxImgIOStream* stream, bool prefix, FieldId id, woxByteSpan data = {}) {
    return resultOf(writeIntroducer(stream, prefix, id, kFieldIntroducerSize + data.size()) && write(stream, data));
}

int writeParameters(woxImgIOStream* stream, const FieldBytes& bytes) {
    return resultOf(write(stream, bytes.view()));
}

FieldBytes beginContent() {
    return FieldBytes().field(Field::BeginSegment).field(Field::BeginImageContent, zioca::kImageObjectType);
}

zioca::ColorSpace threeComponentFormat(WOXIMG_COLORSPACE colorSpace) {
    switch (colorSpace) {
    case WOXIMG_COLORSPACE::Rgb: return zioca::ColorSpace::Rgb;
    case WOXIMG_COLORSPACE::YCrCb: return zioca::ColorSpace::YCrCb;
    default: return zioca::ColorSpace::YCbCr;
    }
}

}  // namespace

int woxImgAFPSFI::writeBeginDoc(woxImgIOStream* stream, bool prefix) {
    constexpr int kCharacterSet = 697;
    constexpr int kCodePage = 500;
    constexpr int kPresentationSet = 0x01;
    constexpr int kInterchangeSetId = 0x0C00;
    constexpr int kReplaceFirstName = 0x01;
    constexpr int kCharacterString = 0x00;

    FieldBytes data;
    data.put<kNameLength>(kBlankName).zeros(2);
    data.u8(6, TripletId::CodedGraphicCharacterSetGlobalId).u16(kCharacterSet, kCodePage);
    data.u8(5, TripletId::InterchangeSet, kPresentationSet).u16(kInterchangeSetId);
    data.u8(52, TripletId::FullyQualifiedName, kReplaceFirstName, kCharacterString).zeros(48);
    return writeField(stream, prefix, FieldId::BeginDocument, data.view());
}

int woxImgAFPSFI::writeEndDoc(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::EndDocument, FieldBytes().put<kNameLength>(kBlankName).view());
}

int woxImgAFPSFI::writeBeginPage(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set) {
    return resultOf(succeeded(writeField(stream, prefix, FieldId::BeginPage)) &&
                    succeeded(writeAEGIMG(stream, prefix, extent, set)));
}

int woxImgAFPSFI::writeEndPage(woxImgIOStream* stream, bool prefix) {
    return resultOf(succeeded(writeEIM(stream, prefix)) && succeeded(writeField(stream, prefix, FieldId::EndPage)));
}

int woxImgAFPSFI::writeBeginOly(woxImgIOStream* stream, bool prefix, woxByteSpan name) {
    FieldBytes data;
    for (size_t i = 0; i < kNameLength; ++i) data.u8(i < name.size() ? name[i] : 0);
    return writeField(stream, prefix, FieldId::BeginOverlay, data.view());
}

int woxImgAFPSFI::writeEndOly(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::EndOverlay);
}

int woxImgAFPSFI::writeNOP(woxImgIOStream* stream, bool prefix, woxByteSpan text) {
    return writeField(stream, prefix, FieldId::NoOperation, text);
}

int woxImgAFPSFI::writeBeginAEG(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::BeginActiveEnvironmentGroup);
}

int woxImgAFPSFI::writePageDescriptor(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent) {
    FieldBytes data;
    data.u8(kTenInches, kTenInches).u16(extent.xUnits, extent.yUnits).u24(extent.xSize, extent.ySize).zeros(3);
    return writeField(stream, prefix, FieldId::PageDescriptor, data.view());
}

int woxImgAFPSFI::writeEndAEG(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::EndActiveEnvironmentGroup);
}

int woxImgAFPSFI::writeAEG(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent) {
    return resultOf(succeeded(writeBeginAEG(stream, prefix)) &&
                    succeeded(writePageDescriptor(stream, prefix, extent)) && succeeded(writeEndAEG(stream, prefix)));
}

int woxImgAFPSFI::writeBIM(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::BeginImageObject);
}

int woxImgAFPSFI::writeBeginOEG(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::BeginObjectEnvironmentGroup);
}

int woxImgAFPSFI::writeObjectAreaDescriptor(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent) {
    constexpr int kActualSize = 0x02;

    FieldBytes data;
    data.u8(3, TripletId::DescriptorPosition, kAreaPositionId);
    data.u8(8, TripletId::ObjectAreaMeasurementUnits, kTenInches, kTenInches).u16(extent.xUnits, extent.yUnits);
    data.u8(9, TripletId::ObjectAreaSize, kActualSize).u24(extent.xSize, extent.ySize);
    return writeField(stream, prefix, FieldId::ObjectAreaDescriptor, data.view());
}

// Area and content both lie unturned at the origin.
int woxImgAFPSFI::writeObjectAreaPosition(woxImgIOStream* stream, bool prefix) {
    constexpr int kGroupLength = 23;
    constexpr int kPageCoordinates = 0x01;

    FieldBytes data;
    data.u8(kAreaPositionId, kGroupLength);
    data.u24(0, 0).u16(kDegrees0, kDegrees90).zeros(1);
    data.u24(0, 0).u16(kDegrees0, kDegrees90).u8(kPageCoordinates);
    return writeField(stream, prefix, FieldId::ObjectAreaPosition, data.view());
}

int woxImgAFPSFI::writeBeginIDD(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set) {
    constexpr int kFunctionSetCategory = 0x01;

    FieldBytes data;
    data.u8(kTenInches).u16(extent.xUnits, extent.yUnits, extent.xSize, extent.ySize);
    data.field(Field::FunctionSet, kFunctionSetCategory, set);
    return writeField(stream, prefix, FieldId::ImageDataDescriptor, data.view());
}

int woxImgAFPSFI::writeEndOEG(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::EndObjectEnvironmentGroup);
}

int woxImgAFPSFI::writeBeginImage(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set) {
    return resultOf(succeeded(writeBIM(stream, prefix)) && succeeded(writeBeginOEG(stream, prefix)) &&
                    succeeded(writeObjectAreaDescriptor(stream, prefix, extent)) &&
                    succeeded(writeObjectAreaPosition(stream, prefix)) &&
                    succeeded(writeBeginIDD(stream, prefix, extent, set)) && succeeded(writeEndOEG(stream, prefix)));
}

int woxImgAFPSFI::writeAEGIMG(woxImgIOStream* stream, bool prefix, woxImgAFPExtent extent, zioca::FunctionSet set) {
    return resultOf(succeeded(writeAEG(stream, prefix, extent)) &&
                    succeeded(writeBeginImage(stream, prefix, extent, set)));
}

int woxImgAFPSFI::writePictureData(woxImgIOStream* stream, bool prefix, uint16_t length) {
    return resultOf(writeIntroducer(stream, prefix, FieldId::ImagePictureData, length));
}

int woxImgAFPSFI::writeEIM(woxImgIOStream* stream, bool prefix) {
    return writeField(stream, prefix, FieldId::EndImageObject);
}

int woxImgAFPSFI::writeBeginSegment(woxImgIOStream* stream, woxImgAFPExtent extent, zioca::Compression compression,
                                    zioca::Recording recording, zioca::BitOrder bitOrder, uint8_t ideSize) {
    constexpr int kCompressionAlgorithm = 0x10;
    constexpr int kBaselineJpeg = 0xC0;

    FieldBytes run = beginContent();
    run.u8(Field::ImageSize, 9, kTenInches).u16(extent.xUnits, extent.yUnits, extent.xSize, extent.ySize);
    run.field(Field::ImageEncoding, compression, recording, bitOrder);
    run.field(Field::IdeSize, ideSize);
    if (compression == zioca::Compression::Jpeg) {
        run.field(Field::ExternalAlgorithm, kCompressionAlgorithm, 0, compression, 0, 0, 0, kBaselineJpeg, 0, 0, 0);
    }
    return writeParameters(stream, run);
}

int woxImgAFPSFI::writeBeginSegmentFS45(woxImgIOStream* stream, uint32_t tileWidth, uint32_t tileHeight) {
    constexpr int kFullResolution = 1;

    FieldBytes run = beginContent();
    run.u16(Field::TileToc, 2).zeros(2);
    run.field(Field::BeginTile);
    run.u8(Field::TilePosition, 8).u32(0, 0);
    run.u8(Field::TileSize, 9).u32(tileWidth, tileHeight).u8(kFullResolution);
    run.field(Field::ImageEncoding, zioca::Compression::Jpeg, zioca::Recording::Ridic, zioca::BitOrder::LeftToRight);
    run.field(Field::IdeSize, 32);
    run.field(Field::BandImage, 4, 8, 8, 8, 8);
    run.field(Field::IdeStructure, 0, zioca::ColorSpace::Cmyk, 0, 0, 0, 8, 8, 8, 8);
    return writeParameters(stream, run);
}

int woxImgAFPSFI::writeIDEStructure(woxImgIOStream* stream, uint8_t flags, WOXIMG_COLORSPACE colorSpace,
                                    int bitsPerPixel) {
    if (colorSpace == WOXIMG_COLORSPACE::Cmyk) {
        const int bits = bitsPerPixel == 4 || bitsPerPixel == 32 ? bitsPerPixel / 4 : 0;
        return writeParameters(stream, FieldBytes().field(Field::IdeStructure, flags, zioca::ColorSpace::Cmyk, 0, 0, 0,
                                                          bits, bits, bits, bits));
    }
    const int others = bitsPerPixel == 24 ? 8 : 0;
    const int first = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ? bitsPerPixel : others;
    return writeParameters(stream, FieldBytes().field(Field::IdeStructure, flags, threeComponentFormat(colorSpace), 0,
                                                      0, 0, first, others, others));
}

int woxImgAFPSFI::writeImageData(woxImgIOStream* stream, woxByteSpan data) {
    return resultOf(data.size() <= UINT16_MAX &&
                    write(stream, FieldBytes().u16(Field::ImageData, data.size()).view()) && write(stream, data));
}

int woxImgAFPSFI::writeBandImageData(woxImgIOStream* stream, uint8_t band, woxByteSpan data) {
    const size_t length = data.size() + 3;
    return resultOf(length <= UINT16_MAX &&
                    write(stream, FieldBytes().u16(Field::BandImageData, length).u8(band).zeros(2).view()) &&
                    write(stream, data));
}

int woxImgAFPSFI::writeEndTile(woxImgIOStream* stream) {
    return writeParameters(stream, FieldBytes().field(Field::EndTile));
}

int woxImgAFPSFI::writeEndSegment(woxImgIOStream* stream) {
    return writeParameters(stream, FieldBytes().field(Field::EndImageContent).field(Field::EndSegment));
}
