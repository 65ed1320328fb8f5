#pragma once

// Writes small PDF files from object texts, with a correct cross-reference table.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

class PdfText {
public:
    /// Object numbers start at 1, in the order added. The catalog must be object 1.
    int add(std::string body);
    /// A stream object: `dict` without its << >> and without /Length.
    int addStream(std::string_view dict, std::string_view data);
    /// The object numbers that `add` gives next.
    int next() const { return static_cast<int>(objects_.size()) + 1; }

    /// With /Info when `info` is not 0.
    std::string text(int info = 0) const;

    /// A letter page (objects 1 to 4) with the resources, the inside of a dictionary, and the content; further
    /// objects start at 5. `entries` go into the page's dictionary, a `/Rotate` say.
    static PdfText letterPage(std::string_view resources, std::string_view content, std::string_view entries = {});
    /// A letter page whose only resource is Helvetica (object 5), named `font`, with the content; further objects
    /// start at 6.
    static PdfText helveticaLetterPage(std::string_view font, std::string_view content, std::string_view entries = {});

private:
    std::vector<std::string> objects_;
};

/// Content that shows `text` in the font /F1 at 10 points from (`textX`, `y`), clipped to a cell of a table: `width`
/// points from `x`, and 14 points high from 4 below the base line.
std::string clippedCell(int x, int y, int width, std::string_view text, int textX);

/// Content of an invoice's table in /F1 whose cells clip what overflows them: numbers cut to their column, a number
/// set from before its cell, one wholly outside it, a line after the clips end, and a clip within a clip. Helvetica's
/// digits are 5.56 points wide at 10 points: the first cell shows seven of them.
std::string clippedInvoiceCells();

/// The text of a stream object: `dict` without its << >> and without /Length.
std::string pdfStream(std::string_view dict, std::string_view data);

/// A stream object of a Type 1 program as a PDF holds it, made from a PFA file: the clear text, the encrypted part and
/// the zeros, with their lengths.
std::string type1Stream(const std::string& pfa);

/// zlib data of `data`.
std::string deflated(std::string_view data);

/// The words of a PDF as `pdftotext -bbox` finds them, in its order, each with its box in points: x and y of the top
/// left corner, then of the bottom right one.
std::vector<std::pair<std::string, std::array<double, 4>>> boxedWords(const std::string& pdf);

/// The words of a text that a PDF or ASCII output reads as, sorted, leaving out the page footers of ASCII output.
std::vector<std::string> sortedWordsOf(const std::string& text);

/// The text of each span of an HTML page, in the order of the file.
std::vector<std::string> spansOf(const std::string& html);

/// The words of the spans of an HTML page, sorted as `sortedWordsOf` sorts those of a text.
std::vector<std::string> sortedWordsOfSpans(const std::string& html);

/// The non-blank lines of such a text, each as its words with one blank between them, leaving out the page footers.
std::vector<std::string> linesOfWords(const std::string& text);

}  // namespace test
