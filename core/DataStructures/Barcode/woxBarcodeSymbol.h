#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DataStructures/Barcode/woxBarcodeTypes.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxBarcodeObject;
class woxTextObject;
struct woxBarcodePrint;

/// A bar or a space of a linear symbol, in narrow elements.
struct woxBarcodeElement {
    double width = 0;
    bool dark = false;
};

/// One symbol of a bar code object. This class itself serves the symbologies that we cannot draw.
///
/// All that an output needs to draw a symbol is its *print data*, which has no quiet zone:
/// - Code 39: "N" for each narrow and "W" for each wide element, bars and spaces in turn, beginning with a bar.
/// - Code 128: "b" for each dark and "s" for each light module.
/// - Data Matrix and the symbols that the barcode library draws (`isBitmapPrint`): a bitmap of `getWidth` by
///   `getHeight` pixels of one object unit each. Its rows run from the top and are padded to whole bytes; the leftmost
///   pixel is the highest bit, and a set bit is dark.
class woxBarcodeSymbol {
public:
    enum PropertyResult : int { kPropertyFound = 0, kNoPropertyName = -1, kUnknownProperty = -3 };
    static constexpr int kNoCheckDigit = -1;

    woxBarcodeSymbol();
    virtual ~woxBarcodeSymbol();

    /// A symbol that cannot be encoded warns and stays without print data.
    virtual void generatePrintData(woxBarcodeObject* /*barcode*/) {}
    /// Whether the print data is a bitmap rather than elements.
    virtual bool isBitmapPrint() const { return false; }
    /// The elements of the print data of a linear symbol; a wide element is `wideToNarrow` narrow ones.
    std::vector<woxBarcodeElement> getPrintElements(double wideToNarrow) const;

    // What the barcode library may ask. The value is written only when the property is found.
    virtual int getProperty(const char* name, unsigned long& /*value*/) const { return noProperty(name); }
    virtual int getProperty(const char* name, long& /*value*/) const { return noProperty(name); }
    virtual int getProperty(const char* name, double& /*value*/) const { return noProperty(name); }
    virtual int getProperty(const char* name, bool& /*value*/) const { return noProperty(name); }
    virtual int getProperty(const char* name, const char*& /*value*/) const { return noProperty(name); }

    // Both texts may hold zero bytes, and are null when there is none.

    const char* getData() const { return data_.get(); }
    std::string_view getDataView() const { return data_.view(); }
    int getDataLength() const { return static_cast<int>(data_.view().size()); }
    void setData(const char* data, int length);
    /// Only shortens.
    void setDataLength(int length);

    const char* getPrintData() const { return printData_.get(); }
    std::string_view getPrintDataView() const { return printData_.view(); }
    uint64_t getPrintDataLength() const { return printData_.view().size(); }
    void setPrintData(woxNullableText data) { printData_ = std::move(data); }
    /// Only shortens.
    void setPrintDataLength(uint64_t length);

    // In the units of the bar code object, within its presentation space

    uint16_t getXPosition() const { return x_; }
    void setXPosition(uint16_t x) { x_ = x; }
    uint16_t getYPosition() const { return y_; }
    void setYPosition(uint16_t y) { y_ = y; }
    float getWidth() const { return width_; }
    void setWidth(float width) { width_ = width; }
    float getHeight() const { return height_; }
    void setHeight(float height) { height_ = height; }

    bool isPresentSymbol() const { return present_; }
    void setPresentSymbol(bool present) { present_ = present; }
    /// Whether trailing blanks are left out of Code 39.
    bool isSuppressBlanks() const { return suppressBlanks_; }
    void setSuppressBlanks(bool suppress) { suppressBlanks_ = suppress; }
    int getCheckSumDigit() const { return checkDigit_; }
    void setCheckSumDigit(int value) { checkDigit_ = value; }

    bool isPrintHRI() const { return printHRI_; }
    void setPrintHRI(bool print) { printHRI_ = print; }
    /// Whether the HRI shows the start and stop characters of Code 39.
    bool isPrintAsterisk() const { return printAsterisk_; }
    void setPrintAsterisk(bool print) { printAsterisk_ = print; }
    HRIPosition getHRIPosition() const { return hriPosition_; }
    void setHRIPosition(HRIPosition position) { hriPosition_ = position; }
    woxTextObject* getHRIText() const { return hriText_.get(); }
    void setHRIText(std::unique_ptr<woxTextObject> text);

    // Copies of the object's units per inch, bar width and bar height; Data Matrix only

    uint16_t getResolution() const { return resolution_; }
    void setResolution(uint16_t unitsPerInch) { resolution_ = unitsPerInch; }
    int getModuleWidth() const { return moduleWidth_; }
    void setModuleWidth(int width) { moduleWidth_ = width; }
    int getModuleHeight() const { return moduleHeight_; }
    void setModuleHeight(int height) { moduleHeight_ = height; }

protected:
    static int noProperty(const char* name) { return name ? kUnknownProperty : kNoPropertyName; }
    void takePrint(woxBarcodePrint print);
    /// The settings "BarcodeWidth" and "BarcodeHeight" override the size of a linear symbol.
    void applyConfiguredSize(const woxBarcodeObject& barcode);

private:
    woxNullableText data_;
    woxNullableText printData_;
    std::unique_ptr<woxTextObject> hriText_;
    float width_ = 0;
    float height_ = 0;
    int checkDigit_ = kNoCheckDigit;
    int moduleWidth_ = 0;
    int moduleHeight_ = 0;
    HRIPosition hriPosition_ = HRIPosition::Default;
    uint16_t x_ = 0;
    uint16_t y_ = 0;
    uint16_t resolution_ = 0;
    bool present_ = false;
    bool suppressBlanks_ = false;
    bool printHRI_ = false;
    bool printAsterisk_ = false;
};
