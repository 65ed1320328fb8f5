#include "core/Parser/PDFParser/woxPDFIntBox.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

// A page may place a path at coordinates no int holds: such a box must still hold, and meet, what lies inside it.
TEST(IntBox, TakesCoordinatesBeyondIntAtItsEnds) {
    // Read at run time, as a page's are: a compiler folds a cast of a constant otherwise than the machine casts.
    volatile float far = 1.96e20f;
    const woxPDFIntBox huge(_BBox{{-far, -far * 1e18f}, {far, far * 1e18f}});
    EXPECT_EQ(huge.left, INT_MIN);
    EXPECT_EQ(huge.top, INT_MIN);
    EXPECT_EQ(huge.right, INT_MAX);
    EXPECT_EQ(huge.bottom, INT_MAX);

    const woxPDFIntBox page(_BBox{{0, 0}, {612, 792}});
    EXPECT_TRUE(huge.contains(page));
    EXPECT_TRUE(huge.overlaps(page));
    EXPECT_FALSE(page.contains(huge));

    const woxPDFIntBox farRight(_BBox{{far / 2, 0}, {far, 10}});
    EXPECT_FALSE(farRight.overlaps(page));
    EXPECT_TRUE(huge.contains(farRight));
}

}  // namespace
