#include "tests/deplibs/wox/libimage/Kit/KitTestSupport.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/Encoder/woxImgEncoder.h"
#include "deplibs/wox/libimage/General/woxImgDIBUtils.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "tests/support/Process.h"

namespace test {

std::string magick(std::string_view arguments, std::string_view input) {
    std::vector<std::string> command = {"convert", "-limit", "thread", "1"};
    std::istringstream words{std::string(arguments)};
    for (std::string word; words >> word;) command.push_back(word);
    return outputOf(command, input);
}

std::string rgbSeenIn(std::string_view format, std::string_view file, std::string_view operations) {
    return magick(std::string(format) + ":- " + std::string(operations) + " -alpha off -depth 8 rgb:-", file);
}

woxImgDIBPtr scrambled(int bits, int width, int height) {
    std::mt19937 random(bits);
    const auto next = [&] { return static_cast<uint8_t>(random()); };
    woxImgDIBPtr dib = bitmapOf(width, height, bits, {});
    woxImgPalette palette(dib->palette().size());
    for (_woxRGBQuad& color : palette) color = {next(), next(), next(), 0};
    if (bits > 1) dib->setPalette(palette);
    std::ranges::generate(dib->pixels(), next);
    return dib;
}

woxImgDIBPtr bitmapOf(int width, int height, int bits, std::string_view pixels) {
    const woxImgPalette grays = woxImgDIBUtils::getGrayColorTable(woxImgDIBUtils::getDIBNumColors(bits), true);
    woxImgDIBPtr dib = woxImgDIBUtils::createDIB(width, height, bits, 200, 100, grays, WOXIMG_PHOTOMETRIC::BlackIsZero);
    std::ranges::copy(pixels, dib->pixels().begin());
    return dib;
}

std::string rgbOf(const _woxImgDIB& dib) {
    woxBytes rgb;
    for (int y = 0; y < dib.height(); ++y) {
        for (int x = 0; x < dib.width(); ++x) {
            const uint8_t* pixel = dib.row(y).data() + x * dib.bitCount() / 8;
            if (dib.bitCount() == 24) {
                appendBytes(rgb, {pixel, 3});
            } else if (dib.bitCount() == 48) {
                rgb.insert(rgb.end(), {pixel[1], pixel[3], pixel[5]});
            } else if (dib.bitCount() == 32) {
                const _woxRGBTRIPLE color = woxImgUtils::cmyk2rgb(pixel[0], pixel[1], pixel[2], pixel[3]);
                rgb.insert(rgb.end(), {color.red, color.green, color.blue});
            } else {
                const _woxRGBQuad color = dib.palette()[woxImgDIBUtils::getPixelIndex(&dib, x, y)];
                rgb.insert(rgb.end(), {color.red, color.green, color.blue});
            }
        }
    }
    return std::string(asText(rgb));
}

std::string ppmOf(const _woxImgDIB& dib) {
    return formatText("P6\n%d %d\n255\n", dib.width(), dib.height()) + rgbOf(dib);
}

double psnr(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return 0;
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) squares += std::pow(asBytes(a)[i] - asBytes(b)[i], 2);
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / squares);
}

std::string ImageTest::encodeWith(woxImgEncoder&& encoder, const _woxImgDIB& dib) {
    const _woxImgInfo info = woxImgUtils::getImgInfo(dib.header());
    encoder.initialize(&parameters, &info);
    encoder.encode(&dib);
    encoder.finalize();
    return std::string(asText(stream.takeData()));
}

}  // namespace test
