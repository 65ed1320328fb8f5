#include "deplibs/wox/libafp/Text/PresentationText.h"

#include <algorithm>
#include <array>

#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/Neutral/ResFont.h"
#include "deplibs/wox/libafp/Text/TextCompliance.h"
#include "deplibs/wox/libafp/Text/TextFields.h"

namespace wox::afp {
namespace {

constexpr FieldTemplate SFI_BPT{FieldId::BeginPresentationText, 8, {}};
constexpr FieldTemplate SFI_EPT{FieldId::EndPresentationText, 8, {}};

constexpr size_t kUsualFieldLimit = 8192;

/// What the data take once they are cut into sequences.
size_t piecesLength(size_t dataLength) {
    constexpr size_t kHeader = 2, kPiece = DataControlSequence::kLongestData;
    return dataLength + kHeader * ((dataLength + kPiece - 1) / kPiece);
}

Ref<SECControlSequence> extendedColor(const Drawable& item) {
    using Space = SECControlSequence::ColorSpace;
    switch (item.getColorSpace()) {
    case Drawable::ColorSpace::RGB: return make<SECControlSequence>(Space::RGB, item.getColor());
    case Drawable::ColorSpace::CMYK: return make<SECControlSequence>(Space::CMYK, item.getColor());
    case Drawable::ColorSpace::Highlight: return make<SECControlSequence>(Space::Highlight, item.getColor());
    case Drawable::ColorSpace::CIELab: return make<SECControlSequence>(Space::CIELab, item.getColor());
    default: return {};
    }
}

}  // namespace

/// The sequences that one text or rule needs in front of its data. Working them out changes nothing in the object.
class PresentationText::Item {
public:
    Item(const PresentationText& owner, const Drawable& source, const TextOrientation& axes)
        : inForce_(owner.inForce_) {
        if (outputProfile().isInterchangeSet()) compliance.emplace(owner.scale_);
        if (source.isAbsoluteXPosition()) moveToX_ = checked<AMIControlSequence>(source.getAbsXPosition());
        if (source.isRelativeXPosition()) moveByX_ = checked<RMIControlSequence>(source.getRelXPosition());
        if (source.isRelativeYPosition()) moveByY_ = checked<RMBControlSequence>(source.getRelYPosition());
        if (source.isAbsoluteYPosition()) moveToY_ = checked<AMBControlSequence>(source.getAbsYPosition());
        orient(axes);
        if (moveToY_ && !changes.orientation && moveToY_->getDisplacement() == owner.baseline_) moveToY_.reset();
        if (owner.isNewColor(source.getColorSpace(), source.getColor())) chooseColor(source);
    }

    void chooseFont(const Text& text) {
        const bool inForce = inForce_.font && inForce_.font->getLocalFontId() == text.getFontLocalId();
        if (inForce && !compliance) return;
        const auto font = checked<SCFLControlSequence>(text.getFontLocalId());
        if (!inForce) changes.font = font;
    }

    void chooseSpacing(const Text& text) {
        const auto asked = static_cast<int16_t>(text.getVariableSpaceIncrement());
        const int16_t increment = asked > 0 ? asked : SVIControlSequence::kFontDefault;
        if (increment !=
            (inForce_.variableSpace ? inForce_.variableSpace->getIncrement() : SVIControlSequence::kFontDefault)) {
            changes.variableSpace = checked<SVIControlSequence>(increment);
        }

        const int16_t adjustment = text.getInterCharacterIncrement();
        const SIAControlSequence* last = inForce_.spacing;
        if (last ? adjustment != last->getAdjustment() || text.getDirection() != last->getDirection()
                 : adjustment > 0) {
            changes.spacing = checked<SIAControlSequence>(adjustment, text.getDirection());
        }
    }

    void chooseDecoration(const Text& text) {
        if (compliance) return;
        const bool underscored = inForce_.underscore && inForce_.underscore->getUnderScore() != 0;
        if (underscored != (text.getUnderScore() != 0))
            changes.underscore = make<USCControlSequence>(text.getUnderScore());
        const bool overstruck = inForce_.overstrike && inForce_.overstrike->getOverStrike() != 0;
        if (overstruck || text.getOverStrike() != 0) {
            changes.overstrike = make<OVSControlSequence>(text.getOverStrike(), text.getOverStrikeCharacter());
        }
    }

