#include <cstdio>
#include <string_view>
#include <utility>

#include "core/Base/Config/woxIniWords.h"
#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

namespace {

constexpr uint8_t kDefaultMinShading = 20;
constexpr uint8_t kDefaultMaxShading = 235;
constexpr int kDefaultColorMapPercent = 40;

static_assert(std::tuple_size_v<woxIni::ColorTable> == woxColor::kTableSize);

/// The standard table calls magenta "Pink".
const char* configuredName(const woxStandardColor& color) {
    return color.value == woxOCAColor::Magenta ? "Magenta" : color.name;
}

/// The test of `isWord`, after a look at the first letter: the lookup runs for every coloured object.
bool isNamed(const char* colorName, std::string_view wanted) {
    if (!colorName) return false;
    if (!wanted.empty() && lowerCase(*colorName) != lowerCase(wanted.front())) return false;
    return isWord(colorName, wanted);
}

uint8_t componentOf(const char* text) {
    return static_cast<uint8_t>(wholeNumber(text).value_or(0));
}

}  // namespace

void woxIni::setIOCAColorSpace(const char* text) {
    iocaColorSpace_ = valueOf(kIOCAColorSpaces, text).value_or(IOCAColorSetting::YCbCr);
}

void woxIni::setColorspace(const char* text) {
    colorspace_ = valueOf(kOutputColorSpaces, text).value_or(OutputColorSetting::RGB);
}

void woxIni::setCMYKTORGB(const char* text) {
    if (text) cmykToRgb_ = !isOff(text);
}

void woxIni::setColorMapPercentage(int percent) {
    if (percent < 0 || percent > 100) {
        percent = kDefaultColorMapPercent;
        printConsole(
            "Warning! Invalid Color map percentage. Color map percentage should be with in the range 0-100. "
            "Using the default value %d\n",
            percent);
    }
    colorMapFraction_ = static_cast<float>(percent) / 100;
}

void woxIni::setLightColorLimit(const char* text) {
    if (!text) return;
    int red = 0;
    int green = 0;
    int blue = 0;
    std::sscanf(text, "%9d%*c%9d%*c%9d", &red, &green, &blue);
    setLightColorLimit(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
}

void woxIni::setLightColorLimit(uint8_t red, uint8_t green, uint8_t blue) {
    if (!lightColorLimit_) lightColorLimit_ = std::make_unique<woxColor>();
    lightColorLimit_->setColorSpace(woxColorSpace::RGB);
    lightColorLimit_->setRGB(red, green, blue);
}

void woxIni::addDefaultAFPColors() {
    const auto add = [this](const woxStandardColor& color) {
        addAFPColor(configuredName(color), color.rgb.red, color.rgb.green, color.rgb.blue);
    };
    // "Default" goes last, so that a search of the list by value finds "Black" first.
    const auto colors = woxColor::standardColors();
    for (const woxStandardColor& color : colors.subspan(1)) add(color);
    add(colors.front());
}

void woxIni::addAFPColorEntry(const char* text) {
    constexpr size_t kRequiredEntries = 4;
    constexpr size_t kEntriesWithShading = 6;
    TextList entries = entriesOf(text);
    if (entries.size() < kRequiredEntries || entries.size() > kEntriesWithShading) return;
    entries.resize(kEntriesWithShading);
    addAFPColor(entries[0].c_str(), entries[1].c_str(), entries[2].c_str(), entries[3].c_str(), entries[4].c_str(),
                entries[5].c_str());
}

void woxIni::addAFPColor(const char* name, const char* red, const char* green, const char* blue, const char* minShading,
                         const char* maxShading) {
    addAFPColor(name, componentOf(red), componentOf(green), componentOf(blue), componentOf(minShading),
                componentOf(maxShading));
}

void woxIni::addAFPColor(const char* name, uint8_t red, uint8_t green, uint8_t blue, uint8_t minShading,
                         uint8_t maxShading) {
    if (!name) return;
    woxColor* color = getAFPColor(name);
    if (!color) {
        color = afpColors_.emplace_back(std::make_unique<woxColor>()).get();
        color->setName(name);
    }
    color->setColorSpace(woxColorSpace::RGB);
    color->setRGB(red, green, blue);
    color->setMinShadingValue(minShading != 0 ? minShading : kDefaultMinShading);
    color->setMaxShadingValue(maxShading != 0 ? maxShading : kDefaultMaxShading);
}

woxColor* woxIni::getAFPColor(const char* name) const {
    if (!name) return nullptr;
    const std::string_view wanted(name);
    for (const auto& color : afpColors_) {
        if (isNamed(color->getName(), wanted)) return color.get();
    }
    return nullptr;
}

void woxIni::setAFPColorList(ColorList colors) {
    afpColorTable_.reset();
    afpColors_ = std::move(colors);
}

void woxIni::processAFPColors() {
    if (afpColors_.size() < woxColor::kTableSize) return;
    for (const auto& color : afpColors_) {
        color->setTolerance(colorTolerance_);
        color->evaluateToleranceRange(colorTolerance_);
    }
    ColorTable& table = afpColorTable_.emplace();
    for (size_t slot = 0; slot < table.size(); ++slot) {
        table[slot] = getAFPColor(configuredName(woxColor::standardColors()[slot]));
    }
}
