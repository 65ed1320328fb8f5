// The Font Patterns Map field and the Font Patterns fields of a raster character set.

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Parser/AFPParser/woxFieldReading.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

namespace {

/// A group of the Font Patterns Map. The box sizes are one less than the pels.
struct MapGroup {
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t offset = 0;

    /// A value whose bytes are missing stays that of the previous group.
    void readNext(woxByteReader& reader) {
        width = reader.u16();
        if (reader.remaining() >= sizeof height) height = reader.u16();
        if (reader.remaining() >= sizeof offset) offset = reader.u32();
    }
};

void tracePatternLegend(const woxFontTrace& trace) {
    constexpr size_t kWidth = 78;
    trace.rule('=', kWidth);
    trace.lines({"Conventions :", "GCGID       : Global Character Global IDentifier",
                 "CharBoxWd   : Character box width", "CharBoxHt   : Character box height",
                 "FNMCnt      : Font Patterns Map Index", "PatDOset    : Pattern data offset",
                 "PatDLen     : Pattern data length", "AvlBytes    : Available bytes", "BytesRead   : Bytes Read"});
    trace.rule('=', kWidth);
    trace.line("GCGID     CharBoxWd  CharBoxHt  FNMCnt  PatDOset  PatDLen  AvlBytes  BytesRead");
    trace.rule('=', kWidth);
}

void logBitmap(woxLogStream& log, const woxFontGlyph& glyph) {
    constexpr char kFullBlock = '\xDB';
    const woxByteSpan data = glyph.getData();
    if (data.empty() || glyph.getWidth() == 0) return log.logInfo("Bitmap data is null");

    log.logInfo("%s", "");
    for (size_t start = 0; start < data.size(); start += glyph.getBytesPerRow()) {
        const woxByteSpan bits = clampedSpan(data, start, glyph.getBytesPerRow());
        std::string row(std::min<size_t>(glyph.getWidth(), 8 * bits.size()), '.');
        for (size_t x = 0; x < row.size(); ++x) {
            if (bits[x / 8] & (0x80 >> x % 8)) row[x] = kFullBlock;
        }
        log.logInfo("%s", row.c_str());
    }
}

void logBitmapData(woxLogStream& log, const woxFontGlyph& glyph) {
    logHexLines(log, glyph.getData());
    logBitmap(log, glyph);
}

}  // namespace

void woxAFPFontParser::fontPatternsMap() {
    constexpr size_t kTableWidth = 44;
    traceField("FNM", "Font Patterns Map");
    trace_.rule('=', kTableWidth);
    trace_.line("Index  CharBoxWd  CharBoxHt  PatDOset");
    trace_.rule('=', kTableWidth);

    const bool makesGlyphs = getFNMRGLength() != 0 && font_->getPatTechId() == woxPatternTechnology::Raster;
    const int expected = makesGlyphs ? static_cast<int>(fieldData().size() / getFNMRGLength()) : 0;
    woxFontMetrics::GlyphArray glyphs;
    patterns_.offsets.clear();

    MapGroup group;
    MapGroup largest;
    for (woxByteReader reader(fieldData()); reader.remaining() >= sizeof group.width;) {
        group.readNext(reader);
        largest.width = std::max(largest.width, group.width);
        largest.height = std::max(largest.height, group.height);
        const int made = static_cast<int>(glyphs.size());
        trace_.line("% 5d  % 9d  % 9d  % 6d (0x%0X)", made, group.width, group.height, group.offset, group.offset);

        if (made < expected) {
            glyphs.push_back(std::make_unique<woxFontGlyph>(group.width + 1, group.height + 1));
            patterns_.offsets.push_back(group.offset);
        } else if (makesGlyphs) {
            warn("Warning! Font patterns map for resource %s contains more characters than expected: 0x%x\n",
                 getName() ? getName() : "NULL", expected);
            trace_.line("Warning! Font patterns map contains more characters than expected: 0x%x\n", expected);
        }
    }
    correctMaximumBox(largest.width + 1, largest.height + 1);
    metrics_->setFontGlyphArr(std::move(glyphs));
    patterns_.isMapped = makesGlyphs;
}

void woxAFPFontParser::correctMaximumBox(int width, int height) {
    if (width == metrics_->getMaximumXBoundary() && height == metrics_->getMaximumYBoundary()) return;

    const std::string warning = formatText(
        "Warning! Glyph box maximum boundary mismatch (FNC: W=<%d> H=<%d>, FNP: W=<%d> H=<%d>), using maximum value "
        "evaluated from actual glyph data (FNP) \n",
        metrics_->getMaximumXBoundary(), metrics_->getMaximumYBoundary(), width, height);
    warn("%s", warning.c_str());
    trace_.line("%s", warning.c_str());
    metrics_->setMaximumXBoundary(width);
    metrics_->setMaximumYBoundary(height);
}

