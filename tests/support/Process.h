#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace test {

struct ProcessResult {
    int status = 0;  ///< As a shell shows it: 128 + the signal for a crash.
    std::string out;
    std::string err;
    long peakKilobytes = 0;  ///< The most memory the program held resident at once.
};

/// A bound on a run's peak memory, allowing for the shadow memory that the address sanitizer keeps of its own.
constexpr long peakBoundKilobytes(long kilobytes) {
#if defined(__SANITIZE_ADDRESS__)
    return kilobytes + 512 * 1024;
#else
    return kilobytes;
#endif
}

/// A bound on how long a run may take, allowing for the address sanitizer, which runs the program several times
/// slower, the more so on a machine that runs many tests at once.
constexpr std::chrono::milliseconds runTimeBound(std::chrono::milliseconds bound) {
#if defined(__SANITIZE_ADDRESS__)
    return bound * 4;
#else
    return bound;
#endif
}

/// Runs a program from the search path, without a shell, and waits for it.
ProcessResult run(const std::vector<std::string>& command, std::string_view input = {});

/// The standard output of a program that must succeed; throws with its messages when it does not.
std::string outputOf(const std::vector<std::string>& command, std::string_view input = {});

/// The findings of a PDF/A-1b validator; empty for a file that conforms.
std::string pdfA1bFindings(const std::string& path);
/// The names of the fonts that a PDF uses without including them, as pdffonts lists them.
std::vector<std::string> fontsNotEmbedded(const std::string& pdf);
/// How many images the pages of a PDF draw, as `pdfimages -list` counts them.
int imagesDrawnIn(const std::string& pdf);

}  // namespace test
