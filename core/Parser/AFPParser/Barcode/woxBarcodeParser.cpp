#include "core/Parser/AFPParser/Barcode/woxBarcodeParser.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Barcode/wox2DDataMatrixBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Barcode/woxLibraryBarcodeSymbol.h"
#include "core/DataStructures/Barcode/woxLinearBarcodeSymbols.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxBarcodeParser, BarcodeParser, DS_BARCODE_PARSER);

namespace {

constexpr uint16_t kUseEnvironment = 0xFFFF;
constexpr uint16_t kDeviceDefaultRatio = 0xFFFF;
constexpr int kWideModules = 20;
constexpr long kTextBackground = 1;

/// The next `Size` bytes, or 0 when the field has no more: such fields are optional from where they end.
template <typename T, size_t Size = sizeof(T)>
T readOrZero(woxStructuredField& field) {
    if (field.getAvailableBytes() < static_cast<int>(Size)) return T{};
    return field.getBigEndian<T, Size>();
}

/// The two low bytes of a three-byte offset, whose first byte is not used.
int16_t readOffset(woxStructuredField& field) {
    return static_cast<int16_t>(readOrZero<uint32_t, 3>(field) & 0xFFFF);
}

/// Whether the data are translated to ASCII and their escape sequences processed.
void readDataMatrixControl(woxStructuredField& in, wox2DDataMatrixBarcodeSymbol& symbol) {
    constexpr uint8_t kTranslate = 0x80;
    constexpr uint8_t kIgnoreEscapes = 0x40;
    constexpr uint8_t kReservedControl = 0x3F;
    const uint8_t control = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "DataMatrix Flags: 0x%02X", control);
    symbol.setEBCDIC2ASCII((control & kTranslate) != 0);
    logLine(LogFlag::Detail, "%s",
            symbol.isEBCDIC2ASCII() ? "Translate from EBCDIC to ASCII" : "No translation from EBCDIC to ASCII");
    symbol.setProcessEscSeq((control & kIgnoreEscapes) == 0);
    logLine(LogFlag::Detail, "%s", symbol.isProcessEscSeq() ? "Process Escape Sequences" : "Ignore Escape Sequences");
    if (control & kReservedControl) logLine(LogFlag::Detail, "Reserved bits are not equal to zero");
}

void readDataMatrixSize(woxStructuredField& in, wox2DDataMatrixBarcodeSymbol& symbol, bool devTest) {
    const uint16_t rowSize = readOrZero<uint16_t>(in);
    symbol.setRowSize(rowSize);
    logLine(LogFlag::Detail, "Desired Row Size: %d %s", rowSize,
            rowSize == 0 ? "(An appropriate row size will be used based on the amount of symbol data)" : "");
    const uint16_t rows = readOrZero<uint16_t>(in);
    symbol.setRowCount(rows);
    logLine(LogFlag::Detail, "Desired Number of Rows: %d %s", rows,
            rows == 0 ? "(An appropriate number of rows will be used based on the amount of symbol data)" : "");
    if (devTest) printConsole("Desired Row Size X Number of Rows: %d x %d \n", rowSize, rows);
}

/// Where the symbol stands in a structured append sequence.
void readStructuredSequence(woxStructuredField& in, wox2DDataMatrixBarcodeSymbol& symbol) {
    const uint8_t sequence = readOrZero<uint8_t>(in);
    symbol.setSeqIndicator(sequence);
    logLine(LogFlag::Detail, "Structured Sequence Indicator: %d %s", sequence,
            sequence == 0 ? "(Not part of any sequence)" : "");
    const uint8_t count = readOrZero<uint8_t>(in);
    symbol.setSeqCount(count);
    logLine(LogFlag::Detail, "Structured Sequence Indicator Count: %d", count);
    const uint8_t high = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "Structured Sequence Identification(High Order Byte): 0x%02X", high);
    const uint8_t low = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "Structured Sequence Identification(Low Order Byte): 0x%02X", low);
    symbol.setSeqId(static_cast<uint16_t>(high * 256 + low));
}

