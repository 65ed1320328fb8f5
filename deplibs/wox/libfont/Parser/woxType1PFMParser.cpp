#include "deplibs/wox/libfont/Parser/woxType1PFMParser.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxConsole.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

namespace {

constexpr uint16_t kStandardExtensionSize = 30;
constexpr uint32_t kLowestDriverInfo = 76;
constexpr uint32_t kHighestDriverInfo = 511;
constexpr size_t kDriverInfoSearch = 256;
constexpr size_t kLongestPostScriptName = 63;

template <typename Record>
std::optional<Record> recordAt(woxByteSpan file, uint64_t offset) {
    if (!hasBytes(file, offset, sizeof(Record))) return std::nullopt;
    Record record;
    std::memcpy(&record, file.data() + offset, sizeof record);
    return record;
}

/// The first word at the offset.
std::string postScriptNameAt(woxByteSpan file, uint64_t offset) {
    std::string_view text = asText(clampedSpan(file, offset, kDriverInfoSearch));
    text = text.substr(0, text.find('\0'));
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == text.npos) return {};
    text = text.substr(start);
    return std::string(text.substr(0, std::min(text.find_first_of(" \t\r\n"), kLongestPostScriptName)));
}

}  // namespace

std::unique_ptr<woxFontRepresentation> woxType1PFMParser::parse(const char* path) {
    if (!path) {
        constexpr const char* kNoName = "Error! NULL Filename parameter passed to woxType1PFMParser::parse()";
        if (getLogStream() && getLogStream()->wants(LogFlag::Detail)) getLogStream()->logInfo("%s", kNoName);
        if (!getQuietMode()) std::fprintf(pSTDERR, "%s\n", kNoName);
        return nullptr;
    }
    setName(path);
    errno = 0;
    const std::optional<woxBytes> file = woxUtils::readFile(path);
    if (!file) throwMessage(ErrorId::FileOpenFailed, path, std::strerror(errno));
    return parseMetrics(*file);
}

bool woxType1PFMParser::isAcceptableHeader(const WOX_FONT_PFM_Header& header, size_t fileSize) {
    const bool sized = header.dfSize != 0 || header.dfSizeFields == kStandardExtensionSize;
    return sized && header.dfDriverInfo >= kLowestDriverInfo && header.dfDriverInfo <= kHighestDriverInfo &&
           header.dfDriverInfo < fileSize;
}

std::unique_ptr<woxType1PFMRepresentation> woxType1PFMParser::parseMetrics(woxByteSpan file) const {
    woxLogStream* log = getLogStream();
    const bool tracing = log && log->isLevelAll();
    if (tracing) log->log("\n\tParsing Type1 PFM File \"%s\"", orEmpty(getName()));

    std::optional<WOX_FONT_PFM_Header> header = recordAt<WOX_FONT_PFM_Header>(file, 0);
    if (!header || !isAcceptableHeader(*header, file.size())) raiseInvalid();
    std::optional<WOX_FONT_PFM_ExtTextMetrics> textMetrics =
        recordAt<WOX_FONT_PFM_ExtTextMetrics>(file, header->dfExtMetricsOffset);
    if (!textMetrics) raiseInvalid();

    auto font = std::make_unique<woxType1PFMRepresentation>();
    font->setName(getName());

    constexpr uint8_t kVariablePitch = 0x01;
    const bool fixedPitch = !((header->dfPitchAndFamily & kVariablePitch) && header->dfAvgWidth != header->dfMaxWidth);
    font->setFixedPitch(fixedPitch);

    auto metrics = std::make_unique<woxFontMetrics>();
    metrics->setMinimumXBoundary(fixedPitch ? -20 : -100);
    metrics->setMinimumYBoundary(-(static_cast<uint16_t>(textMetrics->etmLowerCaseDescent) + 5));
    metrics->setMaximumXBoundary(header->dfMaxWidth + 10);
    metrics->setMaximumYBoundary(header->dfAscent + 5);
    font->setFontMetrics(std::move(metrics));
    font->setStemV(80);

    if (textMetrics->etmSlant > 0) textMetrics->etmSlant = static_cast<int16_t>(-textMetrics->etmSlant);
    if (header->dfItalic && textMetrics->etmSlant / 10.0 != 0) font->setItalic(true);
    if (header->dfWeight > 99 && header->dfWeight <= 300) font->setLight(true);
    if (header->dfWeight > 599 && header->dfWeight <= 900) font->setBold(true);

    if (isParseWidth()) {
        const int count = header->dfLastChar - header->dfFirstChar + 1;
        if (count < 1 || !hasBytes(file, header->dfExtentTable, 2 * uint64_t(count))) raiseInvalid();
        std::vector<int16_t> widths(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            widths[static_cast<size_t>(i)] = loadLittleEndian<int16_t>(&file[header->dfExtentTable + 2 * size_t(i)]);
        }
        font->setFirstUsedChar(header->dfFirstChar);
        font->setLastUsedChar(header->dfLastChar);
        font->setUsedCharWidthArray(std::move(widths));
    }

    const std::string psName = postScriptNameAt(file, header->dfDriverInfo);
    font->setPSFontName(psName.c_str());
    if (tracing) log->log("\n\tPostScript Name \"%s\"", psName.c_str());
    font->setPFMHeader(header);
    font->setPFMExtTextMetrics(textMetrics);
    return font;
}

int woxType1PFMParser::getFontType(const char* path, WOX_FONT_TYPE* type) {
    return woxFontUtils::getType1FontType(path, type);
}

void woxType1PFMParser::raiseInvalid() const {
    throwMessage(ErrorId::InvalidPfmFile, orEmpty(getName()));
}
