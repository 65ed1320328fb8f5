// Images of a PDF page: each one becomes a bitmap held by an image object, placed on the page as it stands or, when
// the PDF shares it, registered once and placed by a reference for each use.

#include "core/Parser/PDFParser/woxIPSOutputDev.h"

#include <Dict.h>
#include <GfxState.h>
#include <Object.h>
#include <Stream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "core/Base/woxColor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxMessageCatalogue.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxReferenceObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/PDFParser/woxPDFImageFacts.h"
#include "core/Parser/PDFParser/woxPDFPage.h"
#include "deplibs/wox/common/woxText.h"
#include "pdfext/woxImageDecoderRoute.h"

namespace {

using pdfimage::axesOf;
using pdfimage::AxisRotation;
using pdfimage::dictNameOf;
using pdfimage::filterNameOf;
using pdfimage::isInvertedDecode;
using pdfimage::kHeaderBytes;
using pdfimage::objectNumberOf;
using pdfimage::Orientation;
using pdfimage::orientationOf;
using pdfimage::pelsPerMetre;
using pdfimage::safeForFileName;
using pdfimage::writeHeader;

constexpr int kInlineImageLimit = 1048575;

/// Components of the colour space that the table is looked up in: the base of an indexed space, the alternate of a
/// separation.
int tableComponents(GfxColorSpace* space, GfxImageColorMap* colorMap) {
    switch (space->getMode()) {
    case csIndexed: return static_cast<GfxIndexedColorSpace*>(space)->getBase()->getNComps();
    case csSeparation: return static_cast<GfxSeparationColorSpace*>(space)->getAlt()->getNComps();
    default: return colorMap->getNumPixelComps();
    }
}

/// How the samples become bitmap rows.
enum class RowKind {
    Packed1,   ///< one-component rows of 1 bit, copied with the white-first treatment
    Packed4,   ///< one-component rows of 4 bits, copied
    Copied,    ///< 8, 24 or 32 bits of samples the bitmap takes as they are
    Indexed8,  ///< one component of another depth, widened to an index into the colour map's table
    RGB24,     ///< anything else, converted through the colour map
};

struct Layout {
    RowKind kind = RowKind::Copied;
    int bitsPerPixel = 0;
    int planes = 1;
    size_t paletteBytes = 0;
    size_t rowBytes = 0;
    int paddedWidth = 0;
    int padBits = 0;
};

/// Whether the decode array maps the samples as the colour space does by default.
bool hasDefaultDecode(GfxImageColorMap* colorMap) {
    GfxColorSpace* space = colorMap->getColorSpace();
    const int comps = colorMap->getNumPixelComps();
    if (!space || comps < 1 || comps > gfxColorMaxComps) return false;
    double low[gfxColorMaxComps] = {}, range[gfxColorMaxComps] = {};
    space->getDefaultRanges(low, range, (1 << std::min(colorMap->getBits(), 16)) - 1);
    constexpr double kTolerance = 1e-6;
    for (int i = 0; i < comps; ++i) {
        if (std::fabs(colorMap->getDecodeLow(i) - low[i]) > kTolerance ||
            std::fabs(colorMap->getDecodeHigh(i) - (low[i] + range[i])) > kTolerance) {
            return false;
        }
    }
    return true;
}

// Samples are copied only where the bitmap reads them as the PDF meant: grey, indexed or separation values through
// the table, which applies the decode array, and RGB at 24 bits and CMYK at 32 with the default decode array. Every
// other arrangement is converted through the colour map, so that the bitmap never holds samples of a space it does
// not know, nor samples that a decode array would have turned round.
Layout layoutOf(GfxImageColorMap* colorMap, int width) {
    const int bits = colorMap ? colorMap->getBits() : 1;
    const int comps = colorMap ? colorMap->getNumPixelComps() : 1;
    const int mode = colorMap && colorMap->getColorSpace() ? colorMap->getColorSpace()->getMode() : csDeviceGray;
    const int bpp = bits * comps;
    const bool rgbLike = mode != csLab && mode != csDeviceN && (comps == 1 || hasDefaultDecode(colorMap));
    Layout l;
    const auto w = static_cast<size_t>(width);
    if (comps == 1 && bpp == 1) {
        l = {RowKind::Packed1, 1, 1, 8, (w + 7) / 8, static_cast<int>((w + 7) / 8 * 8), width % 8 ? 8 - width % 8 : 0};
    } else if (comps == 1 && bpp == 4) {
        l = {RowKind::Packed4, 4, 1, 64, (w + 1) / 2, width + width % 2, width % 2 ? 4 : 0};
    } else if (comps == 1 && bpp == 8) {
        l = {RowKind::Copied, 8, 1, 1024, w, width, 0};
    } else if (comps == 3 && bpp == 24 && rgbLike) {
        l = {RowKind::Copied, 24, 3, 0, 3 * w, width, 0};
    } else if (comps == 4 && bpp == 32 && rgbLike) {
        l = {RowKind::Copied, 32, 4, 0, 4 * w, width, 0};
    } else if (comps == 1 && bits < 8) {
        l = {RowKind::Indexed8, 8, 1, 1024, w, width, 0};
    } else {
        l = {RowKind::RGB24, 24, 3, 0, 3 * w, width, 0};
    }
    return l;
}

/// Reads up to `count` decoded bytes; the number read.
size_t readDecoded(Stream* source, uint8_t* into, size_t count) {
    size_t done = 0;
    while (done < count) {
        const int chunk = static_cast<int>(std::min<size_t>(count - done, 1u << 20));
        const int got = source->doGetChars(chunk, into + done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

/// One byte per component, as the colour map takes them; 16-bit samples give their high byte.
void unpackRow(const uint8_t* packed, int values, int bits, uint8_t* out) {
    if (bits == 8) {
        std::memcpy(out, packed, static_cast<size_t>(values));
        return;
    }
    if (bits == 16) {
        for (int i = 0; i < values; ++i) out[i] = packed[2 * i];
        return;
    }
    const int mask = (1 << bits) - 1;
    for (int i = 0; i < values; ++i) {
        const long bit = static_cast<long>(i) * bits;
        out[i] = static_cast<uint8_t>((packed[bit / 8] >> (8 - bits - bit % 8)) & mask);
    }
}

}  // namespace

// ---- Entry points

void woxIPSOutputDev::drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                    bool /*interpolate*/, bool inlineImg) {
    failure_.guard(
        [&] { drawImageGuarded(state, ref, str, width, height, nullptr, nullptr, inlineImg, invert, true); });
}

void woxIPSOutputDev::drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                GfxImageColorMap* colorMap, bool /*interpolate*/, const int* maskColors,
                                bool inlineImg) {
    failure_.guard([&] {
        if (!pdfPage_) return;
        drawImageGuarded(state, ref, str, width, height, colorMap, maskColors, inlineImg, isInvertedDecode(colorMap),
                         false);
    });
}

void woxIPSOutputDev::drawImageGuarded(GfxState* state, Object* ref, Stream* str, int width, int height,
                                       GfxImageColorMap* colorMap, const int* maskColors, bool inlineImg, bool invert,
                                       bool isMask) {
    const woxIni& ini = theIni();
    if (ini.hasDevTestLevel(DevTestLevel::SkipPDFContent)) return;
    const bool asInline = inlineImg && !ini.isAFPOutputForcePDFImageAsPSEG();
    if (logsInfo()) logImage(state, ref, str, width, height, colorMap, maskColors, invert, isMask, inlineImg, false);
    // Before either road, so that a shared image too is left out rather than failed. Both roads drop an image off
    // the page before they allocate anything.
    const bool offPage = state && isOffPage(state->getCTM());
    if (!offPage && !admitsImage(ref, width, height, layoutOf(colorMap, width).rowBytes)) return;
    if (asInline)
        createAndAddImage(state, ref, str, width, height, colorMap, maskColors, invert, isMask);
    else
        createAndAddGlobalImage(state, ref, str, width, height, colorMap, maskColors, invert, isMask);
}

void woxIPSOutputDev::createAndAddImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                        GfxImageColorMap* colorMap, const int* maskColors, bool invert, bool isMask) {
    if (!state || !str || (!colorMap && !isMask) || width < 1 || height < 1 || !pdfPage_) return;
    if (isOffPage(state->getCTM())) return;
    auto image = createImageObject(state, ref, str, width, height, colorMap, maskColors, invert, isMask);
    if (image) addImageAsInlineToPage(std::move(image), state);
}