/// The standards that the symbol conforms to and what it encodes; the macro and the encodation are only logged.
void readSpecialFunctions(woxStructuredField& in, wox2DDataMatrixBarcodeSymbol& symbol) {
    constexpr uint8_t kUCCEAN = 0x80;
    constexpr uint8_t kIndustry = 0x40;
    constexpr uint8_t kReaderProgramming = 0x20;
    constexpr uint8_t kMacro05 = 0x08;
    constexpr uint8_t kMacro06 = 0x10;
    constexpr uint8_t kEncodation = 0x07;
    constexpr const char* kEncodations[] = {
        "Device default (usually Auto encoding)", "ASCII", "C40", "Text", "X12", "EDIFACT", "Base 256", "Auto encoding",
    };
    const uint8_t special = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "Special Function Flags: 0x%02X", special);
    symbol.setUCCEANStd((special & kUCCEAN) != 0);
    symbol.setIndustryStd((special & kIndustry) != 0);
    symbol.setDataSymbol((special & kReaderProgramming) != 0);
    if (!logWants(LogFlag::Detail)) return;
    logLine(LogFlag::Detail, "Symbol conforms to UCC/EAN standards: %s", symbol.isUCCEANStd() ? "true" : "false");
    logLine(LogFlag::Detail, "Symbol conforms to industry standards: %s", symbol.isIndustryStd() ? "true" : "false");
    logLine(LogFlag::Detail, "%s",
            symbol.isDataSymbol() ? "Symbol encodes a data symbol" : "Symbol encodes a message to reader system");
    const uint8_t macro = special & (kMacro05 | kMacro06);
    logLine(LogFlag::Detail, "%s",
            macro == kMacro05   ? "Use 05 Macro Header/Trailer"
            : macro == kMacro06 ? "Use 06 Macro Header/Trailer"
                                : "No Header/Trailer instructions");
    logLine(LogFlag::Detail, "Encodation scheme: %d (%s)", special & kEncodation, kEncodations[special & kEncodation]);
}

/// Symbologies whose data we cannot present.
bool isUnsupported(BarcodeType type) {
    return type == BarcodeType::MaxiCode || type == BarcodeType::PDF417 || type == BarcodeType::QRCode;
}

std::unique_ptr<woxBarcodeSymbol> createSymbol(BarcodeType type) {
    switch (type) {
    case BarcodeType::Code39: return std::make_unique<woxCODE39BarcodeSymbol>();
    case BarcodeType::Code128: return std::make_unique<woxCODE128BarcodeSymbol>();
    case BarcodeType::DataMatrix: return std::make_unique<wox2DDataMatrixBarcodeSymbol>();
    default:
        if (woxLibraryBarcodeSymbol::serves(type)) return std::make_unique<woxLibraryBarcodeSymbol>(type);
        return std::make_unique<woxBarcodeSymbol>();
    }
}

const char* symbologyName(BarcodeType type) {
    // The log keeps the spelling of the descriptor's documentation for this one.
    return type == BarcodeType::USPSFourState ? "USPS Four State" : woxBarcodeObject::getTypeAsString(type);
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The Data Matrix codewords of the text: a pair of digits makes one, any other character one.
int dataMatrixCodewords(const std::string& text) {
    int codewords = 0;
    for (size_t i = 0; i < text.size(); ++i, ++codewords) {
        if (isDigit(text[i]) && i + 1 < text.size() && isDigit(text[i + 1])) ++i;
    }
    return codewords;
}

}  // namespace

std::unique_ptr<woxBarcodeObject> woxBarcodeParser::parse(woxStructuredField* begin) {
    const woxTraceScope trace("BarcodeParser", "parse", DevTestLevel::ContentTrace);
    initialize();
    barcode_ = std::make_unique<woxBarcodeObject>(settings());
    setSFIBlock(begin);

    handleUnlessShort([this] { beginBarcodeObject(); });
    readFieldsThrough(FieldId::EndBarCodeObject, [this](woxStructuredField& field) { readField(field); });
    return std::move(barcode_);
}

