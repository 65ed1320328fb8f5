#pragma once

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deplibs/wox/libimage/Decoder/woxImgTIFFDecoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

using Words = std::vector<std::string>;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

inline Words operator+(Words first, const Words& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// The message of the library's exception that the action raises.
std::string errorOf(auto action) {
    try {
        action();
    } catch (woxImgException* caught) {
        return woxImgExceptionPtr(caught)->getExcMsg();
    }
    return "no error";
}

/// Pictures made, and files judged, by ImageMagick and libtiff's tools.
class TiffFixture : public testing::Test {
protected:
    static constexpr int kWidth = 37;
    static constexpr int kHeight = 29;

    static inline const Words kBilevel = {"-monochrome", "-depth", "1"};
    static inline const Words kGray = {"-colorspace", "Gray", "-depth", "8"};
    static inline const Words kRgb = {"-type", "TrueColor", "-depth", "8"};
    static inline const Words kPalette = {"-colors", "200", "-type", "Palette", "-depth", "8"};
    static inline const Words kPalette4 = {"-colors", "16", "-type", "Palette", "-depth", "4"};
    static inline const Words kCmyk = {"-colorspace", "CMYK", "-depth", "8"};

    /// An uncompressed TIFF file of coloured clouds.
    std::string picture(const Words& options, const std::string& size = "37x29") {
        const std::string path = newPath();
        test::outputOf(Words{"convert", "-seed", "7", "-size", size, "plasma:red-blue", "-blur", "0x1", "-normalize"} +
                       options + Words{"-compress", "None", path});
        return path;
    }

    std::string tiffcp(const std::string& source, const Words& options) {
        const std::string path = newPath();
        test::outputOf(Words{"tiffcp"} + options + Words{source, path});
        return path;
    }

    std::string newPath() { return dir / (std::to_string(++fileCount_) + ".tif"); }

    static std::string rgbOf(const std::string& file, const Words& options = {}) {
        return test::outputOf(Words{"convert", file, "-alpha", "off"} + options + Words{"-depth", "8", "rgb:-"});
    }

    static std::string rgbOf(const _woxImgDIB& dib) {
        if (dib.bitCount() == 24) return std::string(asText(dib.pixels()));
        woxBytes rgb(size_t{3} * dib.width() * dib.height());
        for (int y = 0; y < dib.height(); ++y) {
            woxImgDIBUtils::changeDataAsRGB(dib.row(y).data(), dib.bitCount(), dib.width(), dib.palette(),
                                            &rgb[size_t{3} * dib.width() * y]);
        }
        return std::string(asText(rgb));
    }

    static woxImgDIBPtr decoded(woxImgDecoder&& decoder, const woxImgParams* parameters = nullptr) {
        decoder.decode(parameters);
        return decoder.takeDIB();
    }

    static woxImgDIBPtr decoded(const std::string& file, const woxImgParams* parameters = nullptr) {
        return decoded(woxImgTIFFDecoder(file.c_str()), parameters);
    }

    static double meanDifference(const std::string& a, const std::string& b) {
        if (a.size() != b.size() || a.empty()) return UINT8_MAX;
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]));
        return sum / static_cast<double>(a.size());
    }

    struct Tag {
        uint16_t id;
        std::vector<uint32_t> values;
        TIFFDataType type = TIFF_LONG;
    };

    /// Where `handMadeTiff` puts its data.
    static constexpr uint32_t kDataOffset = 8;

    /// A file that no tool writes. The tags are in ascending order; SHORT ones hold one value.
    static woxBytes handMadeTiff(woxByteSpan data, const std::vector<Tag>& tags) {
        woxBytes file = {'I', 'I', 42, 0};
        appendLittleEndian<4>(file, kDataOffset + data.size());
        appendBytes(file, data);
        appendLittleEndian<2>(file, tags.size());
        const size_t listsOffset = file.size() + tags.size() * sizeof(TIFFDirEntry) + 4;
        woxBytes lists;
        for (const Tag& tag : tags) {
            appendLittleEndian<2>(file, tag.id);
            appendLittleEndian<2>(file, tag.type);
            appendLittleEndian<4>(file, tag.values.size());
            appendLittleEndian<4>(file, tag.values.size() == 1 ? tag.values[0] : listsOffset + lists.size());
            for (const uint32_t value : tag.values) appendLittleEndian<4>(lists, value);
        }
        appendLittleEndian<4>(file, 0);
        appendBytes(file, lists);
        return file;
    }

    test::TempDir dir;
    woxImgParams parameters = woxImgParams::defaults();

private:
    int fileCount_ = 0;
};
