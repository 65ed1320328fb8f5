#include "core/Parser/AFPParser/Text/woxPresentationTextParser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxMediumMap.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "deplibs/wox/common/woxHandles.h"

WOX_POOL_CONFIGURED_SERVICE(woxPresentationTextParser, PresentationTextParser, DS_PRESENTATION_TEXT_PARSER);

namespace {

constexpr uint8_t kEscape = 0x2B;
constexpr uint8_t kEscapeClass = 0xD3;
constexpr uint8_t kTransparentData = 0xDA;
/// The length and the type byte, which the length byte counts.
constexpr uint8_t kSequenceHeader = 2;

constexpr bool isChained(uint8_t type) {
    return (type & 1) != 0;
}

/// Sequences that put text or rules on the page, in their unchained and chained forms.
constexpr bool drawsContent(uint8_t type) {
    constexpr uint8_t kDrawIAxisRule = 0xE4;
    constexpr uint8_t kDrawBAxisRule = 0xE6;
    constexpr uint8_t kRepeatString = 0xEE;
    const auto unchained = static_cast<uint8_t>(type & ~1u);
    return unchained == kTransparentData || unchained == kDrawIAxisRule || unchained == kDrawBAxisRule ||
           unchained == kRepeatString;
}

/// The length of a sequence whose function type has one length only, its length and type bytes counted; 0 for others.
constexpr uint8_t fixedLengthOf(uint8_t type) {
    switch (static_cast<uint8_t>(type & ~1u)) {
    case 0xD8: return 2;  // Begin Line
    case 0xF0: return 3;  // Set Coded Font Local
    case 0xC0:            // Set Inline Margin
    case 0xC4:            // Set Variable Space Character Increment
    case 0xC6:            // Absolute Move Inline
    case 0xC8:            // Relative Move Inline
    case 0xD0:            // Set Baseline Increment
    case 0xD2:            // Absolute Move Baseline
    case 0xD4: return 4;  // Relative Move Baseline
    case 0xF6: return 6;  // Set Text Orientation
    default: return 0;
    }
}

/// The text-suppression ids of the medium map in force; none without one.
std::vector<uint8_t> suppressionIdsInForce() {
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    const woxMediumMap* map = nullptr;
    if (pool.isInstanceCreated(woxGlobalDSPool::DS_MODCA_PARSER)) {
        map = pool.getModcaParser()->getActiveMediumMap();
    } else if (pool.isInstanceCreated(woxGlobalDSPool::DS_MMD_DOCUMENT_PARSER)) {
        map = pool.getMMDDocumentParser()->getActiveMediumMap();
    }
    if (!map) return {};
    const std::span<const uint8_t> ids = map->getTextSuppressionID();
    return {ids.begin(), ids.end()};
}

}  // namespace

// Reading the object

long woxPresentationTextParser::readPtocaText(woxStructuredField* begin, woxPtocaMedia* media,
                                              const textCondition* conditions) {
    initialize();
    setSFIBlock(begin);
    media_ = media;
    if (conditions) initializePTDValues(*conditions);

    handleUnlessShort([this] { beginPresentationText(); });
    readFieldsThrough(FieldId::EndPresentationText, [this](woxStructuredField& field) {
        switch (field.id()) {
        case FieldId::PresentationTextData: return ptocaTextData();
        case FieldId::EndPresentationText: return endPresentationText();
        default: return unknownSFIId(field.getSFTypeID());
        }
    });
    return 0;
}

void woxPresentationTextParser::initialize() {
    state_ = {};
    setColorSpecSpace(woxColorSpace::SOCA);
    media_ = nullptr;
    lastText_ = nullptr;
    suppressionIds_ = suppressionIdsInForce();
    framing_ = Framing::SequenceStart;
    sequence_.resetAll();
    freeText_.clear();
    inFreeText_ = false;
    fontContextValid_ = false;
}

