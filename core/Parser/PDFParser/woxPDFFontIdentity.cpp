#include "core/Parser/PDFParser/woxPDFFontIdentity.h"

#include <Dict.h>
#include <Stream.h>
#include <XRef.h>

#include <array>
#include <cstring>
#include <string_view>

namespace pdffontidentity {

namespace {

// Beyond these a font is not worth comparing: a font dictionary with its widths and encoding takes a few kilobytes.
constexpr size_t kMaxFormBytes = 256 * 1024;
constexpr int kMaxDepth = 12;

/// The keys whose values are programs that the output writes for the font object itself.
constexpr std::array<std::string_view, 4> kProgramKeys{"FontFile", "FontFile2", "FontFile3", "CharProcs"};

class Writer {
public:
    explicit Writer(XRef* xref) : xref_(xref) {}

    bool write(const Object& object, int depth) {
        if (depth > kMaxDepth || form_.size() > kMaxFormBytes) return false;
        switch (object.getType()) {
        case objBool: form_ += object.getBool() ? "T" : "F"; return true;
        case objInt: return tagged('i', std::to_string(object.getInt()));
        case objInt64: return tagged('l', std::to_string(object.getInt64()));
        case objReal: {
            const double value = object.getReal();
            std::string bits(sizeof value, '\0');
            std::memcpy(bits.data(), &value, sizeof value);
            return tagged('r', bits);
        }
        case objString: return tagged('s', object.getString()->toStr());
        case objName: return tagged('n', object.getName());
        case objNull: form_ += 'z'; return true;
        case objArray: {
            form_ += '[';
            for (int i = 0; i < object.arrayGetLength(); ++i) {
                if (!write(object.arrayGetNF(i), depth + 1)) return false;
            }
            form_ += ']';
            return true;
        }
        case objDict: return writeDict(*object.getDict(), depth);
        case objStream: return writeStream(object, depth);
        case objRef: {
            const Object target = xref_->fetch(object.getRef(), depth + 1);
            return write(target, depth + 1);
        }
        default: return false;
        }
    }

    std::string take() { return std::move(form_); }

private:
    bool tagged(char tag, const std::string& text) {
        form_ += tag;
        form_ += std::to_string(text.size());
        form_ += ':';
        form_ += text;
        return true;
    }

    bool writeDict(Dict& dict, int depth) {
        form_ += '<';
        for (int i = 0; i < dict.getLength(); ++i) {
            const char* key = dict.getKey(i);
            for (const std::string_view program : kProgramKeys) {
                if (program == key) return false;
            }
            tagged('k', key);
            if (!write(dict.getValNF(i), depth + 1)) return false;
        }
        form_ += '>';
        return true;
    }

    bool writeStream(const Object& object, int depth) {
        Stream* stream = object.getStream();
        if (!stream || !writeDict(*stream->getDict(), depth)) return false;
        // The bytes as stored: equal encoded bytes under an equal dictionary decode alike.
        Stream* raw = stream->getUndecodedStream();
        if (!raw) return false;
        raw->reset();
        form_ += 'b';
        int c;
        while ((c = raw->getChar()) != EOF) {
            form_ += static_cast<char>(c);
            if (form_.size() > kMaxFormBytes) {
                raw->close();
                return false;
            }
        }
        raw->close();
        form_ += 'e';
        return true;
    }

    XRef* xref_;
    std::string form_;
};

}  // namespace

std::optional<std::string> writtenForm(XRef* xref, const Object& font) {
    if (!xref || !font.isDict()) return std::nullopt;
    Writer writer(xref);
    if (!writer.write(font, 0)) return std::nullopt;
    return writer.take();
}

}  // namespace pdffontidentity

int woxPDFFontIdentity::numberFor(XRef* xref, int number, int generation) {
    if (!xref) return number;
    const auto [entry, added] = numbers_.try_emplace(number, Answer{number});
    Answer& answer = entry->second;
    answer.asked = true;
    if (!added) return answer.number;
    const Object font = xref->fetch(number, generation);
    if (std::optional<std::string> form = pdffontidentity::writtenForm(xref, font)) {
        answer.number = fonts_.try_emplace(std::move(*form), number).first->second;
    }
    return answer.number;
}

void woxPDFFontIdentity::beginPage() {
    std::erase_if(numbers_, [](const auto& entry) { return !entry.second.asked; });
    for (auto& [number, answer] : numbers_) answer.asked = false;
}