void woxAFPFontParser::parseRasterData() {
    if (!canCutPatterns()) return;
    const int64_t fieldSize = std::ssize(fieldData());
    trace_.line("Pattern Data Length: %d", static_cast<int>(fieldSize));
    tracePatternLegend(trace_);

    int64_t bytesLeft = fieldSize;
    while (patterns_.next < metrics_->getFontGlyphCount() && cutPattern(patterns_.next, bytesLeft)) ++patterns_.next;
    patterns_.consumedBytes += fieldSize;
}

bool woxAFPFontParser::canCutPatterns() const {
    if (fieldData().empty()) {
        trace_.line("Warning! Pattern data is null");
        warn("Warning! Pattern data for resource %s is null\n", shownName());
    } else if (!patterns_.isMapped) {
        trace_.line("Warning! Pattern offset information not available");
        warn("Warning! Pattern offset information not available for resource %s\n", shownName());
    } else if (control_.patternAlignment == kIllegalAlignment) {
        trace_.line("Warning! Illegal Pattern Data Alignment Code: %d", control_.patternAlignment);
        warn("Warning! Illegal Pattern Data Alignment Code: %d for resource %s\n", control_.patternAlignment,
             shownName());
    } else if (metrics_->getFontGlyphCount() == 0) {
        trace_.line("Warning! Glyph information(FontPatternsMap) is null");
        warn("Warning! Glyph information(FontPatternsMap) is null for resource %s\n", shownName());
    } else {
        return true;
    }
    return false;
}

int64_t woxAFPFontParser::patternStart(int pattern) const {
    return int64_t{control_.patternAlignment} * patterns_.offsets[pattern];
}

// Offsets that go backwards give an empty pattern, which is then too short for its box.
int64_t woxAFPFontParser::patternLength(int pattern) const {
    const bool isLast = pattern + 1 == std::ssize(patterns_.offsets);
    const int64_t end = isLast ? control_.rasterDataCount : patternStart(pattern + 1);
    return std::max<int64_t>(end - patternStart(pattern), 0);
}

// False when the pattern is not completed by the current field.
bool woxAFPFontParser::cutPattern(int pattern, int64_t& bytesLeft) {
    if (bytesLeft <= 0) {
        trace_.line("No of patterns read:%d", pattern);
        return false;
    }

    const woxByteSpan data = fieldData();
    const int64_t start = patterns_.carried.empty() ? patternStart(pattern) - patterns_.consumedBytes : 0;
    if (start < 0) {
        trace_.line("Trying to read from invalid data offset(%d) within Font Patterns", saturatingCast<int>(start));
        return false;
    }
    if (start > std::ssize(data)) {
        constexpr const char* kBeyond =
            "Warning! Pattern offset is greater than available bytes in pattern data buffer.";
        const std::string place = formatText("Index:%d, Offset:%ld, Total bytes:%ld, Available bytes:%ld", pattern,
                                             start, std::ssize(data), bytesLeft);
        trace_.line("%s %s", kBeyond, place.c_str());
        warn("%s ResName:%s, %s", kBeyond, shownName(), place.c_str());
        return false;
    }

    const int64_t missing = std::max<int64_t>(patternLength(pattern) - std::ssize(patterns_.carried), 0);
    const woxByteSpan piece = clampedSpan(data, start, missing);
    appendBytes(patterns_.carried, piece);
    if (std::ssize(piece) < missing) {
        tracePattern(pattern, bytesLeft, std::ssize(piece));
        return false;
    }

    woxFontGlyph& glyph = *metrics_->getFontGlyph(pattern);
    glyph.setData(std::exchange(patterns_.carried, {}));
    checkPatternLength(pattern);
    tracePattern(pattern, bytesLeft, missing);
    if (logWants(LogFlag::Fields)) logBitmapData(*getLogStream(), glyph);
    bytesLeft -= missing;
    return true;
}

void woxAFPFontParser::checkPatternLength(int pattern) const {
    const woxFontGlyph& glyph = *metrics_->getFontGlyph(pattern);
    const int length = glyph.getDataLen();
    const int expected = static_cast<int>(glyph.getBytesPerRow() * glyph.getHeight());
    if (length >= expected) return;

    trace_.line("Warning! Pattern data length (%d) for FNM index %d is less than expected data length(%d)", length,
                pattern, expected);
    warn("Warning! Pattern data length(%d) for FNM index %d is less than expected data length(%d) for resource %s\n",
         length, pattern, expected, shownName());
    throwMessage(WarningId::InsufficientFontPatternData, gcgidOf(pattern), shownName(), length, expected);
}

const char* woxAFPFontParser::gcgidOf(int pattern) const {
    const woxCharMetrics* character = metrics_->getCharMetrics(pattern);
    return character && character->getId() ? character->getId() : "(null)";
}

void woxAFPFontParser::tracePattern(int pattern, int64_t bytesLeft, int64_t bytesTaken) const {
    if (!trace_) return;
    const woxFontGlyph& glyph = *metrics_->getFontGlyph(pattern);
    trace_.line("%s  % 9d  % 9d  % 6d  % 8d  % 7ld  % 8ld  % 9ld", gcgidOf(pattern), glyph.getWidth(),
                glyph.getHeight(), pattern, patterns_.offsets[pattern], patternLength(pattern), bytesLeft, bytesTaken);
}
