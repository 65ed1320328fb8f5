#pragma once

#include <gmock/gmock.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxCoordinateSystem.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/deplibs/wox/libioca/IocaSamples.h"
#include "tests/support/PoolTest.h"
#include "tests/support/Process.h"

namespace test {

using ImagePtr = std::unique_ptr<woxImageObject>;
using ioca::Picture;

inline std::string textOf(woxByteSpan bytes) {
    return std::string(asText(bytes));
}

/// Makes image objects as the parsers do, and reads their output with other programs and libraries.
class ImageTest : public PoolTest {
protected:
    ImageTest() {
        woxImgProcessor::initializeLibrary();
        configure({});
    }
    ~ImageTest() override { woxImgProcessor::finalizeLibrary(); }

    /// What an exception has said of itself.
    void TearDown() override {
        if (HasFailure()) ADD_FAILURE() << console.take();
    }

    /// A fresh configuration of keys and values, with colour output unless they say otherwise.
    static void configure(const std::vector<std::pair<const char*, const char*>>& settings) {
        woxGlobalDSPool::getSingleton()->setIni(nullptr);
        theIni().setColor("on");
        for (const auto& [key, value] : settings) EXPECT_EQ(theIni().setAttribute(key, value, true), 0) << key;
    }

    /// One unit of its area is one pixel at 300 dpi.
    static ImagePtr iocaImage(const std::string& segment, tagSIZE area = {},
                              woxMappingOption mapping = woxMappingOption::ScaleToFit) {
        auto image = std::make_unique<woxImageObject>(theIni());
        image->setImageType(WOXIMG_IMGTYPE::Ioca);
        image->setImageData(asBytes(segment));
        image->setUnitsPerInch(300);
        image->setXResol(3000);
        image->setYResol(3000);
        image->setSize(area);
        image->setMappingOption(mapping);
        image->fixAbsPosition(theCoordinateSystem());
        return image;
    }

    static std::string uncompressed(const Picture& picture) {
        return ioca::image(picture, ioca::Compression::None, picture.pixels);
    }

    static std::string g4(const Picture& picture) {
        return ioca::image(picture, ioca::Compression::G4, ioca::strip(picture));
    }

    static std::unique_ptr<woxCell> cellOf(const Picture& picture, _woxFloatPoint position = {}, tagSIZE fill = {}) {
        std::string bits;
        for (int y = 0; y < picture.height; ++y)
            bits += ioca::toBits(picture.rows(y, 1).pixels).substr(0, picture.width);
        const tagSIZE size{picture.width, picture.height};
        auto cell = std::make_unique<woxCell>(position, size, asBytes(ioca::fromBits(bits)));
        cell->setFillRectSize(fill == tagSIZE() ? size : fill);
        return cell;
    }

    static ImagePtr simpleImage(const Picture& picture) {
        auto image = std::make_unique<woxImageObject>(theIni());
        image->setUnitsPerInch(240);
        image->setSize(picture.width, picture.height);
        image->addCell(cellOf(picture));
        image->fixAbsPosition(theCoordinateSystem());
        return image;
    }

    /// The file that ImageMagick makes of the arguments, the last of which is such as "png:-".
    static std::string convert(std::vector<std::string> arguments, const std::string& input = {}) {
        arguments.insert(arguments.begin(), "convert");
        return outputOf(arguments, input);
    }

    /// Red at the top left and blue at the bottom right, 32 pixels square.
    static std::string redAndBlue(const std::vector<std::string>& saving) {
        std::vector<std::string> arguments = {"-size",  "32x32", "xc:white", "+antialias",
                                              "-fill",  "red",   "-draw",    "rectangle 0,0 15,15",
                                              "-fill",  "blue",  "-draw",    "rectangle 16,16 31,31",
                                              "-depth", "8"};
        arguments.insert(arguments.end(), saving.begin(), saving.end());
        return convert(arguments);
    }

    /// As the raster input carries a file: whole, a TIFF page without its header, or decoded to a bitmap.
    static ImagePtr fileImage(const std::string& file, bool decoded = false) {
        woxImgProcessor processor(asBytes(file));
        _woxImgInfo info = *processor.getInfo();
        auto image = std::make_unique<woxImageObject>(theIni());
        if (decoded) {
            info.imageType = WOXIMG_IMGTYPE::Dib;
            info.compression = WOXIMG_COMPRESSION::Uncompressed;
            image->setImageData(processor.getDIBData()->block());
        } else if (info.imageType != WOXIMG_IMGTYPE::Tiff) {
            image->setImageData(asBytes(file));
        } else {
            image->setData(processor.getEncodedData());
        }
        image->setImageType(info.imageType);
        image->setIPImgInfo(&info);
        image->setPhotometric(info.photometric);
        image->setColorTable(processor.getColorTable());
        image->setUnitsPerInch(240);
        image->setSize(info.width, info.height);
        image->fixAbsPosition(theCoordinateSystem());
        return image;
    }

