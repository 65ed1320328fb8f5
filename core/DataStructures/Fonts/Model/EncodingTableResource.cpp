#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"

#include <cstring>
#include <string_view>

namespace de::tarn::ips {

int EncodingTableResource::setInfo(uint32_t code, const char* glyphName, uint16_t glyphIndex, bool custom) {
    constexpr size_t kLongestGlyphName = 255;

    if (code >= entries_.size()) return -1;
    const std::string_view name = orEmpty(glyphName);
    entries_[code] = _EncTable{keep(name.substr(0, kLongestGlyphName)), code, glyphIndex, custom};
    if (code < customBytes_.size()) customBytes_[code] = custom;
    return 0;
}

std::string_view EncodingTableResource::keep(std::string_view name) {
    constexpr size_t kBlockSize = 1024;

    if (name.empty()) return {};
    if (name.size() > blockRoom_) {
        nameBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        blockRoom_ = kBlockSize;
    }
    char* copy = nameBlocks_.back().get() + (kBlockSize - blockRoom_);
    std::memcpy(copy, name.data(), name.size());
    blockRoom_ -= name.size();
    return {copy, name.size()};
}

}  // namespace de::tarn::ips
