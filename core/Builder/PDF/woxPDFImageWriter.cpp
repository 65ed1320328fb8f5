#include "core/Builder/PDF/woxPDFImageWriter.h"

#include <algorithm>

#include "core/Builder/PDF/woxPDFCanvas.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/General/woxDiagnostics.h"
#include "core/General/woxIni.h"
#include "deplibs/wox/common/woxNotBuilt.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libpdf/Images.h"

namespace {

using Compression = WOXIMG_COMPRESSION;

/// Nothing for data that must be decoded before PDF can hold it.
std::optional<zpdf::Image::Coding> codingOf(Compression compression, zpdf::Dict& parameters, int width) {
    switch (compression) {
    case Compression::Uncompressed: return zpdf::Image::Coding::Rows;
    case Compression::G3_1D: parameters.set("K", 0).set("Columns", width); return zpdf::Image::Coding::CCITT;
    case Compression::G3_2D: parameters.set("K", 1).set("Columns", width); return zpdf::Image::Coding::CCITT;
    case Compression::G4: parameters.set("K", -1).set("Columns", width); return zpdf::Image::Coding::CCITT;
    case Compression::Jpeg: return zpdf::Image::Coding::JPEG;
    case Compression::Lzw: return zpdf::Image::Coding::LZW;
    case Compression::Deflate: return zpdf::Image::Coding::Flate;
    default: return std::nullopt;
    }
}

}  // namespace

woxPDFImageWriter::woxPDFImageWriter(woxVisitor& visitor, woxPDFCanvas& canvas) : visitor_(visitor), canvas_(canvas) {}

woxPDFImageWriter::~woxPDFImageWriter() = default;

bool woxPDFImageWriter::isProcessable(const _woxImgInfo* info) {
    if (!info) return false;
    zpdf::Dict ignored;
    return codingOf(info->compression, ignored, info->width).has_value();
}

void woxPDFImageWriter::write(woxImageObject& image) {
    if (image.isDIBImage()) return visitor_.displayDIBImage(&image);
    if (image.isIocaImage()) return visitor_.displayIOCAImage(&image);
    visitor_.displayRasterImage(&image);
}

void woxPDFImageWriter::displayIOCAImage(woxImageObject& image) {
    displayDIBImage(image);
}

void woxPDFImageWriter::displayRasterImage(woxImageObject& image) {
    displayDIBImage(image);
}

void woxPDFImageWriter::displayDIBImage(woxImageObject& image) {
    if (!image.getOPImgInfo()) {
        if (hasAny(theIni().getImageProcessFlags(), ImageProcessFlag::BestMatchAlgorithm)) {
            image.createOPImageForPDFWithBestCompression();
        } else {
            image.createOPImageForPDF();
        }
    }
    if (image.getOPImageSegmentList()) {
        // TODO(pdf-images): tiled images, replicate and trim.
        throwNotBuilt("Tiled images in PDF output");
    }
    const _woxImgInfo* info = image.getOPImgInfo();
    if (!info || image.getOPImageBuffer().empty()) {
        visitor_.logEmptyImageBuffer(orEmpty(image.getUniqueImgName()), image.getSize(), image.getNativeAbsX(),
                                     image.getNativeAbsY());
        return;
    }
    place(image, embed(image));
}

