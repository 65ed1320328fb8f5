#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Base/woxGeometry.h"
#include "core/DataStructures/Text/woxPresentationControlSequence.h"
#include "core/DataStructures/Text/woxTextChunk.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxBytes.h"

class woxAFPCIDFontData;
class woxAFPFont;
class woxCodePage;
class woxMapCodedFont;
class woxMappedRes;
class woxPtocaMedia;
class woxTextObject;

/// Reads one presentation text object, from Begin Presentation Text to End Presentation Text, and adds the text runs
/// and rules that its control sequences make to the media of the page or overlay.
///
/// The pool's instance serves every object of the run; each one begins from the initial state and the caller's text
/// conditions. Control sequences and free text may run on from one Presentation Text Data field into the next. The
/// media owns what is added to it; the parser keeps only borrowed references to it and to its fonts, for the length of
/// one object.
class woxPresentationTextParser : public woxAFPParser {
public:
    using woxAFPParser::woxAFPParser;

    /// The longest piece of free text that is handed on as one run, so that it fits a control sequence of 255 bytes.
    static constexpr size_t kFreeTextPiece = 253;
    /// The same for a double-byte font, which must not be cut inside a character.
    static constexpr size_t kDoubleByteFreeTextPiece = 252;

    Type getType() const override { return Type::PresentationText; }
    /// Keeps each NOP field of the object in the global list.
    void noOperation() override;

    /// Reads from the begin field, which is current, through the End Presentation Text. `conditions` may be null.
    /// Always 0.
    long readPtocaText(woxStructuredField* begin, woxPtocaMedia* media, const textCondition* conditions);
    /// Where the last object left the current position, for a page segment placed there; (0, 0) unless both
    /// coordinates are above 0.
    _woxFloatPoint getLastAbsolutePosition() const;

    /// Carries out one complete control sequence. 0, or -1 for null.
    int processControlSequence(woxPresentationControlSequence* sequence);
    /// Makes one text run of the code points at the current position. 1, or 0 without a media.
    int createTextObject(woxByteSpan codePoints, bool suppressed, int inlineOffset, int baselineOffset);
    /// Makes a rule from the current position. 1, or 0 without a media.
    int createLineObject(long length, long width, unsigned long color, bool alongBAxis);

    /// Translates double-byte code points into the codes of the font's subsets, written to `codes`, and cuts the run
    /// into one chunk for each stretch in one subset. A code point that the font does not map gives no code.
    static std::vector<_zul_text_chunk> translateCIDKeyedCodePoints(const woxAFPCIDFontData& fontData,
                                                                    woxByteSpan codePoints, std::string& codes);
    /// Writes the chunks to the log, in development-test mode.
    static void logTextChunks(const std::vector<_zul_text_chunk>& chunks);

private:
    /// Where the reading of control sequences stands; it goes on in the next field.
    enum class Framing : uint8_t {
        SequenceStart,  ///< the next byte is a length byte or the first byte of an escape
        AfterEscape,    ///< an X'2B' was read, which begins an escape or is a length byte
        EscapedLength,  ///< the escape is complete, and the length byte comes next
        Type,
        Data,
        Malformed,  ///< a length byte below 2, whose sequence never ends: the rest of the field is lost
        FreeText,   ///< after a sequence of even type, code points up to the next X'2B'
    };

    /// The state of the text, which the control sequences change and which each run and rule takes.
    struct TextState {
        int64_t inlinePosition = 0;
        int64_t baselinePosition = 0;
        int64_t currentBaseline = 0;
        int16_t inlineOffset = 0;
        int16_t baselineOffset = 0;
        bool inlineAbsolute = true;
        bool baselineAbsolute = true;
        bool inlineRelative = false;
        bool baselineRelative = false;
        int64_t inlineMargin = 0;
        int64_t baselineIncrement = 0;
        int64_t intercharacterAdjustment = 0;  ///< negative for the negative direction
        uint8_t adjustmentDirection = 0;
        int64_t variableSpaceIncrement = 0;
        unsigned long textColor = textCondition::kDefaultColor;
        uint8_t underscore = 0;
        uint8_t overstrike = 0;
        uint16_t overstrikeCharacter = 0;
        uint8_t codedFontLocalId = 0;
        uint32_t rawInlineOrientation = 0;
        uint32_t rawBaselineOrientation = 90;
        uint32_t inlineDegrees = 0;
        uint32_t inlineMinutes = 0;
        uint32_t baselineDegrees = 90;
        uint32_t baselineMinutes = 0;
        int32_t iRuleLength = 0;
        int32_t iRuleWidth = 0;
        int32_t bRuleLength = 0;
        int32_t bRuleWidth = 0;
        bool suppressionActive = false;
        int32_t activeSuppressionId = -1;
        int32_t endingSuppressionId = -1;