void woxIPSOutputDev::createAndAddGlobalImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                                              GfxImageColorMap* colorMap, const int* maskColors, bool invert,
                                              bool isMask) {
    if (!state || !str || (!colorMap && !isMask) || width < 1 || height < 1 || !pdfPage_) return;
    placeSharedImage(
        state, ref, isMask,
        [&] { return createImageObject(state, ref, str, width, height, colorMap, maskColors, invert, isMask); },
        "Unable to allocate image in woxIPSOutputDev::createAndAddGlobalImage");
}

void woxIPSOutputDev::placeSharedImage(GfxState* state, Object* ref, bool stencil,
                                       const std::function<std::unique_ptr<woxImageObject>()>& make,
                                       const char* failure) {
    const int objectId = objectNumberOf(ref);
    std::string key;
    if (objectId >= 0) {
        key = std::to_string(objectId);
    } else {
        if (inlineImageCount_ > kInlineImageLimit - 1) throwMessage(ErrorId::TooManyInlineImages, kInlineImageLimit);
        char name[32];
        std::snprintf(name, sizeof name, "ILM%5d", inlineImageCount_++);
        key = name;
    }
    if (isOffPage(state->getCTM())) return;

    // A use that reaches left of or above the page shows a cut of the image, which is made for it alone.
    const Orientation wanted = orientationOf(state->getCTM());
    if (reachesBeforeThePage(state->getCTM(), wanted) && !theIni().isAFPOutputForcePDFImageAsPSEG()) {
        std::unique_ptr<woxImageObject> made = make();
        if (!made) throw failure;
        made->setObjectId(objectId);
        // Outputs know an image by this name, and the other uses of the image show other parts of it.
        made->setUniqueImgName(woxUtils::getUniqueImageId().c_str());
        addImageAsInlineToPage(std::move(made), state);
        return;
    }

    // One registered image serves every use with its orientation and stencil colour. A use that differs gets an
    // image of its own under the key with a running suffix; the first keeps the plain key.
    woxGraphicObject::woxColorSpace space = woxGraphicObject::woxColorSpace::RGB;
    unsigned long fill = 0;
    if (stencil) getColorInfo(state, &space, &fill, true, false);
    const auto matches = [&](woxImageObject* image) {
        const bool sameColor = !stencil || (image->getFGColorSpace() == space &&
                                            static_cast<unsigned long>(image->getForeColor()) == fill);
        return image->getFlip() == wanted.flip && image->getIAxisRot() == axesOf(wanted.rotation).inlineAxis &&
               sameColor;
    };
    woxGlobalRes& registry = theResources();
    std::string useKey = key;
    woxImageObject* image = registry.getImage(useKey.c_str());
    for (int variant = 1; image && !matches(image); ++variant) {
        useKey = key + "_" + std::to_string(variant);
        image = registry.getImage(useKey.c_str());
    }
    if (!image) {
        std::unique_ptr<woxImageObject> made = make();
        if (!made) throw failure;
        made->setObjectId(objectId);
        made->setInline(false);
        made->setUniqueImgName(useKey.c_str());
        image = registry.addImage(std::move(made));
        pdfPage_->setColorDepth(image->getColorDepth());
    }
    addImageAsRefToPage(image, state);
}