void woxPresentationTextParser::initializePTDValues(const textCondition& conditions) {
    state_.textColor = conditions.color;
    state_.rawInlineOrientation = static_cast<uint32_t>(conditions.inlineOrientation);
    state_.rawBaselineOrientation = static_cast<uint32_t>(conditions.baselineOrientation);
    state_.inlineDegrees = static_cast<uint32_t>(conditions.inlineDegrees);
    state_.inlineMinutes = static_cast<uint32_t>(conditions.inlineMinutes);
    state_.baselineDegrees = static_cast<uint32_t>(conditions.baselineDegrees);
    state_.baselineMinutes = static_cast<uint32_t>(conditions.baselineMinutes);
    state_.baselineIncrement = conditions.baselineIncrement;
    state_.inlinePosition = conditions.inlinePosition;
    state_.baselinePosition = conditions.baselinePosition;
    state_.currentBaseline = conditions.baselinePosition;
    state_.inlineMargin = conditions.inlineMargin;
    state_.intercharacterAdjustment = conditions.intercharacterAdjustment;
    // The local id stays 0 here: it names the font of a run only when the media maps none.
    if (media_) media_->setActiveMappedRes(conditions.fontLocalId);
    setColorSpecSpace(conditions.colorSpace);
}

void woxPresentationTextParser::beginPresentationText() {
    readNamedField("BPT", "Begin Presentation Text", TripletMask::BeginObject);
}

void woxPresentationTextParser::endPresentationText() {
    flushFreeText();
    if (framing_ == Framing::Data) salvageCutSequence("the object");
    flushFreeText();
    framing_ = Framing::SequenceStart;
    sequence_.resetAll();
    readNamedField("EPT", "End Presentation Text", TripletMask::Name);
}

void woxPresentationTextParser::noOperation() {
    if (std::optional<_NoOperationData> data = readNoOperation()) keepNoOperation(std::move(*data));
}

_woxFloatPoint woxPresentationTextParser::getLastAbsolutePosition() const {
    if (state_.inlinePosition <= 0 || state_.baselinePosition <= 0) return {0, 0};
    return {static_cast<float>(state_.inlinePosition), static_cast<float>(state_.baselinePosition)};
}

// The framing of control sequences and free text, which goes on from one field into the next

void woxPresentationTextParser::ptocaTextData() {
    logStructuredField("PTX", "Presentation Text Data");
    const woxByteSpan data = field().getBytes();
    if (data.empty()) return;

    // A malformed sequence swallows the rest of its own field only.
    if (framing_ == Framing::Malformed) framing_ = Framing::SequenceStart;
    // A sequence may go on in the next field, but not into one that begins a chain of its own: its length was wrong.
    if (framing_ == Framing::Data && data.size() >= 2 && data[0] == kEscape && data[1] == kEscapeClass) {
        salvageCutSequence("its field");
        flushFreeText();
        framing_ = Framing::SequenceStart;
    }
    firstOfField_ = framing_ == Framing::SequenceStart;
    woxByteReader bytes(data);
    readFieldBytes(bytes);
    if (framing_ == Framing::Malformed) sequence_.resetAll();
}

void woxPresentationTextParser::readFieldBytes(woxByteReader& bytes) {
    while (!bytes.atEnd()) {
        switch (framing_) {
        case Framing::SequenceStart: {
            const uint8_t byte = bytes.u8();
            if (byte == kEscape) {
                framing_ = Framing::AfterEscape;
            } else {
                takeLengthByte(byte);
            }
            break;
        }
        case Framing::AfterEscape: {
            const uint8_t byte = bytes.u8();
            if (byte == kEscapeClass) {
                logLine(LogFlag::Detail, "Unchained control sequence introducer (%02X%02X)", kEscape, kEscapeClass);
                framing_ = Framing::EscapedLength;
                firstOfField_ = false;
            } else {
                // Not an escape: the X'2B' was the length byte of a chained sequence, and this is its type.
                takeLengthByte(kEscape);
                takeTypeByte(byte);
            }
            break;
        }
        case Framing::EscapedLength: takeLengthByte(bytes.u8()); break;
        case Framing::Type: takeTypeByte(bytes.u8()); break;
        case Framing::Data: takeData(bytes); break;
        case Framing::Malformed: skipMalformed(bytes); break;
        case Framing::FreeText: takeFreeText(bytes); break;
        }
    }
}

void woxPresentationTextParser::skipMalformed(woxByteReader& bytes) {
    const woxByteSpan rest = bytes.take(bytes.remaining());
    // Zeros that pad a field lose nothing.
    if (std::ranges::all_of(rest, [](uint8_t byte) { return byte == 0; })) return;
    theResources().countUndrawnObject();
    warnLineAndLog(LogFlag::Detail, "Warning! Control sequence 0x%02X of length %d: %zu bytes of the field skipped",
                   sequence_.getId(), sequence_.getLength(), rest.size());
}

void woxPresentationTextParser::takeLengthByte(uint8_t length) {
    sequence_.resetAll();
    sequence_.setLength(length);
    sequence_.setReadDataLength(1);
    framing_ = Framing::Type;
}