void woxBarcodeParser::initialize() {
    barcode_.reset();
    hriFontLocalId_ = 0;
}

void woxBarcodeParser::readField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::BeginObjectEnvironmentGroup: return objectEnvironmentGroup();
    case FieldId::BarCodeData: return barcodeSymbolData();
    case FieldId::EndBarCodeObject: return endBarcodeObject();
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxBarcodeParser::beginBarcodeObject() {
    const std::string name = readNamedField("BBC", "Begin Barcode Object  ", TripletMask::BeginObject);
    barcode_->setName(name.c_str());
}

void woxBarcodeParser::endBarcodeObject() {
    readNamedField("EBC", "End Barcode", TripletMask::Name);
}

// The object environment group

void woxBarcodeParser::objectEnvironmentGroup() {
    readNamedField("BOG", "Begin Object Enviroment Group", TripletMask::CharacterSetId | TripletMask::Comment);
    readFieldsThrough(FieldId::EndObjectEnvironmentGroup,
                      [this](woxStructuredField& field) { readEnvironmentField(field); });
}

void woxBarcodeParser::readEnvironmentField(woxStructuredField& field) {
    switch (field.id()) {
    case FieldId::ObjectAreaDescriptor: return objectAreaDescriptor();
    case FieldId::ObjectAreaPosition: return objectAreaPosition();
    case FieldId::MapBarCodeObject: return mapBarcodeObject();
    case FieldId::MapCodedFont: return mapCodedFontFormat2();
    case FieldId::BarCodeDataDescriptor: return barcodeDataDescriptor();
    case FieldId::EndObjectEnvironmentGroup: readAndLogName("EOG", "End Object Enviroment Group"); return;
    default: return unknownSFIId(field.getSFTypeID());
    }
}

void woxBarcodeParser::objectAreaDescriptor() {
    logStructuredField("OBD", "Object Area Descriptor");
    if (field().getAvailableBytes() == 0) return warnLineAndLog(LogFlag::Detail, "Warning! Missing Mandatory Triplet.");

    const woxTripletParser& found = readTriplets(TripletMask::ObjectArea, TripletMask::Background);
    barcode_->setUnitsPerInch(static_cast<uint16_t>(found.getObjectResolution()));
    barcode_->setWidth(static_cast<uint16_t>(found.getObjectSize().cx));
    barcode_->setHeight(static_cast<uint16_t>(found.getObjectSize().cy));
    barcode_->setForeColor(static_cast<long>(found.getColorSpecValue()));
    barcode_->setFGColorSpace(found.getColorSpecSpace());
    setPPDefColor(found.getColorSpecValue());
    setPPDefColorSpace(found.getColorSpecSpace());
}