// ---- The image object

std::unique_ptr<woxImageObject> woxIPSOutputDev::createImageObject(GfxState* state, Object* ref, Stream* str, int width,
                                                                   int height, GfxImageColorMap* colorMap,
                                                                   const int* maskColors, bool invert, bool isMask) {
    if (!state || !str || (!colorMap && !isMask) || width < 1 || height < 1 || !pdfPage_) return nullptr;
    Dict* dict = str->getDict();
    if (!dict) return nullptr;
    const woxIni& ini = theIni();
    const int objectId = objectNumberOf(ref);

    std::string name;
    if (ini.getOPFileCreationMode() != FileCreationMode::DOC_MERGE) name = dictNameOf(dict);
    if (name.empty() && ini.getOPFileCreationMode() != FileCreationMode::DOC_MERGE) name = getXObjectResourceName(ref);
    if (name.empty()) name = woxUtils::getUniqueImageId();
    const std::string filter = filterNameOf(dict);

    const double* ctm = state->getCTM();
    const Orientation orientation = orientationOf(ctm);
    double x = 0, y = 0;
    float presentedWidth = 0, presentedHeight = 0;
    getPosAndPresentationSize(ctm, orientation.rotation, &x, &y, &presentedWidth, &presentedHeight);
    woxGraphicObject::woxColorSpace space = woxGraphicObject::woxColorSpace::RGB;
    unsigned long fill = 0;
    getColorInfo(state, &space, &fill, true, false);
    const uint16_t resolution = pdfPage_->getResolution();

    const Layout layout = layoutOf(colorMap, width);
    const std::optional<uint64_t> boundedRows = boundedBitmapBytes(layout.rowBytes, height);
    if (!boundedRows) return nullptr;
    const auto rowsBytes = static_cast<size_t>(*boundedRows);
    woxBytes dib(kHeaderBytes + layout.paletteBytes + rowsBytes, 0);
    uint8_t* header = dib.data();
    writeHeader(header, layout.paddedWidth, height, layout.planes, layout.bitsPerPixel, rowsBytes,
                pelsPerMetre(resolution));
    auto* palette = reinterpret_cast<_woxRGBQuad*>(header + kHeaderBytes);
    const int entries = static_cast<int>(layout.paletteBytes / 4);
    if (entries > 0) getColorTable(colorMap, invert, fill, palette, entries);
    uint8_t* rows = header + kHeaderBytes + layout.paletteBytes;

    WOXIMG_PHOTOMETRIC photometric = WOXIMG_PHOTOMETRIC::WhiteIsZero;
    bool partial = false;
    try {
        std::unique_ptr<Stream> routed = routeImageDecoder(str, objectId < 0, objectId);
        Stream* source = routed ? routed.get() : str;
        source->reset();
        const int bits = colorMap ? colorMap->getBits() : 1;
        const int comps = colorMap ? colorMap->getNumPixelComps() : 1;
        const size_t packedRow = (static_cast<size_t>(width) * comps * bits + 7) / 8;

        if (layout.kind == RowKind::Packed1 || layout.kind == RowKind::Packed4 || layout.kind == RowKind::Copied) {
            partial = readDecoded(source, rows, rowsBytes) < rowsBytes;
        }
        if (layout.kind == RowKind::Packed1) {
            bool whiteFirst = true;
            if (!colorMap) {
                palette[0] = {255, 255, 255, 255};
                const unsigned long rgb =
                    space == woxGraphicObject::woxColorSpace::CMYK ? woxColor::CMYK2RGB(fill) : fill;
                palette[1].blue = static_cast<uint8_t>(rgb >> 16);
                palette[1].green = static_cast<uint8_t>(rgb >> 8);
                palette[1].red = static_cast<uint8_t>(rgb);
            } else if (!invert && !(palette[0].blue == 255 && palette[0].green == 255 && palette[0].red == 255)) {
                std::swap(palette[0].blue, palette[1].blue);
                std::swap(palette[0].green, palette[1].green);
                std::swap(palette[0].red, palette[1].red);
                whiteFirst = false;
            }
            const bool complement = !whiteFirst || (isMask && !invert);
            // The pad columns are shown as part of the padded width, so they take entry 0, the white or lighter
            // one, whichever way the palette was turned.
            const auto clearPad = static_cast<uint8_t>(0xFF << layout.padBits);
            for (size_t i = 0; i < rowsBytes; ++i) {
                if (complement) rows[i] = static_cast<uint8_t>(~rows[i]);
                if (layout.padBits && (i + 1) % layout.rowBytes == 0) rows[i] &= clearPad;
            }
        } else if (layout.kind == RowKind::Packed4) {
            if (width % 2) {
                for (size_t i = layout.rowBytes - 1; i < rowsBytes; i += layout.rowBytes) rows[i] &= 0xF0;
            }
        } else if (layout.kind == RowKind::Copied) {
            if (layout.bitsPerPixel != 8) photometric = WOXIMG_PHOTOMETRIC::BlackIsZero;
        } else {
            // Converted through the colour map, which applies the decode array; the bitmap is then plain.
            woxBytes packed(packedRow);
            woxBytes samples(static_cast<size_t>(width) * comps);
            for (int row = 0; row < height; ++row) {
                if (readDecoded(source, packed.data(), packedRow) < packedRow) {
                    partial = true;
                    break;
                }
                unpackRow(packed.data(), width * comps, bits, samples.data());
                uint8_t* out = rows + layout.rowBytes * static_cast<size_t>(row);
                if (layout.kind == RowKind::Indexed8) {
                    std::memcpy(out, samples.data(), static_cast<size_t>(width));
                    continue;
                }
                for (int col = 0; col < width; ++col) {
                    GfxRGB rgb;
                    colorMap->getRGB(samples.data() + static_cast<size_t>(col) * comps, &rgb);
                    out[3 * col] = colToByte(rgb.r);
                    out[3 * col + 1] = colToByte(rgb.g);
                    out[3 * col + 2] = colToByte(rgb.b);
                }
            }
            if (layout.kind == RowKind::RGB24) photometric = WOXIMG_PHOTOMETRIC::BlackIsZero;
        }
    } catch (woxException*) {
        throw;
    } catch (const char*) {
        throw;
    } catch (...) {
        throw "Unhandled exception from libXPDF while parsing Image Object";
    }
    if (partial && logsInfo()) {
        logStream_->logInfo("Warning! PDF Page %d: Image %s: Incorrect image data found, decoded partially.",
                            static_cast<int>(pdfPage_->getParseId()), name.c_str());
    }

    writeDebugDIB(formatText("_p%d_O%d_", static_cast<int>(pdfPage_->getParseId()), objectId) + safeForFileName(name),
                  dib);

    const ImageFields fields{
        name,  orientation, {0, 0}, presentedWidth, presentedHeight, layout.paddedWidth, height, layout.bitsPerPixel,
        space, fill};
    auto image = newImageObject(fields, std::move(dib));
    image->setMask(isMask);
    // The encoded samples are handed over only where they mean what the bitmap shows: at one bit an inverted decode
    // travels in the photometric value, at any other depth only the default decode array leaves them as they are.
    const bool samplesAsShown = !colorMap || layout.bitsPerPixel == 1 || hasDefaultDecode(colorMap);
    passEncodedData(str, filter, width, height, invert, *image,
                    layout.kind != RowKind::Indexed8 && layout.kind != RowKind::RGB24 && samplesAsShown);
    // The output description is left to the output's own preparation, which makes it together with its pixels: a
    // description without them would read as an image that has nothing to show.
    image->setPhotometric(photometric);
    if (maskColors) image->setMaskType(woxImageObject::MaskType::ColorKey);
    return image;
}

