#pragma once

// Writes small PDF files from object texts, with a correct cross-reference table.

#include <string>
#include <string_view>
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
    /// objects start at 5.
    static PdfText letterPage(std::string_view resources, std::string_view content);

private:
    std::vector<std::string> objects_;
};

/// The text of a stream object: `dict` without its << >> and without /Length.
std::string pdfStream(std::string_view dict, std::string_view data);

/// zlib data of `data`.
std::string deflated(std::string_view data);

/// The words of a text that a PDF or ASCII output reads as, sorted, leaving out the page footers of ASCII output.
std::vector<std::string> sortedWordsOf(const std::string& text);

}  // namespace test