void woxBarcodeParser::objectAreaPosition() {
    constexpr uint8_t kGroupLength = 23;
    logStructuredField("OBP", "Object Area Position");
    woxStructuredField& in = field();

    const uint8_t id = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "Object area position ID : %d (0x%x)", id, id);
    if (readOrZero<uint8_t>(in) != kGroupLength) logLine(LogFlag::Detail, "Warning! RG Length not equal to 23");

    const int16_t x = readOffset(in);
    barcode_->setAbsoluteXPos(x);
    logLine(LogFlag::Detail, "X axis origin of the object area (XoaOset) : %d (0x%x)", x, static_cast<uint16_t>(x));
    const int16_t y = readOffset(in);
    barcode_->setAbsoluteYPos(y);
    logLine(LogFlag::Detail, "Y axis origin of the object area (YoaOset) : %d (0x%x)", y, static_cast<uint16_t>(y));

    if (const int xRotation = readRotation(in, "object area's X axis rotation (XoaOrent) : %d degrees",
                                           "Warning! Illegal Value for object area's X axis rotation: %d");
        xRotation != kIllegalAngle) {
        barcode_->setIAxisRot(static_cast<uint16_t>(xRotation));
        barcode_->setRotation(static_cast<float>(xRotation), woxGraphicObject::rotation::Clockwise);
    }
    if (const int yRotation = readRotation(in, "object area's Y axis rotation (YoaOrent)  : %d degrees",
                                           "Warning! Illegal Value for object area's Y axis rotation : %d");
        yRotation != kIllegalAngle) {
        barcode_->setBAxisRot(static_cast<uint16_t>(yRotation));
    }
    if (readOrZero<uint8_t>(in) != 0) warnLineAndLog(LogFlag::Detail, "Warning! Reseved bytes not equal to 0x00");

    const int16_t contentX = readOffset(in);
    barcode_->setContentXOrigin(static_cast<uint16_t>(contentX));
    logLine(LogFlag::Detail, "X axis origin for object content (XocaOset): %d (0x%x)", contentX,
            static_cast<uint16_t>(contentX));
    const int16_t contentY = readOffset(in);
    barcode_->setContentYOrigin(static_cast<uint16_t>(contentY));
    logLine(LogFlag::Detail, "Y axis origin for object content (YocaOset): %d (0x%x)", contentY,
            static_cast<uint16_t>(contentY));

    // The content's rotations are only logged.
    readRotation(in, "object content's  X axis rotation (XocaOrent): %d degrees",
                 "Warning! Illegal Value for object content's  X axis rotation: %d");
    readRotation(in, "object content's Y axis rotation (YocaOrent) : %d degrees",
                 "Warning! Illegal Value for object content's Y axis rotation: %d");

    const uint8_t system = readOrZero<uint8_t>(in);
    barcode_->setRefCoordinateSystem(system);
    logLine(LogFlag::Detail, "Reference coordinate system (RefCSys) : %d", system);
}

int woxBarcodeParser::readRotation(woxStructuredField& in, const char* legal, const char* illegal) {
    const int degrees = getAngleInDegress(readOrZero<uint16_t>(in));
    if (degrees == kIllegalAngle) {
        logLineAt(LogFlag::Detail, in.getLastDataFileOffset(), illegal, degrees);
    } else {
        logLine(LogFlag::Detail, legal, degrees);
    }
    return degrees;
}

void woxBarcodeParser::mapBarcodeObject() {
    constexpr uint16_t kGroupLength = 5;
    logStructuredField("MBC", "Map Barcode Object");
    if (readOrZero<uint16_t>(field()) != kGroupLength) {
        warnLineAndLog(LogFlag::Detail, "Warning! RG Length not equal to 5");
    }
    barcode_->setMappingOption(readTriplets(TripletMask::MappingOption, TripletMask::None).getMappingOption());
}

// The descriptor

float woxBarcodeParser::wideToNarrowRatio(uint16_t value, int moduleWidth) {
    constexpr float kWideDefault = 3.0F;
    constexpr float kNarrowDefault = 2.2F;
    if (value == 0) return 0;
    if (value == kDeviceDefaultRatio) return moduleWidth > kWideModules ? kWideDefault : kNarrowDefault;
    // The digits are read with one before the point: 25 is 2.5 and 225 is 2.25. A single digit is a whole ratio.
    const int digits = static_cast<int>(std::to_string(value).size());
    return static_cast<float>(value / std::pow(10.0, digits - 1));
}