std::unique_ptr<woxImageObject> woxIPSOutputDev::newImageObject(const ImageFields& fields, woxBytes dib) {
    const uint16_t resolution = pdfPage_->getResolution();
    auto image = std::make_unique<woxImageObject>(theIni());
    image->setImgName(fields.name.c_str());
    image->setUniqueImgName(fields.name.c_str());
    image->setImageType(WOXIMG_IMGTYPE::Dib);
    image->setFlip(fields.orientation.flip);
    image->setAbsoluteXPos(fields.position.x);
    image->setAbsoluteYPos(fields.position.y);
    image->setSize(static_cast<long>(fields.presentedWidth), static_cast<long>(fields.presentedHeight));
    image->setImageBuffer(std::move(dib));
    image->setXUnitBase(0);
    image->setYUnitBase(0);
    image->setXUnit(static_cast<uint16_t>(resolution * 10));
    image->setYUnit(static_cast<uint16_t>(resolution * 10));
    image->setSizeType(2);
    image->setUnitBase(0);
    image->setXResol(static_cast<uint16_t>(resolution * 10));
    image->setYResol(static_cast<uint16_t>(resolution * 10));
    image->setXSize(static_cast<uint16_t>(fields.dibWidth));
    image->setYSize(static_cast<uint16_t>(fields.dibHeight));
    image->setUnitsPerInch(resolution);
    image->setXUnitsPerInch(resolution);
    image->setYUnitsPerInch(resolution);
    image->setRefCoordinateSystem(0);
    if (fields.bitsPerPixel == 1) {
        image->setFGColorSpace(fields.space);
        image->setForeColor(static_cast<long>(fields.fill));
    }
    pdfPage_->setColorDepth(image->getColorDepth());
    image->setMappingOption(woxMappingOption::ScaleToFill);
    const AxisRotation axes = axesOf(fields.orientation.rotation);
    image->setIAxisRot(axes.inlineAxis);
    image->setBAxisRot(axes.baselineAxis);
    image->setRotation(static_cast<float>(axes.inlineAxis), woxGraphicObject::rotation::Clockwise);
    return image;
}

