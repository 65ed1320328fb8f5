#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

using Format = _woxFileFormat;

struct FormatName {
    Format format;
    const char* name;
};

constexpr FormatName kFormatNames[] = {
    {Format::AFP, "afp"},   {Format::ASCII, "text"}, {Format::LPD, "lpd"}, {Format::TIFF, "tiff"}, {Format::PDF, "pdf"},
    {Format::JPEG, "jpeg"}, {Format::GIF, "gif"},    {Format::BMP, "bmp"}, {Format::PCX, "pcx"},   {Format::MMD, "mmd"},
    {Format::PNG, "png"},   {Format::HTML, "html"},  {Format::XML, "xml"},
};

/// A length, the class code and an identifier, with zeros for whatever is missing.
bool beginsWithIntroducer(woxByteSpan data) {
    std::array<uint8_t, 5> start{};
    std::ranges::copy(clampedSpan(data, 0, start.size()), start.begin());
    woxByteReader reader(start);
    return reader.u16() != 0 && reader.u8() == kFieldClassCode && reader.u16() != 0;
}

bool isAfp(woxByteSpan data) {
    return (data.front() == kFieldCarriageControl && beginsWithIntroducer(data.subspan(1))) ||
           beginsWithIntroducer(data);
}

Format imageFormat(woxByteSpan data) {
    switch (woxImgUtils::getImageType(data)) {
    case WOXIMG_IMGTYPE::Tiff: return Format::TIFF;
    case WOXIMG_IMGTYPE::Jpeg: return Format::JPEG;
    case WOXIMG_IMGTYPE::Gif: return Format::GIF;
    case WOXIMG_IMGTYPE::Bmp: return Format::BMP;
    case WOXIMG_IMGTYPE::Pcx: return Format::PCX;
    case WOXIMG_IMGTYPE::Png: return Format::PNG;
    default: return Format::Unknown;
    }
}

Format markupFormat(woxByteSpan data) {
    const std::string_view window = asText(data).substr(0, woxUtils::kFormatWindow);
    const std::string text = lowerCase(window.substr(0, window.find('\0')));
    if (text.find("<html") != std::string::npos) return Format::HTML;
    if (text.find("<xml") != std::string::npos) return Format::XML;
    return Format::Unknown;
}

}  // namespace

_woxFileFormat woxUtils::getFileFormat(const woxIni& settings, woxByteSpan data) {
    if (!settings.isDefault(UserSetting::InputFormat)) {
        const Format configured = settings.getInputFormat();
        return isNullOrEmpty(getFileFormatAsString(configured)) ? Format::Unknown : configured;
    }
    if (data.empty()) return Format::Unknown;
    if (isAfp(data)) return Format::AFP;
    if (asText(data).starts_with("%PDF-")) return Format::PDF;
    const Format image = imageFormat(data);
    if (image != Format::Unknown) return image;
    const Format markup = markupFormat(data);
    if (markup != Format::Unknown) return markup;
    // Readers open a PDF whose header follows other bytes within the first kilobyte, as mail gateways and
    // spoolers leave them.
    if (asText(data).substr(0, kFormatWindow).find("%PDF-") != std::string_view::npos) return Format::PDF;
    return Format::Unknown;
}

const char* woxUtils::getFileFormatAsString(_woxFileFormat format) {
    const auto* const found = std::ranges::find(kFormatNames, format, &FormatName::format);
    return found != std::end(kFormatNames) ? found->name : "";
}
