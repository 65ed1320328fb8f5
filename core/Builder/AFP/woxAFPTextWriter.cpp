#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "core/Builder/AFP/woxAFPTextWriter.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPColors.h"
#include "core/Builder/AFP/woxAFPFontResources.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/Builder/PDF/woxPDFFonts.h"
#include "core/DataStructures/Fonts/Model/FontHeader.h"
#include "core/DataStructures/Fonts/Model/FontResource.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Fonts/woxFontLog.h"
#include "core/DataStructures/Fonts/woxFontRendering.h"
#include "core/DataStructures/Fonts/woxPhysicalFontFile.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Text/woxReadingAxes.h"
#include "core/DataStructures/Text/woxTextEncoding.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Fonts/ResCharacterSet.h"
#include "deplibs/wox/libafp/Fonts/ResCodePage.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Neutral/ResFont.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"
#include "deplibs/wox/libafp/Text/TextItems.h"
#include "deplibs/wox/libfont/Builder/woxFontConverter.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPOutputRepresentations.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxIPSFontRepresentation.h"
#include "deplibs/wox/libpdf/StandardFonts.h"

namespace {

constexpr uint8_t kSpace = 0x20;

/// Where a run at (x, y) stands on a page turned with its axes.
std::pair<int16_t, int16_t> placed(uint16_t inlineRotation, uint16_t baselineRotation, float x, float y, int64_t width,
                                   int64_t height) {
    if (inlineRotation == 90 && baselineRotation == 180) {
        return {saturatingCast<int16_t>(y), saturatingCast<int16_t>(static_cast<float>(width) - x)};
    }
    if (inlineRotation == 180 && baselineRotation == 270) {
        return {saturatingCast<int16_t>(static_cast<float>(width) - x),
                saturatingCast<int16_t>(static_cast<float>(height) - y)};
    }
    if (inlineRotation == 270 && baselineRotation == 0) {
        return {saturatingCast<int16_t>(static_cast<float>(height) - y), saturatingCast<int16_t>(x)};
    }
    return {saturatingCast<int16_t>(x), saturatingCast<int16_t>(y)};
}

/// Where a run starts on the page, at the output's scale `s`, and how its position is to be read.
wox::Placement startOf(const woxTextObject& text, float s, int64_t width, int64_t height) {
    const auto [x, y] = placed(text.getIAxisRot(), text.getBAxisRot(), std::trunc(text.getAbsoluteXPos() * s),
                               std::trunc(text.getAbsoluteYPos() * s), width, height);
    return {.x = x,
            .y = y,
            .xAbsolute = text.isIAbsolute(),
            .yAbsolute = text.isBAbsolute(),
            .xRelative = text.isIRelative(),
            .yRelative = text.isBRelative()};
}

/// A character of a per-character writer, placed by the inline rotation alone.
std::pair<int16_t, int16_t> placedByInline(uint16_t inlineRotation, float x, float y, int64_t width, int64_t height) {
    switch (inlineRotation) {
    case 90: return placed(90, 180, x, y, width, height);
    case 180: return placed(180, 270, x, y, width, height);
    case 270: return placed(270, 0, x, y, width, height);
    default: return placed(0, 90, x, y, width, height);
    }
}

/// The increment of a space that a run asks for, in output units: none where its presentation text leaves the space
/// to the font.
float spaceIncrementOf(const woxTextObject& text, float s) {
    const float given = text.getVariableSpaceIncrement();
    return given == woxTextObject::kIncrementNotSet ? 0 : given * s;
}

/// The library holds the increment unsigned and reads its bits back as signed.
uint16_t asSpaceIncrement(float increment) {
    return static_cast<uint16_t>(saturatingCast<int16_t>(woxUtils::round(increment)));
}

/// Sets the adjustment between characters, which is written as a size and a direction.
void setAdjustment(wox::afp::Text& out, float increment) {
    constexpr uint8_t kIncrement = 0, kDecrement = 1;
    const int64_t rounded = saturatingCast<int32_t>(woxUtils::round(increment));
    out.setInterCharacterIncrement(saturatingCast<int16_t>(rounded < 0 ? -rounded : rounded));
    out.setDirection(rounded < 0 ? kDecrement : kIncrement);
}

void advance(uint16_t inlineRotation, float distance, float& x, float& y) {
    switch (inlineRotation) {
    case 0: x += distance; break;
    case 90: y += distance; break;
    case 180: x -= distance; break;
    case 270: y -= distance; break;
    default: break;
    }
}

_woxFloatPoint pastCharacter(uint16_t inlineRotation, float x, float y, float distance) {
    advance(inlineRotation, distance, x, y);
    return {x, y};
}

/// How far `point` lies past `from` in the direction in which the text runs.
float aheadOf(uint16_t inlineRotation, _woxFloatPoint point, _woxFloatPoint from) {
    switch (inlineRotation) {
    case 90: return point.y - from.y;
    case 180: return from.x - point.x;
    case 270: return from.y - point.y;
    default: return point.x - from.x;
    }
}

/// The typefaces of the AFP font names whose widths are those of a standard PDF font.
constexpr std::string_view kStandardTypefaces[] = {"Helvetica", "Times New Roman", "Courier"};

/// How far the printer moves its pen on past a character of Windows-1252 `code` set in the standard font `face` at
/// `points`, in units of `resolution`, with the increment between characters that the text keeps; the input's
/// `distance` where no face is known or the face lacks the character.
float printedDistance(const std::string& face, uint8_t code, float points, int64_t resolution, float increment,
                      float distance) {
    const std::optional<double> width = face.empty() ? std::nullopt : zpdf::standardFontWidth(face, code);
    if (!width) return distance;
    constexpr float kThousandthsPerEm = 1000, kPointsPerInch = 72;
    return static_cast<float>(*width) / kThousandthsPerEm * points * static_cast<float>(resolution) / kPointsPerInch +
           std::max(increment, 0.0f);
}

/// Whether the printer sets text in the two output fonts alike: fonts of PDF input that the mapping writes in one
/// coded font, such as the subsets of one face, have output fonts of their own.
bool printAlike(const wox::ResFont* a, const wox::ResFont* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    const auto same = [](const char* x, const char* y) { return std::string_view(orEmpty(x)) == orEmpty(y); };
    return same(a->getCodedFontName(), b->getCodedFontName()) &&
           same(a->getCharacterSetName(), b->getCharacterSetName()) &&
           same(a->getCodePageName(), b->getCodePageName()) && same(a->getINICodePageName(), b->getINICodePageName()) &&
           a->getType() == b->getType() && a->getSize() == b->getSize() && a->getWeight() == b->getWeight() &&
           a->getItalic() == b->getItalic() && a->getCharacterRotation() == b->getCharacterRotation();
}

/// Where each character of a run begins in its EBCDIC data and in its presented text. Both spell a ligature of PDF
/// input out, one byte for each of its letters, where any other character has one byte.
class Spelling {
public:
    explicit Spelling(const woxTextObject& text) {
        if (!text.hasLetters()) return;
        const size_t count = text.getUnicodeText().size();
        starts_.reserve(count + 1);
        size_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            starts_.push_back(at);
            at += std::max<size_t>(1, text.getLetters(i).size());
        }
        starts_.push_back(at);
    }