void woxIPSOutputDev::writeDebugDIB(const std::string& nameAfterInput, woxByteSpan dib) const {
    const woxIni& ini = theIni();
    if (!ini.isDevTest() || !ini.getOutputFilePath()) return;
    const char* input = document_ ? document_->getInputFilename() : nullptr;
    const woxNullableText base = woxUtils::getFileNameOnly(input ? input : "", false);
    const std::string path =
        std::string(ini.getOutputFilePath()) + (base.get() ? base.get() : "") + nameAfterInput + ".dib";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(dib.data(), 1, dib.size(), file);
        std::fclose(file);
    }
}

int woxIPSOutputDev::getColorTable(GfxImageColorMap* colorMap, bool /*invert*/, unsigned long /*color*/,
                                   _woxRGBQuad* table, int maxEntries) {
    if (!colorMap || !colorMap->getColorSpace() || !table) return -1;
    GfxColorSpace* space = colorMap->getColorSpace();
    const int mode = space->getMode();
    const int bits = colorMap->getBits();
    int components = 0;
    bool throughRGB = false;
    switch (mode) {
    case csDeviceGray:
    case csDeviceRGB:
    case csDeviceCMYK:
    case csICCBased:
    case csIndexed:
    case csSeparation: components = tableComponents(space, colorMap); break;
    default:
        // Any other space of one component is still looked up through the colour map, so that the table is never
        // left black.
        if (colorMap->getNumPixelComps() != 1) {
            if (logsInfo()) {
                logStream_->log("Warning! \"%s\" Colorspace not yet supported\n",
                                GfxColorSpace::getColorSpaceModeName(mode));
            }
            return -1;
        }
        components = 3;
        throughRGB = true;
        break;
    }
    if ((mode == csDeviceRGB && bits * colorMap->getNumPixelComps() == 24) ||
        (mode == csDeviceCMYK && bits * colorMap->getNumPixelComps() == 32)) {
        return 0;
    }
    const long limit = std::min<long>(maxEntries, bits >= 16 ? 256 : 1L << std::min(bits, 8));
    for (long index = 0; index < limit; ++index) {
        const auto sample = static_cast<unsigned char>(index);
        if (components == 1 && !throughRGB) {
            GfxGray gray;
            colorMap->getGray(&sample, &gray);
            table[index].blue = table[index].green = table[index].red = colToByte(gray);
        } else if (components == 3 || components == 4) {
            GfxRGB rgb;
            colorMap->getRGB(&sample, &rgb);
            table[index].red = colToByte(rgb.r);
            table[index].green = colToByte(rgb.g);
            table[index].blue = colToByte(rgb.b);
        }
    }
    return 0;
}

