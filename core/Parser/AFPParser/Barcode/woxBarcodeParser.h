#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Base/woxGeometry.h"
#include "core/DataStructures/Barcode/woxBarcodeTypes.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxBytes.h"

class woxBarcodeObject;
class woxBarcodeSymbol;
class woxTextObject;
class wox2DDataMatrixBarcodeSymbol;

/// Reads one bar code object, from Begin Bar Code Object to End Bar Code Object: its object area, its symbol
/// descriptor, the fonts of its human-readable interpretation (HRI) and one symbol for each Bar Code Data field.
///
/// Symbol data arrive in EBCDIC and are translated through a table of the code page that the symbology uses. The
/// table stays loaded from one object to the next, so that it is read again only when another code page is needed.
/// The pool's instance serves the whole run; the object it builds is the caller's.
class woxBarcodeParser : public woxAFPParser {
public:
    using woxAFPParser::woxAFPParser;

    /// The code page of a symbology that has none of its own.
    static constexpr int kNoCodePage = 0;

    Type getType() const override { return Type::Barcode; }

    /// Reads from the begin field, which is current, through the end field. Never null.
    std::unique_ptr<woxBarcodeObject> parse(woxStructuredField* begin);

    /// Loads the table of the symbology's code page, unless it is loaded already. Gives the CPGID, or `kNoCodePage`.
    int fillCodePageArray(BarcodeType type);
    /// Translates through the table; `target` has room for the source.
    void mapData(woxByteSpan source, uint8_t* target) const;

    /// The ratio of wide to narrow elements that a descriptor's value gives with its module width.
    static float wideToNarrowRatio(uint16_t value, int moduleWidth);

private:
    void initialize();
    void readField(woxStructuredField& field);
    void beginBarcodeObject();
    void endBarcodeObject();
    void objectEnvironmentGroup();
    void readEnvironmentField(woxStructuredField& field);
    void objectAreaDescriptor();
    void objectAreaPosition();
    /// A rotation in degrees, or `kIllegalAngle`, logged as the one format or the other.
    static int readRotation(woxStructuredField& in, const char* legal, const char* illegal);
    void mapBarcodeObject();
    void barcodeDataDescriptor();
    void logBarcodeType(uint8_t type) const;
    void logModifier(uint8_t modifier) const;
    void barcodeSymbolData();
    void readSymbolFlags(woxBarcodeSymbol& symbol);
    void parseDataMatrixData(wox2DDataMatrixBarcodeSymbol& symbol);
    void logSymbolData(woxByteSpan raw, const std::string& translated,
                       const wox2DDataMatrixBarcodeSymbol* matrix) const;
    std::unique_ptr<woxTextObject> createHRIText(woxByteSpan raw, const std::string& translated,
                                                 _woxFloatPoint origin) const;
    void mapCodedFontFormat2();
    /// One repeating group. `length` is that of the group before, for a rest that is too short for its own.
    void mapFontGroup(long& length);

    std::unique_ptr<woxBarcodeObject> barcode_;
    std::array<uint8_t, 256> codePage_{};
    int loadedCPGID_ = -1;
    uint8_t hriFontLocalId_ = 0;
};