    /// Past the last character, as if each further one had a byte.
    size_t begin(size_t character) const {
        if (starts_.empty()) return character;
        if (character < starts_.size()) return starts_[character];
        return starts_.back() + character - (starts_.size() - 1);
    }
    size_t size(size_t character) const { return begin(character + 1) - begin(character); }

private:
    std::vector<size_t> starts_;
};

// The presented text ends at its first zero, which for text of two-byte codes comes before the run's length: one
// byte for each character, of two for each in the input.
std::string_view presentedText(const woxTextObject& text, const Spelling& spelling) {
    const char* presented = text.getText();
    return presented ? std::string_view(presented, strnlen(presented, spelling.begin(text.getTextLen())))
                     : std::string_view();
}

/// How far each of the `count` letters of a ligature moves the pen on, of the `advance` of the whole: in proportion
/// to the font's widths of the letters, as `presented` gives them, where it has them all, else in equal parts.
std::vector<float> letterAdvances(const de::tarn::ips::FontHeader& header, std::string_view presented, size_t count,
                                  bool identity, float advance) {
    std::vector<float> widths(count, 0);
    // The codes of two-byte fonts are no letters.
    if (!identity && presented.size() >= count) {
        for (size_t k = 0; k < count; ++k) {
            widths[k] = static_cast<float>(header.getWidthExcept(static_cast<uint8_t>(presented[k])));
        }
    }
    float total = 0;
    for (const float width : widths) total += width;
    const bool proportional = total > 0 && std::ranges::none_of(widths, [](float width) { return width <= 0; });
    for (float& width : widths) {
        width = proportional ? advance * width / total : advance / static_cast<float>(count);
    }
    return widths;
}

/// Puts the letters that spell a ligature out, each followed by its share of the ligature's advance, and then the
/// increment between characters. `put` is told how far the pen moves on after each.
template <typename Put>
void putLetters(const Put& put, const char* letters, std::span<const float> shares, uint16_t inlineRotation,
                float increment, float& x, float& y) {
    for (size_t k = 0; k < shares.size(); ++k) {
        const float distance = shares[k] + (k + 1 == shares.size() ? increment : 0);
        put(&letters[k], x, y, distance);
        advance(inlineRotation, distance, x, y);
    }
}

/// Puts a character, or the letters of a ligature as `spelled` gives them, and moves the pen on by the character's
/// advance and the increment between characters.
template <typename Put>
void putCharacter(const Put& put, const char* character, std::string_view spelled, size_t letters,
                  const de::tarn::ips::FontHeader& header, bool identity, float characterAdvance,
                  uint16_t inlineRotation, float increment, float& x, float& y) {
    if (letters > 1) {
        putLetters(put, character, letterAdvances(header, spelled, letters, identity, characterAdvance), inlineRotation,
                   increment, x, y);
        return;
    }
    put(character, x, y, characterAdvance + increment);
    advance(inlineRotation, characterAdvance + increment, x, y);
}

bool isIdentity(const woxAFPFont& font) {
    return equalsIgnoringCase(orEmpty(font.getEncoding()), "identity-h") ||
           equalsIgnoringCase(orEmpty(font.getEncoding()), "identity-v");
}

// Identity encodings carry two bytes for each character in the run's length, and one in its presented text.
size_t characterCount(const woxTextObject& text, size_t dataSize, bool identity) {
    const auto length = static_cast<size_t>(text.getTextLen());
    return std::min(dataSize, identity ? length / 2 : length);
}

/// Whether the run's characters are measured by their codes in the input, by which a PDF font gives its widths, rather
/// than by the presented letters: for a built-in or custom encoding, and for a run written from its Unicode text, whose
/// letters need not be the codes that show them (a subset that numbers its glyphs from 1 and maps them to Unicode, or
/// the quotes and accents of MacRoman). The letters of a ligature are measured by its code too.
bool measuresByInputCodes(const woxTextObject& text, bool builtIn) {
    return builtIn || text.isUsesCustomEnc() || !text.getUnicodeText().empty();
}

/// The code by which the run's character `i` is measured: of two input bytes for an identity encoding, of one where
/// `fromSource`, else of the presented text, where it begins at `at`. 0 past the end.
int characterCode(std::string_view presented, std::string_view source, size_t i, size_t at, bool fromSource,
                  bool identity) {
    if (identity) {
        return 2 * i + 1 < source.size()
                   ? (static_cast<uint8_t>(source[2 * i]) << 8) | static_cast<uint8_t>(source[2 * i + 1])
                   : 0;
    }
    if (fromSource) return static_cast<uint8_t>(i < source.size() ? source[i] : 0);
    return static_cast<uint8_t>(at < presented.size() ? presented[at] : 0);
}

/// The Windows-1252 code of the presented text at the place of `byte` in the EBCDIC data, which spells the text alike.
uint8_t presentedCode(std::string_view presented, std::string_view data, const char* byte) {
    const auto at = static_cast<size_t>(byte - data.data());
    return at < presented.size() ? static_cast<uint8_t>(presented[at]) : 0;
}

/// How far a character moves the pen on, in the units of the font's widths (those of the text for a size of one
/// point): the width that the font gives its `code`, or where it gives none, that of the standard face `face` that
/// the output sets the character `presented` in.
float advanceOf(const de::tarn::ips::FontHeader& header, int code, const std::string& face, uint8_t presented,
                const woxTextObject& text) {
    if (const std::optional<double> width = header.advanceOf(code)) return static_cast<float>(*width);
    const std::optional<double> faceWidth = face.empty() ? std::nullopt : zpdf::standardFontWidth(face, presented);
    constexpr double kThousandthsPerEm = 1000, kPointsPerInch = 72;
    return faceWidth ? static_cast<float>(*faceWidth / kThousandthsPerEm * text.getUnitsPerInch() / kPointsPerInch)
                     : 0.0f;
}

