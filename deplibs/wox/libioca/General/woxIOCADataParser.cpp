#include "deplibs/wox/libioca/General/woxIOCADataParser.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libioca/General/woxIOCATrace.h"
#include "deplibs/wox/libioca/General/zioca.h"

namespace zioca {
namespace {

constexpr size_t kImageSizeLength = 9;
constexpr size_t kEncodingWithBitOrderLength = 3;
constexpr size_t kIdeStructureFixedLength = 5;
constexpr size_t kTileSizeWithResolutionLength = 9;
constexpr size_t kBandHeaderLength = 3;
constexpr uint16_t kTocReservedLength = 2;
constexpr uint16_t kTocGroupLength = 26;

constexpr uint8_t kSubtractiveFlag = 0x01;
constexpr uint8_t kGrayCodingOffFlag = 0x02;

void logEncoding(Compression id) {
    trace("Compression Type (%d): %s", toNumber(id), zioca_getCompressionName(toNumber(id)));
}

void logColorSpace(ColorSpace id) {
    trace("ColorSpace Id (%d): %s", toNumber(id), zioca_getColorSpaceName(toNumber(id)));
}

const char* unitBaseLine(UnitBase base) {
    switch (base) {
    case UnitBase::TenInches: return "Unitbase 10 Inches";
    case UnitBase::TenCentimeters: return "Unitbase 10 Centimeters";
    }
    return "Unitbase is Logical";
}

void checkReserved(woxByteSpan bytes, const char* warning) {
    for (const uint8_t byte : bytes) {
        if (byte != 0) addMessageToTrace(warning);
    }
}

void setSize(_woxImageProps& props, int64_t width, int64_t height) {
    props.ulWidth = props.ulActualWidth = static_cast<uint64_t>(width);
    props.ulHeight = static_cast<uint64_t>(height);
}

/// One pass over a segment. A field's handler starts behind the length and reads the parameters that it knows,
/// even from a field that claims to be shorter; whatever else the field holds is skipped.
class woxIOCADataParser {
public:
    /// With `readsSwappedSubsampling`, an Image Subsampling field whose id and length may be written low byte first
    /// is read so.
    woxIOCADataParser(_woxIOCA& handle, bool readsSwappedSubsampling)
        : handle_(handle), reader_(handle.pmImageData), readsSwappedSubsampling_(readsSwappedSubsampling) {}

    int parse();
    /// After a failed parse: where the fields before the first that the parser passed over gave the image's size and
    /// encoding and no data, the offset of the first Image Data field behind them, which lies inside the segment.
    std::optional<size_t> imageDataBehindReadParameters() const;
    /// Makes a parse that reaches `from` go on at `to`.
    void jump(size_t from, size_t to) { jump_ = {from, to}; }
    size_t readParametersEnd() const { return readParametersEnd_; }
    /// Whether the segment holds an Image Subsampling field that may be written low byte first.
    bool metSwappedSubsampling() const { return metSwappedSubsampling_; }

private:
    /// What must have begun before a field may stand.
    enum class Needs { Nothing, Content, Tile, Properties };

    struct Rule {
        Field id;
        const char* title;
        Needs needs;
        int (woxIOCADataParser::*handler)();
    };

    static const Rule* findRule(Field id);
    static bool isKnownInMask(Field id);

    int readField();
    bool readLength(Field id);
    bool readShortSubsamplingLength();
    bool readSwappedSubsamplingLength(woxByteSpan rest);
    static bool startsField(woxByteSpan bytes);
    int skipUnknown(Field id);
    int checkContext(Needs needs) const;
    void traceLength(Field id) const;
    bool has(size_t count) const { return reader_.remaining() >= count; }
    bool inMask() const { return mask_ != nullptr; }
    /// The properties that size and encoding go to.
    _woxImageProps& target() const { return inMask() ? *mask_ : *props_; }

    int skipParameters() { return ZIOCA_OK; }
    int beginImageContent();
    int endImageContent();
    int beginTile();
    int beginTransparencyMask();
    int endTransparencyMask();
    int imageSize();
    int imageEncoding();
    int ideSize();
    int imageLutId();
    int bandImage();
    int ideStructure();
    int tilePosition();
    int tileSize();
    int tileSetColor();
    int tileToc();
    void tileTocGroup(int number);
    int imageData();
    int bandImageData();
    int addPiece(int bandIndex, size_t length);
    int& bandCount() const { return inMask() ? tile_->iMaskBandCount : tile_->iBandCount; }

