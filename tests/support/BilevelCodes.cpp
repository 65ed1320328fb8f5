#include "tests/support/BilevelCodes.h"

#include <cstdint>

#include "tests/support/Process.h"

namespace test {
namespace {

std::string u32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

}  // namespace

std::string groupFourOf(const TempDir& dir, int width, int height, const std::string& rows) {
    const std::string pbm = dir / "picture.pbm", g4 = dir / "picture.g4";
    writeFile(pbm, "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n" + rows);
    outputOf({"convert", pbm, "group4:" + g4});
    return readFile(g4);
}

std::string jbig2Of(const std::string& groupFour, int width, int height) {
    const auto segment = [](uint32_t number, uint8_t type, const std::string& data) {
        constexpr char kNoReferences = 0, kFirstPage = 1;
        return u32(number) + static_cast<char>(type) + kNoReferences + kFirstPage +
               u32(static_cast<uint32_t>(data.size())) + data;
    };
    constexpr uint8_t kPageInformation = 48, kImmediateGenericRegion = 38;
    const std::string size = u32(static_cast<uint32_t>(width)) + u32(static_cast<uint32_t>(height));
    const std::string unplaced = u32(0) + u32(0);
    const std::string page = size + unplaced + std::string(3, '\0');
    const std::string region = size + unplaced + std::string(1, '\0') + "\x01" + groupFour;
    return segment(0, kPageInformation, page) + segment(1, kImmediateGenericRegion, region);
}

}  // namespace test
