#include "core/Parser/PDFParser/woxPDFFontIdentity.h"

#include <Dict.h>
#include <Stream.h>
#include <XRef.h>

#include <array>
#include <cstring>
#include <functional>
#include <string_view>

namespace pdffontidentity {

namespace {

// Beyond these a font is not worth comparing: a font dictionary with its widths and encoding takes a few kilobytes.
constexpr size_t kMaxFormBytes = 256 * 1024;
constexpr int kMaxDepth = 12;
/// A stream's bytes are read in blocks of this size.
constexpr size_t kBlockBytes = 4096;

/// The glyph procedures of a Type 3 font, which may draw with the resources of the page that uses the font.
constexpr std::string_view kGlyphProcedures = "CharProcs";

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
            if (key == kGlyphProcedures) return false;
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
        std::array<unsigned char, kBlockBytes> block;
        int read = 0;
        while ((read = raw->doGetChars(static_cast<int>(block.size()), block.data())) > 0) {
            form_.append(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(read));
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

int woxPDFFontIdentity::numberFor(XRef* xref, int number, int generation, const std::function<Object()>& fontObject) {
    if (!xref) return number;
    const auto [entry, added] = numbers_.try_emplace(number, Answer{number});
    Answer& answer = entry->second;
    answer.asked = true;
    if (added) answer.number = firstEqual(xref, {number, generation}, fontObject);
    return answer.number;
}

int woxPDFFontIdentity::firstEqual(XRef* xref, Ref font, const std::function<Object()>& fontObject) {
    Object object = fontObject ? fontObject() : Object();
    if (!object.isDict()) object = xref->fetch(font);
    const std::optional<std::string> form = pdffontidentity::writtenForm(xref, object);
    if (!form) return font.num;
    std::vector<Ref>& firsts = fonts_[std::hash<std::string>{}(*form)];
    for (const Ref first : firsts) {
        if (first == font || pdffontidentity::writtenForm(xref, xref->fetch(first)) == form) return first.num;
    }
    firsts.push_back(font);
    return font.num;
}

void woxPDFFontIdentity::beginPage() {
    if (numbers_.size() > keptFonts_) std::erase_if(numbers_, [](const auto& entry) { return !entry.second.asked; });
    for (auto& [number, answer] : numbers_) answer.asked = false;
}
