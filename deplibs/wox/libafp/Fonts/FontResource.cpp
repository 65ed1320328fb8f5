#include "deplibs/wox/libafp/Fonts/FontResource.h"

#include <algorithm>
#include <string_view>

#include "deplibs/wox/common/woxText.h"

namespace wox::afp {

std::string gcgidOfGlyph(const char* glyphName) {
    const std::string_view name = orEmpty(glyphName);
    if (name.empty() || name.size() >= kNameLength) return std::string(name.substr(0, kNameLength));
    const bool hasLowerCase = std::ranges::any_of(name, [](char c) { return upperCase(c) != c; });
    const bool hasUpperCase = std::ranges::any_of(name, [](char c) { return lowerCase(c) != c; });
    std::string id(kNameLength - name.size(), '0');
    id[0] += hasLowerCase + 2 * hasUpperCase;
    return id.append(name);
}

void FontResource::begin(StructuredField* field) {
    begin_ = field;
    placeChild(field, Position::Front);
}

}  // namespace wox::afp