/// A dash, a minus sign or a typographic quote that the code page lacks is written as the plain one of the same
/// meaning, where the code page has that: "−12.50" stays a debit, and "don’t" a word. The run is told which
/// character was printed in its place; since the text reads the same, this alone does not end the run with a warning
/// status, or every letter set with typographic quotes would.
void usePlainForms(const woxCodePage& codePage, const char* outputName, std::vector<int>& unicode) {
    for (int& value : unicode) {
        const auto character = static_cast<char32_t>(value);
        if (value <= 0 || codePage.getEntryForUnicode(character)) continue;
        const char32_t plain = woxVisitor::plainFormOf(character);
        if (plain == character || !codePage.getEntryForUnicode(plain)) continue;
        value = static_cast<int>(plain);
        woxVisitor::tellPlainForm(outputName, character, plain);
    }
}

/// The code page's stand-in for a character that it lacks stays, for the sake of the bytes of stored files, but the
/// letter is lost, and the run is told so, by the name of the code page that the output writes.
void warnOfMissingCharacters(const woxCodePage& codePage, const char* outputName, std::span<const int> unicode) {
    for (const int value : unicode) {
        const auto character = static_cast<char32_t>(value);
        if (value > 0 && !codePage.getEntryForUnicode(character)) {
            woxVisitor::warnOfMissingCharacter(outputName, character);
        }
    }
}

/// The same for a run of AFP input without Unicode text, whose text was read into Windows-1252 already, with a stand-in
/// for each character that this lacks.
void warnOfMissingCharacters(const woxCodePage& codePage, const char* outputName, std::u32string_view unicode) {
    for (const char32_t character : unicode) {
        if (character != 0 &&
            (!woxTextEncoding::hasWindows1252Character(character) || !codePage.getEntryForUnicode(character))) {
            woxVisitor::warnOfMissingCharacter(outputName, character);
        }
    }
}

/// Without a stand-in of its own, the code page would keep a character that it lacks at its Windows-1252 code, which is
/// another letter of the code page (the euro sign's X'80' is "Ø" in code page 500): it is left blank instead.
void blankUnmapped(const woxCodePage& codePage, woxByteSpan source, std::string& codes) {
    if (codePage.GetDefCharValue()) return;
    for (size_t i = 0; i < source.size() && i < codes.size(); ++i) {
        if (!codePage.hasMappedValue(source[i])) codes[i] = static_cast<char>(codePage.getSpaceCharCodePoint());
    }
}

/// Whether each code point of a run stands at a character of the code page, and its text is still what the code page
/// made of it, whether or not a Unicode value is known for that character: no script has changed it since.
bool isAsTheCodePageMadeIt(const woxTextObject& text, const woxCodePage& codePage) {
    const woxByteSpan bytes = text.getOrgBytes();
    const char* presented = text.getText();
    if (bytes.empty() || !presented || static_cast<size_t>(text.getTextLen()) != bytes.size()) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const tagCPMapping* entry = codePage.getEntry(bytes[i]);
        if (!entry || (entry->mappedValue != 0 && static_cast<uint8_t>(presented[i]) != entry->mappedValue)) {
            return false;
        }
    }
    return true;
}

/// Whether a run of AFP input goes out in the single-byte code page that made its text, so that its code points stand
/// as they are, also those of characters that Windows-1252, through which its text was read, lacks, and those of
/// private ids that have no Unicode value at all.
bool keepsCodePoints(const woxTextObject& text, const woxCodePage& codePage, std::u32string_view characters) {
    constexpr int kSingleByteCodes = 256;
    const woxMappedRes* mapping = text.getMappedFont();
    if (!mapping || mapping->getMappedCodePage() != &codePage || codePage.getMaxSize() > kSingleByteCodes) return false;
    if (!characters.empty()) return characters.size() == text.getOrgBytes().size();
    return isAsTheCodePageMadeIt(text, codePage);
}

const de::tarn::ips::FontHeader* usableHeader(const de::tarn::ips::FontHeader* header) {
    return header && header->isWidthArrayExists() && header->getWidthExceptCount() > 0 ? header : nullptr;
}

const de::tarn::ips::FontHeader* headerOf(const woxAFPFont& font) {
    const de::tarn::ips::FontResource* resource = font.getFontResource();
    return resource ? resource->getHeader() : nullptr;
}

wox::afp::TextOrientation axesOf(const woxTextObject& text) {
    return {static_cast<int16_t>(text.getIAxisRot()), static_cast<int16_t>(text.getBAxisRot())};
}

}  // namespace

woxAFPTextWriter::woxAFPTextWriter(woxAFPPageContext& context, woxAFPColors& colors, woxAFPFontResources& fonts)
    : context_(context), colors_(colors), fonts_(fonts), ini_(context.ini), log_(context.log) {
    if (log_.wants(LogFlag::Font) && log_.wants(LogFlag::OutputWarnings)) fontLog_ = std::make_unique<std::string>();
}

woxAFPTextWriter::~woxAFPTextWriter() = default;

// A font without a code page of its own is written in the one that the settings name.
const char* woxAFPTextWriter::outputCodePageName(const woxAFPFont& font, const woxCodePage& codePage) const {
    if (!isNullOrEmpty(font.getCodePageName())) return font.getCodePageName();
    const char* configured = ini_.getDefaultAFPCodePage();
    return !isNullOrEmpty(configured) ? configured : codePage.getCodePageName();
}

std::string woxAFPTextWriter::getEBCDIC(const woxTextObject& text) {
    woxAFPFont* font = text.getAfpFont();
    woxCodePage* mapped = font ? font->getMappedCodePage() : nullptr;
    if (const woxCodePage* own = font ? woxAFPFontResources::ownCodePageOfType3(*font) : nullptr) {
        // The bytes as read are the font's codes, whatever characters its glyph names spell.
        return woxAFPFontResources::type3CodePoints(*own, text.getOrgBytes());
    }
    if (!text.getUnicodeText().empty()) {
        if (!mapped) {
            reportUnwrittenText(*font, kNoCodePage);
            return {};
        }
        // A code page has no ligatures, but their letters.
        std::vector<int> unicode = text.getSpelledUnicodeText();
        const char* outputName = outputCodePageName(*font, *mapped);
        usePlainForms(*mapped, outputName, unicode);
        warnOfMissingCharacters(*mapped, outputName, unicode);
        // One byte for each code point, however many bytes the run had: never more than the mapping gave.
        std::string codes = mapped->mapUnicodeToEbcdic(unicode);
        if (!mapped->GetDefCharValue()) {
            for (size_t i = 0; i < unicode.size() && i < codes.size(); ++i) {
                if (unicode[i] > 0 && !mapped->getEntryForUnicode(static_cast<char32_t>(unicode[i])))
                    codes[i] = static_cast<char>(mapped->getSpaceCharCodePoint());
            }
        }
        return codes;
    }
    const woxByteSpan source = asBytes(presentedText(text, Spelling(text)));
    std::string out(source.size(), '\0');
    woxCodePage* codePage = mapped;
    if (!codePage && font && font->getEncoding()) {
        if (woxGlobalRes* registry = woxGlobalDSPool::getSingleton()->getGlobalRes()) {
            codePage = registry->getCodePage(font->getEncoding());
        }
    }
    if (codePage) {
        const std::u32string characters = woxVisitor::charactersOfInput(text);
        if (keepsCodePoints(text, *codePage, characters)) return std::string(asText(text.getOrgBytes()));
        codePage->mapDataToEbcdic(source, reinterpret_cast<uint8_t*>(out.data()));
        blankUnmapped(*codePage, source, out);
        warnOfMissingCharacters(*codePage, outputCodePageName(*font, *codePage), characters);
    }
    return out;
}

