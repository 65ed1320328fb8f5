#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Fonts/woxCodePageUsedChar.h"
#include "core/DataStructures/Text/woxTextChunk.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxAFPFont;
class woxCodePage;
class woxIni;
class woxMappedRes;

/// The values of the GOCA order Set Character Precision.
enum class CharacterPrecision : uint8_t { Default, String, Character, Stroke };

/// A run of text: the characters that an input placed at one position in one font.
///
/// It keeps them twice. The *read text* (`getOrgText`) is the bytes of the input, code points of the font's code page,
/// among which there may be zeros. The *text* (`getText`) is their translation for presentation and ends at its first
/// zero. Scripts change either on its own, so neither is sure to be `getTextLen()` long: `getOrgBytes()` is what is
/// really there.
///
/// Font, mapped font and code page are borrowed. The font must outlive the run. The run measures itself and records
/// its characters by the settings that its maker gave it, which must outlive it too.
class woxTextObject : public woxGraphicObject {
public:
    using Matrix = std::array<double, 6>;   ///< a, b, c, d, e, f
    using FontBox = std::array<double, 4>;  ///< x0, y0, x1, y1 in glyph space
    /// Lower left, lower right, upper right and upper left, each as x and y.
    using Corners = std::array<float, 8>;

    /// The value of an increment that presentation text has not set.
    static constexpr float kIncrementNotSet = 65535;

    explicit woxTextObject(const woxIni& settings);
    /// Presentation text, and the readable text of a bar code. `readText` is null or has `length` bytes.
    woxTextObject(const woxIni& settings, _woxFloatPoint position, woxMappedRes* font, const char* readText,
                  const char* text, uint16_t length, uint16_t iAxisRotation, uint16_t bAxisRotation, long foreColor,
                  long backColor);
    /// A GOCA character string.
    woxTextObject(const woxIni& settings, _woxFloatPoint position, woxMappedRes* font, const char* readText,
                  const char* text, uint16_t length, float cellWidth, float cellHeight, uint16_t charAngle,
                  CharacterDirection direction, CharacterPrecision precision, long foreColor, ColorMixType foreMix,
                  ColorMixType backMix);
    ~woxTextObject() override;

    void write(woxVisitor* visitor) override;
    /// Writes each chunk as if it were the whole run, going on where the output ended the one before.
    void writeChunks(woxVisitor* visitor);
    void fixAbsPosition(woxCoordinateSystem& coordinates) override;
    /// Stores nothing without a font. Raises E232 for a run that must be rasterised and has no font file.
    void findBBox() override;
    GraphObjectType getType() const override { return GraphObjectType::Text; }
    const woxIni& settings() const { return settings_; }

    /// The relative plus the absolute position, cut to 16 bits.
    uint16_t getXPos() const;
    uint16_t getYPos() const;
    /// Whether the run is nothing but spaces. That is known only for the encodings of PDF fonts.
    bool isBlank() const;

    // ---- The characters

    const char* getText() const { return text_.get(); }
    void setText(const char* text) { text_ = text; }
    const char* getOrgText() const { return readText_.get(); }
    /// The read text, up to the text length.
    woxByteSpan getOrgBytes() const { return asBytes(readText_.view().substr(0, length_)); }
    /// Copies exactly `getTextLen()` bytes, so the length is set first.
    void setOrgText(const char* bytes);
    /// Copies the bytes that are there and leaves the length alone.
    void setOrgBytes(woxByteSpan bytes) { readText_ = std::string(asText(bytes)); }
    uint16_t getTextLen() const { return length_; }
    void setTextLen(uint16_t length) { length_ = length; }
    /// Bytes per code point of the read text: 1 or 2.
    uint8_t getCodePointLength() const { return codePointLength_; }
    void setCodePointLength(uint8_t length) { codePointLength_ = length; }

    /// Empty for a run without Unicode text.
    std::span<const int> getUnicodeText() const {
        return {unicode_.data(), std::min<size_t>(unicode_.size(), getUnicodeTextLen())};
    }
    /// Drops the letters.
    void setUnicodeText(std::span<const int> codePoints);
    void setUnicodeText(std::vector<int>&& codePoints);
    uint16_t getUnicodeTextLen() const { return unicodeLength_; }
    void setUnicodeTextLen(int length) { unicodeLength_ = static_cast<uint16_t>(length); }
    /// The letters of character `index` of the Unicode text where it is a ligature of PDF input, which outputs
    /// without a glyph for it spell out. Empty for any other character.
    std::u32string_view getLetters(size_t index) const {
        return index < pdf().letters.size() ? std::u32string_view(pdf().letters[index]) : std::u32string_view();
    }
    bool hasLetters() const { return !pdf().letters.empty(); }
    /// The Unicode text with the letters of each ligature in its place, as outputs without its glyph write it.
    std::vector<int> getSpelledUnicodeText() const;
    /// One entry for each character of the Unicode text, or none at all.
    void setLetters(std::vector<std::u32string> letters) { editPDF().letters = std::move(letters); }
    /// The glyph ids of a run in a CID-keyed PDF font, one for each character.
    std::span<const unsigned> getCIDs() const { return pdf().cids; }
    void setCIDs(std::span<const unsigned> ids) { editPDF().cids = std::vector(ids.begin(), ids.end()); }