zpdf::Ref woxPDFImageWriter::embed(woxImageObject& image) {
    const std::string name = orEmpty(image.getUniqueImgName());
    if (!name.empty()) {
        if (const auto found = embedded_.find(name); found != embedded_.end()) return found->second;
    }

    const _woxImgInfo& info = *image.getOPImgInfo();
    zpdf::Image pdf;
    pdf.width = static_cast<uint32_t>(std::max(0, info.width));
    pdf.height = static_cast<uint32_t>(std::max(0, info.height));
    const std::optional<zpdf::Image::Coding> coding = codingOf(info.compression, pdf.decodeParameters, info.width);
    if (!coding) throwMessage(ErrorId::PdfLibrary, "the image data cannot be embedded as it is");
    pdf.coding = *coding;
    pdf.data = image.getOPImageBuffer();

    const woxImgPaletteSpan colors = image.getColorTable();
    std::vector<uint8_t> palette;
    const int bits = std::max(1, info.bitsPerPixel);
    if (bits <= 8 && info.samplesPerPixel <= 1 && colors.size() >= 2 && !image.isMask()) {
        for (const _woxRGBQuad& color : colors.first(std::min<size_t>(colors.size(), size_t{1} << bits))) {
            palette.insert(palette.end(), {color.red, color.green, color.blue});
        }
        pdf.colorSpace = zpdf::ColorSpace::RGB;
        pdf.bitsPerComponent = bits;
        pdf.palette = palette;
        // The palette is indexed by the stored bits, and a fax code's black runs are 1-bits.
        if (pdf.coding == zpdf::Image::Coding::CCITT) pdf.decodeParameters.set("BlackIs1", true);
    } else if (bits == 32 || info.samplesPerPixel == 4) {
        pdf.colorSpace = zpdf::ColorSpace::CMYK;
        pdf.bitsPerComponent = 8;
    } else if (bits == 24 || info.samplesPerPixel == 3) {
        pdf.colorSpace = zpdf::ColorSpace::RGB;
        pdf.bitsPerComponent = 8;
    } else {
        pdf.colorSpace = zpdf::ColorSpace::Gray;
        pdf.bitsPerComponent = bits;
        // Rows of white-is-zero data have 1 for black. The fax filter already gives 0 for black runs, so of its data
        // only black-is-zero data must be turned round.
        const WOXIMG_PHOTOMETRIC turned = pdf.coding == zpdf::Image::Coding::CCITT ? WOXIMG_PHOTOMETRIC::BlackIsZero
                                                                                   : WOXIMG_PHOTOMETRIC::WhiteIsZero;
        pdf.inverted = bits == 1 && info.photometric == turned;
        if (image.isMask() && bits == 1) {
            pdf.isStencil = true;
            pdf.inverted = !pdf.inverted;
        }
    }
    const zpdf::Ref object = zpdf::addImage(canvas_.file(), pdf);
    if (!name.empty()) embedded_.emplace(name, object);
    return object;
}

void woxPDFImageWriter::place(woxImageObject& image, zpdf::Ref object) {
    const tagSIZE size = image.getSize();
    const _woxImgInfo& info = *image.getOPImgInfo();
    // An image without a presentation size shows its pixels at their resolution.
    const double width = size.cx > 0 ? canvas_.toPoints(image, static_cast<double>(size.cx))
                                     : info.width * woxPDFCanvas::kPointsPerInch / std::max(1, info.xResolution);
    const double height = size.cy > 0 ? canvas_.toPoints(image, static_cast<double>(size.cy))
                                      : info.height * woxPDFCanvas::kPointsPerInch / std::max(1, info.yResolution);
    const zpdf::Point topLeft = canvas_.fromTopLeft(image.getNativeAbsX(), image.getNativeAbsY());

    zpdf::Content& content = canvas_.content();
    if (image.isMask()) content.setFillColor(canvas_.colorOf(image));
    const int turn = image.getIAxisRot() % 360;
    zpdf::Matrix placement = zpdf::Matrix::scaling(width, height).then(zpdf::Matrix::translation(0, -height));
    if (turn != 0) placement = placement.then(zpdf::Matrix::rotation(-turn));
    content.drawImage(object, placement.then(zpdf::Matrix::translation(topLeft.x, topLeft.y)));
}

void woxPDFImageWriter::writeCell(woxCell& /*cell*/) {
    // The cells of an IM image reach the output merged into the image's own raster.
}

void woxPDFImageWriter::writeContainer(woxContainerObject& /*container*/) {
    // TODO(pdf-containers): embed the output image of an object container as getOPImgInfo describes it.
    throwNotBuilt("Object containers in PDF output");
}

void woxPDFImageWriter::forgetResources() {
    // Names of inline images begin again with the next input.
    embedded_.clear();
}