    void drawRule(const Line& line) {
        if (line.getDirection() == Line::Direction::Inline)
            rule_ = checked<DIRControlSequence>(line.getWidth(), line.getLength());
        if (line.getDirection() == Line::Direction::Baseline)
            rule_ = checked<DBRControlSequence>(line.getWidth(), line.getLength());
    }

    /// In writing order, with gaps.
    std::array<ControlSequence*, 12> sequences(const Settings& settings) const {
        return {settings.orientation,
                settings.color,
                settings.font,
                settings.variableSpace,
                settings.spacing,
                moveToX_,
                moveToY_,
                moveByX_,
                moveByY_,
                settings.underscore,
                settings.overstrike,
                rule_};
    }

    /// Where the baseline is known to stand after the item.
    std::optional<int16_t> baselineAfter(std::optional<int16_t> before) const {
        if (moveByY_) return std::nullopt;
        if (moveToY_) return moveToY_->getDisplacement();
        return changes.orientation ? std::nullopt : before;
    }

    Settings changes;
    std::optional<TextCompliance> compliance;

private:
    template <typename Sequence, typename... Values>
    Ref<Sequence> checked(const Values&... values) {
        Ref<Sequence> sequence = make<Sequence>(values...);
        if (compliance) compliance->assertControlSequence(sequence);
        return sequence;
    }

    void orient(const TextOrientation& axes) {
        const auto isInForce = [&](const TextOrientation& wanted) {
            return inForce_.orientation && inForce_.orientation->getOrientation() == wanted;
        };
        if (isInForce(axes)) return;
        const auto orientation = checked<STOControlSequence>(axes);
        if (!isInForce(orientation->getOrientation())) changes.orientation = orientation;
    }

    void chooseColor(const Drawable& source) {
        const Drawable::ColorSpace space = source.getColorSpace();
        if (space == Drawable::ColorSpace::None || space == Drawable::ColorSpace::StandardOCA) {
            changes.color = checked<STCControlSequence>(static_cast<uint16_t>(source.getColor()));
        } else if (const auto extended = extendedColor(source)) {
            // A colour that cannot be written must not leave the previous one in force: that may be white.
            changes.color = extended;
            if (extended->evaluateLength() == 0) changes.color = make<STCControlSequence>();
        }
    }