void woxAFPTextWriter::reportUnwrittenText(const woxAFPFont& font, const char* reason) {
    theResources().countUndrawnObject();
    const char* name = font.getName() ? font.getName() : "null";
    if (!unwrittenTextTold_.insert(std::string(reason).append(name)).second) return;
    warnLineAndLog(LogFlag::Font, "Warning! Text in font %s is not written: %s", name, reason);
}

// AFP output writes no object container, and so not the TrueType font of one: the font that the mapping gives stands
// in for it, with other glyphs and widths.
void woxAFPTextWriter::reportReplacedFont(woxAFPFont& font) {
    const char* name = orEmpty(font.getFontTypeFaceName());
    if (!unwrittenTextTold_.insert(std::string("replaced|").append(name)).second) return;
    theResources().countUndrawnObject();
    warnLineAndLog(LogFlag::Font,
                   "Warning! The TrueType font %s of an object container is not written to AFP output; a standard "
                   "font stands in for it",
                   name);
}

void woxAFPTextWriter::setTextColor(const woxTextObject& text, wox::afp::Text& out) {
    const _woxAFPColor color = colors_.evaluate(text);
    out.setColorSpace(color.space);
    out.setColor(static_cast<long>(color.value));
}

// A reader of the print file that draws its text in other faces than the input's, whose widths differ, finds the gaps
// of a word where each of its characters stands by itself: "t he". So a character that follows the one before it in
// the same font and settings goes into its text, where the printer sets it by the font's own increment. A space, or a
// move beyond the tolerance, begins a word of its own at its place; a negative tolerance keeps every character apart.
// Where the output font is wider than the input's, the printer's pen runs ahead of the word's characters and would
// swallow the gap to the next word, which a kerning or a move rather than a space may make: a character after which
// the pen would stand past its end by more than half the tolerance begins a text of its own at its place. Not where
// the pen stands short of that place, as it does after narrower letters: there the character would run past its end
// all the same, and only open a gap within the word before it.
// A kerning may set a character back from where the one before it ends, by more than the tolerance. Where the
// printer's pen, after narrower letters, stands short of the character all the same, the character goes on the word:
// at its own place it would stand off from the word by the width that the narrower letters lost.
bool woxAFPTextWriter::isWhereTheWordGoesOn(uint16_t inlineRotation, _woxFloatPoint at, const WordEnd& end) {
    const float along = aheadOf(inlineRotation, at, end.next);
    const float across = inlineRotation % 180 == 0 ? at.y - end.next.y : at.x - end.next.x;
    if (std::abs(across) > end.tolerance) return false;
    return std::abs(along) <= end.tolerance || (along < 0 && aheadOf(inlineRotation, end.printed, at) <= 0);
}

void woxAFPTextWriter::putInWord(wox::afp::Text& character, _woxFloatPoint at, _woxFloatPoint next, float printed,
                                 float tolerance) {
    // Of the tolerance. Readers part words where a tenth of the size stays clear, and the narrowest word gaps are
    // about twice that.
    constexpr float kPenRunsAhead = 0.5f;
    const float fontSize = character.getFont() ? character.getFont()->getSize() : 0;
    const auto inlineRotation = static_cast<uint16_t>(character.getOrientation().inlineDegrees);
    const float shift = shiftOf(inlineRotation, at, tolerance);
    if (shift != 0) {
        advance(inlineRotation, shift, at.x, at.y);
        advance(inlineRotation, shift, next.x, next.y);
        const auto [x, y] = placedByInline(inlineRotation, at.x, at.y, context_.page.width, context_.page.height);
        character.setAbsXPosition(x);
        character.setAbsYPosition(y);
    }
    const auto sameAs = [&](const WordEnd& end) {
        // One output font serves an outline font at every size.
        return printAlike(end.font, character.getFont()) && end.fontSize == fontSize &&
               end.colorSpace == character.getColorSpace() && end.color == character.getColor() &&
               end.inlineDegrees == character.getOrientation().inlineDegrees &&
               end.baselineDegrees == character.getOrientation().baselineDegrees &&
               end.underscore == character.getUnderScore() && end.overstrike == character.getOverStrike() &&
               end.overstrikeCharacter == character.getOverStrikeCharacter() &&
               end.increment == character.getInterCharacterIncrement() &&
               isWhereTheWordGoesOn(inlineRotation, at, end) &&
               (aheadOf(inlineRotation, end.printed, at) <= 0 ||
                aheadOf(inlineRotation, pastCharacter(inlineRotation, end.printed.x, end.printed.y, printed), next) <=
                    end.tolerance * kPenRunsAhead);
    };
    const bool joined = wordEnd_ && sameAs(*wordEnd_) && context_.afpPage->appendToLastText(character.getBytes());
    const _woxFloatPoint pen = joined ? wordEnd_->printed : at;
    if (!joined) addText(&character);
    wordEnd_ = WordEnd{.font = character.getFont(),
                       .fontSize = fontSize,
                       .colorSpace = character.getColorSpace(),
                       .color = character.getColor(),
                       .inlineDegrees = character.getOrientation().inlineDegrees,
                       .baselineDegrees = character.getOrientation().baselineDegrees,
                       .underscore = character.getUnderScore(),
                       .overstrike = character.getOverStrike(),
                       .overstrikeCharacter = character.getOverStrikeCharacter(),
                       .increment = character.getInterCharacterIncrement(),
                       .next = next,
                       .printed = pastCharacter(inlineRotation, pen.x, pen.y, printed),
                       .tolerance = tolerance,
                       .shift = shift};
}

