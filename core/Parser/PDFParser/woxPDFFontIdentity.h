#pragma once

// The library's Dict.h needs Object.h before it.
#include <Object.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class XRef;

/// Finds the fonts of a document that are one font written more than once.
///
/// A spool made by joining the files of many statements holds the same font dictionaries again and again, one copy
/// for each statement, often each with a copy of the same font program. Each font object of the input becomes a font
/// resource that lasts for the input, with its program read for the output, so each copy would cost the memory of a
/// font for as long as the input runs. Two font objects whose dictionaries are equal, with every object they refer to
/// and the stored bytes of every stream among them, draw alike, and are known here by the object number of the first.
///
/// A Type 3 font always keeps its own number: its glyph procedures may draw with the resources of the page that
/// uses it. So does a font too large or too deep to compare cheaply.
///
/// A device that draws page by page calls `beginPage` at each page, which forgets the answers for font objects that
/// the page before did not ask about, once it holds more than `keptFonts`; an answer forgotten comes out the same
/// when asked again.
///
/// The document must outlive it.
class woxPDFFontIdentity {
public:
    /// An answer is a number, where asking again writes the font with its program once more: as many are kept as
    /// the fonts that the drawing keeps built, for a document whose pages each bring subsets of their own.
    static constexpr size_t kKeptFonts = 512;
    explicit woxPDFFontIdentity(size_t keptFonts = kKeptFonts) : keptFonts_(keptFonts) {}

    /// The object number that stands for the font object `number`: that of the first font object equal to it.
    /// `fontObject` gives the font object where it is at hand already; it is read where that gives none.
    int numberFor(XRef* xref, int number, int generation, const std::function<Object()>& fontObject = {});
    void beginPage();
    /// The number of font objects whose answer is kept.
    size_t answerCount() const { return numbers_.size(); }

private:
    struct Answer {
        int number;
        /// Whether the font object was asked about since the last `beginPage`.
        bool asked = true;
    };
    /// The number of the first font object met whose written form equals that of `font`.
    int firstEqual(XRef* xref, Ref font, const std::function<Object()>& fontObject);

    size_t keptFonts_;
    std::unordered_map<int, Answer> numbers_;
    /// By the hash of their written forms, the first font objects of each form. A form with a font program is too
    /// large to keep, so that of a font object found here is written again to be compared.
    std::unordered_map<size_t, std::vector<Ref>> fonts_;
};

namespace pdffontidentity {

/// The written form of a font object and all it refers to, in which two fonts are equal when they draw alike; none
/// for a font that keeps its own number.
std::optional<std::string> writtenForm(XRef* xref, const Object& font);

}  // namespace pdffontidentity