void woxBarcodeParser::barcodeDataDescriptor() {
    logStructuredField("BDD", "Barcode Data Descriptor");
    woxStructuredField& in = field();

    const uint8_t unitBase = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "Unit base of Barcode Object: ten %s", unitBase == 0 ? "inches" : "centimeters");
    if (readOrZero<uint8_t>(in) != 0) warnLineAndLog(LogFlag::Detail, "Warning! Reseved byte not equal to 0x00");

    const uint16_t xUnits = readOrZero<uint16_t>(in);
    logLine(LogFlag::Detail, "Number of units per unit base for X axis: 0x%X", xUnits);
    if (const auto resolution = static_cast<uint16_t>(xUnits / 10); resolution != barcode_->getUnitsPerInch()) {
        barcode_->setUnitsPerInch(resolution);
    }
    logLine(LogFlag::Detail, "Number of units per unit base for Y axis: 0x%X", readOrZero<uint16_t>(in));

    const uint16_t width = readOrZero<uint16_t>(in);
    logLine(LogFlag::Detail, "Width of the Barcode Presentation Space: 0x%X %s", width,
            width == kUseEnvironment ? "(Use width of the controlling environment)" : "");
    if (width != kUseEnvironment) barcode_->setWidth(width);
    const uint16_t height = readOrZero<uint16_t>(in);
    logLine(LogFlag::Detail, "Height of the Barcode Presentation Space: 0x%X %s", height,
            height == kUseEnvironment ? "(Use height of the controlling environment)" : "");
    if (height != kUseEnvironment) barcode_->setHeight(height);
    if (readOrZero<uint16_t>(in) != 0) warnLineAndLog(LogFlag::Detail, "Warning! Reseved bytes not equal to 0x0000");

    const uint8_t type = readOrZero<uint8_t>(in);
    barcode_->setBarcodeType(static_cast<BarcodeType>(type));
    logBarcodeType(type);
    fillCodePageArray(static_cast<BarcodeType>(type));
    const uint8_t modifier = readOrZero<uint8_t>(in);
    barcode_->setModifier(modifier);
    logModifier(modifier);

    hriFontLocalId_ = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "HRI Font Local Id: 0x%X %s", hriFontLocalId_,
            hriFontLocalId_ == woxBarcodeObject::kDefaultFontLocalId ? "(Use Presentation Device Default Font)" : "");
    const uint16_t color = readOrZero<uint16_t>(in);
    barcode_->setFGColorSpace(woxColorSpace::SOCA);
    barcode_->setForeColor(color);
    logLine(LogFlag::Detail, "Barcode Color: 0x%04X", color);

    const uint8_t moduleWidth = readOrZero<uint8_t>(in);
    barcode_->setBarWidth(moduleWidth);
    logLine(LogFlag::Detail, "Module Width: 0x%X %s", moduleWidth,
            moduleWidth == woxBarcodeObject::kDefaultBarWidth ? "(Use Default Module width of Presentation Device)"
                                                              : "(in thousandths of an inch)");
    const uint16_t elementHeight = readOrZero<uint16_t>(in);
    logLine(LogFlag::Detail, "Module Height: 0x%X %s", elementHeight,
            elementHeight == woxBarcodeObject::kDefaultBarHeight ? "(Use Default Module height of Presentation Device)"
                                                                 : "");
    const uint8_t multiplier = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "Module Height Multiplier: 0x%X", multiplier);
    barcode_->setBarHeight(elementHeight == woxBarcodeObject::kDefaultBarHeight ? woxBarcodeObject::kDefaultBarHeight
                                                                                : elementHeight * multiplier);

    const uint16_t ratio = readOrZero<uint16_t>(in);
    logLine(LogFlag::Detail, "Wide element to Narrow element Ratio: 0x%X", ratio);
    barcode_->setWeNeRatio(wideToNarrowRatio(ratio, moduleWidth));
}

void woxBarcodeParser::logBarcodeType(uint8_t type) const {
    logLine(LogFlag::Detail, "Barcode Type: 0x%X <%s>", type, symbologyName(static_cast<BarcodeType>(type)));
}

void woxBarcodeParser::logModifier(uint8_t modifier) const {
    if (!logWants(LogFlag::Detail)) return;
    const char* meaning = nullptr;
    switch (barcode_->getBarcodeType()) {
    case BarcodeType::Code39:
        meaning = modifier == barcodeModifier::kCode39NoCheckDigit ? "Do not generate check digit"
                  : modifier == barcodeModifier::kCode39CheckDigit ? "Generate check digit"
                                                                   : "Invalid modifier value";
        break;
    case BarcodeType::Code128:
        meaning = modifier == barcodeModifier::kCode128Plain
                      ? "Use Code128 Start Character Algorithm"
                      : "Use Code128 Start Character Algorithm that supportes barcode type UCC/EAN 128";
        break;
    case BarcodeType::DataMatrix:
        meaning = modifier == barcodeModifier::kDataMatrixECC200
                      ? "Use Error Checking and Correcting algorithm 200 (ECC 200)"
                      : "Invalid modifier value";
        break;
    default: break;
    }
    if (meaning) {
        logLine(LogFlag::Detail, "Barcode Modifier: 0x%02X (%s)", modifier, meaning);
    } else {
        logLine(LogFlag::Detail, "Barcode Modifier: 0x%02X", modifier);
    }
}

