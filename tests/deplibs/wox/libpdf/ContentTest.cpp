#include "deplibs/wox/libpdf/Content.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace zpdf {
namespace {

TEST(PdfContent, WritesADashOnlyWhereItChangesWithItsPhaseWithinOnePeriod) {
    struct Step {
        std::vector<double> lengths;
        double phase;
        const char* written;
    };
    const Step steps[] = {
        {{}, 0, ""},  // solid from the start
        {{3, 2}, 0, "[3 2]0 d\n"},
        {{3, 2}, 0, ""},
        {{3, 2}, 12, "[3 2]2 d\n"},
        {{3, 2}, 7, ""},        // the same place in the pattern
        {{4}, -1, "[4]7 d\n"},  // an odd count repeats with dashes and gaps exchanged
        {{0.0005, 8.6399999}, 0, "[0.001 8.64]0 d\n"},
        {{0, 0}, 5, "[]0 d\n"},  // nothing to draw: solid
        {{-1, 3}, 0, ""},        // refused: solid
        {{2, NAN}, 0, ""},
        {{}, 0, ""},
    };
    Content content;
    std::string written;
    for (const Step& step : steps) {
        content.setDash(step.lengths, step.phase);
        written += step.written;
    }
    EXPECT_EQ(content.finish(), written);
}

TEST(PdfContent, ARestoredStateHasTheDashOfItsSave) {
    Content content;
    const std::vector<double> dashes = {3, 2};
    content.save();
    content.setDash(dashes);
    content.restore();
    content.setDash({});
    content.setDash(dashes);
    EXPECT_EQ(content.finish(), "q\n[3 2]0 d\nQ\n[3 2]0 d\n");
}

}  // namespace
}  // namespace zpdf
