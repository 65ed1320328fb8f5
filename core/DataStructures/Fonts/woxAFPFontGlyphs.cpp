#include <algorithm>
#include <string_view>
#include <typeinfo>

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "deplibs/wox/common/woxText.h"

// The glyphs of a font of PDF input.

using namespace de::tarn::ips;

namespace {

/// The font's table, if it has entries.
const EncodingTableResource* usableEncodingTable(const woxAFPFont& font) {
    const EncodingTableResource* table = font.getEncodingTableResource(font.getEncoding());
    if (table && !table->getEncondingTable().empty()) return table;

    logText(LogFlag::Font, "\n==>Font=%s Warning! Encoding Table%s is not available to get Glyph Indexes",
            font.getFontTypeFaceName(), table ? " Array" : "");
    return nullptr;
}

}  // namespace

void woxAFPFont::setFontResource(std::unique_ptr<FontResource> resource) {
    fontResource_ = std::move(resource);
    measuredRuns_.clear();
    measuringContexts_.clear();
}

const woxAFPFont::MeasuredCorners* woxAFPFont::findMeasuredRun(std::string_view key) const {
    const auto found = measuredRuns_.find(key);
    return found == measuredRuns_.end() ? nullptr : &found->second;
}

void woxAFPFont::keepMeasuredRun(std::string key, const MeasuredCorners& corners) {
    // A document that never repeats a run would grow the map without end, and a manual has dozens of fonts.
    constexpr size_t kMostRuns = 1024;
    if (measuredRuns_.size() >= kMostRuns) measuredRuns_.clear();
    measuredRuns_.emplace(std::move(key), corners);
}

uint32_t woxAFPFont::measuringContext(std::string_view context) {
    const auto found = std::ranges::find(measuringContexts_, context);
    if (found != measuringContexts_.end()) return static_cast<uint32_t>(found - measuringContexts_.begin());
    // A font is measured with one file and encoding or a few; the runs of contexts forgotten go with them.
    constexpr size_t kMostContexts = 64;
    if (measuringContexts_.size() >= kMostContexts) {
        measuringContexts_.clear();
        measuredRuns_.clear();
    }
    measuringContexts_.emplace_back(context);
    return static_cast<uint32_t>(measuringContexts_.size() - 1);
}

namespace {

const FileGlyphCollection* fileGlyphsOf(const FontResource* resource) {
    if (!resource) return nullptr;
    // Asked for each text run: the type is compared rather than searched for, as the class is final.
    const GlyphCollection* glyphs = resource->getGlyphCollection();
    if (!glyphs || typeid(*glyphs) != typeid(FileGlyphCollection)) return nullptr;
    return static_cast<const FileGlyphCollection*>(glyphs);
}

}  // namespace

const char* woxAFPFont::getFontProgramFile() const {
    const FileGlyphCollection* glyphs = fileGlyphsOf(fontResource_.get());
    return glyphs ? glyphs->getFilename() : nullptr;
}

const char* woxAFPFont::getFontProgramFlateFile() const {
    const FileGlyphCollection* glyphs = fileGlyphsOf(fontResource_.get());
    return glyphs ? glyphs->getFlateFilename() : nullptr;
}

bool woxAFPFont::hasIdentityEncoding() const {
    return equalsIgnoringCase(encoding_.view(), "identity-h") || equalsIgnoringCase(encoding_.view(), "identity-v");
}

bool woxAFPFont::isNamedCollectionFont() const {
    static constexpr std::string_view kCollections[] = {"Adobe-Japan1", "Adobe-GB1", "Adobe-CNS1", "Adobe-Korea1"};
    return isPDFFont() && !embedded_ && std::ranges::find(kCollections, collection_) != std::end(kCollections);
}

EncodingTableResource* woxAFPFont::getEncodingTableResource(const char* name) const {
    if (!name || !fontResource_) return nullptr;

    EncodingTableResource* first = fontResource_->getFirstEncodingTableResource();
    for (auto* table = first; table; table = fontResource_->getNextEncodingTableResource()) {
        if (table->getBaseEnconding() && equalsIgnoringCase(table->getBaseEnconding(), name)) return table;
    }
    return first;
}

woxBytes woxAFPFont::getTextGID(woxByteSpan text) const {
    const EncodingTableResource* table = text.empty() ? nullptr : usableEncodingTable(*this);
    if (!table) return {};

    woxBytes glyphs(2 * text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (const _EncTable* entry = table->getEntry(text[i])) {
            storeBigEndian<2>(&glyphs[2 * i], entry->glyphIndex);
        } else {
            logText(LogFlag::Font,
                    "\n==>Font=%s Warning! Encoding Table Array does not have Glyph Index for Character:%d(%c)",
                    getFontTypeFaceName(), text[i], text[i]);
        }
    }
    return glyphs;
}

woxBytes woxAFPFont::getTextGIDFromCID(woxByteSpan cids) const {
    const EncodingTableResource* table = cids.empty() ? nullptr : usableEncodingTable(*this);
    if (!table) return {};

    // An unknown id keeps its place, because callers pair glyphs and codes by position.
    woxBytes glyphs(cids.size());
    for (size_t offset = 0; const auto cid = readBigEndian<uint16_t>(cids, offset); offset += 2) {
        if (const _EncTable* entry = table->getEntry(*cid)) {
            storeBigEndian<2>(&glyphs[offset], entry->glyphIndex);
        } else {
            logText(LogFlag::Font,
                    "\n==>Font=%s Warning! Encoding Table Array does not have Glyph Index for CharacterID:%d",
                    getFontTypeFaceName(), *cid);
        }
    }
    return glyphs;
}
