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
    // A sequence that the object's end cuts off is lost; free text before it is not.
    flushFreeText();
    if (framing_ == Framing::Data && drawsContent(sequence_.getId())) {
        theResources().countUndrawnObject();
        warnLineAndLog(LogFlag::Detail,
                       "Warning! Control sequence 0x%02X cut by the end of the object (%d of %d bytes)",
                       sequence_.getId(), sequence_.getReadDataLength(), sequence_.getLength());
    }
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
