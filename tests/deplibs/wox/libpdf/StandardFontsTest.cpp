#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "deplibs/wox/libpdf/StandardFonts.h"

TEST(StandardFontMetrics, GiveTheWidthsOfTheNamedFontAndNothingElse) {
    struct Case {
        std::string_view font;
        uint8_t code;
        std::optional<double> width;
    };
    const Case cases[] = {
        {"Helvetica", 'A', 667},
        {"Helvetica", 'i', 222},
        {"Helvetica", ' ', 278},
        {"Times-Roman", 'A', 722},
        {"Times-BoldItalic", 0xE9, 444},
        {"Courier-Bold", 0xFF, 600},
        // No glyph: a control code, and a code that WinAnsiEncoding leaves empty.
        {"Helvetica", 0x1F, std::nullopt},
        {"Helvetica", 0x81, std::nullopt},
        // Only a whole name is a standard font's.
        {"Times", 'A', std::nullopt},
        {"Helvetica-Narrow", 'A', std::nullopt},
        {"", 'A', std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.font << " " << static_cast<int>(test.code));
        EXPECT_EQ(zpdf::StandardFontMetrics(test.font).widthOf(test.code), test.width);
        EXPECT_EQ(zpdf::standardFontWidth(test.font, test.code), test.width);
    }
}
