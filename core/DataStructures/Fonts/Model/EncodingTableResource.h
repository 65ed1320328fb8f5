#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "deplibs/wox/common/woxNullableText.h"

namespace de::tarn::ips {

struct _EncTable {
    std::string_view glyphName;  ///< held by the table
    uint32_t code = 0;
    uint16_t glyphIndex = 0;
    bool custom = false;  ///< the font's own encoding defines the code
};

/// The glyph of each character code, or of each CID, under one encoding.
class EncodingTableResource {
public:
    explicit EncodingTableResource(int length) : entries_(length > 0 ? length : 0), length_(length) {}

    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }
    const char* getBaseEnconding() const { return baseEncoding_.get(); }
    void setBaseEnconding(const char* name) { baseEncoding_ = name; }

    /// 0, or -1 for a code beyond the table. The name, which may be null, is cut to 255 characters.
    int setInfo(uint32_t code, const char* glyphName, uint16_t glyphIndex, bool custom);
    /// Null for a code without a glyph.
    const _EncTable* getEntry(uint32_t code) const {
        return code < entries_.size() && entries_[code] ? &*entries_[code] : nullptr;
    }
    /// Whether the font's own encoding defines the single-byte code; shown strings ask this of every byte.
    bool isCustomByte(unsigned char code) const { return customBytes_[code]; }
    bool hasCustomBytes() const { return customBytes_.any(); }
    std::span<const std::optional<_EncTable>> getEncondingTable() const { return entries_; }
    int getEncondingTableLength() const { return length_; }

private:
    /// A copy of the name that lives as long as the table.
    std::string_view keep(std::string_view name);

    woxNullableText name_;
    woxNullableText baseEncoding_;
    std::vector<std::optional<_EncTable>> entries_;
    /// The codes below 256 whose entries are custom, as `entries_` holds them.
    std::bitset<256> customBytes_;
    int length_;
    /// The glyph names, packed in blocks that never move; most fonts fill one or two.
    std::vector<std::unique_ptr<char[]>> nameBlocks_;
    size_t blockRoom_ = 0;
};

}  // namespace de::tarn::ips
