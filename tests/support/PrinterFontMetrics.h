#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

/// A printer font metrics file of a regular, variable-pitch text face, in thousandths of the em, for codes from
/// `first` on: what stands beside a Type 1 program in a font folder.
std::string printerFontMetrics(const std::string& psName, uint8_t first, const std::vector<int16_t>& widths);

}  // namespace test