void woxIPSOutputDev::logImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                               GfxImageColorMap* colorMap, const int* maskColors, bool invert, bool isMask,
                               bool inlineImg, bool /*explicitMask*/) {
    if (!logStream_) return;
    if (!str) {
        logStream_->log("    Warning! Datastream is null, unable to extract image details");
        return;
    }
    Dict* dict = str->getDict();
    if (!dict) {
        logStream_->log("    Warning! Image dictionary is null, unable to extract image details");
        return;
    }
    const std::string name = dictNameOf(dict);
    const std::string filter = filterNameOf(dict);
    int bits = 1, comps = 1;
    if (colorMap) {
        bits = colorMap->getBits();
        comps = colorMap->getNumPixelComps();
    } else {
        logStream_->log("    Warning! Color map table is null\r\n");
    }
    if (!state) {
        logStream_->log("    Warning! GFX state is null, unable to extract image details");
        return;
    }
    const double* ctm = state->getCTM();
    const Orientation orientation = orientationOf(ctm);
    double x = 0, y = 0;
    float presentedWidth = 0, presentedHeight = 0;
    getPosAndPresentationSize(ctm, orientation.rotation, &x, &y, &presentedWidth, &presentedHeight);
    int leftTrim = 0, topTrim = 0;
    findImageTrimValues(width, height, static_cast<float>(x), static_cast<float>(y), presentedWidth, presentedHeight,
                        &leftTrim, &topTrim);

    logStream_->log("  @(%.2f, %.2f)Img(%s), ", ctm[4], ctm[5], name.empty() ? "null" : name.c_str());
    const int objectId = objectNumberOf(ref);
    if (objectId >= 0)
        logStream_->log("OID=%d, F=%s", objectId, filter.c_str());
    else
        logStream_->log("F=%s", filter.c_str());
    logStream_->log(", W=%d, H=%d, PW=%.2f, PH=%.2f", width, height, presentedWidth, presentedHeight);
    logStream_->log(", BPC=%d, CPP=%d, BPP=%d", bits, comps, bits * comps);
    if (orientation.rotation > 0) logStream_->log(", Rot=%d", orientation.rotation);
    if (invert) logStream_->log(", Inv");
    if (isMask) logStream_->log(", Mask");
    if (inlineImg) logStream_->log(", Inline");
    if (leftTrim > 0) logStream_->log(", LeftTrim=%d", leftTrim);
    if (topTrim > 0) logStream_->log(", TopTrim=%d", topTrim);
    if (maskColors) logStream_->log(", ColorKeyMask=Y");
    logStream_->log("\r\n");
}

