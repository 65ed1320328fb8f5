#pragma once

#include <string>
#include <string_view>

/// Six upper-case hexadecimal digits from which resource names are made: three bytes of a Pearson hash with the mixing
/// table of RFC 3074.
std::string pearsonHashText(std::string_view text);
