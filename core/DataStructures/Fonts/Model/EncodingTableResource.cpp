#include "core/DataStructures/Fonts/Model/EncodingTableResource.h"

#include <string_view>

namespace de::tarn::ips {

int EncodingTableResource::setInfo(uint32_t code, const char* glyphName, uint16_t glyphIndex, bool custom) {
    constexpr size_t kLongestGlyphName = 255;

    if (code >= entries_.size()) return -1;
    const std::string_view name = orEmpty(glyphName);
    entries_[code] = _EncTable{code, std::string(name.substr(0, kLongestGlyphName)), glyphIndex, custom};
    if (code < customBytes_.size()) customBytes_[code] = custom;
    return 0;
}

}  // namespace de::tarn::ips