// ---- Placement

void woxIPSOutputDev::getPosAndPresentationSize(const double* ctm, int rotation, double* x, double* y, float* width,
                                                float* height) const {
    const double a = ctm[0], b = ctm[1], c = ctm[2], d = ctm[3], e = ctm[4], f = ctm[5];
    const double cx = c + e, cy = d + f;
    double p = 0, q = 0;
    if (std::fabs(b) > std::fabs(a)) {
        p = -b;
        q = -c + a * d / b;
    } else {
        p = a;
        q = -d + b * c / a;
    }
    const auto extent = [](double from, double by) {
        double first = 0, last = 0;
        if (by >= 0) {
            first = std::floor(from - 0.01);
            last = std::floor(from + by + 0.01);
        } else {
            first = std::floor(from + 0.01);
            last = std::floor(from + by - 0.01);
        }
        return std::fabs(last - first) + 1;
    };
    const double w = extent(cx, p), h = extent(cy, q);
    *width = static_cast<float>(w);
    *height = static_cast<float>(h);
    int mirror = 0;
    if (p < 0) mirror = 2;
    if (q < 0) mirror = 1;
    switch (rotation) {
    case 180:
        *x = e;
        *y = f + h;
        break;
    case 90:
        *x = e + h;
        *y = f;
        break;
    case 270:
        *x = e - h;
        *y = f;
        break;
    default:
        *x = mirror == 2 ? e - w : e;
        *y = mirror == 1 ? f : f - h;
        break;
    }
    if (pdfPage_) {
        const tagSIZE page = pdfPage_->getSize();
        if (*x >= 0 && *x > page.cx) *x = static_cast<double>(page.cx);
        if (*y >= 0 && *y > page.cy) *y = static_cast<double>(page.cy);
    }
}

void woxIPSOutputDev::findImageTrimValues(int imageWidth, int imageHeight, float x, float y, float width, float height,
                                          int* leftTrim, int* topTrim) {
    int left = 0, top = 0;
    if (static_cast<int>(x) < 0 && width > 0) {
        left = static_cast<int>(woxUtils::round(static_cast<float>(imageWidth * std::fabs(x) / width)));
    }
    if (static_cast<int>(y) < 0 && height > 0) {
        top = static_cast<int>(woxUtils::round(static_cast<float>(imageHeight * std::fabs(y) / height)));
    }
    if ((left != 0 || top != 0) && left < imageWidth && top < imageHeight) {
        *leftTrim = left;
        *topTrim = top;
    }
}

bool woxIPSOutputDev::reachesBeforeThePage(const double* ctm, const Orientation& orientation) const {
    if (orientation.rotation != 0 || orientation.flip != woxImgFlip::None) return false;
    double x = 0, y = 0;
    float width = 0, height = 0;
    getPosAndPresentationSize(ctm, orientation.rotation, &x, &y, &width, &height);
    return static_cast<int>(x) < 0 || static_cast<int>(y) < 0;
}

