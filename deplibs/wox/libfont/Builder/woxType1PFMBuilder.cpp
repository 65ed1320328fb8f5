#include "deplibs/wox/libfont/Builder/woxType1PFMBuilder.h"

#include <cstring>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

namespace {

constexpr char kNotice[] = "Metrics of an outline character set for one code page";

const woxMissingCharacterNotes kNotes = {
    "==>CS=%s, Warning! Type1 Font conversion:Char Metrics is not found for GCCID %s.",
    "Using Char Metrics of Space Char GCCID %s.",
    "Char Metrics for Space Char GCCID %s is also not found.",
    "Using Char Metrics of Default Char GCCID %s.",
    "Char Metrics for Default Char GCCID %s is also not found.",
};

const woxAFPFontMetrics& checkedMetrics(const woxAFPFontRepresentation& font) {
    const woxAFPFontMetrics* metrics = font.getAFPFontMetrics();
    if (!metrics) throwMessage(ErrorId::SetCharsetFontFailed, characterSetNameOf(font), "Font Metrics is NULL");
    return *metrics;
}

}  // namespace

std::unique_ptr<woxRepresentation> woxType1PFMBuilder::build(woxRepresentation* input) {
    const woxAFPFontRepresentation& font = checkedAFPFont(input);
    WOX_FONT_PFM_Header header = buildHeader(font);
    const WOX_FONT_PFM_ExtTextMetrics textMetrics = buildExtTextMetrics(font);
    tagWOX_FONT_PFM_PSInfo info = buildPSInfo();
    std::vector<int16_t> widths = buildWidthArray(font);

    header.dfDevice = sizeof(WOX_FONT_PFM_Header) + sizeof(WOX_FONT_PFM_ExtTextMetrics);
    header.dfFace = header.dfDevice + static_cast<uint32_t>(info.deviceName.size()) + 1;
    header.dfDriverInfo = header.dfFace + static_cast<uint32_t>(info.faceName.size()) + 1;
    header.dfExtentTable = header.dfFace + static_cast<uint32_t>(info.faceName.size() + info.psFontName.size()) + 2;
    header.dfSize = header.dfExtentTable + 2 * static_cast<uint32_t>(widths.size());

    auto result = std::make_unique<woxType1PFMRepresentation>();
    result->setName(getOPFontName());
    result->setPSFontName(getOPFontName());
    result->setFirstUsedChar(font.getFirstUsedChar());
    result->setLastUsedChar(font.getLastUsedChar());
    result->setUsedCharWidthArray(std::move(widths));
    result->setPFMHeader(header);
    result->setPFMExtTextMetrics(textMetrics);
    result->setPFMPSInfo(std::move(info));
    return result;
}

WOX_FONT_PFM_Header woxType1PFMBuilder::buildHeader(const woxAFPFontRepresentation& font) const {
    const woxAFPFontMetrics& metrics = checkedMetrics(font);
    WOX_FONT_PFM_Header header{};
    header.dfVersion = 0x0100;
    std::strncpy(header.dfCopyright, kNotice, sizeof header.dfCopyright);
    header.dfType = 0x0081;
    header.dfPoints = 10;
    header.dfVertRes = 300;
    header.dfHorizRes = 300;
    header.dfAscent = metrics.getMaxAscender();
    const int depth = header.dfAscent - metrics.getMaxDescender();
    header.dfInternalLeading = static_cast<uint16_t>(depth > 999 ? depth - 1000 : 0);
    header.dfExternalLeading = 196;
    header.dfItalic = font.isItalic() ? 1 : 0;
    header.dfUnderline = font.isUnderLine() ? 1 : 0;
    header.dfStrikeOut = font.isStrikeOver() ? 1 : 0;
    header.dfWeight = font.isBold() ? 700 : 400;
    header.dfCharSet = 10;
    header.dfPixWidth = static_cast<uint16_t>(metrics.getMaximumXBoundary());
    header.dfPixHeight = static_cast<uint16_t>(metrics.getMaximumYBoundary());
    const std::string_view typeface = orEmpty(font.getFontTypeFaceName());
    if (font.isUniformCharIncrement()) {
        header.dfPitchAndFamily = 0x30;
    } else if (typeface.find("roman") != typeface.npos || typeface.find("serif") != typeface.npos) {
        header.dfPitchAndFamily = 0x10;
    } else {
        header.dfPitchAndFamily = 0x20;
    }
    header.dfAvgWidth = header.dfPixWidth;
    header.dfMaxWidth = static_cast<int16_t>(header.dfPixWidth);
    header.dfFirstChar = static_cast<uint8_t>(font.getFirstUsedChar());
    header.dfLastChar = static_cast<uint8_t>(font.getLastUsedChar());
    header.dfDefaultChar = static_cast<uint8_t>(font.getSpaceCharCodePoint());
    header.dfBreakChar = header.dfDefaultChar;
    header.dfSizeFields = 30;
    header.dfExtMetricsOffset = sizeof(WOX_FONT_PFM_Header);
    return header;
}

