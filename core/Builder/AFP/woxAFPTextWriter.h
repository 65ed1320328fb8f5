#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/Base/Config/woxIniFlags.h"
#include "core/Base/woxGeometry.h"
#include "deplibs/wox/libafp/General/Object.h"
#include "deplibs/wox/libafp/Neutral/Drawable.h"

class woxAFPColors;
class woxAFPFont;
class woxAFPFontResources;
class woxCodePage;
class woxIni;
class woxLogStream;
class woxMappedRes;
class woxTextObject;
struct woxAFPPageContext;

namespace de::tarn::ips {
class FontHeader;
}

namespace wox {
class ResFont;
}

namespace wox::afp {
class Text;
}

/// Writes the text runs of the pages of one AFP print file, in EBCDIC through the code pages of their output fonts,
/// and tells the font log what they were written in.
///
/// By the text fidelity a run goes out as one text, or character by character where the font gives widths; then the
/// characters of a word go out in one text, so that a reader that sets other faces keeps the word whole. A run in a
/// font without AFP resources is not written, and counted so.
class woxAFPTextWriter {
public:
    woxAFPTextWriter(woxAFPPageContext& context, woxAFPColors& colors, woxAFPFontResources& fonts);
    ~woxAFPTextWriter();

    int writeTextObject(woxTextObject* text);
    /// `fontHeight` is the height of the font in force, for the font log.
    void logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented,
                        int fontHeight);
    /// A TrueType font of an object container, which the output cannot carry, stands in the output for another:
    /// told once for each font, and counted among what the input's pages lose.
    void reportReplacedFont(woxAFPFont& font);

private:
    woxAFPFont* takeFontOf(woxTextObject& text);
    /// A run in a font that the output carries, `carried`, is written as it came; any other in a font of the output.
    void writeByFidelity(woxTextObject& text, woxAFPFont& font, TextFidelity fidelity, wox::ResFont* carried);
    void writeInOutputFont(woxTextObject& text, woxAFPFont& font, TextFidelity fidelity);
    void writeCarriedFontRun(const woxTextObject& text, wox::ResFont& font);
    /// The data as one text at the run's place, with the run's moves and increments.
    void writeWholeRun(const woxTextObject& text, wox::afp::Text& out, std::string_view data);
    void writeTextObject(woxTextObject* text, woxAFPFont* font, const de::tarn::ips::FontHeader* header);
    void writeTextAsOne(const woxTextObject& text, const woxAFPFont& font, wox::afp::Text& out,
                        const std::string& data);
    void writeTextByCharacter(const woxTextObject& text, woxAFPFont& font, const de::tarn::ips::FontHeader& header,
                              wox::afp::Text& out, const std::string& data);
    void writeSFTextObject(woxTextObject* text);
    void writeRegularTextObject(woxTextObject* text);
    /// A text of the regular writer; `start` places the first of a run.
    wox::Ref<wox::afp::Text> regularText(const woxTextObject& text, wox::ResFont& font, const char* bytes,
                                         size_t length, const wox::Placement* start);
    void writeTextObjectWithWidthInfo(woxTextObject* text);
    void setTextColor(const woxTextObject& text, wox::afp::Text& out);
    /// The run in EBCDIC through the font's code page; empty when there is none.
    std::string getEBCDIC(const woxTextObject& text);
    /// The name under which the output maps the font's code page.
    const char* outputCodePageName(const woxAFPFont& font, const woxCodePage& codePage) const;
    /// The output lacks a text run: counted for the run's status, and told once for each font and reason.
    void reportUnwrittenText(const woxAFPFont& font, const char* reason);
    static constexpr const char* kNoOutputFont = "the font has no AFP resources at its size";
    static constexpr const char* kNoCodePage = "the font has no code page for its Unicode text";
    void addText(wox::afp::Text* text);
    /// Adds one character at `at`, before placement on the page, to the word of the character before it where it
    /// follows that one within the tolerance and the printer's pen does not run past it; `next` is where a following
    /// character would follow it, and `printed` how far the printer moves its pen on past it.
    void putInWord(wox::afp::Text& character, _woxFloatPoint at, _woxFloatPoint next, float printed, float tolerance);
    /// The standard PDF font whose widths the output font has by the naming of AFP fonts ("Helvetica" for CZH200);
    /// empty where its name tells none.
    const std::string& standardFaceOf(woxAFPFont& font);
    /// How far in output units a character may stand from where the one before it ends and be of its word.
    float wordTolerance(float points) const;
    void collectWarnings(const wox::Drawable& item);
    void logRun(woxTextObject& text, woxAFPFont& font);
    void noteOutputFont(woxTextObject& text, woxAFPFont& font);
    /// The font that holds the used characters of the run's character set.
    woxAFPFont* characterSetResourceOf(const woxTextObject& text, woxAFPFont& font) const;

    woxAFPPageContext& context_;
    woxAFPColors& colors_;
    woxAFPFontResources& fonts_;
    woxIni& ini_;
    woxLogStream& log_;
    bool unnamedFont_ = false;
    std::unique_ptr<std::string> fontLog_;
    woxAFPFont* lastLoggedFont_ = nullptr;
    int lastLoggedFontId_ = -1;
    /// The last character that the writers of single characters put, and where its word goes on.
    struct WordEnd {
        /// Held, so that a word goes on in a font of another run that prints alike.
        wox::Ref<wox::ResFont> font;
        float fontSize = 0;
        wox::Drawable::ColorSpace colorSpace{};
        long color = 0;
        int16_t inlineDegrees = 0, baselineDegrees = 0;
        uint8_t underscore = 0, overstrike = 0;
        uint16_t overstrikeCharacter = 0;
        int16_t increment = 0;
        _woxFloatPoint next{};
        _woxFloatPoint printed{};  ///< Where the printer's pen stands after the character.
        float tolerance = 0;
        float shift = 0;  ///< How far the word stands on from its place in the input.
    };
    std::optional<WordEnd> wordEnd_;
    static bool isWhereTheWordGoesOn(uint16_t inlineRotation, _woxFloatPoint at, const WordEnd& end);
    /// How far on from its place in the input a character at `at` goes.
    float shiftOf(uint16_t inlineRotation, _woxFloatPoint at, float tolerance) const;
    /// By the coded font or character set name of an output font.
    std::unordered_map<std::string, std::string> standardFaces_;
    /// The reasons, each followed by the font's name, of the runs told of as unwritten.
    std::unordered_set<std::string> unwrittenTextTold_;
};