    _woxIOCA& handle_;
    woxByteReader reader_;
    uint16_t length_ = 0;  ///< Of the field being read.
    _woxImageContent* content_ = nullptr;
    _woxTile* tile_ = nullptr;
    _woxImageProps* props_ = nullptr;
    _woxImageProps* mask_ = nullptr;  ///< Set between Begin and End Transparency Mask.
    const bool readsSwappedSubsampling_;
    bool metSwappedSubsampling_ = false;
    /// Where the fields end that were read before the first that was passed over, and whether they gave the image's
    /// size and encoding and no data.
    size_t readParametersEnd_ = 0;
    bool passedOver_ = false;
    bool imageKnown_ = false;
    bool sizeRead_ = false;  ///< Of the image, not of a mask.
    bool encodingRead_ = false;
    std::optional<std::pair<size_t, size_t>> jump_;
};

const woxIOCADataParser::Rule* woxIOCADataParser::findRule(Field id) {
    using Parser = woxIOCADataParser;
    static constexpr Rule kRules[] = {
        {Field::ImageData, "Image Data", Needs::Tile, &Parser::imageData},
        {Field::BandImageData, "Band Image Data", Needs::Tile, &Parser::bandImageData},
        {Field::BeginSegment, "Begin Segment", Needs::Nothing, &Parser::skipParameters},
        {Field::EndSegment, "End Segment", Needs::Nothing, &Parser::skipParameters},
        {Field::BeginTile, "Begin Tile", Needs::Content, &Parser::beginTile},
        {Field::EndTile, "End Tile", Needs::Nothing, &Parser::skipParameters},
        {Field::BeginTransparencyMask, "Begin Transparency Mask", Needs::Tile, &Parser::beginTransparencyMask},
        {Field::EndTransparencyMask, nullptr, Needs::Tile, &Parser::endTransparencyMask},
        {Field::BeginImageContent, "Begin Image Content", Needs::Nothing, &Parser::beginImageContent},
        {Field::EndImageContent, "End Image Content", Needs::Tile, &Parser::endImageContent},
        {Field::ImageSize, "Image Size", Needs::Properties, &Parser::imageSize},
        {Field::ImageEncoding, "Image Encoding", Needs::Properties, &Parser::imageEncoding},
        {Field::IdeSize, "IDE Size", Needs::Properties, &Parser::ideSize},
        {Field::ImageLutId, "Image LUT Id", Needs::Properties, &Parser::imageLutId},
        {Field::BandImage, "Band Image", Needs::Properties, &Parser::bandImage},
        {Field::IdeStructure, "IDE Structure", Needs::Properties, &Parser::ideStructure},
        {Field::ExternalAlgorithm, "External Algorithm Specification", Needs::Properties, &Parser::skipParameters},
        {Field::TilePosition, "Tile Position", Needs::Properties, &Parser::tilePosition},
        {Field::TileSize, "Tile Size", Needs::Properties, &Parser::tileSize},
        {Field::TileSetColor, "Tile Set Color", Needs::Properties, &Parser::tileSetColor},
        {Field::IncludeTile, "Include Tile", Needs::Properties, &Parser::skipParameters},
        {Field::TileToc, "Tile TOC", Needs::Properties, &Parser::tileToc},
        {Field::ImageSubsampling, "Image Subsampling", Needs::Properties, &Parser::skipParameters},
    };
    const Rule* rule = std::ranges::find(kRules, id, &Rule::id);
    return rule == std::ranges::end(kRules) ? nullptr : rule;
}

bool woxIOCADataParser::isKnownInMask(Field id) {
    return id == Field::ImageSize || id == Field::ImageEncoding || id == Field::ImageData ||
           id == Field::BandImageData || id == Field::EndTransparencyMask;
}

int woxIOCADataParser::parse() {
    while (!reader_.atEnd()) {
        if (jump_ && reader_.offset() == jump_->first) {
            trace("Parameters unreadable from offset %zu: going on at the Image Data at offset %zu", jump_->first,
                  jump_->second);
            reader_.seek(jump_->second);
            jump_.reset();
        }
        if (const int result = readField()) return result;
    }
    return ZIOCA_OK;
}

int woxIOCADataParser::readField() {
    uint16_t number = reader_.u8();
    if (number == kExtendedFieldPrefix) number = static_cast<uint16_t>(number << 8 | reader_.u8());
    if (reader_.overran()) return ZIOCA_BEYOND_BUFFER;

    const Field id{number};
    const bool applies = inMask() ? isKnownInMask(id) : id != Field::EndTransparencyMask;
    const Rule* rule = applies ? findRule(id) : nullptr;
    if (!rule) return skipUnknown(id);

    if (rule->title) traceTitle("%s", rule->title);
    if (const int result = checkContext(rule->needs)) return result;
    if (!readLength(id)) return ZIOCA_BEYOND_BUFFER;
    traceLength(id);

    const size_t end = reader_.offset() + length_;
    if (const int result = (this->*rule->handler)()) return result;
    if (!reader_.seek(std::max(end, reader_.offset()))) return ZIOCA_BEYOND_BUFFER;
    // A field of no parameters passes nothing over.
    if (rule->handler == &woxIOCADataParser::skipParameters && length_ != 0) passedOver_ = true;
    if (!passedOver_) {
        readParametersEnd_ = reader_.offset();
        imageKnown_ = tile_ && !inMask() && sizeRead_ && encodingRead_ && tile_->iBandCount == 0;
    }
    return ZIOCA_OK;
}

std::optional<size_t> woxIOCADataParser::imageDataBehindReadParameters() const {
    if (!imageKnown_) return std::nullopt;
    const woxByteSpan bytes = handle_.pmImageData;
    constexpr uint8_t kImageDataId = toNumber(Field::ImageData) & 0xFF;
    for (size_t at = readParametersEnd_; at + 4 <= bytes.size(); ++at) {
        if (bytes[at] != kExtendedFieldPrefix || bytes[at + 1] != kImageDataId) continue;
        if (at + 4 + loadBigEndian<uint16_t>(bytes.data() + at + 2) <= bytes.size()) return at;
    }
    return std::nullopt;
}

bool woxIOCADataParser::readLength(Field id) {
    if (id == Field::ShortImageSubsampling) return readShortSubsamplingLength();
    length_ = isExtended(id) ? reader_.u16() : reader_.u8();
    return !reader_.overran();
}

// Image Subsampling is never empty, yet some producers write its one-byte id with the two-byte length of its long id.
// A zero length byte is taken as the high byte of such a length where the field then ends at the end of the segment
// or on a field that the reader knows. Failing that, the field is read as empty, unless no field follows it so and the
// long length would run past the segment: then it is refused.
// Others write the long id and its length low byte first, which reads as this id with a length of X'FE'. That reading
// stands unless the segment then fails to parse; the segment is then read again with the low-byte-first length
// wherever that ends on a field.
bool woxIOCADataParser::readShortSubsamplingLength() {
    length_ = reader_.u8();
    if (reader_.overran()) return false;
    const woxByteSpan rest = reader_.rest();
    if (length_ == kExtendedFieldPrefix) return readSwappedSubsamplingLength(rest);
    if (length_ != 0 || rest.empty()) return true;
    const size_t longLength = rest[0];
    if (1 + longLength <= rest.size() && startsField(rest.subspan(1 + longLength))) {
        length_ = static_cast<uint16_t>(longLength);
        return reader_.skip(1);
    }
    return startsField(rest) || 1 + longLength <= rest.size();
}

bool woxIOCADataParser::readSwappedSubsamplingLength(woxByteSpan rest) {
    if (rest.size() < 2) return true;
    const size_t swappedLength = loadLittleEndian<uint16_t>(rest.data());
    if (2 + swappedLength > rest.size() || !startsField(rest.subspan(2 + swappedLength))) return true;
    metSwappedSubsampling_ = true;
    if (!readsSwappedSubsampling_) return true;
    trace("Image Subsampling id and length read low byte first");
    length_ = static_cast<uint16_t>(swappedLength);
    return reader_.skip(2);
}

/// Whether the bytes are empty or begin with a field that the reader knows.
bool woxIOCADataParser::startsField(woxByteSpan bytes) {
    if (bytes.empty()) return true;
    uint16_t number = bytes[0];
    if (number == kExtendedFieldPrefix) {
        if (bytes.size() < 2) return false;
        number = static_cast<uint16_t>(number << 8 | bytes[1]);
    }
    const Field id{number};
    return id == Field::ShortImageSubsampling || findRule(id) != nullptr;
}

void woxIOCADataParser::traceLength(Field id) const {
    if (id == Field::BeginTransparencyMask || id == Field::EndTransparencyMask || id == Field::TileToc) return;
    trace("Length: %d", id == Field::BandImageData ? length_ - 1 : length_);
}

int woxIOCADataParser::skipUnknown(Field id) {
    passedOver_ = true;
    if (!readLength(id)) return ZIOCA_BEYOND_BUFFER;
    const int lastByte = toNumber(id) & 0xFF;
    if (!inMask() && !isExtended(id)) {
        traceTitle("Unhandled Self defining field:0x%2x", lastByte);
    } else if (!inMask()) {
        traceTitle("Unhandled Self defining field:0x%2x%2x", kExtendedFieldPrefix, lastByte);
    } else if (!isExtended(id)) {
        traceTitle("Unhandled Self defining field:0x%2x Lenght:%d", lastByte, length_);
    } else {
        traceTitle("Unhandled Self defining field:0x%2x%2x  Lenght:%d", kExtendedFieldPrefix, lastByte, length_);
    }
    return reader_.skip(length_) ? ZIOCA_OK : ZIOCA_BEYOND_BUFFER;
}

int woxIOCADataParser::checkContext(Needs needs) const {
    switch (needs) {
    case Needs::Content: return content_ ? ZIOCA_OK : ZIOCA_NO_CONTENT;
    case Needs::Tile: return tile_ ? ZIOCA_OK : ZIOCA_NO_TILE;
    case Needs::Properties: return props_ ? ZIOCA_OK : ZIOCA_NO_PROPERTIES;
    case Needs::Nothing: break;
    }
    return ZIOCA_OK;
}

int woxIOCADataParser::beginImageContent() {
    if (!has(1)) return ZIOCA_BEYOND_BUFFER;
    if (reader_.u8() != kImageObjectType) {
        trace("Object type is not a IOCA Image.");
        return ZIOCA_NOT_AN_IMAGE;
    }
    tile_ = &handle_.tiles.emplace_back();
    props_ = &handle_.properties.emplace_back();
    _woxImageContent* content = &handle_.contents.emplace_back();
    content->pmFirstTile = tile_;
    (content_ ? content_->pmNext : handle_.pmFirstContent) = content;
    content_ = content;
    return ZIOCA_OK;
}

int woxIOCADataParser::endImageContent() {
    if (!content_->bHasTileToc) {
        content_->iTileCount = 1;
        tile_->pmProps = props_;
    }
    return ZIOCA_OK;
}

int woxIOCADataParser::beginTile() {
    if (content_->iTileCount == 0) {
        // The first tile inherits what the fields before it said of the image.
        content_->pmProps = props_;
    } else {
        props_ = &handle_.properties.emplace_back();
        tile_->pmNext = &handle_.tiles.emplace_back();
        tile_ = tile_->pmNext;
    }
    ++content_->iTileCount;
    tile_->pmProps = props_;
    return ZIOCA_OK;
}

int woxIOCADataParser::beginTransparencyMask() {
    try {
        mask_ = tile_->pmMaskProps = &handle_.properties.emplace_back();
    } catch (const std::bad_alloc&) {
        trace("woxIOCADataParser::beginTransparencyMask() Memory allocation failed(1)");
        return ZIOCA_NO_MEMORY;
    }
    return ZIOCA_OK;
}

int woxIOCADataParser::endTransparencyMask() {
    trace("End Transparency Mask");
    mask_ = nullptr;
    return ZIOCA_OK;
}

int woxIOCADataParser::imageSize() {
    if (!has(kImageSizeLength)) return ZIOCA_BEYOND_BUFFER;
    _woxImageProps& props = target();
    props.byUnitBase = UnitBase{reader_.u8()};
    props.usXResolution = reader_.u16();
    props.usYResolution = reader_.u16();
    const int width = reader_.u16();
    const int height = reader_.u16();
    setSize(props, width, height);
    if (!inMask()) sizeRead_ = true;

    addMessageToTrace(unitBaseLine(props.byUnitBase));
    trace("Pixels Per unitbase in X Axis: %d", props.usXResolution);
    trace("Pixels Per unitbase in Y Axis: %d", props.usYResolution);
    trace("Image Width: %d", width);
    trace("Image Height: %d", height);
    return ZIOCA_OK;
}

int woxIOCADataParser::imageEncoding() {
    const bool hasBitOrder = length_ == kEncodingWithBitOrderLength;
    if (!has(hasBitOrder ? 3 : 2)) return ZIOCA_BEYOND_BUFFER;
    _woxImageProps& props = target();
    props.byCompression = Compression{reader_.u8()};
    props.byRecordingAlgorithm = Recording{reader_.u8()};
    if (!inMask()) encodingRead_ = true;
    logEncoding(props.byCompression);
    trace("Recording Algorithm Id:(%d)", toNumber(props.byRecordingAlgorithm));
    if (hasBitOrder) {
        props.byBitOrder = BitOrder{reader_.u8()};
        trace("Fill Bit Order: %d", toNumber(props.byBitOrder));
    }
    return ZIOCA_OK;
}

int woxIOCADataParser::ideSize() {
    if (!has(1)) return ZIOCA_BEYOND_BUFFER;
    props_->byBitsPerPixel = reader_.u8();
    trace("IDE Size( BitsPerPixel): %d", props_->byBitsPerPixel);
    return ZIOCA_OK;
}

int woxIOCADataParser::imageLutId() {
    if (!has(1)) return ZIOCA_BEYOND_BUFFER;
    trace("Image LUT Identifier: %d", reader_.u8());
    return ZIOCA_OK;
}

int woxIOCADataParser::bandImage() {
    if (!has(1)) return ZIOCA_BEYOND_BUFFER;
    const uint8_t count = props_->byBandCount = reader_.u8();
    trace("Number of bands: %d", count);
    if (length_ <= count || !has(count)) return ZIOCA_BEYOND_BUFFER;
    for (int band = 1; band <= count; ++band) trace("Band Nr: %d Bits Per Band: %d", band, reader_.u8());
    return ZIOCA_OK;
}

int woxIOCADataParser::ideStructure() {
    const size_t components = 1 + (length_ > 6) + (length_ > 7) + (length_ == 9);
    if (!has(kIdeStructureFixedLength + components)) return ZIOCA_BEYOND_BUFFER;
    props_->byIDEFlags = reader_.u8();
    props_->byColorSpace = ColorSpace{reader_.u8()};
    addMessageToTrace(props_->byIDEFlags & kSubtractiveFlag ? "Subtractive" : "Additive");
    addMessageToTrace(props_->byIDEFlags & kGrayCodingOffFlag ? "Gray Coding off" : "Gray Coding on");
    logColorSpace(props_->byColorSpace);
    checkReserved(reader_.take(3), "Warning:Reserved Byte  in IDE Structure is not zero");
    for (size_t i = 0; i < components; ++i) {
        props_->abyBitsPerComponent[i] = reader_.u8();
        trace("Bits Per Component %zu:%d", i + 1, props_->abyBitsPerComponent[i]);
    }
    return ZIOCA_OK;
}

int woxIOCADataParser::tilePosition() {
    if (!has(8)) return ZIOCA_BEYOND_BUFFER;
    props_->lTileXOffset = reader_.s32();
    props_->lTileYOffset = reader_.s32();
    trace("Horizontal offset of tile origin: %ld", props_->lTileXOffset);
    trace("Vertical offset of tile origin: %ld", props_->lTileYOffset);
    return ZIOCA_OK;
}

int woxIOCADataParser::tileSize() {
    const bool hasResolution = length_ == kTileSizeWithResolutionLength;
    if (!has(hasResolution ? 9 : 8)) return ZIOCA_BEYOND_BUFFER;
    const int32_t width = reader_.s32();
    const int32_t height = reader_.s32();
    setSize(*props_, width, height);
    trace("Width of the tile: %d", width);
    trace("Height of the tile: %d", height);
    if (hasResolution) {
        props_->byRelativeResolution = reader_.u8();
        trace("Relative Resolution:%d", props_->byRelativeResolution);
    }
    return ZIOCA_OK;
}

// The length of this field varies with the colour, so nothing is read beyond it.
int woxIOCADataParser::tileSetColor() {
    if (!has(length_)) return ZIOCA_BEYOND_BUFFER;
    woxByteReader field(reader_.take(length_));
    if (!field.atEnd()) logColorSpace(ColorSpace{field.u8()});
    checkReserved(field.take(3), "Warning:Reserved Bytes in Tile Set Color is not zero");
    for (int i = 1; i <= kMaxBands && !field.atEnd(); ++i) trace("Bits Per Component %d:%d", i, field.u8());
    for (int i = 1; i <= kMaxBands && field.remaining() >= 2; ++i) {
        trace("Color value of Component %d:%d", i, field.u16());
    }
    return ZIOCA_OK;
}

int woxIOCADataParser::tileToc() {
    content_->bHasTileToc = true;
    if (!has(kTocReservedLength)) return ZIOCA_BEYOND_BUFFER;
    checkReserved(reader_.take(kTocReservedLength), "Warning:Reserved Bytes in TOC is not zero");

    auto rest = static_cast<uint16_t>(length_ - kTocReservedLength);
    for (int number = 1; rest != 0; rest -= kTocGroupLength, ++number) {
        if (rest < kTocGroupLength) {
            trace("Tile TOC repeating group length invalid.Length:%d", rest);
            return ZIOCA_BAD_TOC_LENGTH;
        }
        if (!has(kTocGroupLength)) return ZIOCA_BEYOND_BUFFER;
        tileTocGroup(number);
    }
    return ZIOCA_OK;
}

// Every group goes into the same properties, which the first tile's own fields then overwrite.
void woxIOCADataParser::tileTocGroup(int number) {
    props_->lTileXOffset = reader_.s32();
    props_->lTileYOffset = reader_.s32();
    const int32_t width = reader_.s32();
    const int32_t height = reader_.s32();
    setSize(*props_, width, height);
    props_->byRelativeResolution = reader_.u8();
    props_->byCompression = Compression{reader_.u8()};
    const auto dataPosition = reader_.bigEndian<uint64_t>();

    trace("Tile Number: %d\n", number);
    trace("Horrizontal Offset relative to Image Origin:%ld", props_->lTileXOffset);
    trace("Vertical Offset relative to Image Origin:%ld", props_->lTileYOffset);
    trace("Horrizontal size:%d", width);
    trace("Vertical size:%d", height);
    trace("Relative Resolution:%d", props_->byRelativeResolution);
    logEncoding(props_->byCompression);
    trace("Tile Data Position:0x%016lX", dataPosition);
}

int woxIOCADataParser::imageData() {
    if (const int result = addPiece(0, length_)) return result;
    bandCount() = 1;
    return ZIOCA_OK;
}

int woxIOCADataParser::bandImageData() {
    if (length_ < kBandHeaderLength || !has(kBandHeaderLength)) return ZIOCA_BEYOND_BUFFER;
    const int band = reader_.u8();
    trace("Band Nr: %d", band);
    checkReserved(reader_.take(2), "Warning:Reserved Byte in Band Image Data is not zero");
    if (band < 1 || band > kMaxBands) return ZIOCA_BAD_BAND_COUNT;

    if (const int result = addPiece(band - 1, length_ - kBandHeaderLength)) return result;
    bandCount() = std::max(bandCount(), band);
    return ZIOCA_OK;
}

int woxIOCADataParser::addPiece(int bandIndex, size_t length) {
    const size_t offset = reader_.offset();
    if (!reader_.skip(length)) return ZIOCA_BEYOND_BUFFER;
    auto& pieces = (inMask() ? tile_->apmMaskOffsets : tile_->apmBandOffsets)[bandIndex];
    if (!pieces) pieces = std::make_unique<_woxImageDataoffset>();
    pieces->uiBand = bandIndex;
    pieces->addOffsetLength(offset, length);
    return ZIOCA_OK;
}

}  // namespace

namespace {

void clearParse(_woxIOCA& handle) {
    handle.pmFirstContent = nullptr;
    handle.contents.clear();
    handle.tiles.clear();
    handle.properties.clear();
}

/// A parameter that a producer wrote amiss can leave the rest of the parameters unreadable, while the fields before it
/// gave the image's size and encoding and its data stands whole behind it: the segment is then read again, passing
/// from those fields to the data, and the handle says so for the caller to warn.
int readPastUnreadableParameters(_woxIOCA& handle, const woxIOCADataParser& failed, int result,
                                 bool readsSwappedSubsampling) {
    const std::optional<size_t> data = failed.imageDataBehindReadParameters();
    if (result != ZIOCA_BEYOND_BUFFER || !data) return result;
    clearParse(handle);
    woxIOCADataParser parser(handle, readsSwappedSubsampling);
    parser.jump(failed.readParametersEnd(), *data);
    if (parser.parse() != ZIOCA_OK) {
        clearParse(handle);
        return result;
    }
    handle.bSkippedUnreadableParameters = true;
    return ZIOCA_OK;
}

}  // namespace

int readHeader(_woxIOCA* handle) {
    woxIOCADataParser parser(*handle, false);
    const int result = parser.parse();
    if (result == ZIOCA_OK) return result;
    if (!parser.metSwappedSubsampling()) return readPastUnreadableParameters(*handle, parser, result, false);

    addMessageToTrace("Reading the segment again with Image Subsampling written low byte first");
    clearParse(*handle);
    woxIOCADataParser swapped(*handle, true);
    return readPastUnreadableParameters(*handle, swapped, swapped.parse(), true);
}

}  // namespace zioca
