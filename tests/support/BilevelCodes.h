#pragma once

// Bilevel pictures coded as PDF files hold them: CCITT Group 4 and JBIG2.

#include <string>

#include "tests/support/Paths.h"

namespace test {

/// CCITT Group 4 data of a picture whose rows, padded to whole bytes, have a set bit for each black pixel, as a PBM
/// file holds them. `convert` codes them, in a file of `dir`.
std::string groupFourOf(const TempDir& dir, int width, int height, const std::string& rows);

/// A JBIG2 stream as PDF embeds it: a page of the picture's size and one generic region, coded as MMR, which is
/// Group 4 with 1 for black.
std::string jbig2Of(const std::string& groupFour, int width, int height);

}  // namespace test