// A wider output font lets the pen run past a word's end into the gap before the next word, which a kerning or a
// move rather than a space makes, and a reader then takes the two for one: "CaféZürich". So a word after a gap that
// the printer would leave narrower than readers part words by starts further on, by as much as it takes, and its
// characters that follow at their places in the input go with it.
float woxAFPTextWriter::shiftOf(uint16_t inlineRotation, _woxFloatPoint at, float tolerance) const {
    // Readers part words where a tenth of the size stays clear; a little more keeps them apart, and the words near
    // their places.
    constexpr float kClearGap = 1.25f;
    if (!wordEnd_ || tolerance < 0 || wordEnd_->inlineDegrees != static_cast<int16_t>(inlineRotation)) return 0;
    const WordEnd& end = *wordEnd_;
    _woxFloatPoint carried = at;
    advance(inlineRotation, end.shift, carried.x, carried.y);
    const float across = inlineRotation % 180 == 0 ? carried.y - end.next.y : carried.x - end.next.x;
    if (std::abs(across) > end.tolerance) return 0;
    if (isWhereTheWordGoesOn(inlineRotation, carried, end)) return end.shift;
    const float gap = aheadOf(inlineRotation, carried, end.next);
    if (gap <= end.tolerance) return 0;
    const float clear = aheadOf(inlineRotation, at, end.printed);
    const float wanted = std::min(gap, kClearGap * end.tolerance);
    // The placement drops the fraction of a unit.
    constexpr float kWholeUnit = 1;
    return clear < wanted ? wanted - clear + kWholeUnit : 0;
}

const std::string& woxAFPTextWriter::standardFaceOf(woxAFPFont& font) {
    static const std::string kUnknown;
    const char* name = font.getCodedFontName() ? font.getCodedFontName() : font.getCharacterSetName();
    // A Type 3 font goes out with its own glyphs and widths.
    if (isNullOrEmpty(name) || woxAFPFontResources::ownCodePageOfType3(font)) return kUnknown;
    const auto [known, added] = standardFaces_.try_emplace(name);
    if (added) {
        woxAFPFont named(font.getCharacterSetName(), nullptr);
        named.setCodedFontName(font.getCodedFontName());
        woxAFPFont::fillAttrUsingName(&named, ini_);
        const std::string_view typeface = orEmpty(named.getAfpFontName());
        if (std::ranges::find(kStandardTypefaces, typeface) != std::end(kStandardTypefaces)) {
            named.setFontTypeFaceName(named.getAfpFontName());
            known->second = woxPDFFonts::standardFontFor(&named);
        }
    }
    return known->second;
}

float woxAFPTextWriter::wordTolerance(float points) const {
    // A tenth of the font's size, far below the narrowest space.
    constexpr float kOfTheSize = 0.1f, kPointsPerInch = 72;
    return kOfTheSize * points * static_cast<float>(context_.page.resolution) / kPointsPerInch;
}

void woxAFPTextWriter::collectWarnings(const wox::Drawable& item) {
    if (fontLog_ && item.getWarnings()) fontLog_->append(item.getWarnings());
}

void woxAFPTextWriter::addText(wox::afp::Text* text) {
    wordEnd_.reset();
    try {
        context_.afpPage->addText(text);
    } catch (wox::Error* caught) {
        std::unique_ptr<wox::Error> error(caught);
        context_.dropPageAndThrow(error->getErrorMsg());
    }
}

int woxAFPTextWriter::writeTextObject(woxTextObject* text) {
    if (!text) return 0;
    if (context_.isRasterized() || text->hasTobeRasterized()) {
        if (log_.wants(LogFlag::Font)) context_.visitor.logTextObject(text);
        return 0;
    }
    if (!context_.afpPage) return 0;
    woxAFPFont* font = takeFontOf(*text);
    if (!font) return 0;
    if (context_.visitor.isTextSuppresed(text) || text->getTextLen() == 0) return 0;
    const TextFidelity fidelity = ini_.getTextPresentationFidelity();
    wox::ResFont* carried = font->isDataObject() ? fonts_.carriedDataObjectFont(*font, text->getMappedFont()) : nullptr;
    // Only the writer of the input's own runs writes one without a font of the output.
    if (!(fidelity == TextFidelity::OChar && text->isSFObject()) && !carried && !fonts_.getAFPResFont(font, *text)) {
        reportUnwrittenText(*font, kNoOutputFont);
        return 0;
    }
    if (font->isDataObject() && !carried) reportReplacedFont(*font);
    if (fontLog_) fontLog_->clear();
    context_.drawsText(*text);
    writeByFidelity(*text, *font, fidelity, carried);
    unnamedFont_ = !font->getCodedFontName() && !font->getCharacterSetName() && !font->getCodePageName();
    if (unnamedFont_ && log_.wants(LogFlag::Font)) logInputFontDetails(log_, text, text->getMappedFont(), font);
    logRun(*text, *font);
    if (log_.wants(LogFlag::OutputWarnings) && fontLog_ && !fontLog_->empty()) log_.log("\n  %s", fontLog_->c_str());
    return 0;
}

// The font of the run, which takes the names of its AFP resources at the run's size and the code page of the run's
// mapping.
woxAFPFont* woxAFPTextWriter::takeFontOf(woxTextObject& text) {
    woxAFPFont* font = text.getAfpFont();
    if (!font && text.getMappedFont()) {
        font = dynamic_cast<woxAFPFont*>(text.getMappedFont()->getMappedRes());
        if (font) text.setAfpFont(font);
    }
    if (!font) return nullptr;
    context_.visitor.assertTextForOutline(&text, font);
    if (tagWOX_PHYSICAL_FONT_FILE_NAME* entry = woxAFPFontResources::physicalEntryOf(*font)) {
        if (entry->codedFontName) font->setCodedFontName(entry->codedFontName.get());
        if (entry->characterSetName) font->setCharacterSetName(entry->characterSetName.get());
        if (entry->codePageName) font->setCodePageName(entry->codePageName.get());
        if (entry->codePage) font->setMappedCodePage(entry->codePage);
    }
    fonts_.useCodePageOfMapping(*font, text.getMappedFont());
    return font;
}

