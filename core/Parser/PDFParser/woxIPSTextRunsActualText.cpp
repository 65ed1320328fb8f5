#include "core/Parser/PDFParser/woxIPSTextRuns.h"

// The actual text of marked content, which tells what the glyphs shown in it stand for.

#include <UTF.h>
#include <goo/GooString.h>
#include <goo/gmem.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The characters of a PDF text string, UTF-16 with its byte order mark or PDFDocEncoding.
std::u32string charactersOf(const GooString& text) {
    Unicode* decoded = nullptr;
    const int count = TextStringToUCS4(text.toStr(), &decoded);
    const std::unique_ptr<Unicode, decltype(&gfree)> owned(decoded, &gfree);
    std::u32string characters;
    for (int i = 0; decoded && i < count; ++i) characters += static_cast<char32_t>(decoded[i]);
    return characters;
}

}  // namespace

void woxIPSTextRuns::beginActualText(const GooString* text) {
    if (actualTextDepth_++ == 0 && text) actualText_ = charactersOf(*text);
}

void woxIPSTextRuns::endActualText() {
    if (actualTextDepth_ > 0 && --actualTextDepth_ == 0) actualText_.reset();
}

void woxIPSTextRuns::applyActualText(const woxShownString& shown, RunText& run) {
    const int glyphs = shown.getCodePointsCount();
    if (!actualText_ || glyphs <= 0) return;
    const std::u32string characters = std::move(*actualText_);
    actualText_.reset();
    const size_t count = static_cast<size_t>(glyphs);
    if (characters.empty() || (count > 1 && characters.size() != count)) return;

    run.unicode.assign(characters.begin(), characters.begin() + static_cast<std::ptrdiff_t>(count));
    run.letters.clear();
    if (characters.size() > count) run.letters.push_back(characters);
    // The text in the code page spells out every character, as it does a ligature's letters.
    run.text.clear();
    getANSIText(run.codePage ? run.codePage : "WinAnsi", std::vector<int>(characters.begin(), characters.end()),
                run.text);
}