WOX_FONT_PFM_ExtTextMetrics woxType1PFMBuilder::buildExtTextMetrics(const woxAFPFontRepresentation& font) const {
    const woxAFPFontMetrics& metrics = checkedMetrics(font);
    return {
        .etmSize = sizeof(WOX_FONT_PFM_ExtTextMetrics),
        .etmPointSize = 240,
        .etmOrientation = 0,
        .etmMasterHeight = 1000,
        .etmMinScale = 3,
        .etmMaxScale = 1000,
        .etmMasterUnits = 1000,
        .etmCapHeight = metrics.getCapHeight(),
        .etmXHeight = metrics.getXHeight(),
        .etmLowerCaseAscent = 0,
        .etmLowerCaseDescent = 0,
        .etmSlant = static_cast<int16_t>(font.isItalic() ? 175 : 0),
        .etmSuperScript = -500,
        .etmSubScript = 250,
        .etmSuperScriptSize = 500,
        .etmSubScriptSize = 500,
        .etmUnderlineOffset = metrics.getUnderscorePosition(),
        .etmUnderlineWidth = metrics.getUnderscoreWidth(),
        .etmDoubleUpperUnderlineOffset = 50,
        .etmDoubleLowerUnderlineOffset = 100,
        .etmDoubleUpperUnderlineWidth = 25,
        .etmDoubleLowerUnderlineWidth = 25,
        .etmStrikeOutOffset = 405,
        .etmStrikeOutWidth = 50,
        .etmKernPairs = 0,
        .etmKernTracks = 0,
    };
}

tagWOX_FONT_PFM_PSInfo woxType1PFMBuilder::buildPSInfo() const {
    tagWOX_FONT_PFM_PSInfo info;
    info.faceName = orEmpty(getOPFontName());
    info.psFontName = info.faceName;
    return info;
}

std::vector<int16_t> woxType1PFMBuilder::buildWidthArray(const woxAFPFontRepresentation& font) const {
    checkedMetrics(font);
    const auto ids = font.getUsedCharIdArray();
    if (ids.empty()) throwMessage(ErrorId::SetCharsetFontFailed, characterSetNameOf(font), "GCGID Array is empty");
    const int first = font.getFirstUsedChar();
    const int last = font.getLastUsedChar();
    if (last < first) {
        throwMessage(ErrorId::SetCharsetFontFailed, characterSetNameOf(font),
                     "Code point of last character is less than the code point of first character");
    }
    std::vector<int16_t> widths(static_cast<size_t>(last - first + 1));
    for (int code = std::max(0, first); code <= last; ++code) {
        if (static_cast<size_t>(code) >= ids.size() || !ids[static_cast<size_t>(code)]) continue;
        const woxAFPCharMetrics& metrics =
            findType1CharMetrics(font, ids[static_cast<size_t>(code)].get(), kNotes, getLogStream());
        widths[static_cast<size_t>(code - first)] = static_cast<int16_t>(metrics.getWidth());
    }
    return widths;
}