    const Settings& inForce_;
    Ref<AMIControlSequence> moveToX_;
    Ref<AMBControlSequence> moveToY_;
    Ref<RMIControlSequence> moveByX_;
    Ref<RMBControlSequence> moveByY_;
    Ref<ControlSequence> rule_;
};

void PresentationText::Settings::takeOver(const Settings& newer) {
    if (newer.orientation) orientation = newer.orientation;
    if (newer.color) color = newer.color;
    if (newer.font) font = newer.font;
    if (newer.variableSpace) variableSpace = newer.variableSpace;
    if (newer.spacing) spacing = newer.spacing;
    if (newer.underscore) underscore = newer.underscore;
    if (newer.overstrike) overstrike = newer.overstrike;
}

PresentationText::PresentationText(const PresentationTextDescriptor* descriptor)
    : scale_(descriptor ? static_cast<float>(descriptor->getXUnits() / double{Descriptor::kInterchangeUnits}) : 1.0f) {}

void PresentationText::initInstance() {
    inForce_ = {};
    baseline_.reset();
    colorSpace_ = Drawable::ColorSpace::None;
    color_ = 0;
    pmPresentationTextData.reset();
    lastCharacters_.reset();
}

bool PresentationText::isNewColor(Drawable::ColorSpace space, unsigned long color) const {
    return space != colorSpace_ || color != color_;
}

template <typename MakeSequence>
void PresentationText::addPieces(woxByteSpan data, MakeSequence makeSequence, size_t longest) {
    for (size_t offset = 0; offset < data.size(); offset += longest) {
        const auto piece = makeSequence(data.subspan(offset, std::min(longest, data.size() - offset)));
        const size_t length = pmPresentationTextData->getTotalLength() + piece->evaluateLength();
        if (length + PresentationTextData::kClosingLength > kLongestField) openField();
        pmPresentationTextData->addControlSequence(piece);
    }
}

int PresentationText::addText(wox::Text* item) {
    _ao_logDebugInfo("wox::afp::PresentationText::addText");
    auto* text = dynamic_cast<Text*>(item);
    if (!text) return refuse("\tStream = (NULL)");
    const woxByteSpan characters = text->getBytes();
    if (text->getLength() == 0) return kNothingToWrite;

    Item sequences(*this, *text, text->getOrientation());
    sequences.chooseFont(*text);
    sequences.chooseSpacing(*text);
    sequences.chooseDecoration(*text);
    commit(sequences, *text, characters.size(), false);

    const ResFont* font = text->getFont();
    Ref<TRNControlSequence> last;
    // The text of a data-object font has code units of two bytes, which one piece keeps whole.
    const size_t longest = DataControlSequence::kLongestData - (font && font->isDataObject() ? 1 : 0);
    addPieces(
        characters,
        [&](woxByteSpan rest) {
            last = make<TRNControlSequence>(rest);
            last->setEBCDICData(text->isEBCDICData());
            last->setEBCDICTranslationEncoding(font &&
                                               font->getTranslationEncoding() == ResFont::TranslationEncoding::EBCDIC);
            return last;
        },
        longest);
    lastCharacters_ = last;
    return kDone;
}

bool PresentationText::appendToLastText(woxByteSpan characters) {
    if (!lastCharacters_ || characters.empty() ||
        lastCharacters_->getDataLength() + characters.size() > DataControlSequence::kLongestData ||
        size_t{pmPresentationTextData->getTotalLength()} + characters.size() + PresentationTextData::kClosingLength >
            kUsualFieldLimit) {
        return false;
    }
    std::string data(asText(lastCharacters_->getData()));
    data.append(asText(characters));
    lastCharacters_->setData(asBytes(data));
    pmPresentationTextData->setTotalLength(
        static_cast<uint16_t>(pmPresentationTextData->getTotalLength() + characters.size()));
    return true;
}

int PresentationText::addLine(wox::Line* item) {
    _ao_logDebugInfo("wox::afp::PresentationText::addLine");
    auto* line = dynamic_cast<Line*>(item);
    if (!line) return refuse("\tStream = (NULL)");
    if (outputProfile().isInterchangeSet()) TextCompliance::assertLineForIS2(line);

    lastCharacters_.reset();
    Item sequences(*this, *line, line->getOrientation());
    sequences.drawRule(*line);
    commit(sequences, *line, 0, true);
    return kDone;
}

int PresentationText::addNoOperation(const StructuredField* comment) {
    _ao_logDebugInfo("wox::afp::PresentationText::addNoOperation");
    if (!comment) return refuse("\tStream = (NULL)");
    if (comment->getDataLength() == 0) return kNothingToWrite;
    lastCharacters_.reset();
    makeRoom(piecesLength(comment->getDataLength()));
    addPieces(comment->getData(), [](woxByteSpan rest) { return make<PTXNOPControlSequence>(rest); });
    return kDone;
}

void PresentationText::commit(Item& item, Drawable& source, size_t dataLength, bool isRule) {
    if (item.compliance) source.setWarnings(item.compliance->warnings().c_str());
    inForce_.takeOver(item.changes);
    baseline_ = item.baselineAfter(baseline_);
    colorSpace_ = source.getColorSpace();
    color_ = source.getColor();

    size_t length = piecesLength(dataLength);
    for (ControlSequence* sequence : item.sequences(item.changes)) length += sequence ? sequence->evaluateLength() : 0;
    if (makeRoom(length)) {
        if (isRule) {
            item.changes.orientation = inForce_.orientation;
            item.changes.color = inForce_.color;
            inForce_.font.reset();
        } else {
            item.changes = inForce_;
        }
    }
    for (ControlSequence* sequence : item.sequences(item.changes)) {
        if (sequence) pmPresentationTextData->addControlSequence(sequence);
    }
}

bool PresentationText::makeRoom(size_t length) {
    const bool fits =
        pmPresentationTextData &&
        pmPresentationTextData->getTotalLength() + length + PresentationTextData::kClosingLength <= kUsualFieldLimit;
    if (!fits) openField();
    return !fits;
}

void PresentationText::openField() {
    lastCharacters_.reset();
    pmPresentationTextData = make<PresentationTextData>();
    fields_.add(pmPresentationTextData);
}

int PresentationText::write(DataStream* stream, WriteMode mode, ResumePoint) {
    _ao_logDebugInfo("wox::afp::PresentationText::write");
    if (!stream || !fields_.exists()) return refuse("\tStream or pLstWritableContext = (NULL)");
    MarkerField(SFI_BPT, "Begin Presentation Text").write(stream, mode, nullptr);
    fields_.write(stream, mode);
    return MarkerField(SFI_EPT, "End Presentation Text").write(stream, mode, nullptr);
}

}  // namespace wox::afp