// A run of AFP input turned by a quarter has its absolute flags the other way round, for the time it is written; one
// that reads the other way along its axes, the axes that it reads by.
void woxAFPTextWriter::writeByFidelity(woxTextObject& text, woxAFPFont& font, TextFidelity fidelity,
                                       wox::ResFont* carried) {
    const woxReadingAxes axes(text);
    const bool swapFlags = context_.pageKind == woxPage::Type::Ptoca && !text.isSFObject() &&
                           (text.getIAxisRot() == 90 || text.getIAxisRot() == 270);
    const auto swap = [&] {
        const bool inlineAbsolute = text.isIAbsolute();
        text.setIAbsolute(text.isBAbsolute());
        text.setBAbsolute(inlineAbsolute);
    };
    if (swapFlags) swap();
    try {
        if (carried) {
            writeCarriedFontRun(text, *carried);
        } else {
            writeInOutputFont(text, font, fidelity);
        }
    } catch (...) {
        if (swapFlags) swap();
        throw;
    }
    if (swapFlags) swap();
}

void woxAFPTextWriter::writeInOutputFont(woxTextObject& text, woxAFPFont& font, TextFidelity fidelity) {
    switch (fidelity) {
    case TextFidelity::OChar:
        if (text.isSFObject()) {
            writeSFTextObject(&text);
        } else if (usableHeader(headerOf(font))) {
            writeTextObjectWithWidthInfo(&text);
        } else {
            writeRegularTextObject(&text);
        }
        break;
    case TextFidelity::Text: writeTextObject(&text, &font, nullptr); break;
    default: writeTextObject(&text, &font, headerOf(font)); break;
    }
}

woxAFPFont* woxAFPTextWriter::characterSetResourceOf(const woxTextObject& text, woxAFPFont& font) const {
    if (!font.getCodedFontName()) return &font;
    woxGlobalRes* registry = woxGlobalDSPool::getSingleton()->getGlobalRes();
    if (!registry) return nullptr;
    const char* name = font.getCharacterSetName();
    woxRes* found = nullptr;
    if (font.isSFResource() || text.isSFObject()) {
        found = registry->getResourceFromSFGlobalList(name, woxRes::ResType::Font);
        if (!found) found = registry->getResourceFromSFDocumentList(name, woxRes::ResType::Font);
    } else {
        found = registry->get(name, woxRes::ResType::Font);
    }
    return dynamic_cast<woxAFPFont*>(found);
}

void woxAFPTextWriter::logRun(woxTextObject& text, woxAFPFont& font) {
    if (!log_.wants(LogFlag::Font)) return;
    const int id = text.getCodedFontLocalId() ? text.getCodedFontLocalId()
                                              : (text.getMappedFont() ? text.getMappedFont()->getLocalID() : 0);
    const bool changed = text.isSFObject() ? &font != lastLoggedFont_ : id != lastLoggedFontId_;
    if (changed) {
        lastLoggedFontId_ = id;
        lastLoggedFont_ = &font;
        noteOutputFont(text, font);
        context_.visitor.logFontDetails(&text, text.getMappedFont(), &font, true);
    }
    const float s = context_.scaleOf(text);
    log_.log("\n  @(%d,%d)>%s<", static_cast<int>(text.getAbsoluteXPos() * s),
             static_cast<int>(text.getAbsoluteYPos() * s), wox::orNullText(text.getText()));
}

// What the font log tells of the output: the coded font that the run is written in, and whether its character set
// is one of outlines.
void woxAFPTextWriter::noteOutputFont(woxTextObject& text, woxAFPFont& font) {
    woxAFPFont* characterSet = characterSetResourceOf(text, font);
    tagCODEPAGE_USEDCHAR* record =
        characterSet ? context_.visitor.getCodePageUsedCharObj(&text, characterSet, false) : nullptr;
    tagWOX_PHYSICAL_FONT_FILE_NAME* entry = woxAFPFontResources::physicalEntryOf(font);
    const wox::Ref<wox::ResFont>* made =
        entry ? woxAFPFontResources::outputFontIn(*entry, font.getCodePageName()) : nullptr;
    const wox::ResFont* out = made ? made->get() : nullptr;
    if (unnamedFont_ && out) {
        font.setCharacterSetName(out->getCharacterSetName());
        font.setCodePageName(out->getCodePageName());
    }
    if (!record) return;
    const char* characterSetName = font.getCharacterSetName();
    const bool outline = characterSetName && std::strlen(characterSetName) > 1 &&
                         (characterSetName[1] == 'Z' || characterSetName[1] == 'z');
    record->outputFontType = outline ? WOX_OP_FONT_TYPE::Type1 : WOX_OP_FONT_TYPE::Raster;
    const char* codedFont = out ? out->getCodedFontName() : nullptr;
    record->outputFontName = codedFont ? codedFont : "null";
    if (text.isSFObject()) record->outputFontFileName = codedFont ? codedFont : "(null)";
}

void woxAFPTextWriter::logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented,
                                      int fontHeight) {
    if (!unnamedFont_) logInputFontDetails(log_, text, mappedFont, font);
    if (!presented) return;
    woxAFPFont* characterSet = text && font ? characterSetResourceOf(*text, *font) : nullptr;
    tagCODEPAGE_USEDCHAR* record = nullptr;
    if (characterSet && unnamedFont_) {
        // The record of a font without names is kept under none.
        const std::string characterSetName = orEmpty(characterSet->getCharacterSetName());
        const std::string codePageName = orEmpty(characterSet->getCodePageName());
        characterSet->setCharacterSetName(nullptr);
        characterSet->setCodePageName(nullptr);
        record = context_.visitor.getCodePageUsedCharObj(text, characterSet, false);
        characterSet->setCharacterSetName(characterSetName.empty() ? nullptr : characterSetName.c_str());
        characterSet->setCodePageName(codePageName.empty() ? nullptr : codePageName.c_str());
    } else if (characterSet) {
        record = context_.visitor.getCodePageUsedCharObj(text, characterSet, false);
    }
    const char* fallback = font ? nullptr : "Helvetica";
    logOutputFontDetails(log_, ini_, text, mappedFont, font,
                         {fontHeight, fallback, fallback, context_.visitor.getVisitorType()}, record);
}

void woxAFPTextWriter::writeTextObject(woxTextObject* text, woxAFPFont* font, const de::tarn::ips::FontHeader* header) {
    header = usableHeader(header);
    const std::string data = getEBCDIC(*text);
    if (data.empty() || context_.visitor.isTextNULL(text, text->getText(), text->getTextLen())) return;
    wox::ResFont* resFont = fonts_.getAFPResFont(font, *text);
    if (!resFont) return;

    auto out = wox::make<wox::afp::Text>();
    out->setIOrientationDegrees(static_cast<int16_t>(text->getIAxisRot()));
    out->setBOrientationDegrees(static_cast<int16_t>(text->getBAxisRot()));
    out->setFont(resFont);
    out->setEBCDICData(true);
    setTextColor(*text, *out);
    out->setUnderScore(text->getUnderScore());
    out->setOverStrike(text->getOverStrike());
    out->setOverStrikeCharacter(text->getOverStrikeCharacter());
    if (header) {
        writeTextByCharacter(*text, *font, *header, *out, data);
    } else {
        writeTextAsOne(*text, *font, *out, data);
    }
}

