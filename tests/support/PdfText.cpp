#include "tests/support/PdfText.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/support/Process.h"

namespace test {

int PdfText::add(std::string body) {
    objects_.push_back(std::move(body));
    return static_cast<int>(objects_.size());
}

int PdfText::addStream(std::string_view dict, std::string_view data) {
    return add(pdfStream(dict, data));
}

std::string PdfText::text(int info) const {
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects_.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root 1 0 R";
    if (info) out += " /Info " + std::to_string(info) + " 0 R";
    out += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string pdfStream(std::string_view dict, std::string_view data) {
    std::string body = "<< " + std::string(dict) + (dict.empty() ? "" : " ") + "/Length " +
                       std::to_string(data.size()) + " >>\nstream\n";
    body += data;
    body += "\nendstream";
    return body;
}

std::string deflated(std::string_view data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    out.resize(size);
    return out;
}

PdfText PdfText::letterPage(std::string_view resources, std::string_view content, std::string_view entries) {
    PdfText pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + std::string(entries) +
            " /Contents 4 0 R /Resources << " + std::string(resources) + " >> >>");
    pdf.addStream("", content);
    return pdf;
}

PdfText PdfText::helveticaLetterPage(std::string_view font, std::string_view content, std::string_view entries) {
    PdfText pdf = letterPage("/Font << /" + std::string(font) + " 5 0 R >>", content, entries);
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return pdf;
}

std::string clippedCell(int x, int y, int width, std::string_view text, int textX) {
    return "q " + std::to_string(x) + " " + std::to_string(y - 4) + " " + std::to_string(width) +
           " 14 re W n BT /F1 10 Tf " + std::to_string(textX) + " " + std::to_string(y) + " Td (" + std::string(text) +
           ") Tj ET Q\n";
}

std::string clippedInvoiceCells() {
    const auto cell = [](int x, int y, int width, std::string_view text) { return clippedCell(x, y, width, text, x); };
    std::string content = "BT /F1 10 Tf 72 720 Td (Bill) Tj 60 0 Td (Due) Tj 30 0 Td (Amount) Tj ET\n";
    content += cell(72, 700, 40, "2640657614426156") + cell(132, 700, 25, "0") + cell(162, 700, 90, "1207631 Cr.");
    content += cell(72, 680, 40, "2640657640155000") + cell(132, 680, 25, "12") + cell(162, 680, 90, "65154 Cr.");
    // Set from before its cell, which shows only its end; and wholly outside its cell.
    content += clippedCell(72, 660, 40, "XXXXXXX1234567", 25) + clippedCell(132, 660, 25, "HIDDEN", 300);
    // A clip that a restore ends leaves the text after it whole.
    content += "BT /F1 10 Tf 72 640 Td (2640657614426156 whole) Tj ET\n";
    // Once a clip within a clip ends, the outer one holds again: it hides what lies beside and below it.
    content +=
        "q 72 570 100 40 re W n q 72 580 20 14 re W n BT /F1 10 Tf 72 580 Td (INNERCUT) Tj ET Q "
        "BT /F1 10 Tf 72 600 Td (1234 shown) Tj 300 0 Td (BESIDE) Tj -300 -50 Td (BELOW) Tj ET Q\n";
    return content;
}

std::string type1Stream(const std::string& pfa) {
    constexpr std::string_view kSwitch = "currentfile eexec";
    size_t begin = pfa.find(kSwitch) + kSwitch.size();
    begin += pfa.compare(begin, 2, "\r\n") == 0 ? 2 : 1;
    size_t zeros = pfa.rfind("cleartomark");
    while (zeros > begin && (pfa[zeros - 1] == '0' || std::isspace(static_cast<unsigned char>(pfa[zeros - 1])))) {
        --zeros;
    }
    const std::string clear = pfa.substr(0, begin), encrypted = pfa.substr(begin, zeros - begin);
    const std::string trailer = pfa.substr(zeros);
    return pdfStream("/Length1 " + std::to_string(clear.size()) + " /Length2 " + std::to_string(encrypted.size()) +
                         " /Length3 " + std::to_string(trailer.size()),
                     clear + encrypted + trailer);
}

std::vector<std::pair<std::string, std::array<double, 4>>> boxedWords(const std::string& pdf) {
    static const std::regex kWord(R"re(xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>)re");
    const std::string boxes = outputOf({"pdftotext", "-bbox", pdf, "-"});
    std::vector<std::pair<std::string, std::array<double, 4>>> words;
    for (std::sregex_iterator word(boxes.begin(), boxes.end(), kWord), last; word != last; ++word) {
        const auto at = [&](int i) { return std::stod((*word)[i]); };
        words.push_back({(*word)[5], {at(1), at(2), at(3), at(4)}});
    }
    return words;
}

std::vector<std::string> linesOfWords(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("- Page ")) continue;
        std::istringstream split(line);
        std::string words;
        for (std::string word; split >> word;) words += (words.empty() ? "" : " ") + word;
        if (!words.empty()) lines.push_back(words);
    }
    return lines;
}

std::vector<std::string> sortedWordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (const std::string& line : linesOfWords(text)) {
        std::istringstream split(line);
        for (std::string word; split >> word;) words.push_back(word);
    }
    std::ranges::sort(words);
    return words;
}

std::vector<std::string> spansOf(const std::string& html) {
    static const std::regex kSpan("<span[^>]*>([^<]*)</span>");
    std::vector<std::string> spans;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kSpan); it != std::sregex_iterator(); ++it) {
        spans.push_back((*it)[1]);
    }
    return spans;
}

std::vector<std::string> sortedWordsOfSpans(const std::string& html) {
    std::string lines;
    for (const std::string& span : spansOf(html)) lines += span + "\n";
    return sortedWordsOf(lines);
}

}  // namespace test
