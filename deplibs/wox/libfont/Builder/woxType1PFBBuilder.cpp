#include "deplibs/wox/libfont/Builder/woxType1PFBBuilder.h"

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"
#include "deplibs/wox/libfont/Parser/woxType1PFBParser.h"

namespace {

constexpr size_t kLongestLine = 1024;
constexpr std::string_view kEncodingArray = "/Encoding 256 array";

const woxMissingCharacterNotes kNotes = {
    "==>CS=%s, Warning! Type1 PFB Font conversion: Char metrics is not found for GCCID %s.",
    "Using Char Metrics of Space Char GCCID %s.",
    "Char metrics for Space Char GCCID %s is also not found.",
    "Using Char Metrics of Default Char GCCID %s.",
    "Char metrics for Default Char GCCID %s is also not found.",
};

/// Whether "def" stands in the line as a word of its own, as it does where an encoding array ends.
bool holdsDefWord(std::string_view line) {
    const auto isWordCharacter = [](char c) {
        return c > ' ' && c != '/' && c != '{' && c != '}' && c != '[' && c != ']' && c != '(' && c != ')' &&
               c != '<' && c != '>' && c != '%';
    };
    for (size_t at = line.find("def"); at != line.npos; at = line.find("def", at + 1)) {
        const bool startsWord = at == 0 || (!isWordCharacter(line[at - 1]) && line[at - 1] != '/');
        const bool endsWord = at + 3 == line.size() || !isWordCharacter(line[at + 3]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<woxRepresentation> woxType1PFBBuilder::build(woxRepresentation* input) {
    const woxAFPFontRepresentation& font = checkedAFPFont(input);
    const std::unique_ptr<woxType1PFBRepresentation> program = getPFBFont(font);
    if (!program || program->getASCII1Data().empty() || program->getBinaryData().empty()) {
        throwMessage(ErrorId::SetCharsetFontFailed, characterSetNameOf(font),
                     "The character set holds no readable Type 1 font program");
    }

    auto result = std::make_unique<woxType1PFBRepresentation>();
    result->setName(getOPFontName());
    const std::string clearText = parseAndModifyASCII1Data(font, program->getASCII1Data());
    result->setASCII1Data(woxBytes(clearText.begin(), clearText.end()));
    const woxByteSpan binary = program->getBinaryData();
    result->setBinaryData(woxBytes(binary.begin(), binary.end()));
    const woxByteSpan trailer = program->getASCII2Data();
    result->setASCII2Data(woxBytes(trailer.begin(), trailer.end()));
    return result;
}

std::unique_ptr<woxType1PFBRepresentation> woxType1PFBBuilder::getPFBFont(const woxAFPFontRepresentation& font) const {
    woxType1PFBParser parser;
    parser.setName(characterSetNameOf(font));
    parser.setQuietMode(isQuiet());
    parser.setLogStream(getLogStream());
    return parser.parseProgram(font.getData());
}

std::string_view woxType1PFBBuilder::getLine(std::string_view text, size_t max) {
    const size_t end = text.find('\n');
    return text.substr(0, std::min(end == text.npos ? text.size() : end + 1, max));
}

bool woxType1PFBBuilder::hasName(std::string_view line, std::string_view name) {
    return line.size() >= name.size() && equalsIgnoringCase(line.substr(0, name.size()), name);
}

std::string woxType1PFBBuilder::parseAndModifyASCII1Data(const woxAFPFontRepresentation& font,
                                                         woxByteSpan clearText) const {
    const std::string name = orEmpty(getOPFontName());
    const std::string encoding = getEncodingStream(font);
    std::string out;
    out.reserve(clearText.size() + encoding.size());
    bool inEncoding = false;
    for (std::string_view rest = asText(clearText); !rest.empty();) {
        const std::string_view line = getLine(rest, kLongestLine);
        rest.remove_prefix(line.size());
        if (inEncoding) {
            if (holdsDefWord(line)) {
                out += encoding;
                inEncoding = false;
            }
        } else if (hasName(line, "/FullName")) {
            out += formatText("/FullName (%s) readonly def\n", name.c_str());
        } else if (hasName(line, "/FamilyName")) {
            out += formatText("/FamilyName (%s) readonly def\n", name.c_str());
        } else if (hasName(line, "/FontName")) {
            out += formatText("/FontName /%s def\n", name.c_str());
        } else if (hasName(line, kEncodingArray)) {
            // Some programs define the whole array on the line that begins it.
            if (holdsDefWord(line.substr(kEncodingArray.size()))) {
                out += encoding;
            } else {
                inEncoding = true;
            }
        } else if (hasName(line, "/Encoding")) {
            out += encoding;
        } else {
            out += line;
        }
    }
    // Without its end the array has swallowed the rest of the clear text, and with it the start of the encrypted part.
    if (inEncoding) {
        throwMessage(ErrorId::SetCharsetFontFailed, characterSetNameOf(font),
                     "The encoding array of the font program does not end");
    }
    return out;
}

std::string woxType1PFBBuilder::getEncodingStream(const woxAFPFontRepresentation& font) const {
    const char* characterSet = characterSetNameOf(font);
    if (!font.getFontMetrics()) throwMessage(ErrorId::SetCharsetFontFailed, characterSet, "Font metrics is null");
    const auto ids = font.getUsedCharIdArray();
    if (font.getUsedCharCount() == 0 || ids.empty()) {
        throwMessage(ErrorId::SetCharsetFontFailed, characterSet, "GCGID array is empty");
    }
    if (font.getLastUsedChar() < font.getFirstUsedChar()) {
        throwMessage(ErrorId::SetCharsetFontFailed, characterSet,
                     "Code point of last character is less than the code point of first character");
    }

    std::string encoding = "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put } for\n";
    for (int code = std::max(0, font.getFirstUsedChar()); code <= font.getLastUsedChar(); ++code) {
        if (static_cast<size_t>(code) >= ids.size() || !ids[static_cast<size_t>(code)]) continue;
        const char* gcgid = ids[static_cast<size_t>(code)].get();
        const woxAFPCharMetrics& metrics = findType1CharMetrics(font, gcgid, kNotes, getLogStream());
        if (!isNullOrEmpty(metrics.getPSName())) encoding += formatText("dup %d /%s put\n", code, metrics.getPSName());
    }
    return encoding + "def\n";
}