    /// Empty unless the run is in a CID-keyed AFP font.
    const std::vector<_zul_text_chunk>& getTextChunks() const { return chunks_; }
    void setTextChunks(std::vector<_zul_text_chunk> chunks) { chunks_ = std::move(chunks); }
    /// That of the chunk being written, else `kWholeFont`.
    int getFontSubsetId() const { return fontSubsetId_; }
    void setFontSubsetId(int id) { fontSubsetId_ = id; }

    /// Whether a script replaced the text, or the read text.
    bool getAsciiTextChange() const { return textChanged_; }
    void setAsciiTextChange(bool changed) { textChanged_ = changed; }
    bool getOrgTextChange() const { return readTextChanged_; }
    void setOrgTextChange(bool changed) { readTextChanged_ = changed; }

    /// The name by which line data finds the run again.
    const char* getId() const { return id_.get(); }
    void setId(const char* id) { id_ = id; }
    bool getClipAreaObj() const { return inClipArea_; }
    void setClipAreaObj(bool inClipArea) { inClipArea_ = inClipArea; }

    // ---- The font. Sizes are in tenths of a point.

    woxAFPFont* getAfpFont() const { return font_; }
    /// Whoever gives a run a script's font adds one to its reference count, which the destructor takes off again.
    void setAfpFont(woxAFPFont* font) { font_ = font; }
    woxMappedRes* getMappedFont() const { return mappedFont_; }
    void setMappedFont(woxMappedRes* font) { mappedFont_ = font; }
    /// The local id that selected the font, for a run without a mapped font.
    uint8_t getCodedFontLocalId() const { return codedFontLocalId_; }
    void setCodedFontLocalId(uint8_t id) { codedFontLocalId_ = id; }
    const char* getCodePageName() const { return codePageName_.get(); }
    void setCodePageName(const char* name) { codePageName_ = name; }
    woxCodePage* getLPDCodePage() const { return lineDataCodePage_; }
    void setLPDCodePage(woxCodePage* codePage) { lineDataCodePage_ = codePage; }
    int getCurrentFontWidth() const { return fontWidth_; }
    void setCurrentFontWidth(int width) { fontWidth_ = width; }
    int getCurrentFontHeight() const { return fontHeight_; }
    void setCurrentFontHeight(int height) { fontHeight_ = height; }
    uint16_t getCharRotation() const { return charRotation_; }
    void setCharRotation(uint16_t degrees) { charRotation_ = degrees; }

    // ---- Presentation text. Increments are in the object's units.

    float getVariableSpaceIncrement() const { return spaceIncrement_; }
    void setVariableSpaceIncrement(float increment) { spaceIncrement_ = increment; }
    float getInterCharacterIncrement() const { return characterIncrement_; }
    void setInterCharacterIncrement(float increment) { characterIncrement_ = increment; }
    uint8_t getInterCharIncrementDirection() const { return characterIncrementDirection_; }
    void setInterCharIncrementDirection(uint8_t direction) { characterIncrementDirection_ = direction; }
    uint8_t getUnderScore() const { return underscore_; }
    void setUnderScore(uint8_t setting) { underscore_ = setting; }
    uint8_t getOverStrike() const { return overstrike_; }
    void setOverStrike(uint8_t setting) { overstrike_ = setting; }
    uint16_t getOverStrikeCharacter() const { return overstrikeCharacter_; }
    void setOverStrikeCharacter(uint16_t codePoint) { overstrikeCharacter_ = codePoint; }

    // ---- GOCA character strings

    float getCellWidth() const { return cellWidth_; }
    float getCellHeight() const { return cellHeight_; }
    uint16_t getCharAngle() const { return charAngle_; }
    CharacterDirection getCharDirection() const { return charDirection_; }
    CharacterPrecision getCharPrecision() const { return charPrecision_; }

    // ---- PDF input. A matrix that was never set is all -1.

