#include "deplibs/wox/libfont/DataStructures/woxFontMetrics.h"

#include <iterator>
#include <unordered_set>
#include <utility>

void woxFontMetrics::setCharMetricsArr(CharMetricsArray characters) {
    dropIndex();
    characters_ = std::move(characters);
    for (const auto& character : characters_) {
        if (character) character->font_ = this;
    }
}

void woxFontMetrics::setCharMetricsCount(size_t count) {
    dropIndex();
    characters_.resize(count);
}

void woxFontMetrics::setCharMetricsAt(size_t slot, std::unique_ptr<woxCharMetrics> character) {
    dropIndex();
    if (character) character->font_ = this;
    characters_.at(slot) = std::move(character);
}

const woxFontMetrics::Index& woxFontMetrics::index() const {
    if (index_) return *index_;

    Index index;
    for (const auto& character : characters_) {
        if (!character) continue;
        if (character->getId()) index.byId.try_emplace(character->getId(), character.get());
        index.byGlyphIndex.try_emplace(character->getGlyphIndex(), character.get());
    }
    return index_.emplace(std::move(index));
}

woxCharMetrics* woxFontMetrics::getCharMetrics(const char* name) const {
    if (!name) return nullptr;
    const auto& byId = index().byId;
    const auto found = byId.find(name);
    return found != byId.end() ? found->second : nullptr;
}

woxCharMetrics* woxFontMetrics::getCharMetrics(int glyphIndex) const {
    if (glyphIndex < 0) return nullptr;
    const auto& byGlyphIndex = index().byGlyphIndex;
    const auto found = byGlyphIndex.find(glyphIndex);
    return found != byGlyphIndex.end() ? found->second : nullptr;
}

void woxFontMetrics::setFontGlyphArr(GlyphArray glyphs) {
    unlinkGlyphs(0, glyphs_.size());
    glyphs_ = std::move(glyphs);
}

void woxFontMetrics::setFontGlyphCount(size_t count) {
    unlinkGlyphs(count, glyphs_.size());
    glyphs_.resize(count);
}

void woxFontMetrics::setFontGlyphAt(size_t slot, std::unique_ptr<woxFontGlyph> glyph) {
    if (glyphs_.at(slot)) unlinkGlyphs(slot, slot + 1);
    glyphs_[slot] = std::move(glyph);
}

woxFontGlyph* woxFontMetrics::getFontGlyph(int slot) const {
    return slot >= 0 && slot < getFontGlyphCount() ? glyphs_[slot].get() : nullptr;
}

void woxFontMetrics::unlinkGlyphs(size_t firstSlot, size_t endSlot) {
    std::unordered_set<const woxFontGlyph*> leaving;
    for (size_t slot = firstSlot; slot < endSlot; ++slot) leaving.insert(glyphs_[slot].get());
    for (const auto& character : characters_) {
        if (character && leaving.contains(character->getFontGlyph())) character->setFontGlyph(nullptr);
    }
}

void woxAFPFontMetrics::addOrnSequence(Rotation r) {
    if (orientationCount_ >= 0 && orientationCount_ < std::ssize(sequence_)) sequence_[orientationCount_++] = r;
}
