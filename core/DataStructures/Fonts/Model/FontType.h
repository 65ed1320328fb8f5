#pragma once

namespace de::tarn::ips {

enum class FONT_TYPE : int {
    AFPRaster = 0,
    AFPOutline = 1,
    Type1 = 3,
    Type1C = 4,
    Type3 = 5,
    TrueType = 6,
    OpenType = 7,
    CIDWithRanges = 8,  ///< in a header: any CID-keyed font, whose widths are given by ranges
    CIDTrueType = 9,
    CIDType1 = 10,
    CIDType1C = 11,
    CIDTrueTypeInOpenType = 12,
    CIDType1CInOpenType = 13,
    NotSet = 14,
};

constexpr bool isCIDKeyed(FONT_TYPE type) {
    return type >= FONT_TYPE::CIDTrueType && type <= FONT_TYPE::CIDType1CInOpenType;
}

}  // namespace de::tarn::ips