    bool isUsesCustomEnc() const { return customEncoding_; }
    void setUsesCustomEnc(bool custom) { customEncoding_ = custom; }
    bool doesGlyphNamesExist() const { return glyphNamesExist_; }
    void setGlyphNamesExist(bool exist) { glyphNamesExist_ = exist; }
    float getHScaleFactor() const { return horizontalScale_; }
    void setHScaleFactor(float factor) { horizontalScale_ = factor; }
    double getFontSize() const { return pdf().fontSize; }
    void setFontSize(double size) { editPDF().fontSize = size; }
    /// The size in points at which PDF input draws the run, as finely as the input gives it, where the height holds
    /// it rounded to tenths; 0 for other text.
    double getInputPointSize() const { return pdf().pointSize; }
    void setInputPointSize(double size) { editPDF().pointSize = size; }
    const Matrix& getCTM() const { return pdf().ctm; }
    void setCTM(std::span<const double, 6> matrix) { std::ranges::copy(matrix, editPDF().ctm.begin()); }
    const Matrix& getTextMatrix() const { return pdf().textMatrix; }
    void setTextMatrix(std::span<const double, 6> matrix) { std::ranges::copy(matrix, editPDF().textMatrix.begin()); }
    const Matrix& getFontMatrix() const { return pdf().fontMatrix; }
    void setFontMatrix(std::span<const double, 6> matrix) { std::ranges::copy(matrix, editPDF().fontMatrix.begin()); }
    /// Whether the matrices of a run of PDF input mirror its glyphs. The page's own matrix turns its y axis
    /// downwards, so upright glyphs have a negative determinant from glyph space to the page, mirrored ones a
    /// positive one; text without these matrices is upright. The font matrix counts for Type 3 fonts alone.
    bool mirrorsGlyphs() const;
    /// Whether a run is set backwards, as a negative horizontal scale sets it, in glyphs that its matrices mirror as
    /// well: mirrored twice, they stand upright, turned half a turn from the run's axes, and read the other way along
    /// them. Forms set their labels so, and readers show them upright.
    bool readsTheOtherWay() const { return getHScaleFactor() < 0 && mirrorsGlyphs(); }
    /// Whether the glyphs come out mirrored, by the matrices or by a negative horizontal scale, but not by both.
    bool showsGlyphsMirrored() const { return (getHScaleFactor() < 0) != mirrorsGlyphs(); }
    /// The height, in tenths of a point, of the em that the run's glyphs are drawn on: the current font height, but
    /// for a Type 3 font whose glyphs the font matrix does not draw on an em of one unit of text space.
    int getDrawnFontHeight() const;
    /// The angle in degrees by which the same matrices lean the glyphs' up along the baseline, as a producer makes an
    /// oblique face of an upright one: above 0 their tops lean the way the text reads, below 0 back against it. The
    /// outputs draw the glyphs at the size of their leaning height, so the angle turns that height over. 0 for upright
    /// glyphs, text without these matrices and glyphs that the matrices flatten to a line.
    double slantOfGlyphs() const;
    const FontBox& getFontBBox() const { return pdf().fontBox; }
    void setFontBBox(std::span<const double, 4> box) { std::ranges::copy(box, editPDF().fontBox.begin()); }
    /// The font size, the matrices, the font box and the glyph ids of a run of PDF input, at once.
    void setPDFDrawing(double fontSize, std::span<const double, 6> ctm, std::span<const double, 6> textMatrix,
                       std::span<const double, 6> fontMatrix, std::span<const double, 4> fontBox,
                       std::span<const unsigned> cids);

    // ---- Recording the used characters in the font, for the outputs that embed or build it

    /// To be called whenever the run has got a font or new characters. Without a usable font it does nothing.
    void fillCodePageUsedChar();
    /// A Type 1 outline font that is drawn into page images is converted once, so its whole code page is recorded.
    void fillCodePageUsedCharForOF(woxAFPFont* font, woxCodePage* codePage);
    void fillCodePageUsedCharForCIDFont(woxAFPFont* font, woxCodePage* codePage);
    void fillCodePageUsedCharForInvalidCIDFont(woxAFPFont* font, woxCodePage* codePage);
    /// Logs the characters of the run that are drawn with the code page's default glyph.
    void checkGCGIDExists(woxAFPFont* font, woxCodePage* codePage) const;

    // ---- Measuring
    //
    // An *extent* is a box around the origin of the unrotated run, at the IPS page resolution: `min.y` is negative,
    // above the baseline. Results are 1 for measured, 0 for nothing to measure and negative for not measurable.