// The symbols

void woxBarcodeParser::barcodeSymbolData() {
    logStructuredField("BDA", "Barcode Data");
    const BarcodeType type = barcode_->getBarcodeType();
    std::unique_ptr<woxBarcodeSymbol> symbol = createSymbol(type);
    readSymbolFlags(*symbol);
    if (isUnsupported(type)) {
        constexpr const char* kUnsupported = "Barcode Type: 0x%X(%s) not supported";
        // AFP output copies the overlay that holds the object, so the printer draws the symbol.
        if (hasAny(settings().getOutputFormat(), OutputFormat::AFP))
            return logLine(LogFlag::Detail, kUnsupported, static_cast<unsigned>(type), barcode_->getTypeAsString());
        // The page goes on without the symbol, and the run must not look complete.
        theResources().countUndrawnObject();
        return warnLineAndLog(LogFlag::Detail, kUnsupported, static_cast<unsigned>(type), barcode_->getTypeAsString());
    }

    bool translate = true;
    auto* matrix = dynamic_cast<wox2DDataMatrixBarcodeSymbol*>(symbol.get());
    if (type == BarcodeType::DataMatrix && matrix) {
        parseDataMatrixData(*matrix);
        translate = matrix->isEBCDIC2ASCII();
    }

    const woxByteSpan raw = field().getBytes();
    std::string data(asText(raw));
    if (translate) mapData(raw, reinterpret_cast<uint8_t*>(data.data()));
    symbol->setData(data.c_str(), static_cast<int>(data.size()));
    if (symbol->isPrintHRI()) {
        const _woxFloatPoint origin{static_cast<float>(symbol->getXPosition()),
                                    static_cast<float>(symbol->getYPosition())};
        if (std::unique_ptr<woxTextObject> text = createHRIText(raw, data, origin)) symbol->setHRIText(std::move(text));
    }
    logSymbolData(raw, data, matrix);
    barcode_->addBarcodeSymbol(std::move(symbol));
}

void woxBarcodeParser::readSymbolFlags(woxBarcodeSymbol& symbol) {
    constexpr uint8_t kNoHRI = 0x80;
    constexpr uint8_t kHRIPosition = 0x60;
    constexpr uint8_t kHRIAbove = 0x40;
    constexpr uint8_t kHRIBelow = 0x20;
    constexpr uint8_t kNoAsterisk = 0x10;
    constexpr uint8_t kNotPresented = 0x04;
    constexpr uint8_t kSuppressBlanks = 0x02;

    woxStructuredField& in = field();
    const uint8_t flags = readOrZero<uint8_t>(in);
    logLine(LogFlag::Detail, "Flags: 0x%X", flags);
    const uint16_t x = readOrZero<uint16_t>(in);
    logLine(LogFlag::Detail, "Barcode Symbol X Origin: 0x%04X", x);
    const uint16_t y = readOrZero<uint16_t>(in);
    logLine(LogFlag::Detail, "Barcode Symbol Y Origin: 0x%04X", y);
    symbol.setXPosition(x);
    symbol.setYPosition(y);

    const uint8_t position = flags & kHRIPosition;
    symbol.setPresentSymbol((flags & kNotPresented) == 0);
    symbol.setSuppressBlanks((flags & kSuppressBlanks) != 0);
    symbol.setPrintHRI((flags & kNoHRI) == 0);
    symbol.setPrintAsterisk((flags & kNoAsterisk) == 0);
    symbol.setHRIPosition(position == kHRIAbove   ? HRIPosition::Above
                          : position == kHRIBelow ? HRIPosition::Below
                                                  : HRIPosition::Default);
    if (!logWants(LogFlag::Detail)) return;
    if (symbol.isPrintHRI()) {
        logLine(LogFlag::Detail, "HRI presented");
        logLine(LogFlag::Detail, "%s",
                symbol.getHRIPosition() == HRIPosition::Below   ? "HRI presented below the barcode symbol"
                : symbol.getHRIPosition() == HRIPosition::Above ? "HRI presented above the barcode symbol"
                                                                : "HRI presented at Default Position");
    } else {
        logLine(LogFlag::Detail, "HRI not presented");
    }
    logLine(LogFlag::Detail, "%s", symbol.isPrintAsterisk() ? "Asterisk presented" : "Asterisk not presented");
    logLine(LogFlag::Detail, "%s",
            symbol.isPresentSymbol() ? "Barcode Symbol presented" : "Barcode Symbol not presented");
    logLine(LogFlag::Detail, "%s",
            symbol.isSuppressBlanks() ? "Trailing blanks are supressed and adjusted"
                                      : "Trailing blanks are not supressed and not adjusted");
}