void woxPresentationTextParser::takeTypeByte(uint8_t type) {
    if (firstOfField_) logLine(LogFlag::Detail, "Chained control sequence introducer");
    firstOfField_ = false;
    sequence_.setId(type);
    sequence_.incrementReadBytesCount(1);
    if (sequence_.getLength() < kSequenceHeader) {
        framing_ = Framing::Malformed;
    } else if (sequence_.isQualified()) {
        interpretSequence();
    } else {
        framing_ = Framing::Data;
    }
}

void woxPresentationTextParser::takeData(woxByteReader& bytes) {
    const size_t missing = sequence_.getLength() - sequence_.getReadDataLength();
    const woxByteSpan part = bytes.take(std::min(missing, bytes.remaining()));
    sequence_.appendData(part);
    sequence_.incrementReadBytesCount(static_cast<uint8_t>(part.size()));
    if (sequence_.isQualified()) interpretSequence();
}

void woxPresentationTextParser::interpretSequence() {
    const bool chained = isChained(sequence_.getId());
    processControlSequence(&sequence_);
    sequence_.resetAll();
    framing_ = chained ? Framing::SequenceStart : Framing::FreeText;
}

// A length byte that says more than follows, where a damaged or a careless producer wrote it, would take the text and
// the sequences after it for its data. The text of a cut Transparent Data is shown as far as it was read; a sequence of
// one length only is taken at that length, and the bytes after it are read as the sequences that they are. The run
// tells of each; it counts those that lose text or rules, those whose bytes are read otherwise than they say, and those
// of many lengths that read bytes past their type, which may have been the text after them.
void woxPresentationTextParser::salvageCutSequence(const char* cutBy) {
    const uint8_t type = sequence_.getId();
    const uint8_t read = sequence_.getReadDataLength();
    const uint8_t fixed = fixedLengthOf(type);
    const bool swallowed = fixed != 0 ? read > fixed : read > kSequenceHeader;
    if (drawsContent(type) || swallowed) theResources().countUndrawnObject();
    warnLineAndLog(LogFlag::Detail, "Warning! Control sequence 0x%02X cut by the end of %s (%d of %d bytes)", type,
                   cutBy, read, sequence_.getLength());
    const std::string data(asText(sequence_.getData()));
    if (static_cast<uint8_t>(type & ~1u) == kTransparentData) {
        sequence_.setLength(read);
        interpretSequence();
    } else if (fixed != 0 && read >= fixed) {
        sequence_.setLength(fixed);
        sequence_.setReadDataLength(fixed);
        sequence_.setDataLength(static_cast<uint8_t>(fixed - kSequenceHeader));
        interpretSequence();
        woxByteReader rest(asBytes(data).subspan(fixed - kSequenceHeader));
        readFieldBytes(rest);
    } else {
        sequence_.resetAll();
        framing_ = Framing::SequenceStart;
    }
}

void woxPresentationTextParser::takeFreeText(woxByteReader& bytes) {
    const woxByteSpan rest = bytes.rest();
    const auto* escape = static_cast<const uint8_t*>(std::memchr(rest.data(), kEscape, rest.size()));
    const size_t length = escape ? static_cast<size_t>(escape - rest.data()) : rest.size();

    for (woxByteSpan text = bytes.take(length); !text.empty();) {
        const size_t room = freeTextPiece() - std::min(freeText_.size(), freeTextPiece());
        const woxByteSpan piece = text.first(std::min(room, text.size()));
        freeText_.append(asText(piece));
        text = text.subspan(piece.size());
        if (freeText_.size() >= freeTextPiece()) flushFreeText();
    }
    // Free text that the field cuts off goes on in the next one, so that a run is not split by where a field ends.
    if (!escape) return;
    bytes.skip(1);
    flushFreeText();
    framing_ = Framing::AfterEscape;
}

size_t woxPresentationTextParser::freeTextPiece() {
    return activeFontContext().doubleByte ? kDoubleByteFreeTextPiece : kFreeTextPiece;
}

void woxPresentationTextParser::flushFreeText() {
    if (freeText_.empty()) return;
    woxPresentationControlSequence transparent;
    transparent.setId(kTransparentData);
    transparent.setLength(static_cast<uint8_t>(freeText_.size() + kSequenceHeader));
    transparent.setData(asBytes(freeText_));
    freeText_.clear();

    inFreeText_ = true;
    const woxScopeExit leave([this] { inFreeText_ = false; });
    processControlSequence(&transparent);
}