    /// The characters of the run, whose codes may take several bytes each.
    size_t getCharacterCount() const;
    int findBBoxForBlankText();
    /// For a font that PDF input names by a Chinese, Japanese or Korean collection without a program.
    int findBBoxOfNamedCollection();
    int findBBoxUsingType3Font();
    int findBBoxUsingAFPFont();
    /// -1 without a font file, -2 when the raster library cannot measure with it.
    int findBBoxUsingRasterLibrary(bool rasterize, bool searchExternal);
    int getBBoxUsingRasterFont(woxAFPFont* font, woxCodePage* codePage, woxByteSpan codes, _BBox* extent) const;
    /// -2 without metrics, -3 for a font and -4 for a representation that is not Type 3.
    int getBBoxUsingType3Font(woxAFPFont* font, woxCodePage* codePage, woxByteSpan codes, _BBox* extent) const;
    /// 0 when the library fails.
    int getBBoxUsingRasterLibary(const char* fontFile, Corners& corners) const;
    int getFontFilename(std::string& fileName, bool searchExternal) const;
    /// Whether the width of a measuring record holds the inter-character increments of the run already, as that of
    /// the raster-font metrics does.
    enum class Increments { Apart, Included };
    void setBBoxUsingTextPos(const _BBox* extent, Increments increments = Increments::Apart);
    /// Leaves the corners alone for a rotation outside 0 to 360.
    static void evaluateBBox(float x, float y, float width, float height, float rotation, const _BBox* extent,
                             _woxFloatPoint* topLeft, _woxFloatPoint* bottomRight);

    /// By the width table of a PDF font; 0 without one.
    float getTextWidthUsingFontWidthInfo() const;
    /// The width of each glyph by the width table of a PDF font, before horizontal scaling and character spacing, as
    /// `getTextWidthUsingFontWidthInfo` adds them up; empty without a table.
    std::vector<float> getGlyphWidthsUsingFontWidthInfo() const;
    /// A guess that needs no font metrics.
    float getTextWidthUsingFontHeight() const;
    int getSpaceCount() const;

private:
    /// The increment of a space that measures take: none where presentation text leaves the space to the font.
    float spaceIncrement() const { return spaceIncrement_ == kIncrementNotSet ? 0 : spaceIncrement_; }
    /// The sum of the glyph widths, each also added to `widths` where it is given.
    float glyphWidthsUsingFontWidthInfo(std::vector<float>* widths) const;
    /// The size in points that a Type 3 run is drawn at, by its matrices, which the height holds only in whole
    /// points: a font drawn at one point or less, as many are, has a height of none.
    double type3PointSize() const;

    /// What only runs of PDF input have. It is kept apart so that all the others stay small.
    struct PDFState {
        static constexpr Matrix kUnset = {-1, -1, -1, -1, -1, -1};

        double fontSize = 0;
        double pointSize = 0;
        Matrix ctm = kUnset;
        Matrix textMatrix = kUnset;
        Matrix fontMatrix = kUnset;
        FontBox fontBox = {};
        std::vector<unsigned> cids;
        std::vector<std::u32string> letters;
    };

    const PDFState& pdf() const { return pdf_ ? *pdf_ : kNoPDFState; }
    PDFState& editPDF();
    void writeWhole(woxVisitor* visitor);
    bool isUnicodeSpace(size_t index) const { return index < getUnicodeText().size() && unicode_[index] == ' '; }
    /// Whether a byte 0x20 of the read text is sure to be a space.
    bool hasAsciiSpaces() const;

    static const PDFState kNoPDFState;

    const woxIni& settings_;
    woxNullableText readText_;
    woxNullableText text_;
    woxNullableText codePageName_;
    woxNullableText id_;
    std::vector<int> unicode_;
    std::vector<_zul_text_chunk> chunks_;
    std::unique_ptr<PDFState> pdf_;

    woxAFPFont* font_ = nullptr;
    woxMappedRes* mappedFont_ = nullptr;
    woxCodePage* lineDataCodePage_ = nullptr;

    int fontWidth_ = 0;
    int fontHeight_ = 0;
    int fontSubsetId_ = kWholeFont;
    float spaceIncrement_ = 0;
    float characterIncrement_ = 0;
    float horizontalScale_ = 1;
    float cellWidth_ = 0;
    float cellHeight_ = 0;
    CharacterDirection charDirection_ = CharacterDirection::Default;

    uint16_t length_ = 0;
    uint16_t unicodeLength_ = 0;
    uint16_t charRotation_ = 0;
    uint16_t charAngle_ = 0;
    uint16_t overstrikeCharacter_ = 0;
    uint8_t codePointLength_ = 1;
    uint8_t codedFontLocalId_ = 0;
    uint8_t characterIncrementDirection_ = 0;
    uint8_t underscore_ = 0;
    uint8_t overstrike_ = 0;
    CharacterPrecision charPrecision_ = CharacterPrecision::Default;
    bool textChanged_ = false;
    bool readTextChanged_ = false;
    bool inClipArea_ = false;
    bool customEncoding_ = false;
    bool glyphNamesExist_ = true;
};
