#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/Raster/woxGDImplementor.h"
#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/DataStructures/Text/woxTextUnits.h"

// Measuring a run with a font file, through the raster library.

namespace {

enum CornerIndex { LowerRightX = 2, LowerRightY = 3, UpperRightX = 4, UpperLeftX = 6, UpperLeftY = 7 };

/// What the library is asked to measure. It reads `count` ids of a CID-keyed font, else `count` bytes of the text.
struct Sample {
    std::string text;
    std::vector<unsigned> ids;
    size_t count = 0;
    size_t spacesLeftOut = 0;
    bool onlySpaces = false;
};

bool isCIDKeyed(const woxAFPFont& font) {
    return de::tarn::ips::isCIDKeyed(font.getFontType());
}

bool isCharacterSet(const woxAFPFont& font) {
    return font.getFontType() == woxAFPFont::FONT_TYPE::AFPRaster ||
           font.getFontType() == woxAFPFont::FONT_TYPE::AFPOutline;
}

/// An AFP character set's run reads in code points of its code page, which a substitute font file has no glyphs for,
/// and carries no Unicode text to count: its presented text is what the page shows.
bool measuresPresentedText(const woxTextObject& run) {
    return run.getUnicodeText().empty() && run.getText() && isCharacterSet(*run.getAfpFont());
}

woxByteSpan measuredBytes(const woxTextObject& run) {
    return measuresPresentedText(run) ? asBytes(std::string_view(run.getText())) : run.getOrgBytes();
}

Sample wholeRun(const woxTextObject& run) {
    Sample sample;
    sample.text = asText(measuredBytes(run));
    sample.ids.assign(run.getCIDs().begin(), run.getCIDs().end());
    sample.count = measuresPresentedText(run) ? sample.text.size() : run.getUnicodeTextLen();
    return sample;
}

/// The height the run is drawn at: its own, or its font's where it has none.
int drawnFontHeight(const woxTextObject& run) {
    const int height = run.getCurrentFontHeight();
    if (height > 0) return height;
    const int fontHeight = run.getAfpFont()->getHeight();
    return fontHeight > 0 ? fontHeight : height;
}

/// The font does not know how wide the run's spaces are, so they are taken out. Of nothing but spaces one stays, which
/// gives the height.
Sample withoutSpaces(const woxTextObject& run) {
    const woxAFPFont& font = *run.getAfpFont();
    const std::span<const int> unicode = run.getUnicodeText();
    const woxByteSpan bytes = measuredBytes(run);
    const auto isSpace = [&](size_t index) {
        return unicode.empty() ? index < bytes.size() && bytes[index] == ' '
                               : index < unicode.size() && unicode[index] == ' ';
    };

    Sample whole = wholeRun(run);
    // Without an encoding table the library finds the glyphs by their Unicode values.
    if (isCIDKeyed(font) && !unicode.empty() && !font.getEncodingTableResource(font.getEncoding())) {
        whole.ids.assign(unicode.begin(), unicode.end());
    }

    Sample kept;
    const size_t length = isCIDKeyed(font) ? std::min(whole.count, whole.ids.size()) : bytes.size();
    for (size_t index = 0; index < length; ++index) {
        if (isSpace(index)) {
            ++kept.spacesLeftOut;
        } else if (isCIDKeyed(font)) {
            kept.ids.push_back(whole.ids[index]);
        } else {
            kept.text += whole.text[index];
        }
    }

    if (kept.spacesLeftOut == 0) return wholeRun(run);
    kept.count = length - kept.spacesLeftOut;
    if (kept.count == 0) return {whole.text.substr(0, 1), whole.ids, 1, kept.spacesLeftOut, true};
    return kept;
}

/// Everything but the font that the library reads to measure `count` characters of the sample: the font file, the
/// encoding and its table, the size and resolutions, and the codes. What stays alike over the font's runs stands in
/// the key as the font's number for it.
std::string measuringKey(woxAFPFont& font, const Sample& sample, size_t count, const char* fontFile, float size,
                         const woxGDImplementor::TextMeasuring& measuring) {
    const auto* table = font.getEncodingTableResource(font.getEncoding());
    std::string context = fontFile;
    context += '\0';
    context += orEmpty(font.getEncoding());
    context += '\0';
    const auto appendTo = [](std::string& text, const auto& value) {
        text.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    appendTo(context, table);
    appendTo(context, table ? table->getEncondingTableLength() : 0);
    appendTo(context, font.getFontType());
    appendTo(context, measuring.resolution);
    appendTo(context, measuring.unitsPerInch);

    const uint32_t contextNumber = font.measuringContext(context);
    const size_t ids = sample.ids.empty() ? 0 : std::min(count, sample.ids.size());
    const size_t characters = std::min(count, sample.text.size());
    // The key is kept as long as the run is, and no longer than it needs to be.
    std::string key;
    key.reserve(sizeof contextNumber + sizeof size + sizeof count + sizeof ids + ids * sizeof(unsigned) + characters);
    const auto append = [&key, &appendTo](const auto& value) { appendTo(key, value); };
    append(contextNumber);
    append(size);
    append(count);
    append(ids);
    key.append(reinterpret_cast<const char*>(sample.ids.data()), ids * sizeof(unsigned));
    key.append(sample.text, 0, count);
    return key;
}

bool measure(const woxTextObject& run, const Sample& sample, const char* fontFile, woxTextObject::Corners& corners) {
    woxAFPFont* font = run.getAfpFont();
    const size_t count = std::min(sample.count, isCIDKeyed(*font) ? sample.ids.size() : sample.text.size());

    const woxIni& ini = run.settings();
    const woxGDImplementor::TextMeasuring measuring{static_cast<int>(ini.getPageResolution()), run.getUnitsPerInch(),
                                                    ini.isDevTest()};
    const auto size = static_cast<float>(pointSize(drawnFontHeight(run)));
    // The same run in the same font measures the same: the log alone would tell a second measuring from the first.
    std::string key;
    if (!measuring.devTest && !logWants(LogFlag::All)) {
        key = measuringKey(*font, sample, count, fontFile, size, measuring);
        if (const woxAFPFont::MeasuredCorners* kept = font->findMeasuredRun(key)) {
            if (*kept) corners = **kept;
            return kept->has_value();
        }
    }
    woxTextObject::Corners measured = corners;
    const bool found =
        woxGDImplementor::getTextBoundingBox(
            font, sample.text.c_str(), sample.ids.empty() ? nullptr : sample.ids.data(), static_cast<int>(count), 0.0,
            fontFile, size, measured.data(), font->getEncoding(), run.isUsesCustomEnc(), measuring) != -1;
    if (found) corners = measured;
    if (!key.empty()) {
        font->keepMeasuredRun(std::move(key), found ? woxAFPFont::MeasuredCorners(measured) : std::nullopt);
    }
    return found;
}

}  // namespace

int woxTextObject::getFontFilename(std::string& fileName, bool searchExternal) const {
    fileName = font_ ? orEmpty(font_->getFontProgramFile()) : "";
    if (fileName.empty() && font_ && searchExternal) fileName = font_->findExternalProgramFile(theIni());
    return fileName.empty() ? -1 : 1;
}

int woxTextObject::findBBoxUsingRasterLibrary(bool rasterize, bool searchExternal) {
    if (!font_) return -1;

    const char* fontName = font_->getName() ? font_->getName() : "null";
    std::string fontFile;
    if (getFontFilename(fontFile, searchExternal) != 1) {
        logDevTestText("\n\tFont:%s  Text:%s Fontfile needed for rasterization not found.", fontName, getText());
        if (!rasterize) return -1;
        throwMessage(ErrorId::TextWidthFailed, fontName, getText(),
                     "Fontfile needed for text rasterization not found.");
    }
    logDevTestText("\n\tFont:%s, FileName:%s", fontName, fontFile.c_str());

    Corners corners = {};
    const int result = getBBoxUsingRasterLibary(fontFile.c_str(), corners);
    if (result == -1) return -2;

    _BBox extent{{corners[UpperLeftX], corners[UpperLeftY]}, {corners[LowerRightX], corners[LowerRightY]}};
    // An empty box would hide the run from those who ask what it overlaps, so a guess is the safer answer.
    if (result == 0)
        extent = {{0, -emSize(fontHeight_, settings_.getIPSPageResolution())}, {getTextWidthUsingFontHeight(), 0}};
    logDevTestText("\n\tGD TL=(%.2f,%.2f), BR=(%.2f,%.2f)", extent.min.x, extent.min.y, extent.max.x, extent.max.y);
    setBBoxUsingTextPos(&extent);
    return 1;
}

int woxTextObject::getBBoxUsingRasterLibary(const char* fontFile, Corners& corners) const {
    if (!fontFile || !font_) return -1;

    const Sample sample = spaceIncrement() == 0 ? wholeRun(*this) : withoutSpaces(*this);
    const bool measured = measure(*this, sample, fontFile, corners);
    if (!measured && theLog().isLevelAll()) {
        theLog().logInfo("Error while getting text width from raster library for Font : %s  Text : %s\n",
                         font_->getName(), getText());
    }

    for (const CornerIndex right : {LowerRightX, UpperRightX}) {
        if (sample.onlySpaces) corners[right] = 0;
        corners[right] += static_cast<float>(sample.spacesLeftOut) * spaceIncrement();
    }
    return measured ? 1 : 0;
}