void woxAFPTextWriter::writeTextAsOne(const woxTextObject& text, const woxAFPFont& font, wox::afp::Text& out,
                                      const std::string& data) {
    const size_t count = characterCount(text, data.size(), isIdentity(font));
    writeWholeRun(text, out, std::string_view(data).substr(0, std::min(data.size(), Spelling(text).begin(count))));
}

void woxAFPTextWriter::writeWholeRun(const woxTextObject& text, wox::afp::Text& out, std::string_view data) {
    const float s = context_.scaleOf(text);
    const auto x0 = static_cast<float>(woxUtils::round(text.getAbsoluteXPos() * s));
    const auto y0 = static_cast<float>(woxUtils::round(text.getAbsoluteYPos() * s));
    const float v = spaceIncrementOf(text, s);
    const float c = text.getInterCharacterIncrement() * s;
    const auto length = saturatingCast<uint16_t>(data.size());
    out.setText(data.data(), length);
    out.setLength(length);
    out.setXPositionIsAbsolute(text.isIAbsolute());
    out.setYPositionIsAbsolute(text.isBAbsolute());
    out.setXPositionIsRelative(text.isIRelative());
    out.setYPositionIsRelative(text.isBRelative());
    out.setRelXPosition(saturatingCast<int16_t>(static_cast<float>(text.getRelativeXPos()) * s));
    out.setRelYPosition(saturatingCast<int16_t>(static_cast<float>(text.getRelativeYPos()) * s));
    const auto [x, y] =
        placed(text.getIAxisRot(), text.getBAxisRot(), x0, y0, context_.page.width, context_.page.height);
    out.setAbsXPosition(x);
    out.setAbsYPosition(y);
    setAdjustment(out, c);
    if (v != 0) out.setVariableSpaceIncrement(asSpaceIncrement(v));
    addText(&out);
    collectWarnings(out);
}

// The run's font is the input's own, so the printer sets each character by the widths that placed it in the input:
// the run goes out whole, in its bytes as they came, in the encoding that the font's mapping names.
void woxAFPTextWriter::writeCarriedFontRun(const woxTextObject& text, wox::ResFont& font) {
    const std::string_view data = asText(text.getOrgBytes());
    if (data.empty()) return;
    auto out = wox::make<wox::afp::Text>();
    out->setIOrientationDegrees(static_cast<int16_t>(text.getIAxisRot()));
    out->setBOrientationDegrees(static_cast<int16_t>(text.getBAxisRot()));
    out->setFont(&font);
    out->setEBCDICData(true);
    setTextColor(text, *out);
    out->setUnderScore(text.getUnderScore());
    out->setOverStrike(text.getOverStrike());
    out->setOverStrikeCharacter(text.getOverStrikeCharacter());
    writeWholeRun(text, *out, data);
}

// The characters of a word go out in one text, which keeps the increment between them only where it is positive.
void woxAFPTextWriter::writeTextByCharacter(const woxTextObject& text, woxAFPFont& font,
                                            const de::tarn::ips::FontHeader& header, wox::afp::Text& out,
                                            const std::string& data) {
    const float s = context_.scaleOf(text);
    const auto rx = saturatingCast<int16_t>(static_cast<float>(text.getRelativeXPos()) * s);
    const auto ry = saturatingCast<int16_t>(static_cast<float>(text.getRelativeYPos()) * s);
    float x = static_cast<float>(woxUtils::round(text.getAbsoluteXPos() * s)) + (text.isIRelative() ? rx : 0);
    float y = static_cast<float>(woxUtils::round(text.getAbsoluteYPos() * s)) + (text.isBRelative() ? ry : 0);
    const float v = spaceIncrementOf(text, s);
    const float c = text.getInterCharacterIncrement() * s;
    const float p = woxAFPFontResources::pointSizeOf(font);
    const bool identity = isIdentity(font);
    const bool byInputCodes = measuresByInputCodes(text, equalsIgnoringCase(orEmpty(font.getEncoding()), "Built-in"));
    const Spelling spelling(text);
    const std::string_view source(orEmpty(text.getOrgText()), text.getOrgBytes().size());
    const std::string_view textBytes = presentedText(text, spelling);
    out.setXPositionIsAbsolute(true);
    out.setYPositionIsAbsolute(true);
    if (c > 0) out.setInterCharacterIncrement(saturatingCast<int16_t>(woxUtils::round(c)));
    const float tolerance = c < 0 ? -1 : wordTolerance(p);
    const std::string& face = standardFaceOf(font);
    bool warned = false;
    const auto put = [&](const char* byte, float atX, float atY, float distance) {
        out.setText(byte, 1);
        out.setLength(1);
        const auto [px, py] = placedByInline(text.getIAxisRot(), atX, atY, context_.page.width, context_.page.height);
        out.setAbsXPosition(px);
        out.setAbsYPosition(py);
        putInWord(out, {atX, atY}, pastCharacter(text.getIAxisRot(), atX, atY, distance),
                  printedDistance(face, presentedCode(textBytes, data, byte), p, context_.page.resolution, c, distance),
                  tolerance);
        if (!warned && out.getWarnings()) {
            collectWarnings(out);
            warned = true;
        }
    };
    for (size_t i = 0, count = characterCount(text, data.size(), identity); i < count; ++i) {
        const size_t at = spelling.begin(i), letters = spelling.size(i);
        if (at + letters > data.size()) break;
        const bool fromSource = byInputCodes || letters > 1;
        const int code = characterCode(textBytes, source, i, at, fromSource, identity);
        const float w = advanceOf(header, code, face, presentedCode(textBytes, data, &data[at]), text);
        if (at < textBytes.size() && static_cast<uint8_t>(textBytes[at]) == kSpace) {
            wordEnd_.reset();
            advance(text.getIAxisRot(), v != 0 ? v + c : w * p * s + c, x, y);
            continue;
        }
        putCharacter(put, &data[at], textBytes.substr(std::min(at, textBytes.size()), letters), letters, header,
                     identity, w * s * p, text.getIAxisRot(), c, x, y);
    }
}