        bool hasPendingPosition() const {
            return inlineAbsolute || baselineAbsolute || inlineRelative || baselineRelative;
        }
        /// What each created object does: the next one carries only the moves made after it.
        void clearPendingPosition() {
            inlineAbsolute = baselineAbsolute = inlineRelative = baselineRelative = false;
            inlineOffset = baselineOffset = 0;
        }
    };

    /// What the active font says about how its code points are translated. It is worked out once for each font.
    struct FontContext {
        const woxMappedRes* mappedFont = nullptr;
        woxAFPFont* font = nullptr;
        const woxCodePage* codePage = nullptr;
        const woxMapCodedFont* mapping = nullptr;
        bool doubleByte = false;
        /// Set when the font is a CID-keyed outline whose code points go through its subsets.
        const woxAFPCIDFontData* cidData = nullptr;
        bool cidKeyed = false;
    };

    /// The text of one run, for the output and the log.
    struct Translation {
        std::string text;
        std::vector<_zul_text_chunk> chunks;
    };

    // Reading the object
    void initialize();
    void initializePTDValues(const textCondition& conditions);
    void beginPresentationText();
    void endPresentationText();
    void ptocaTextData();
    void readFieldBytes(woxByteReader& bytes);
    void takeLengthByte(uint8_t length);
    void takeTypeByte(uint8_t type);
    void takeData(woxByteReader& bytes);
    void takeFreeText(woxByteReader& bytes);
    /// Passes over the rest of a field after a sequence that can never be complete.
    void skipMalformed(woxByteReader& bytes);
    void interpretSequence();
    /// Keeps what was read of a sequence that the end of its field or of its object cuts short, and tells of it.
    void salvageCutSequence(const char* cutBy);
    void flushFreeText();
    size_t freeTextPiece();

    // The control sequences
    void overstrike(woxPresentationControlSequence& sequence);
    void setTextColor(woxPresentationControlSequence& sequence);
    /// Text shown as it stands, without control sequences in it.
    void transparentData(woxPresentationControlSequence& sequence);
    void moveInline(woxPresentationControlSequence& sequence, bool relative);
    void moveBaseline(woxPresentationControlSequence& sequence, bool relative);
    void beginLine();
    void setIntercharacterAdjustment(woxPresentationControlSequence& sequence);
    void drawRule(woxPresentationControlSequence& sequence, bool alongBAxis);
    void repeatString(woxPresentationControlSequence& sequence);
    void setCodedFontLocal(woxPresentationControlSequence& sequence);
    void beginSuppression(woxPresentationControlSequence& sequence);
    void endSuppression(woxPresentationControlSequence& sequence);
    void setTextOrientation(woxPresentationControlSequence& sequence);
    void processSetExtendedTextColor(woxPresentationControlSequence& sequence);
    void ptocaNoOperation(woxPresentationControlSequence* sequence);
    void warnUnknownControl(uint8_t code);

    // The text runs
    const FontContext& activeFontContext();
    Translation translate(woxByteSpan codePoints, const FontContext& context) const;
    void logText(woxByteSpan codePoints, const std::string& text, bool doubleByte) const;
    void placeText(woxTextObject& text, int inlineOffset, int baselineOffset) const;
    void takeFontAttributes(woxTextObject& text, const FontContext& context) const;

    TextState state_;
    woxPtocaMedia* media_ = nullptr;
    woxTextObject* lastText_ = nullptr;
    std::vector<uint8_t> suppressionIds_;

    Framing framing_ = Framing::SequenceStart;
    /// Whether the sequence being read is the first one of its field, which may begin without an escape.
    bool firstOfField_ = false;
    woxPresentationControlSequence sequence_;
    std::string freeText_;
    bool inFreeText_ = false;

    FontContext fontContext_;
    bool fontContextValid_ = false;
};
