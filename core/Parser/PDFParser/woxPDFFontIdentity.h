#pragma once

// The library's Dict.h needs Object.h before it.
#include <Object.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

class XRef;

/// Finds the fonts of a document that are one font written more than once.
///
/// A spool made by joining the files of many statements holds the same font dictionaries again and again, one copy
/// for each statement. Each font object of the input becomes a font resource that lasts for the input, so each copy
/// would cost the memory of a font for as long as the input runs. Two font objects whose dictionaries are equal,
/// with every object they refer to, draw alike, and are known here by the object number of the first.
///
/// A font that carries a program of its own (a font file, or the glyph procedures of a Type 3 font) always keeps its
/// own number: its program is written out as its own. So does a font too large or too deep to compare cheaply.
///
/// A device that draws page by page calls `beginPage` at each page, which forgets the answers for font objects that
/// the page before did not ask about; the written forms stay, so a font object asked about again gets the same number.
///
/// The document must outlive it.
class woxPDFFontIdentity {
public:
    /// The object number that stands for the font object `number`: that of the first font object equal to it.
    int numberFor(XRef* xref, int number, int generation);
    void beginPage();
    /// The number of font objects whose answer is kept.
    size_t answerCount() const { return numbers_.size(); }

private:
    struct Answer {
        int number;
        /// Whether the font object was asked about since the last `beginPage`.
        bool asked = true;
    };
    std::unordered_map<int, Answer> numbers_;
    /// The written form of each font compared so far that has no program of its own, with the number it stands for.
    std::map<std::string, int, std::less<>> fonts_;
};

namespace pdffontidentity {

/// The written form of a font object and all it refers to, in which two fonts are equal when they draw alike; none
/// for a font that keeps its own number.
std::optional<std::string> writtenForm(XRef* xref, const Object& font);

}  // namespace pdffontidentity