void woxBarcodeParser::parseDataMatrixData(wox2DDataMatrixBarcodeSymbol& symbol) {
    woxStructuredField& in = field();
    readDataMatrixControl(in, symbol);
    readDataMatrixSize(in, symbol, settings().isDevTest());
    readStructuredSequence(in, symbol);
    readSpecialFunctions(in, symbol);
}

void woxBarcodeParser::logSymbolData(woxByteSpan raw, const std::string& translated,
                                     const wox2DDataMatrixBarcodeSymbol* matrix) const {
    const bool devTest = settings().isDevTest();
    if (!logWants(LogFlag::Detail) && !devTest) return;

    // Each line is cut at 1024 characters.
    constexpr size_t kLineLimit = 1024;
    std::string ebcdicLine;
    std::string asciiLine;
    for (size_t i = 0; i < raw.size() && ebcdicLine.size() + 3 <= kLineLimit; ++i) {
        ebcdicLine += formatText("%02X ", raw[i]);
        asciiLine += formatText(" %c ", translated[i]);
    }
    logLine(LogFlag::Detail, "EBCDIC Data:(%s)", ebcdicLine.c_str());
    logLine(LogFlag::Detail, "ASCII  Data:(%s)", asciiLine.c_str());
    if (!devTest || !matrix) return;

    constexpr int kCheckedRowSize = 20;
    constexpr int kCodewordsOfThatRow = 22;
    const int codewords = dataMatrixCodewords(translated);
    printConsole("EBCDIC Data:(%s)\n", ebcdicLine.c_str());
    printConsole("ASCII  Data:(%s)\n", asciiLine.c_str());
    printConsole("CodeWord Count: %d ASCII Count:%zu \n", codewords, translated.size());
    const bool exceeds = matrix->getRowSize() == kCheckedRowSize && codewords > kCodewordsOfThatRow;
    printConsole("%s", exceeds ? "Exceeds limit\n" : "\n");
}

std::unique_ptr<woxTextObject> woxBarcodeParser::createHRIText(woxByteSpan raw, const std::string& translated,
                                                               _woxFloatPoint origin) const {
    const std::string readText(asText(raw));
    auto text = std::make_unique<woxTextObject>(settings(), origin, nullptr, readText.c_str(), translated.c_str(),
                                                static_cast<uint16_t>(raw.size()), barcode_->getIAxisRot(),
                                                barcode_->getBAxisRot(), barcode_->getForeColor(), kTextBackground);
    text->setIAbsolute(true);
    text->setBAbsolute(true);
    text->setUnitsPerInch(barcode_->getUnitsPerInch());
    text->setFGColorSpace(barcode_->getFGColorSpace());
    text->setCodedFontLocalId(hriFontLocalId_);
    return text;
}