    /// The pixels that a PDF reader would get from the data by its description alone.
    Picture decoded(const _woxImgInfo& info, woxByteSpan data) const {
        Picture picture{info.width, info.height, info.bitsPerPixel, {}};
        picture.pixels.resize(picture.rowBytes() * picture.height);
        switch (info.compression) {
        case WOXIMG_COMPRESSION::Uncompressed:
            EXPECT_EQ(data.size(), picture.pixels.size());
            picture.pixels = textOf(data);
            break;
        case WOXIMG_COMPRESSION::Jpeg:
            picture = ioca::decodedJpeg(data);
            EXPECT_EQ(picture.bits, info.bitsPerPixel);
            break;
        case WOXIMG_COMPRESSION::Deflate: inflateInto(picture, data); break;
        case WOXIMG_COMPRESSION::G3_1D: decodeStripInto(picture, data, COMPRESSION_CCITTFAX3); break;
        case WOXIMG_COMPRESSION::G4: decodeStripInto(picture, data, COMPRESSION_CCITTFAX4); break;
        case WOXIMG_COMPRESSION::Lzw: decodeStripInto(picture, data, COMPRESSION_LZW); break;
        default: ADD_FAILURE() << "compression " << static_cast<int>(info.compression);
        }
        return picture;
    }

    Picture outputImage(const woxImageObject& image) const {
        return decoded(*image.getOPImgInfo(), image.getOPImageBuffer());
    }

    /// Red, green and blue of a pixel of 4, 8 or 24 bits.
    static std::string colorAt(const Picture& picture, int x, int y, woxImgPaletteSpan palette = {}) {
        const std::string row = picture.rows(y, 1).pixels;
        if (picture.bits == 24) return row.substr(3 * x, 3);
        const uint8_t index = picture.bits == 4 ? asBytes(row)[x / 2] >> (x % 2 ? 0 : 4) & 0xF : asBytes(row)[x];
        const _woxRGBQuad color = index < palette.size() ? palette[index] : _woxRGBQuad::gray(index);
        return u8(color.red) + u8(color.green) + u8(color.blue);
    }

private:
    static void inflateInto(Picture& picture, woxByteSpan data) {
        uLongf length = picture.pixels.size();
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(picture.pixels.data()), &length, data.data(), data.size()), Z_OK);
        EXPECT_EQ(length, picture.pixels.size());
    }

    void decodeStripInto(Picture& picture, woxByteSpan data, int compression) const {
        const std::string path = dir / "strip.tif";
        {
            const woxHandle<TIFF, TIFFClose> file(TIFFOpen(path.c_str(), "w"));
            TIFFSetField(file.get(), TIFFTAG_IMAGEWIDTH, picture.width);
            TIFFSetField(file.get(), TIFFTAG_IMAGELENGTH, picture.height);
            TIFFSetField(file.get(), TIFFTAG_BITSPERSAMPLE, picture.bits);
            TIFFSetField(file.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
            TIFFSetField(file.get(), TIFFTAG_COMPRESSION, compression);
            std::string strip = textOf(data);
            TIFFWriteRawStrip(file.get(), 0, strip.data(), std::ssize(strip));
        }
        const woxHandle<TIFF, TIFFClose> file(TIFFOpen(path.c_str(), "r"));
        EXPECT_EQ(TIFFReadEncodedStrip(file.get(), 0, picture.pixels.data(), -1), std::ssize(picture.pixels));
    }
};

/// A colour, as hexadecimal digits, give or take what JPEG loses.
MATCHER_P(LooksLike, digits, "") {
    return ioca::distance(arg, hex(digits)) <= 16;
}

/// One tile of four ink planes.
inline std::string inkTile(int x, const Picture& plane, ioca::Compression id, const std::vector<std::string>& planes,
                           const std::string& mask = {}) {
    using ioca::Field;
    using ioca::sdf;
    const std::string sizes(4, static_cast<char>(plane.bits));
    std::string fields = ioca::encoding(id) + sdf(Field::IdeSize, u8(4 * plane.bits)) +
                         sdf(Field::BandImage, u8(4) + sizes) +
                         sdf(Field::IdeStructure, u8(0) + u8(4) + u24(0) + sizes) + mask;
    for (int band = 0; band < 4; ++band) fields += ioca::bandData(band + 1, planes[band]);
    return ioca::tile(x, 0, plane, fields);
}

}  // namespace test