bool woxIPSOutputDev::isOffPage(const double* ctm) const {
    if (!pdfPage_) return false;
    const double xs[4] = {ctm[4], ctm[0] + ctm[4], ctm[2] + ctm[4], ctm[0] + ctm[2] + ctm[4]};
    const double ys[4] = {ctm[5], ctm[1] + ctm[5], ctm[3] + ctm[5], ctm[1] + ctm[3] + ctm[5]};
    const tagSIZE page = pdfPage_->getSize();
    return *std::max_element(xs, xs + 4) <= 0 || *std::max_element(ys, ys + 4) <= 0 ||
           *std::min_element(xs, xs + 4) >= static_cast<double>(page.cx) ||
           *std::min_element(ys, ys + 4) >= static_cast<double>(page.cy);
}

void woxIPSOutputDev::addImageAsInlineToPage(std::unique_ptr<woxImageObject> image, GfxState* state) {
    if (!image || !state || !pdfPage_) return;
    double x = 0, y = 0;
    float width = 0, height = 0;
    getPosAndPresentationSize(state->getCTM(), image->getIAxisRot(), &x, &y, &width, &height);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    image->setAbsoluteXPos(static_cast<float>(std::max(ix, 0)));
    image->setAbsoluteYPos(static_cast<float>(std::max(iy, 0)));
    image->setSize(static_cast<long>(width), static_cast<long>(height));
    if (ix < 0 || iy < 0) {
        int left = 0, top = 0;
        if (const _woxImgInfo* info = image->getIPImgInfo()) {
            findImageTrimValues(info->width, info->height, static_cast<float>(x), static_cast<float>(y), width, height,
                                &left, &top);
        }
        image->setLeftTrim(left);
        image->setTopTrim(top);
        if (left > 0 || top > 0) cropToTrims(*image);
    }
    pdfPage_->addObject(std::move(image));
    noteImageInClip();
}

// Only the AFP output cuts the trims off an image, and every other output would show the whole image from the edge
// of the page on. An upright image is therefore cut here, once for all outputs; its stored bytes show what was cut
// off and go. A turned or mirrored one keeps its trims.
void woxIPSOutputDev::cropToTrims(woxImageObject& image) {
    if (image.getIAxisRot() != 0 || image.getFlip() != woxImgFlip::None) return;
    const _woxImgInfo* info = image.getIPImgInfo();
    if (!info) return;
    woxImgDIBPtr cropped = image.cropImage(info, image.getImageBuffer(), image.getColorTable());
    if (!cropped) return;
    image.setXSize(static_cast<uint16_t>(cropped->width()));
    image.setYSize(static_cast<uint16_t>(cropped->height()));
    const woxByteSpan block = cropped->block();
    image.setImageBuffer(woxBytes(block.begin(), block.end()));
    image.setIPImgInfo(nullptr);
    image.setCompressedData({});
    image.setCompressedDataInfo(nullptr);
    image.setLeftTrim(0);
    image.setTopTrim(0);
}

void woxIPSOutputDev::addImageAsRefToPage(woxImageObject* image, GfxState* state) {
    if (!image || !state || !pdfPage_) return;
    const uint16_t resolution = pdfPage_->getResolution();
    double x = 0, y = 0;
    float width = 0, height = 0;
    getPosAndPresentationSize(state->getCTM(), image->getIAxisRot(), &x, &y, &width, &height);
    auto reference = std::make_unique<woxReferenceObject>();
    reference->setObject(image);
    reference->setIncludePos(std::max(static_cast<float>(x), 0.0f), std::max(static_cast<float>(y), 0.0f));
    reference->setUnitsPerInch(resolution);
    reference->setIAxisRot(image->getIAxisRot());
    reference->setBAxisRot(image->getBAxisRot());
    reference->setRotation(image->getRotation(), woxGraphicObject::rotation::Clockwise);
    reference->setObjectSize({width, height});
    reference->setPresentationMedia(woxGraphicObject::MediaType::Page);
    if (static_cast<int>(x) < 0 || static_cast<int>(y) < 0) {
        int left = 0, top = 0;
        if (const _woxImgInfo* info = image->getIPImgInfo()) {
            findImageTrimValues(info->width, info->height, static_cast<float>(x), static_cast<float>(y), width, height,
                                &left, &top);
        }
        reference->setLeftTrim(left);
        reference->setTopTrim(top);
    }
    pdfPage_->addObject(std::move(reference));
    noteImageInClip();
}

void woxIPSOutputDev::noteImageInClip() {
    drewInsideClip(ControlFlag::OnlyText);
}
