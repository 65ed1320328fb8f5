#pragma once

#include <cstdint>

#include "core/DataStructures/Barcode/woxBarcodeSymbol.h"

/// A Data Matrix symbol. The barcode library draws it, and our own encoder is tried when the library fails.
/// Of its parameters only the size reaches either.
class wox2DDataMatrixBarcodeSymbol : public woxBarcodeSymbol {
public:
    void generatePrintData(woxBarcodeObject* barcode) override;
    bool isBitmapPrint() const override { return true; }

    using woxBarcodeSymbol::getProperty;
    /// "modulewidth" and "moduleheight" in pixels, "columncount" and "rowcount", in any case.
    int getProperty(const char* name, unsigned long& value) const override;

    /// The whole pixels of a module that is `barWidth` thousandths of an inch wide.
    static int modulePixels(int barWidth, int unitsPerInch);

    /// The name under which an output stores the bitmap; null without print data.
    const char* getUniqueName() const { return uniqueName_.get(); }
    void setUniqueName(const char* name) { uniqueName_ = name; }

    /// The modules across and down; 0 leaves the size to the library.
    uint16_t getRowSize() const { return rowSize_; }
    void setRowSize(uint16_t columns) { rowSize_ = columns; }
    uint16_t getRowCount() const { return rowCount_; }
    void setRowCount(uint16_t rows) { rowCount_ = rows; }

    bool isEBCDIC2ASCII() const { return ebcdicToAscii_; }
    void setEBCDIC2ASCII(bool translate) { ebcdicToAscii_ = translate; }
    bool isProcessEscSeq() const { return processEscapes_; }
    void setProcessEscSeq(bool process) { processEscapes_ = process; }

    // Structured append

    uint8_t getSeqIndicator() const { return sequenceIndicator_; }
    void setSeqIndicator(uint8_t position) { sequenceIndicator_ = position; }
    uint8_t getSeqCount() const { return sequenceCount_; }
    void setSeqCount(uint8_t count) { sequenceCount_ = count; }
    uint16_t getSeqId() const { return sequenceId_; }
    void setSeqId(uint16_t id) { sequenceId_ = id; }

    // Special functions

    bool isUCCEANStd() const { return uccEanStandard_; }
    void setUCCEANStd(bool conforms) { uccEanStandard_ = conforms; }
    bool isIndustryStd() const { return industryStandard_; }
    void setIndustryStd(bool conforms) { industryStandard_ = conforms; }
    /// False for a symbol that programs the reader.
    bool isDataSymbol() const { return dataSymbol_; }
    void setDataSymbol(bool data) { dataSymbol_ = data; }
    uint8_t getHeadTrlMacro() const { return macro_; }
    void setHeadTrlMacro(uint8_t macro) { macro_ = macro; }

private:
    bool renderWithLibrary();
    bool renderWithOwnEncoder(woxBarcodeObject* barcode);

    woxNullableText uniqueName_;
    uint16_t rowSize_ = 0;
    uint16_t rowCount_ = 0;
    uint16_t sequenceId_ = 0;
    uint8_t sequenceIndicator_ = 0;
    uint8_t sequenceCount_ = 0;
    uint8_t macro_ = 1;
    bool ebcdicToAscii_ = true;
    bool processEscapes_ = false;
    bool uccEanStandard_ = false;
    bool industryStandard_ = false;
    bool dataSymbol_ = true;
};
