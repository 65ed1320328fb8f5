#include "deplibs/wox/libpdf/Images.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libpdf/Content.h"
#include "deplibs/wox/libpdf/Error.h"
#include "deplibs/wox/libpdf/File.h"
#include "deplibs/wox/libpdf/Filters.h"

namespace zpdf {
namespace {

int componentCount(const Image& image) {
    return image.isStencil || !image.palette.empty() ? 1 : toNumber(image.colorSpace);
}

Value colorSpaceOf(const Image& image) {
    const Value base = Value::name(image.colorSpace == ColorSpace::Gray  ? "DeviceGray"
                                   : image.colorSpace == ColorSpace::RGB ? "DeviceRGB"
                                                                         : "DeviceCMYK");
    if (image.palette.empty()) return base;
    const size_t entrySize = toNumber(image.colorSpace);
    const size_t entries = std::clamp<size_t>(image.palette.size() / entrySize, 1, 1u << image.bitsPerComponent);
    std::string table(asText(image.palette));
    table.resize(entries * entrySize);
    return Array{Value::name("Indexed"), base, entries - 1, Value::bytes(table)};
}

Array invertedRanges(const Image& image) {
    const int highest = image.palette.empty() ? 1 : (1 << image.bitsPerComponent) - 1;
    Array ranges;
    for (int i = 0; i < componentCount(image); ++i) ranges.add(highest).add(0);
    return ranges;
}

void setMask(File& file, Dict& entries, const Image& image) {
    if (image.softMask) {
        file.require(Version::v1_4);
        entries.set("SMask", image.softMask);
    } else if (image.stencilMask) {
        entries.set("Mask", image.stencilMask);
    } else if (!image.transparentSamples.empty()) {
        Array ranges;
        for (int sample : image.transparentSamples) ranges.add(sample).add(sample);
        entries.set("Mask", ranges);
    }
}

const char* filterName(Image::Coding coding) {
    switch (coding) {
    case Image::Coding::LZW: return "LZWDecode";
    case Image::Coding::CCITT: return "CCITTFaxDecode";
    case Image::Coding::JPEG: return "DCTDecode";
    default: return "FlateDecode";
    }
}

std::optional<uint64_t> sampleBytes(const Image& image) {
    return checkedProduct(bytesPerRow(image.width, image.bitsPerComponent * componentCount(image)), image.height);
}

}  // namespace

Ref addImage(File& file, const Image& image) {
    if (image.width == 0 || image.height == 0 || image.data.empty()) throw Error("An image has no pixels");
    if (image.bitsPerComponent > 8) file.require(Version::v1_5);

    Dict entries("XObject", "Image");
    entries.set("Width", image.width).set("Height", image.height).set("BitsPerComponent", image.bitsPerComponent);
    if (image.isStencil) {
        entries.set("ImageMask", true);
    } else {
        setMask(file, entries.set("ColorSpace", colorSpaceOf(image)), image);
    }
    if (image.inverted) entries.set("Decode", invertedRanges(image));
    if (image.interpolate) entries.set("Interpolate", true);

    if (image.coding == Image::Coding::Rows) {
        const std::optional<uint64_t> size = sampleBytes(image);
        if (!size || *size > image.data.size()) throw Error("An image has fewer pixels than its size says");
        return file.addStream(entries, asText(image.data.first(*size)));
    }
    entries.setName("Filter", filterName(image.coding));
    if (!image.decodeParameters.empty()) entries.set("DecodeParms", image.decodeParameters);
    return file.addEncodedStream(entries, asText(image.data));
}

woxBytes recodeLZWAsFlate(const Image& image) {
    // A predictor of TIFF's kind leaves the rows as long as they were; PDF's own kinds are not used with LZW here.
    const std::optional<uint64_t> size = sampleBytes(image);
    if (!size || *size > SIZE_MAX) throw Error("An image is too large");
    const woxBytes samples = decodeLZW(image.data, static_cast<size_t>(*size));
    if (samples.size() < *size) throw Error("An image has fewer pixels than its size says");
    return deflate(samples);
}

Ref addPattern(File& file, Content& cell, double width, double height, const Matrix& matrix) {
    constexpr int kTiling = 1, kColored = 1, kConstantSpacing = 1;
    const std::string_view operators = cell.finish();
    Dict entries("Pattern");
    entries.set("PatternType", kTiling).set("PaintType", kColored).set("TilingType", kConstantSpacing);
    entries.set("BBox", Rect{0, 0, width, height}).set("XStep", width).set("YStep", height).set("Matrix", matrix);
    return file.addStream(entries.set("Resources", cell.resources()), operators);
}

}  // namespace zpdf
