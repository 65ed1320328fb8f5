// The Font Descriptor field: typeface, weight, sizes and style.

#include <iterator>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

namespace {

// The names of the classes 1 to 9.
constexpr const char* kWeights[] = {"Ultralight", "Extralight", "Light",     "Semilight", "Medium (normal)",
                                    "Semibold",   "Bold",       "Extrabold", "Ultrabold"};
constexpr const char* kWidths[] = {"Ultracondensed", "Extracondensed",  "Condensed",
                                   "Semicondensed",  "Normal (medium)", "Semiexpanded",
                                   "Expanded",       "Extraexpanded",   "Ultraexpanded"};
constexpr int kMediumWeight = 5;

enum DesignFlag : uint16_t { kItalic = 0x8000, kUnderscored = 0x4000, kHollow = 0x1000, kOverstruck = 0x0800 };

bool isRegistered(uint16_t globalId) {
    return globalId != 0 && globalId != UINT16_MAX;
}

}  // namespace

void woxAFPFontParser::fontDescriptor() {
    constexpr size_t kTypefaceSize = 32;
    constexpr size_t kTriplets = 80;

    traceField("FND", "Font Descriptor");
    const woxByteSpan data = fieldData();
    if (data.size() < kTypefaceSize) return;

    const std::string typeface = nameAt(data, 0, kTypefaceSize);
    trace_.line("Typeface Name : %s", typeface.c_str());
    font_->setFontTypeFaceName(typeface.c_str());
    font_->setAFPTypeFaceName(typeface.c_str());
    font_->setAfpFontName(typeface.c_str());

    readWeightAndWidth(data);
    readSizes(data);
    readDesign(data);
    readGlobalIds(data);
    parseTriplets(kTriplets, {TripletId::FullyQualifiedName});
}

void woxAFPFontParser::readWeightAndWidth(woxByteSpan data) {
    if (const auto weight = readBigEndian<uint8_t>(data, 32)) {
        if (*weight >= 1 && *weight <= std::size(kWeights)) {
            trace_.line("Weight Class (0x%x): %s", *weight, kWeights[*weight - 1]);
            font_->setFontWeight(kWeights[*weight - 1]);
            font_->setBold(*weight > kMediumWeight);
        } else {
            trace_.line("Warning! Illegal Weightclass Value : 0x%x ", *weight);
        }
    }
    if (const auto width = readBigEndian<uint8_t>(data, 33)) {
        if (*width >= 1 && *width <= std::size(kWidths)) {
            trace_.line("Width Class (0x%x): %s", *width, kWidths[*width - 1]);
            font_->setFontWidth(kWidths[*width - 1]);
        } else {
            trace_.line("Warning! Illegal Widthclass Value : 0x%x", *width);
        }
    }
}

void woxAFPFontParser::readSizes(woxByteSpan data) {
    trace_.value<uint16_t>(data, 34, "Maximum Vertical Size %d");
    if (const auto size = trace_.value<int16_t>(data, 36, "Nominal Vertical Size %d")) {
        font_->setNominalVerticalSize(*size);
        if (*size != 0) font_->setHeight(*size);
    }
    trace_.value<uint16_t>(data, 38, "Minimum Vertical Size %d");
    trace_.value<uint16_t>(data, 40, "Maximum Horizontal Size %d");
    if (const auto size = trace_.value<int16_t>(data, 42, "Nominal Horizontal Size %d")) {
        font_->setNominalHorizontalSize(*size);
    }
    trace_.value<uint16_t>(data, 44, "Minimum Horizontal Size %d");
}

void woxAFPFontParser::readDesign(woxByteSpan data) {
    trace_.value<uint8_t>(data, 46, "Design General Class 0x%x");
    trace_.value<uint8_t>(data, 47, "Design Subclass 0x%x");
    trace_.value<uint8_t>(data, 48, "Design Specific Group 0x%x");

    const auto flags = trace_.value<uint16_t>(data, 64, "Font Design Flags %d");
    if (!flags) return;
    font_->setItalic(trace_.flag(*flags, kItalic, "Italic Set"));
    font_->setUnderLine(trace_.flag(*flags, kUnderscored, "UnderLine Set"));
    font_->setHollow(trace_.flag(*flags, kHollow, "Hollow Set"));
    font_->setStrikeOver(trace_.flag(*flags, kOverstruck, "Overstruck Set"));
}

void woxAFPFontParser::readGlobalIds(woxByteSpan data) {
    constexpr const char* kNotGiven = "No information is given";
    if (const auto id = readBigEndian<uint16_t>(data, 76)) {
        trace_.line("Graphic Character Set GID (%d): %s", *id, isRegistered(*id) ? "Registered GCSGID" : kNotGiven);
    }
    if (const auto id = readBigEndian<uint16_t>(data, 78)) {
        const bool registered = isRegistered(*id);
        trace_.line("Font Typeface GID (FGID) (%d): %s", *id, registered ? "Registered FGID" : kNotGiven);
        font_->setFontGlobalId(registered ? *id : 0);
        font_->setFGIDName((registered ? std::to_string(*id) : woxUtils::getUniqueGlobalID(true)).c_str());
    }
}
