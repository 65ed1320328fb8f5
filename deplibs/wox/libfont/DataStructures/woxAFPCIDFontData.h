#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "deplibs/wox/libfont/DataStructures/woxCIDFontEntity.h"
#include "deplibs/wox/libfont/DataStructures/woxRearrangedFont.h"

class woxLogStream;

/// The root of what a representation holds beside its metrics and its program.
class woxFontData {
public:
    virtual ~woxFontData() = default;

    /// Not owned; may be null.
    woxLogStream* getLogStream() const { return logStream_; }
    void setLogStream(woxLogStream* logStream) { logStream_ = logStream; }

private:
    woxLogStream* logStream_ = nullptr;
};

/// The files of a CID-keyed character set, and the mapping of its double-byte code points to its component fonts.
/// Add the entities, then call `processRearrangedFont`.
class woxAFPCIDFontData : public woxFontData {
public:
    static constexpr int kNoEntities = -1;
    static constexpr int kNoRearrangedFont = -2;

    /// 0, or -1 without a type, a name or data.
    int addCIDFontEntity(CID_FONT_ENTITY_TYPE type, const char* name, woxBytes data) {
        return entities_.addCIDFontEntity(type, name, std::move(data));
    }
    bool doesEntityExists(CID_FONT_ENTITY_TYPE type) const { return entities_.getEntity(type) != nullptr; }
    const _cid_font_entity_list& getEntities() const { return entities_; }

    /// Builds the mapping from the rearranged-font entity. 0, `kNoEntities` or `kNoRearrangedFont`.
    int processRearrangedFont();

    /// Nothing without a rearranged font. A code point that the font does not map has the range number 0.
    std::optional<_dbcp2sbcp> mapCodePoint(uint16_t codePoint) const {
        return rearranged_ ? std::optional(rearranged_->map(codePoint)) : std::nullopt;
    }
    std::optional<_dbcp2sbcp> mapCodePoint(uint8_t high, uint8_t low) const {
        return mapCodePoint(static_cast<uint16_t>(high << 8 | low));
    }
    /// The block of a range number, or null.
    const _cid_raf_bfrange* getFontRangeCollection(int rangeNumber) const {
        return rearranged_ ? rearranged_->getBFRange(rangeNumber) : nullptr;
    }

private:
    _cid_font_entity_list entities_;
    std::unique_ptr<_cid_rearranged_font> rearranged_;
};