void woxAFPTextWriter::writeSFTextObject(woxTextObject* text) {
    const std::string data = getEBCDIC(*text);
    if (data.empty()) return;
    const wox::Placement placement = startOf(*text, context_.scaleOf(*text), context_.page.width, context_.page.height);
    auto out = wox::make<wox::afp::Text>(data.data(), static_cast<uint16_t>(data.size()), placement, axesOf(*text));
    out->setEBCDICData(true);
    setTextColor(*text, *out);
    if (wox::ResFont* font = fonts_.getAFPResFont(text->getAfpFont())) out->setFont(font);
    addText(out);
    collectWarnings(*out);
}

void woxAFPTextWriter::writeRegularTextObject(woxTextObject* text) {
    const std::string data = getEBCDIC(*text);
    wox::ResFont* font = fonts_.getAFPResFont(text->getAfpFont(), *text);
    if (data.empty() || !font) return;
    const float s = context_.scaleOf(*text);
    const wox::Placement start = startOf(*text, s, context_.page.width, context_.page.height);
    const float c = text->getInterCharacterIncrement() * s;
    if (c == 0) {
        auto out = regularText(*text, *font, data.data(), data.size(), &start);
        addText(out);
        collectWarnings(*out);
        return;
    }
    // Each character is a text of its own, moved on by the increment; the fractions of a unit carry over.
    float carried = 0;
    bool warned = false;
    for (size_t i = 0; i < data.size(); ++i) {
        auto out = regularText(*text, *font, &data[i], 1, i == 0 ? &start : nullptr);
        if (i > 0) {
            auto move = saturatingCast<int16_t>(std::trunc(c));
            if (c > 0) {
                carried += c - std::trunc(c);
                if (carried > 0.8f) {
                    ++move;
                    if (carried > 1.0f) carried -= 1.0f;
                }
            }
            if (move != 0) {
                out->setXPositionIsRelative(true);
                out->setRelXPosition(move);
            }
        }
        addText(out);
        if (!warned && out->getWarnings()) {
            collectWarnings(*out);
            warned = true;
        }
    }
}

wox::Ref<wox::afp::Text> woxAFPTextWriter::regularText(const woxTextObject& text, wox::ResFont& font, const char* bytes,
                                                       size_t length, const wox::Placement* start) {
    const float s = context_.scaleOf(text);
    auto out = wox::make<wox::afp::Text>(bytes, static_cast<uint16_t>(length), start ? *start : wox::Placement{},
                                         axesOf(text));
    if (start) {
        out->setRelXPosition(saturatingCast<int16_t>(static_cast<float>(text.getRelativeXPos()) * s));
        out->setRelYPosition(saturatingCast<int16_t>(static_cast<float>(text.getRelativeYPos()) * s));
    }
    out->setVariableSpaceIncrement(asSpaceIncrement(spaceIncrementOf(text, s)));
    out->setUnderScore(text.getUnderScore());
    out->setOverStrike(text.getOverStrike());
    out->setOverStrikeCharacter(text.getOverStrikeCharacter());
    setTextColor(text, *out);
    out->setEBCDICData(true);
    out->setFont(&font);
    return out;
}

void woxAFPTextWriter::writeTextObjectWithWidthInfo(woxTextObject* text) {
    woxAFPFont* font = text->getAfpFont();
    const de::tarn::ips::FontHeader* header = font ? usableHeader(headerOf(*font)) : nullptr;
    const std::string data = getEBCDIC(*text);
    wox::ResFont* resFont = fonts_.getAFPResFont(font, *text);
    if (data.empty() || !header || !resFont) return;
    const float s = context_.scaleOf(*text);
    float x = text->getAbsoluteXPos() * s + (text->isIRelative() ? static_cast<float>(text->getRelativeXPos()) * s : 0);
    float y = text->getAbsoluteYPos() * s + (text->isBRelative() ? static_cast<float>(text->getRelativeYPos()) * s : 0);
    const float v = spaceIncrementOf(*text, s);
    const float c = text->getInterCharacterIncrement() * s;
    const float p = woxAFPFontResources::pointSizeOf(*font);
    const bool identity = isIdentity(*font);
    const bool byInputCodes = measuresByInputCodes(*text, equalsIgnoringCase(orEmpty(font->getEncoding()), "Built-in"));
    const std::string_view source(orEmpty(text->getOrgText()), text->getOrgBytes().size());
    const Spelling spelling(*text);
    const std::string_view textBytes = presentedText(*text, spelling);
    const size_t count = characterCount(*text, data.size(), identity);
    const float tolerance = c < 0 ? -1 : wordTolerance(p);
    const std::string& face = standardFaceOf(*font);
    const auto put = [&](const char* byte, float atX, float atY, float distance) {
        const auto [px, py] = placedByInline(text->getIAxisRot(), atX, atY, context_.page.width, context_.page.height);
        const wox::Placement placement{.x = px, .y = py, .xAbsolute = true, .yAbsolute = true};
        auto out = wox::make<wox::afp::Text>(byte, uint16_t{1}, placement, axesOf(*text));
        out->setUnderScore(text->getUnderScore());
        out->setOverStrike(text->getOverStrike());
        out->setOverStrikeCharacter(text->getOverStrikeCharacter());
        setTextColor(*text, *out);
        out->setEBCDICData(true);
        out->setFont(resFont);
        if (c > 0) out->setInterCharacterIncrement(saturatingCast<int16_t>(woxUtils::round(c)));
        putInWord(*out, {atX, atY}, pastCharacter(text->getIAxisRot(), atX, atY, distance),
                  printedDistance(face, presentedCode(textBytes, data, byte), p, context_.page.resolution, c, distance),
                  tolerance);
        collectWarnings(*out);
    };
    for (size_t i = 0; i < count; ++i) {
        const size_t at = spelling.begin(i), letters = spelling.size(i);
        if (at + letters > data.size()) break;
        const bool space = at < textBytes.size() && static_cast<uint8_t>(textBytes[at]) == kSpace;
        const bool fromSource = byInputCodes || letters > 1;
        const int code = characterCode(textBytes, source, i, at, fromSource, identity);
        const float w = advanceOf(*header, code, face, presentedCode(textBytes, data, &data[at]), *text);
        if (space) {
            wordEnd_.reset();
            // Of two-byte codes only the space itself takes the word spacing.
            const bool spacing = v != 0 && (!identity || code == kSpace);
            advance(text->getIAxisRot(), spacing ? v + c : w * s * p + c, x, y);
            continue;
        }
        putCharacter(put, &data[at], textBytes.substr(std::min(at, textBytes.size()), letters), letters, *header,
                     identity, w * s * p, text->getIAxisRot(), c, x, y);
    }
}
