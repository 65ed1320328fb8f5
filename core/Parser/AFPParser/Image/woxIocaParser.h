#pragma once

#include <cstdint>
#include <memory>

#include "core/Parser/AFPParser/Image/woxImageDataSpool.h"
#include "core/Parser/AFPParser/woxAFPParser.h"

class woxByteReader;
class woxImageObject;

/// Reads one IOCA image object, from Begin Image Object to End Image Object, into a `woxImageObject` that carries
/// the object area, the Image Data Descriptor and the image segment: the data of all Image Picture Data fields,
/// joined in order and unchanged. The image library decodes it when the image is written.
///
/// The caller hands the begin field to `parse` and takes the image over. The page parser gives the parser the page's
/// presentation default colour first, and takes it back afterwards, since an Object Area Descriptor may change it.
class woxIocaParser : public woxAFPParser {
public:
    explicit woxIocaParser(const woxIni& settings) : woxAFPParser(settings), data_(settings) {}
    ~woxIocaParser() override;

    Type getType() const override { return Type::Ioca; }
    int getLevelToShift() const override { return level_; }

    /// Reads from the begin field through the end field. Never null.
    std::unique_ptr<woxImageObject> parse(woxStructuredField* beginImage);

private:
    void initialize();
    void readField(woxStructuredField& field);
    void beginImageObject();
    void endImageObject();
    void objectEnvironmentGroup();
    void readEnvironmentField(woxStructuredField& field);
    void objectAreaDescriptor();
    void objectAreaPosition();
    /// Where the object area lies on the page and how it is turned.
    void readAreaPosition(woxByteReader& data);
    /// Where the content lies in the object area and how it is turned.
    void readContentPosition(woxByteReader& data);
    /// A rotation in degrees, or `kIllegalAngle`, logged as the one format or the other.
    int readOrientation(woxByteReader& data, const char* legal, const char* illegal) const;
    void mapImageObject();
    void imageDataDescriptor();
    void readSelfDefiningField(woxByteReader& data);
    void setBilevelImageColor(woxByteReader& data, uint8_t length);
    void functionSetIdentification(woxByteReader& data, uint8_t length);
    void imagePictureData();
    /// The place in the input of the reader's next byte, for warnings.
    uint64_t offsetOf(const woxByteReader& data) const;

    woxImageDataSpool data_;
    std::unique_ptr<woxImageObject> image_;
};
