#include <gtest/gtest.h>

#include "core/DataStructures/Script/zulsfProcessLevel.h"

namespace {

using Unit = _zulsf_UnitBase;

struct Conversion {
    Unit from;
    uint16_t fromResolution;
    Unit to;
    uint16_t toResolution;
    double value;
    double expected;
};

TEST(ScriptUnits, ConvertBetweenPelsMillimetresAndInches) {
    const Conversion cases[] = {
        {Unit::Millimetres, 240, Unit::Pels, 240, 25.4, 240},
        {Unit::Pels, 240, Unit::Millimetres, 240, 240, 25.4},
        {Unit::Inches, 300, Unit::Pels, 300, 1.5, 450},
        {Unit::Pels, 240, Unit::Pels, 300, 240, 300},
        {Unit::Pels, 0, Unit::Inches, 0, 480, 2},  // 0 stands for 240
        {Unit::Inches, 240, Unit::Millimetres, 240, 2, 50.8},
        {Unit::Millimetres, 240, Unit::Inches, 240, 50.8, 2},
        {Unit::Pels, 72, Unit::Pels, 72, 595, 595},
    };
    for (const Conversion& c : cases) {
        EXPECT_NEAR(_zulsf_convertUnitBase(c.from, c.fromResolution, c.to, c.toResolution, c.value), c.expected, 1e-9)
            << static_cast<int>(c.from) << " to " << static_cast<int>(c.to) << " of " << c.value;
    }
}

TEST(ScriptUnits, TruncatingMillimetresLosesAPel) {
    // 210 mm is 1984.25 pels at 240, stored as 1984, which reads back as 209.97.
    const auto pels = static_cast<long>(_zulsf_convertUnitBase(Unit::Millimetres, 240, Unit::Pels, 240, 210));
    EXPECT_EQ(pels, 1984);
    EXPECT_EQ(static_cast<long>(_zulsf_convertUnitBase(Unit::Pels, 240, Unit::Millimetres, 240, pels)), 209);
}

}  // namespace
